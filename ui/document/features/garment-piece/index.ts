export * from "./own";
export * from "./piece";
export * from "./record";
export * from "./direction";
export * from "./cells";
export * from "./edge-labels";
