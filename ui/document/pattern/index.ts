export * from "./types";
export * from "./limits";
export * from "./crafts";
export * from "./checks";
export * from "./new-id";
export * from "./create";
export * from "./queries";
