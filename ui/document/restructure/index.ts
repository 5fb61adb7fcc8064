export * from "./commands";
export * from "./transform-commands";
export { GridRestructureEdit, restructureIn, type ProgressRemap } from "./grid-edit";
export { TransformEdit } from "./transform-edit";
export { transformFractionalCell, transformHalfCellPoint } from "./transform-objects";
