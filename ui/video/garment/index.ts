// Garment pieces laid into the regions of a garment's views: the scene's
// records, the placement of one chart in one region, and the sleeve rules.
export * from "./types";
export { buildPiecePlacement, FILL_FALLBACK } from "./placement";
export { sleeveFaceChart, sleeveRegionFor } from "./sleeves";
export { stitchesInRows } from "./stitches";
export * from "./camera";
export * from "./scene-paint";
export { paintPlacementStitches, type StitchOptions } from "./paint-stitches";
export { drawGarmentMarks } from "./marks";
export { strokePolyline } from "./stroke";
export { paintRaisedStitches, type RaisedStyle, type StitchRecord } from "./raised";
export { paintRoundedApplique } from "./applique";
export { unionOutline } from "./union-outline";
export { brighterRgb, lightenRgb, timesRgb } from "./paint-colour";
