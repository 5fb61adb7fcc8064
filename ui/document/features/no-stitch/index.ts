export * from "./record";
export * from "./commands";
export * from "./wrap";
