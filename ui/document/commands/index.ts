export * from "../pattern/argument-checks";
export * from "./cell-commands";
export * from "./palette-commands";
export * from "./setting-commands";
export * from "./replace-pattern";
