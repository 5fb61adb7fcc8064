// Pictures of printed pages: points, quads and homographies, grey planes,
// thresholds and connected components, rank selection, and the finder of a
// chart's grid box.
// Chart reading and the grid mark decoder both stand on them.
export type { Homography, Plane, Point, Quad } from "./types";
export * from "./homography";
export * from "./warp";
export * from "./quad";
export * from "./threshold";
export * from "./components";
export * from "./downsample";
export * from "./select";
export * from "./grid-box";
