// Garment pieces laid into the regions of a garment's views: the scene's
// records, the placement of one chart in one region, and the sleeve rules.
export * from "./types";
export { buildPiecePlacement, FILL_FALLBACK } from "./placement";
export { sleeveFaceChart, sleeveRegionFor } from "./sleeves";
export { stitchesInRows } from "./stitches";
