import type { Craft } from "../../base/vocabulary";
import type { DisplayMode } from "../source/settings";

/** The simple stitch glyph a craft is drawn with in the virtual modes. */
export type StitchStyle = "cross" | "c2c" | "knit" | "drill" | "bead" | "beadUpright" | "weave" | "crochet";

export function stitchStyleFor(craft: Craft | undefined): StitchStyle {
  switch (craft ?? "crossStitch") {
    case "crossStitch":
      return "cross";
    case "c2c":
      return "c2c";
    case "knitStranded":
    case "knitIntarsia":
      return "knit";
    case "diamondPainting":
      return "drill";
    case "beadLoom":
    case "beadPeyote":
      return "bead";
    case "beadBrick":
      return "beadUpright";
    case "weaving":
      return "weave";
    default:
      return "crochet";
  }
}

export type CellBase = "blocks" | "virtual" | "none";

/** What goes under the symbols of a mode: symbol modes drop the blocks once symbols show. */
export function baseOf(mode: DisplayMode, showSymbols: boolean, skipBase = false): CellBase {
  if (skipBase) return "none";
  switch (mode) {
    case "blocks":
    case "blocksSymbols":
      return "blocks";
    case "virtual":
    case "virtualSymbols":
      return "virtual";
    default:
      return showSymbols ? "none" : "blocks";
  }
}

export function drawsSymbols(mode: DisplayMode, showSymbols: boolean): boolean {
  return showSymbols && mode !== "blocks" && mode !== "virtual";
}
