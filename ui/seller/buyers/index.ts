export * from "./lists";
export * from "./file-names";
export * from "./log";
export * from "./batch";
export * from "./config";
