// The instruction panel's meta line: one sentence under its title saying
// how this craft's rows are worked and read. The rows are written with the
// English wording, so the line names English stitches and terms.
import type { Pattern } from "../../document";
import { enWording, type InstructionResult } from "../../instructions";
import type { Translate } from "../helpers";
import { NO_WRITTEN_ROWS } from "./rows";
import { isSideCapable } from "./work-it";
import { assertNever } from "../../base/never";

/**
 * The meta line for the chart's craft; the result (when the rows were
 * written) gives what the writer settled on: stitch, peyote count, squares.
 */
export function metaLine(t: Translate, chart: Pattern, result: InstructionResult | null): string {
  const header = result?.header;
  const settings = header?.settings ?? chart.instructions;
  const craft = t(`craft.${chart.craft}.short`);
  const edge = t(settings.rowNumbering === "topDown" ? "instructions.edge.top" : "instructions.edge.bottom");
  const { cols, rows } = chart.grid;
  const at = { craft, edge };
  if (NO_WRITTEN_ROWS.has(chart.craft)) return craft;
  switch (chart.craft) {
    case "knitStranded":
    case "knitIntarsia":
      return t(
        (header?.knit?.construction ?? settings.knitConstruction) === "inTheRound"
          ? "instructions.meta.knitRound"
          : "instructions.meta.knitFlat",
        at,
      );
    case "c2c":
      return t("instructions.meta.c2c", {
        cols,
        rows,
        corner: t(`instructions.corner.${settings.startCorner}`),
        terms: settings.terms,
      });
    case "beadLoom":
      return t(settings.rowOrder === "alternating" ? "instructions.meta.beadSquare" : "instructions.meta.beadLoom", at);
    case "beadPeyote": {
      const odd = header?.peyote ? header.peyote.count === "odd" : cols % 2 === 1;
      return t(odd ? "instructions.meta.peyoteOdd" : "instructions.meta.peyoteEven", at);
    }
    case "beadBrick":
      return t("instructions.meta.brick", at);
    case "weaving":
      return t("instructions.meta.weaving", { ...at, ends: cols });
    case "tunisian":
      return t("instructions.meta.tunisian", at);
    case "grannyPixel": {
      const squares = header?.granny ? header.granny.squares - header.granny.blanks : cols * rows;
      return t("instructions.meta.granny", { ...at, squares });
    }
    case "crossStitch":
    case "diamondPainting":
    case "mosaicOverlay":
    case "mosaicInset":
      return craft;
    case "graphghan":
    case "tapestry":
    case "filet": {
      const stitch = header?.stitch ?? settings.rowStitch ?? "sc";
      const named = { ...at, stitch: enWording().termsFor(settings.terms).name[stitch], terms: settings.terms };
      const sideways = isSideCapable(chart.craft) && settings.workDirection === "sideToSide";
      return t(sideways ? "instructions.meta.crochetSideways" : "instructions.meta.crochet", named);
    }
    default:
      return assertNever(chart.craft, "craft");
  }
}
