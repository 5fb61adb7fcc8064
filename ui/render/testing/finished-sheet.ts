// The finished look of each look laid out for review and the goldens: one
// sheet per look with the piece plain, with a border of two rounds, a long
// fringe, in a hoop (shown plain on every look but cross stitch) and draped.
import type { Craft, GridOffset } from "../../base/vocabulary";
import { blitPicture, newRgbaImage, type RgbaPicture } from "../raster/picture";
import type { FinishedEdge } from "../source/settings";
import type { RenderSource } from "../source/types";
import type { YarnLook } from "../yarn/model";
import { FinishedLookRenderer, type FinishedLookOptions } from "../finished";
import { blockChart } from "./block-chart";

interface LookChart {
  readonly craft: Craft;
  readonly cellAspect?: number;
  readonly offset?: GridOffset;
}

/** The craft each look's sheet is drawn for; crochet is tapestry, so its carried strands show. */
export const FINISHED_SHEET_LOOKS: Readonly<Record<YarnLook, LookChart>> = {
  cross: { craft: "crossStitch" },
  crochet: { craft: "tapestry" },
  c2c: { craft: "c2c" },
  filet: { craft: "filet" },
  granny: { craft: "grannyPixel" },
  knit: { craft: "knitStranded", cellAspect: 1.25 },
  bead: { craft: "beadLoom", cellAspect: 0.8 },
  beadUpright: { craft: "beadBrick", offset: "rows" },
  drill: { craft: "diamondPainting" },
  weave: { craft: "weaving" },
};

const PANELS: readonly FinishedLookOptions[] = [
  {},
  { edge: { kind: "border", rounds: 2, colour: { r: 232, g: 196, b: 70 } } satisfies FinishedEdge },
  { edge: { kind: "fringe", length: "long" } },
  { edge: { kind: "hoop" } },
  { drape: true },
];

const CELL_PX = 12;
const GAP = 12;

/** The sheet's chart for a look: 12 × 9 blocks of four colours (one variegated) with empty cells. */
export function finishedSheetChart(look: YarnLook): RenderSource {
  const { craft, cellAspect = 1, offset } = FINISHED_SHEET_LOOKS[look];
  const source = blockChart(12, 9, craft, cellAspect);
  return { ...source, grid: { ...source.grid, offset } };
}

/** The five panels of a look side by side, top-aligned, on white. */
export function finishedLookSheet(look: YarnLook): RgbaPicture {
  const source = finishedSheetChart(look);
  const panels = PANELS.map((options) => new FinishedLookRenderer(source, options).export({ cellPx: CELL_PX }).image);
  const width = GAP + panels.reduce((sum, p) => sum + p.width + GAP, 0);
  const height = 2 * GAP + Math.max(...panels.map((p) => p.height));
  const sheet = newRgbaImage(width, height, { r: 255, g: 255, b: 255 });
  let x = GAP;
  for (const panel of panels) {
    blitPicture(sheet, panel, x, GAP);
    x += panel.width + GAP;
  }
  return sheet;
}
