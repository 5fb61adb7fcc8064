// Shop pictures: the configuration, the drawing of each kind and the saving.
export * from "./config";
export * from "./wording";
export * from "./render";
export * from "./save";
export * from "./protocol";
export * from "./client";
