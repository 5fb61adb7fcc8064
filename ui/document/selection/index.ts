export * from "./block";
export * from "./commands";
export * from "./paste";
export * from "./stamp";
export * from "./layer-queries";
export * from "./rotation";
