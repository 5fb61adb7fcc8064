import type { Craft } from "../../base/vocabulary";
import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import type { InstructionResult, InstructionWarning, KnitStitch, SideId } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../model/writer";
import { rowsOrPieces } from "../shaped/rows-or-pieces";
import type { NoStitchInput } from "../shaped/write";

export interface KnitOptions extends WriterOptions {
  readonly craft?: Craft;
  readonly noStitch?: NoStitchInput;
}

/** Right-side rows (and every round) run right to left and are knitted; wrong-side rows run back and are purled. */
function knitShape(
  rowNumber: number,
  round: boolean,
): { direction: "leftToRight" | "rightToLeft"; side: SideId; knitStitch: KnitStitch } {
  return round || rowNumber % 2 === 1
    ? { direction: "rightToLeft", side: "RS", knitStitch: "knit" }
    : { direction: "leftToRight", side: "WS", knitStitch: "purl" };
}

/**
 * Stranded and intarsia knitting, flat or in the round. Flat work with
 * no-stitch marks is written as shaped pieces; in the round their shaping
 * method is not recorded, so it is refused.
 */
export function generateKnit(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: KnitOptions = {},
): InstructionResult {
  const craft = options.craft ?? "knitStranded";
  if (craft !== "knitStranded" && craft !== "knitIntarsia") {
    throw new InstructionError("invalidOption", `generateKnit: ${JSON.stringify(craft)} is not a knitting craft.`);
  }
  const round = settings.knitConstruction === "inTheRound";
  const intarsia = craft === "knitIntarsia";
  if (options.noStitch && round) {
    throw new InstructionError(
      "shapingNotSupported",
      "Shaping with No stitch marks is not written for knitting in the round yet.",
      "inTheRound",
    );
  }
  const start = startWriter(grid, palette, settings, options, options.noStitch?.mask);
  const { cellStitches, wording } = start;
  const written = rowsOrPieces(grid, start, options.noStitch, {
    shape: (n) => knitShape(n, round),
    turningChain: 0,
    extras: (n, runs) => {
      const { side, knitStitch } = knitShape(n, round);
      return {
        side,
        knitStitch,
        ...(round ? { round: true } : {}),
        ...(intarsia ? { colorChanges: runs.length - 1 } : {}),
      };
    },
  });
  const { blanks, blankRows, pieces } = written;
  // Shaped intarsia rows change colour at every run boundary but the gaps.
  const rows =
    pieces && intarsia
      ? written.rows.map((row) => ({ ...row, colorChanges: row.runs.length - 1 - (row.gaps?.length ?? 0) }))
      : written.rows;
  const warnings: InstructionWarning[] = blankWarnings(start, blanks, blankRows, "rows");
  if (intarsia && round) warnings.push({ code: "intarsiaInTheRound", message: wording.warnIntarsiaInTheRound });
  return {
    header: {
      kind: "knit",
      craft,
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings, {
        leftHanded: settings.leftHanded ?? false,
        rowOrder: round ? "rightToLeft" : "alternating",
        knitConstruction: round ? "inTheRound" : "flat",
      }),
      unit: "stitches",
      stitch: "knit",
      knit: {
        construction: round ? "inTheRound" : "flat",
        intarsia,
        castOn: pieces ? (rows[0]?.total ?? 0) : grid.cols * cellStitches,
      },
      ...(pieces ? { pieces } : {}),
    },
    rows,
    warnings,
  };
}
