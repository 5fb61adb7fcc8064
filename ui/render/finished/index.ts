// The finished look: the renderer and the geometry its callers fit views with.
export { FinishedLookRenderer } from "./renderer";
export type { ExportOptions, FinishedExport, FinishedStats, PaintIntoOptions } from "./renderer";
export type { MipPicture } from "./mip";
export {
  FABRIC_COLOUR,
  FINISHED_BACKDROP,
  FINISHED_SEED,
  FINISHED_TILE_CACHE_BYTES,
  type FinishedLookOptions,
} from "./options";
export { edgeExtents, fringeOnEnds, hoopShape, PRESENTED_MARGINS, type HoopShape, type Sides } from "./geometry";
