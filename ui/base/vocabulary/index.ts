// The words every level shares: colours, crafts, grid offsets, cell
// rectangles and the part-stitch and backstitch records. The document core
// stores them, the renderer and print draw them, the tools read them.
export * from "./colour";
export * from "./crafts";
export * from "./grid";
export * from "./stitches";
