// A dress's pieces: the two bodices and the two skirt panels rasterised
// from their outlines, the neckband and the two armbands worked in rounds,
// the women's bust short rows on the front bodice, and the drafted dress.
import type { BustDetourPass } from "../../../document";
import {
  measurementsUsed,
  type DraftIssue,
  type DraftPiece,
  type GarmentDraft,
  type GarmentInput,
} from "../../framework";
import { polylineLength, rectangleProfile, round3, roundHalfEven, type Interval, type Point } from "../../maths";
import { buildDressPiece, draftRecord } from "../shared";
import { bustPasses, type JacketBustShaping } from "../varsity-jacket-womens";
import { dressBlock, neckLength, rasterise, type DressBlock } from "./block";
import { dressPrefill, type DressInputs } from "./inputs";

/** The rows of the rasterised pieces; each skirt's top row is the bodice's first, centred. */
export interface DressRows {
  readonly front: Interval[][];
  readonly back: Interval[][];
  readonly skirt: Interval[][];
}

/** The bands' stitches round and their rounds. */
export interface DressBands {
  readonly neck: number;
  readonly arm: number;
  readonly rounds: number;
}

export interface DressPlan {
  readonly block: DressBlock;
  readonly rows: DressRows;
  readonly bands: DressBands;
  readonly bust: JacketBustShaping | undefined;
}

const stitchesOf = (row: readonly Interval[]) => row.reduce((sum, [a, b]) => sum + b - a, 0);

/** The smallest stitch any row starts at: where the piece's chart columns begin. */
const leftmostOf = (rows: readonly (readonly Interval[])[]) =>
  Math.min(...rows.filter((row) => row.length > 0).map((row) => row[0][0]));

export function dressBlockOf(inputs: DressInputs): DressBlock {
  return dressBlock(inputs.measurements, inputs.table.style, inputs.spi, inputs.rpi, inputs.bell);
}

/** The rows of every rasterised piece. */
export function dressRows(inputs: DressInputs, block: DressBlock): DressRows {
  const { spi, rpi } = inputs;
  const front = rasterise(block.frontOutline, block.bodiceRows, spi, rpi);
  const skirt = rasterise(block.skirtOutline, block.skirtRows, spi, rpi);
  // The skirt meets the bodice stitch for stitch.
  const waist = stitchesOf(front[0] ?? []);
  const start = -Math.floor(waist / 2);
  if (skirt.length > 0) skirt[skirt.length - 1] = [[start, start + waist]];
  return { front, back: rasterise(block.backOutline, block.bodiceRows, spi, rpi), skirt };
}

export function dressBands(inputs: DressInputs, block: DressBlock): DressBands {
  const { spi, rpi } = inputs;
  return {
    neck: roundHalfEven(neckLength(block) * spi),
    arm: roundHalfEven(2 * polylineLength(block.armhole) * spi),
    rounds: roundHalfEven(block.band * rpi),
  };
}

/** Whether a piece drawn to `outline` is wider than the grid allows (or has no width). */
function gridWidthFails(outline: readonly Point[], spi: number): boolean {
  const xs = outline.map(([x]) => roundHalfEven(x * spi));
  const width = Math.max(...xs) - Math.min(...xs);
  return !(width > 0 && width <= 1000);
}

/** The grid checks of a dress: every piece's width and rows and the bands' counts within 1 to 1000. */
export function dressGridFails(inputs: DressInputs, block: DressBlock, bands: DressBands): boolean {
  const counts = [block.bodiceRows, block.skirtRows, bands.neck, bands.arm, bands.rounds];
  return (
    [block.frontOutline, block.backOutline, block.skirtOutline].some((outline) =>
      gridWidthFails(outline, inputs.spi),
    ) || counts.some((count) => !(count > 0 && count <= 1000))
  );
}

/**
 * The front bodice's bust short rows for cups C and D: k levels one stitch narrower each side round the
 * middle of full row a + 1, their passes in the jacket's order. Nothing for another cup; false when the
 * wedge does not fit the row. Stitches are counted in the front's chart columns.
 */
export function dressBust(inputs: DressInputs, block: DressBlock, front: readonly Interval[][]) {
  const extra = inputs.cup === undefined ? 0 : (inputs.table.style.cupExtraHeight?.[inputs.cup] ?? 0);
  if (extra === 0) return undefined;
  const { spi, rpi, measurements } = inputs;
  const k = Math.max(1, roundHalfEven((extra * rpi) / 2));
  const apexRow = roundHalfEven(block.bustLine * rpi);
  const a = apexRow - k;
  const row = front[a];
  if (a < 1 || !row || row.length !== 1) return false;
  const [[rowStart, rowEnd]] = row;
  const c = (rowStart + rowEnd) / 2;
  const l = roundHalfEven((measurements.apexSpacing * spi) / 2) + 2;
  const levels = Array.from({ length: k }, (_, j): [number, number] => [
    roundHalfEven(c - l - k + j),
    roundHalfEven(c + l + k - j),
  ]);
  if (!levels.every(([s, e]) => s < e && s >= rowStart + 2 && e <= rowEnd - 2)) return false;
  const [widestStart, widestEnd] = levels[0];
  // Row a + 1 is even when a is odd: its first pass runs right to left.
  const rightToLeft = a % 2 === 1;
  const shift = leftmostOf(front);
  const column = ([s, e]: readonly [number, number]): [number, number] => [s - shift, e - shift];
  const passes = bustPasses(levels, rightToLeft);
  const detour = passes.map(
    (pass, i): BustDetourPass => ({
      interval: column(pass),
      direction: (i % 2 === 0) === rightToLeft ? "rightToLeft" : "leftToRight",
    }),
  );
  const shaping: JacketBustShaping = {
    cup: inputs.cup!,
    shortRows: 2 * k,
    rowsAfter: a,
    apexStitch: roundHalfEven(c) - shift,
    apexRow,
    levels: levels.map(column),
    frontWidthStitches: rowEnd - rowStart,
    extraHeightIn: (2 * k) / rpi,
    fullRows: front.length,
    detour,
    leadStitches: rightToLeft ? rowEnd - widestEnd : widestStart - rowStart,
    tailStitches: rightToLeft ? widestStart - rowStart : rowEnd - widestEnd,
    extraStitches: passes.reduce((sum, [s, e]) => sum + e - s, 0) - (widestEnd - widestStart),
  };
  return shaping;
}

const outlineOf = (points: readonly Point[]) => points.map(([x, y]): Point => [round3(x), round3(y)]);

/** The first row split in two, and where each side starts in the chart's columns. */
function shoulderParts(piece: DraftPiece): DraftPiece["parts"] {
  const index = piece.intervals.findIndex((row) => row.length === 2);
  if (index < 0) return [];
  const [left, right] = piece.intervals[index];
  return [
    { id: "leftShoulder", row: index + 1, col: left[0] },
    { id: "rightShoulder", row: index + 1, col: right[0] },
  ];
}

/** The pieces of a dress, in construction order. */
export function dressPieces(inputs: DressInputs, plan: DressPlan): DraftPiece[] {
  const { block, rows, bands, bust } = plan;
  const { spi, rpi } = inputs;
  const gauge = { ...inputs.gauge };
  const waistSts = roundHalfEven((block.waist * spi) / 2);
  const bodice = (id: string, profile: Interval[][], outline: readonly Point[]): DraftPiece => {
    const built = buildDressPiece({
      id,
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: { base: stitchesOf(profile[0] ?? []), rows: profile },
      landmarks: [{ id: "underarm", row: roundHalfEven(block.underarm * rpi) }],
      outline: outlineOf(outline),
      finished: { height: block.bodiceHeight, waist: block.waist / 2, bust: block.bust / 2 },
      counts: { waist_sts: waistSts },
      matchPoints: {
        waist_left: [-block.waist / 4, 0],
        waist_right: [block.waist / 4, 0],
        underarm_left: [-block.bust / 4, block.underarm],
        underarm_right: [block.bust / 4, block.underarm],
      },
      noteCodes: ["note.chTurn", "note.shaping", "note.dressBodice"],
    });
    return { ...built, parts: shoulderParts(built) };
  };
  const frontBuilt = bodice("dress_front", rows.front, block.frontOutline);
  const front: DraftPiece = bust
    ? {
        ...frontBuilt,
        bustShaping: bust,
        landmarks: [...frontBuilt.landmarks, { id: "bustShortRows", row: bust.rowsAfter + 1 }],
        noteCodes: [...frontBuilt.noteCodes, "note.bustShortRows"],
      }
    : frontBuilt;
  const skirt = (id: string) =>
    buildDressPiece({
      id,
      qty: 1,
      section: "skirt",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: { base: stitchesOf(rows.skirt[0] ?? []), rows: rows.skirt },
      outline: outlineOf(block.skirtOutline),
      finished: { height: block.skirtHeight, waist: block.waist / 2, hip: block.hip / 2, hem: block.hem / 2 },
      counts: { waist_sts: waistSts },
      noteCodes: ["note.chTurn", "note.shaping", "note.dressSkirt"],
    });
  const band = (
    id: string,
    qty: number,
    section: string,
    stitches: number,
    length: number,
    opening: "neckline" | "armhole",
  ) => ({
    ...buildDressPiece({
      id,
      qty,
      section,
      construction: "band",
      worked: "round",
      gauge,
      raw: rectangleProfile(stitches, bands.rounds),
      finished: { length, width: block.band },
      counts: { pickup_sts: stitches },
      matchPoints: { opening_length: length },
      noteCodes: ["note.dressBand"],
    }),
    roundOpening: opening,
  });
  return [
    front,
    bodice("dress_back", rows.back, block.backOutline),
    skirt("skirt_front"),
    skirt("skirt_back"),
    band("dress_neckband", 1, "neckband", bands.neck, neckLength(block), "neckline"),
    band("dress_armband", 2, "armbands", bands.arm, 2 * polylineLength(block.armhole), "armhole"),
  ];
}

/** The finished measurements of a dress's block. */
export function dressFinished(inputs: DressInputs, block: DressBlock): Record<string, number> {
  const { hipDepth, crossBack } = inputs.measurements;
  return {
    bustCircumference: block.bust,
    waistCircumference: block.waist,
    hipCircumference: block.hip,
    hemCircumference: block.hem,
    bodiceLength: block.bodiceHeight,
    skirtLength: block.skirtHeight,
    J: block.bodiceHeight + block.skirtHeight,
    C: crossBack,
    bandWidth: block.band,
    hipDepth,
    zipLength: Math.min(block.skirtHeight - 1, hipDepth + 2) + Math.min(block.underarm - 1, 4),
  };
}

export const DRESS_LETTERS = Object.freeze({ J: "totalLength", C: "shoulderWidth" });

/** The drafted dress of an input that validated. */
export function dressDraft(
  input: GarmentInput,
  inputs: DressInputs,
  plan: DressPlan,
  warnings: readonly DraftIssue[],
): GarmentDraft {
  const { table } = inputs;
  const finished = dressFinished(inputs, plan.block);
  return draftRecord(input, dressPieces(inputs, plan), finished, DRESS_LETTERS, {
    garmentId: table.id,
    shape: table.shape,
    size: inputs.size,
    fit: "classic",
    stitch: "sc",
    gauge: { ...inputs.gauge },
    ribGauge: { ...inputs.gauge },
    sections: structuredClone(table.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: ["note.dressGauge", "note.rowSides", "note.counts"],
    measurements: { ...measurementsUsed(dressPrefill(table, inputs.size), input) },
  });
}
