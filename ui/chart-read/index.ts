// Reading printed charts back from pictures: the engine, its options,
// result and error, and the raster and geometry operations its stages share.
// Pure TypeScript with no DOM, so it runs in a worker as on the interface thread.
export * from "./types";
export * from "./errors";
export * from "./read/read-chart";
export * from "./grid/count-grid";
export * from "./grid/mesh";
export * from "../base/page-geometry/homography";
export * from "../base/page-geometry/quad";
export * from "./geometry/select";
export * from "./raster/plane";
export * from "../base/page-geometry/threshold";
export * from "../base/page-geometry/components";
export { templateSimilarity, type Template } from "./symbol/match";
export { PATCH } from "./symbol/patches";
export * from "./join/join-reads";
export * from "./labels/key-labels";
export * from "./worker/client";
export type { ChartReadRequestOptions } from "./worker/protocol";
