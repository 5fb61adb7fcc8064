export * from "./fractional";
export * from "./backstitch";
export * from "./edits";
export * from "./commands";
export * from "./restructure";
