export * from "./names";
export * from "./frame";
export * from "./add";
export * from "./edit";
export * from "./merge";
export * from "./fill-ins";
