import type { OverlayFrame } from "./context";
import { drawFrames, drawPieceTags } from "./frames";
import {
  drawBackstitch,
  drawC2CGuides,
  drawCellCursor,
  drawInsertionPreview,
  drawLineHighlight,
  drawProgressLine,
  drawSpotlightJoins,
} from "./highlights";
import { drawGhost, drawReferenceImages, drawReview } from "./marks";
import { drawSelection, drawSelectionPreview } from "./selection";

/** The overlays over grid and border, in their drawing order. */
const STEPS: readonly ((f: OverlayFrame) => void)[] = [
  drawSpotlightJoins,
  drawBackstitch,
  drawC2CGuides,
  drawProgressLine,
  drawLineHighlight,
  drawSelection,
  drawSelectionPreview,
  drawReferenceImages,
  drawReview,
  drawGhost,
  drawFrames,
  drawInsertionPreview,
  drawPieceTags,
  drawCellCursor,
];

/** Draws every overlay in order; each step leaves the context's alpha at 1. */
export function drawOverlays(f: OverlayFrame): void {
  for (const step of STEPS) step(f);
}
