import type { ChartRenderer } from "../../render";

/**
 * The part of the live `ChartRenderer` the editor drives. The canvas area
 * attaches a real renderer; tests attach one that records the calls.
 */
export type EditorRenderer = Pick<
  ChartRenderer,
  | "setSource"
  | "invalidate"
  | "invalidatePalette"
  | "setMode"
  | "setDisplay"
  | "setTheme"
  | "setHighlight"
  | "flashColor"
  | "stopFlash"
  | "setProgress"
  | "setLineHighlight"
  | "setC2C"
  | "setSpotlight"
  | "setCellCursor"
  | "setHover"
  | "setSelection"
  | "setStroke"
  | "setGhost"
  | "setFrames"
  | "setBackstitchPreview"
  | "setLatticeSnap"
  | "getSpotlightJoinCount"
  | "getViewport"
  | "setViewport"
  | "getZoomLimits"
  | "cellScreenSize"
  | "visibleRange"
  | "panBy"
  | "zoomAt"
  | "setZoom"
  | "zoom100"
  | "zoomToFit"
  | "cellAtClientPoint"
  | "clientRectForCell"
  | "refreshClientRect"
  | "setReview"
  | "zoomToSelection"
  | "setReferenceImages"
  | "setMarginPreview"
  | "zoomToMarginPreview"
>;
