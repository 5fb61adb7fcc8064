// The few lines a maker needs beside a chart printed without its written
// rows: the fabric for cross stitch; for other crafts the chart's making
// notes, each row's shaping and the abbreviations they use.
import type { Pattern } from "../../../document";
import {
  enWording,
  generateInstructions,
  graphNotes,
  normalizeInstructionFormat,
  type InstructionFormat,
  type InstructionWording,
} from "../../../instructions";
import type { PrintWording } from "../../wording/wording";
import { dropPrintedGarmentNotes, markBustSchedulePrinted } from "./printed-notes";

export interface MakingEssentialsContext {
  readonly pattern: Pattern;
  /** The document's words (the cross-stitch fabric lines). */
  readonly wording: PrintWording;
  /** The written rows' wording; English without one. */
  readonly algorithmWording?: InstructionWording;
  /** An instruction format to use instead of the chart's own. */
  readonly format?: unknown;
  /** The bust schedule was printed with another chart of the same pattern. */
  readonly bustScheduleAlreadyPrinted?: boolean;
}

/** The format a making-essentials text is written in: the detailed header and the notes, no title, keys or yarn key. */
export function essentialsFormat(format: unknown, wording: InstructionWording): InstructionFormat {
  return {
    ...normalizeInstructionFormat(format, wording).format,
    header: "detailed",
    showTitle: false,
    showColorKey: false,
    yarnKey: "none",
    showNotes: true,
  };
}

const CM_PER_INCH = 2.54;
const ALLOWANCE_IN = 3;

/** How to set up and cut the fabric, then how to stitch: cross stitch's making lines. */
function crossStitchLines(pattern: Pattern, wording: PrintWording): string[] {
  const count = pattern.fabric?.count ?? 0;
  if (!(Number.isFinite(count) && count > 0)) return [wording.crossFabricUnavailable, wording.crossMakingNotes];
  const metric = pattern.units === "metric";
  const f = metric ? CM_PER_INCH : 1;
  const allowance = ALLOWANCE_IN * f;
  const side = (cells: number) => Math.ceil(((cells / count) * f + 2 * allowance) * 10) / 10;
  return [
    wording.crossFabricSetup(count, 2 * count),
    wording.crossFabricCut(side(pattern.grid.cols), side(pattern.grid.rows), allowance, metric ? "cm" : "in"),
    wording.crossMakingNotes,
  ];
}

/**
 * The making-essentials lines of a chart whose written rows are not
 * printed, as paragraphs: cross stitch's fabric and stitching notes; for
 * other crafts the notes printed beside a chart (garment notes already in
 * `printedNotes` and a bust schedule printed elsewhere left out), then the
 * lines of a custom header. A chart the writers cannot write gives none.
 */
export function makingEssentialsLines(context: MakingEssentialsContext, printedNotes = ""): string[] {
  const { pattern } = context;
  if (pattern.craft === "crossStitch") return crossStitchLines(pattern, context.wording);
  const wording = context.algorithmWording ?? enWording();
  const format = normalizeInstructionFormat(context.format ?? pattern.instructions.format, wording).format;
  try {
    const result = dropPrintedGarmentNotes(
      markBustSchedulePrinted(generateInstructions(pattern, { wording }), context.bustScheduleAlreadyPrinted === true),
      printedNotes,
    );
    const lines = graphNotes(result, essentialsFormat(format, wording), { wording });
    const custom = format.header === "custom" ? format.headerText.split("\n").filter((line) => line.trim() !== "") : [];
    return [...lines, ...custom];
  } catch {
    return [];
  }
}
