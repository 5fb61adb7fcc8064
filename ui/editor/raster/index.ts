// Cell geometry shared by the editor's tools: shape rasters, brush
// footprints, freehand strokes with mirroring, the straight-line snap, the
// selection combine and the eight-way same-colour region.
export * from "./brush";
export * from "./growable";
export * from "./mirror";
export * from "./mirror-mode";
export * from "./selection";
export * from "./shapes";
export * from "./stroke-rasterizer";
