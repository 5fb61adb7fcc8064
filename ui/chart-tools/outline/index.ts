export { outlineBand, type OutlineCorners, type OutlineSide, type BandOptions } from "./band";
export * from "./plan";
export * from "./draft";
