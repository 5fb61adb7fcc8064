// The photo measuring tools' picture analysis: the vision worker's protocol,
// its dispatcher and the client the tools speak to it through.
export * from "./protocol";
export {
  CLIENT_CLOSED,
  NO_SKEIN_PHOTO,
  NO_SWATCH_PHOTO,
  VisionError,
  WORKER_STOPPED,
  type VisionErrorCode,
} from "./errors";
export { createVisionClient, type VisionClient, type VisionClientOptions, type VisionWorker } from "./client";
export { createVisionDispatcher, type DispatchedRequest, type VisionDispatcher } from "./dispatcher";
export { VISION_OPERATIONS } from "./operations";
export {
  loadedSkein,
  loadedSwatch,
  wholePicture,
  type VisionOperation,
  type VisionOperations,
  type VisionOperationTable,
  type VisionState,
} from "./state";
// The gauge arithmetic the gauge screen does as the user moves its markers.
export {
  cellsInSwatch,
  gaugeFromCounts,
  scaleFromCard,
  scaleFromPoints,
  swatchYardsPerCell,
  type CardScale,
  type GaugeCounts,
  type GaugeResult,
  type SwatchCells,
} from "./gauge/scale";
export { DEFAULT_GAUGE_SETTINGS, gaugeSettings, type GaugeSettings } from "./gauge/settings";
export { skeinSettings, type SkeinSettings } from "./skein/settings";
