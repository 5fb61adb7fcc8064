import type { Craft } from "../../base/vocabulary";
import { noStitchOf, type CellGrid, type InstructionSettings, type NoStitchMask, type Pattern } from "../../document";
import { generateC2C } from "../c2c/generate";
import { generateKnit } from "../crafts/knit";
import { generateBeadLoom, generateBrick, generatePeyote } from "../crafts/beads";
import { generateWeaving } from "../crafts/weaving";
import { generateFilet } from "../crochet/filet";
import { generateGranny } from "../crochet/granny";
import { generateRows, type RowStitch } from "../crochet/rows";
import { generateSideToSide } from "../crochet/side-to-side";
import { generateTunisian } from "../crochet/tunisian";
import { InstructionError } from "../errors";
import type { InstructionResult } from "../model/types";
import type { DividerMark } from "../shaped/segments";
import type { NoStitchInput } from "../shaped/write";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { garmentInfoOf, isEnglishWording, ownConstruction, useGarmentWording, workedInRounds } from "../garment/info";
import { toChartOrientation, toWorkedOrientation } from "../garment/orientation";
import { readGarmentPieceRecord, type GarmentPieceView } from "../garment/record";
import { isHatWork, writeHatRows, type HatWork } from "../garment/constructions/hat";
import { checkBust } from "../garment/constructions/bust";
import { checkCardiganBand } from "../garment/constructions/cardigan-band";
import { checkFrontNeck } from "../garment/constructions/front-neck";
import { checkJoinedRib } from "../garment/constructions/joined-rib";
import { checkPantsRib } from "../garment/constructions/pants-rib";
import { checkPoncho, WORDED_PONCHOS } from "../garment/constructions/poncho";
import { checkRounds } from "../garment/constructions/rounds";

/** Crafts worked from the chart itself: they get no written rows. */
export const NO_WRITTEN_ROWS: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "diamondPainting",
  "mosaicOverlay",
  "mosaicInset",
]);

/** What a caller may change about one generation. */
export interface GenerationOptions {
  /** Overrides merged over the chart's own settings. */
  readonly settings?: Partial<InstructionSettings>;
  /** No-stitch marks to use instead of the chart's; null for none. */
  readonly noStitch?: NoStitchMask | null;
  readonly title?: string;
  readonly wording?: InstructionWording;
  /** `garment` asks for garment wording; absent decides by itself. */
  readonly mode?: "standard" | "garment";
  readonly stitch?: RowStitch;
  readonly cellStitches?: number;
  readonly cellRows?: number;
  readonly maxCarriedColors?: number;
  readonly meshWidth?: number;
  readonly endsPerInch?: number;
}

/** Whether any diagonal of a C2C chart, walked as its rows run, has a marked cell between two stitched ones. */
export function c2cHasHole(
  mask: ArrayLike<number>,
  cols: number,
  rows: number,
  corner: InstructionSettings["startCorner"],
): boolean {
  const antiDiagonals = corner === "bottomRight" || corner === "topLeft";
  for (let d = 0; d < rows + cols - 1; d++) {
    let state = 0; // 0: nothing stitched yet, 1: stitched, 2: a mark after a stitch
    for (let row = 0; row < rows; row++) {
      const col = antiDiagonals ? d - row : row - (rows - 1) + d;
      if (col < 0 || col >= cols) continue;
      const marked = mask[row * cols + col] !== 0;
      if (!marked && state === 2) return true;
      state = marked ? (state === 0 ? 0 : 2) : 1;
    }
  }
  return false;
}

const quoted = (craft: Craft) => JSON.stringify(craft);

const JOINED_RIB =
  "Joined hat rib requires single crochet, one stitch per cell, in its original alternating row order and English garment mode.";
const HAT_MODE = "Hat construction wording is available in English garment mode.";
const NO_SIDEWAYS_GARMENT = "Garment wording is written for rows worked across the piece, not side to side.";
const NO_GARMENT_ROWS = "Garment wording is not available yet.";
/**
 * What a crochet piece's record refuses before its rows are written: a
 * joined hat rib outside the one way it is worked, a hat outside English
 * garment wording, and garment wording of work side to side.
 */
function garmentRefusals(
  options: GenerationOptions,
  record: GarmentPieceView | undefined,
  settings: InstructionSettings,
  cells: { readonly cellStitches: number; readonly cellRows: number },
  stitch: string,
  sideways: boolean,
): void {
  const english = options.mode !== "standard" && isEnglishWording(options.wording);
  if (
    record?.ribJoinAdvances &&
    (!english ||
      stitch !== "sc" ||
      cells.cellStitches !== 1 ||
      cells.cellRows !== 1 ||
      (settings.rowOrder ?? "alternating") !== "alternating" ||
      settings.rowNumbering === "topDown" ||
      sideways)
  )
    throw new InstructionError("invalidOption", JOINED_RIB);
  if (record && isHat(record) && !english) throw new InstructionError("invalidOption", HAT_MODE);
  if (sideways && options.mode === "garment") throw new InstructionError("invalidOption", NO_SIDEWAYS_GARMENT);
}

/** A hat's body, earflap or edging: worked in rounds, onto the body or along an edge, and not a poncho's. */
const isHat = (record: GarmentPieceView): record is GarmentPieceView & { worked: HatWork } =>
  isHatWork(record.worked) && !record.instructionConstruction;

/** The pieces made in a way of their own whose rows the garment wording says: every construction it knows. */
const wordedConstruction = (record: GarmentPieceView) =>
  !!(record.ribJoinAdvances || record.cardiganBand || record.ribAttachment || record.bust?.passes) ||
  record.worked === "round" ||
  WORDED_PONCHOS.includes(record.instructionConstruction);

/** What each construction's plan must agree with in the verified rows; a piece without the plan passes. */
const CONSTRUCTION_CHECKS = [
  checkJoinedRib,
  checkCardiganBand,
  checkBust,
  checkPoncho,
  checkFrontNeck,
  checkPantsRib,
  checkRounds,
] as const;

/** The divider marks of a pattern-maker piece, unless it is worked in the round (the reader drops malformed marks). */
const recordDividers = (record: GarmentPieceView | undefined): readonly DividerMark[] =>
  record && !workedInRounds(record.worked) ? (record.dividers ?? []) : [];

const DIVIDED_CRAFTS: readonly Craft[] = ["graphghan", "tapestry", "knitStranded", "knitIntarsia"];

/**
 * What the writers shape a chart by: its no-stitch marks (or the caller's)
 * with the pattern-maker dividers when the marks cover the grid; else, for
 * crafts worked in rows, the dividers alone over an empty mask (`record`
 * is the chart's garment piece record as the writers read it). `marked`
 * says whether any cell is marked.
 */
export function shapingInput(
  chart: Pattern,
  override: NoStitchMask | null | undefined,
  record = readGarmentPieceRecord(chart.extensions),
): { input?: NoStitchInput; marked: boolean } {
  const marks = override === undefined ? noStitchOf(chart) : override;
  const dividers = recordDividers(record);
  const { cols, rows } = chart.grid;
  const marked = !!marks && marks.count > 0;
  if (marked && marks.cols === cols && marks.rows === rows)
    return { input: { mask: marks.mask, names: marks.names, dividers }, marked };
  if (dividers.length > 0 && DIVIDED_CRAFTS.includes(chart.craft))
    return { input: { mask: new Uint8Array(cols * rows), dividers }, marked };
  return { marked };
}

/**
 * Written rows for a chart: the caller's settings merged over the chart's,
 * its no-stitch marks found, refusals a user can read for what cannot be
 * written, and the craft's writer. A band drawn as worn is written on its
 * worked copy and its rows are put back on the chart; a crochet garment
 * piece that gets the garment wording carries its garment block in the
 * header. Every row returned is verified.
 */
export function generateInstructions(chart: Pattern, options: GenerationOptions = {}): InstructionResult {
  const settings: InstructionSettings = { ...chart.instructions, ...options.settings };
  const craft = chart.craft;
  const record = readGarmentPieceRecord(chart.extensions);
  if (record?.chartOrientation === "asWorn") {
    const drawn = { ...chart, instructions: settings };
    const worked = toWorkedOrientation(drawn, () =>
      options.noStitch === undefined ? noStitchOf(chart) : options.noStitch,
    );
    if (worked) {
      const { settings: _merged, noStitch: _marks, ...own } = options;
      return toChartOrientation(generateInstructions(worked, own), drawn);
    }
  }
  const { input: shaping, marked } = shapingInput(chart, options.noStitch, record);
  const grid: CellGrid = { cols: chart.grid.cols, rows: chart.grid.rows, cells: chart.cells };
  const sideways = settings.workDirection === "sideToSide";

  if (shaping && marked) {
    if ((craft === "graphghan" || craft === "tapestry") && sideways) {
      throw new InstructionError(
        "shapingNotSupported",
        "Shaped rows worked side to side are not written yet.",
        "sideToSide",
      );
    }
    if (craft === "c2c" && c2cHasHole(shaping.mask, grid.cols, grid.rows, settings.startCorner)) {
      throw new InstructionError(
        "shapingNotSupported",
        "A No stitch mark makes a hole inside a C2C diagonal; one C2C piece cannot have one.",
        "c2cHole",
      );
    }
    if (["c2c", "filet", "tunisian", "grannyPixel", "beadLoom", "beadPeyote", "beadBrick", "weaving"].includes(craft)) {
      throw new InstructionError(
        "shapingNotSupported",
        `Shaped rows for ${quoted(craft)} are not written yet.`,
        "comingSoon",
      );
    }
  }
  if (options.mode === "garment" && craft !== "graphghan" && craft !== "tapestry") {
    throw new InstructionError("invalidOption", `Garment wording is written for crochet rows, not ${quoted(craft)}.`);
  }

  const wording = options.wording ?? enWording();
  const common = {
    wording,
    title: options.title ?? chart.meta.title ?? "",
    cellStitches: options.cellStitches ?? chart.gauge?.cellStitches ?? 1,
    cellRows: options.cellRows ?? chart.gauge?.cellRows ?? 1,
  };
  const palette = chart.palette;
  switch (craft) {
    case "c2c":
      return generateC2C(grid, palette, settings, { wording, title: common.title });
    case "graphghan":
    case "tapestry": {
      const rowOptions = { ...common, craft, stitch: options.stitch, maxCarriedColors: options.maxCarriedColors };
      const stitch = options.stitch ?? settings.rowStitch ?? "sc";
      garmentRefusals(options, record, settings, common, stitch, sideways);
      if (record && isHat(record)) {
        const garment = { ...garmentInfoOf(chart, record), worked: record.worked };
        return writeHatRows(grid, palette, settings, { ...common, craft, stitch, mask: shaping?.mask, garment });
      }
      if (sideways) return generateSideToSide(grid, palette, settings, rowOptions);
      // A decision, not a React hook: whether to use the garment wording.
      // eslint-disable-next-line react-hooks/rules-of-hooks
      const garment = useGarmentWording(options, record, settings, common.cellStitches, common.cellRows, stitch);
      // Work in the round that is no construction of ours (no poncho, no casing) has no garment words.
      const own = record !== undefined && ownConstruction(record) && !wordedConstruction(record);
      if (own && options.mode === "garment") throw new InstructionError("invalidOption", NO_GARMENT_ROWS, "comingSoon");
      // Garment mode words any chart as a garment piece; one without a record is a piece with nothing more to say.
      const view = record ?? { chartOrientation: "legacy" };
      const result = generateRows(grid, palette, settings, {
        ...rowOptions,
        noStitch: shaping,
        ...(garment && !own ? { garment: garmentInfoOf(chart, view) } : {}),
      });
      for (const check of CONSTRUCTION_CHECKS) check(result);
      return result;
    }
    case "filet":
      return generateFilet(grid, palette, settings, { ...common, meshWidth: options.meshWidth });
    case "knitStranded":
    case "knitIntarsia":
      // Dividers alone do not shape work in the round; marks there are refused by the writer.
      return generateKnit(grid, palette, settings, {
        ...common,
        craft,
        noStitch: marked || settings.knitConstruction !== "inTheRound" ? shaping : undefined,
      });
    case "beadLoom":
      return generateBeadLoom(grid, palette, settings, common);
    case "beadPeyote":
      return generatePeyote(grid, palette, settings, common);
    case "beadBrick":
      return generateBrick(grid, palette, settings, common);
    case "tunisian":
      return generateTunisian(grid, palette, settings, common);
    case "weaving": {
      const gauge = chart.gauge?.stitchesPer4in;
      return generateWeaving(grid, palette, settings, {
        ...common,
        endsPerInch: options.endsPerInch ?? (gauge ? gauge / 4 : undefined),
      });
    }
    case "grannyPixel":
      return generateGranny(grid, palette, settings, common);
    case "mosaicOverlay":
    case "mosaicInset":
      throw new InstructionError(
        "unsupportedCraft",
        `${quoted(craft)} is worked from the chart one colour per row: which stitches are dropped is not recorded in a color grid, so there are no written rows to generate.`,
      );
    case "crossStitch":
    case "diamondPainting":
      throw new InstructionError(
        "unsupportedCraft",
        `${quoted(craft)} is worked by symbol off the chart, not row by row: it has no written instructions.`,
      );
  }
}
