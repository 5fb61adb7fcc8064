export * from "./rect";
export * from "./mask";
export * from "./mask-build";
export * from "./transform";
export * from "./flood-fill";
export * from "./stamp";
