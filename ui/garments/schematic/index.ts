// The schematic views' geometry: the layers each family's drawing becomes, the measurement marks, the
// colours, the ridges and the scale bar the preview and the measurement diagram draw.
export type {
  LayersGeometry,
  MeasureMark,
  SchematicAnchors,
  SchematicLayer,
  SchematicZipper,
  SchematicZone,
} from "./types";
export { childrensLayers, isStripeLayer, mensCardiganLayers, mensPulloverLayers, womensJacketLayers } from "./adapters";
export { hoodieLayers, hoodieMarks } from "./hoodie";
export { mensJacketLayers, mensJacketSleeveAngle } from "./mens-jacket";
export { defaultMarks, marksOf, sliceAt } from "./marks";
export { darken, isHexColour, isSafeColour, lighten, luminance, safeColour, strokeOver } from "./colours";
export { isRibbedLayer, pathOf, ridgeLines, scaleBarOf, UNITS_PER_INCH, viewBoxOf } from "./drawing";
export type { ScaleBar, ScaleBarAsk, ViewBox } from "./drawing";
export {
  dressLayers,
  hatLayers,
  loungePantsLayers,
  overallsLayers,
  ponchoLayers,
  scarfLayers,
  skirtLayers,
} from "./families";
export { dressMarks, pantsMarks, skirtMarks } from "./family-marks";
