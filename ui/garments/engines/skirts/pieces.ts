// A skirt's pieces: two front and two back quarter panels shaped from the
// hem to the waist, the tiered skirt's two gathered tiers below them, and
// the waistband worked sideways; and its finished measurements.
import type { PieceNotch } from "../../../document";
import type { DraftIssue, DraftPiece, GarmentDraft, GarmentInput } from "../../framework";
import { distance, round3, type Point } from "../../maths";
import type { MeasurementLetter } from "../../sizes";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, buildSkirtPiece, draftRecord } from "../shared";
import { evenSpread } from "../hats";
import { quarterWidth, skirtMeasurementsUsed, type CheckedSkirtInputs, type SkirtGeometry } from "./geometry";
import { SKIRT_TABLE } from "./table";

export const SKIRT_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  waist: "waistCircumference",
  hip: "hipCircumference",
  hem: "hemCircumference",
});

export function skirtFinished(inputs: CheckedSkirtInputs, g: SkirtGeometry): Record<string, number> {
  const { spi, rpi } = inputs;
  return {
    waist: round3((4 * g.waist) / spi),
    hip: round3((4 * g.hip) / spi),
    hem: round3(g.tierRows ? (2 * g.tier3) / spi : (4 * g.hem) / spi),
    length: round3(g.rows / rpi + g.bandHeight),
    bandHeight: round3(g.bandHeight),
    hipDepth: round3(g.hipRows / rpi + g.bandHeight),
    slit: round3(g.slitRows / rpi),
    zipLength: round3((g.hipRows + 2) / rpi + g.bandHeight),
  };
}

/** The quarter widths of the top panels, row by row from the hem. */
export function panelRowStitches(g: SkirtGeometry): number[] {
  return Array.from({ length: g.topRows }, (_, t) => quarterWidth(g, g.topRows - 1 - t));
}

/** The side seam from the hem to the hip row: each row's rise and half its change in width. */
function sideSeamToHip(counts: readonly number[], hipRow: number, spi: number, rpi: number): number {
  let length = 0;
  for (let i = 1; i < hipRow; i++) length += distance([0, 0], [(counts[i] - counts[i - 1]) / (2 * spi), 1 / rpi]);
  return length;
}

function panelPiece(id: "skirt_front" | "skirt_back", inputs: CheckedSkirtInputs, g: SkirtGeometry): DraftPiece {
  const { spi, rpi } = inputs;
  const counts = panelRowStitches(g);
  const hipRow = g.topRows - g.hipRows;
  const piece = buildSkirtPiece({
    id,
    section: "body",
    construction: "shaped",
    worked: "bottomUp",
    gauge: inputs.gauge,
    rowStitches: counts,
    counts: { rows: g.topRows, base_sts: counts[0], hip_sts: g.hip, waist_sts: g.bodyWaist },
    finished: {
      height: round3(g.topRows / rpi),
      width_bottom: round3(counts[0] / spi),
      width_top: round3(counts[counts.length - 1] / spi),
    },
    matchPoints: {
      hip_row: hipRow,
      zip_from_top_rows: g.hipRows + 2,
      slit_from_bottom_rows: id === "skirt_back" ? g.slitRows : 0,
    },
    landmarks: [{ id: "seat", row: hipRow }],
    noteCodes: ["note.chTurn", "note.shaping"],
  });
  const left = piece.intervals.map((row) => row[0][0]);
  const right = piece.intervals.map((row) => row[0][1]);
  const y = (row: number) => round3(row / rpi);
  const outline: Point[] = [
    ...left.map((x, i): Point => [round3(x / spi), y(i)]),
    [round3(left[left.length - 1] / spi), y(g.topRows)],
    [round3(right[right.length - 1] / spi), y(g.topRows)],
    ...right.map((x, i): Point => [round3(x / spi), y(i)]).reverse(),
  ];
  const col = right[hipRow - 1] - 1;
  const other = id === "skirt_front" ? "skirt_back" : "skirt_front";
  const notch: PieceNotch = {
    id: `${id}_hip`,
    kind: id === "skirt_front" ? "single" : "double",
    at: [round3((col + 1) / spi), y(hipRow)],
    row: hipRow,
    col,
    meets: `${other}_hip`,
    seamDistanceFromUnderarm: round3(sideSeamToHip(counts, hipRow, spi, rpi)),
  };
  return { ...piece, outline, notches: [notch] };
}

function tierPiece(
  tier: 2 | 3,
  inputs: CheckedSkirtInputs,
  g: SkirtGeometry,
  rows: number,
  withSteps: boolean,
  wording: GarmentWording,
): DraftPiece {
  const id = `skirt_tier${tier}`;
  const width = tier === 2 ? g.tier2 : g.tier3;
  const gatherTo = tier === 2 ? 2 * g.hip : g.tier2;
  const schedule = evenSpread(width, gatherTo);
  const above = tier === 2 ? ["skirt_front", "skirt_back"] : ["skirt_tier2"];
  const piece = buildSkirtPiece({
    id,
    section: "body",
    construction: "rectangle",
    worked: "bottomUp",
    gauge: inputs.gauge,
    rowStitches: Array.from({ length: rows }, () => width),
    counts: { rows, base_sts: width },
    finished: { height: round3(rows / inputs.rpi), width: round3(width / inputs.spi) },
    matchPoints: { gather_to: gatherTo, gather_schedule: schedule },
    noteCodes: ["note.chTurn", "note.skirtGather"],
  });
  if (!withSteps) return piece;
  const pieces = [id, ...above];
  const params = {
    name: wording.text(`piece.${id}`),
    lower: width,
    upper: gatherTo,
    schedule: schedule.join(", "),
  };
  return { ...piece, assemblySteps: [{ key: "assembly.skirtTier", params, pieceIds: pieces, sewnPieceIds: pieces }] };
}

function waistbandPiece(inputs: CheckedSkirtInputs, g: SkirtGeometry): DraftPiece {
  const ribRpi = inputs.ribGauge.rowsPer4in / 4;
  return buildBandPiece({
    id: "skirt_waistband",
    qty: 1,
    section: "waistband",
    stitches: g.bandStitches,
    rows: g.bandRows,
    gauge: inputs.gauge,
    ribGauge: inputs.ribGauge,
    counts: { rows: g.bandRows, sts_per_row: g.bandStitches },
    finished: { height: round3(g.bandHeight), length: round3(g.bandRows / ribRpi) },
    matchPoints: {
      body_edge_stitches: 4 * g.bodyWaist,
      waist_target_stitches: 4 * g.waist,
      ...(g.tierRows && { waist_gather_schedule: evenSpread(g.bodyWaist, g.waist) }),
    },
    noteCodes: ["note.ribSideways", "note.backLoop", "note.skirtBand"],
  });
}

/** The pieces of a drafted skirt. */
export function skirtPieces(
  inputs: CheckedSkirtInputs,
  g: SkirtGeometry,
  withSteps: boolean,
  wording: GarmentWording,
): DraftPiece[] {
  const tiers = g.tierRows
    ? [
        tierPiece(2, inputs, g, g.tierRows[0], withSteps, wording),
        tierPiece(3, inputs, g, g.tierRows[1], withSteps, wording),
      ]
    : [];
  return [
    panelPiece("skirt_front", inputs, g),
    panelPiece("skirt_back", inputs, g),
    ...tiers,
    waistbandPiece(inputs, g),
  ];
}

/** The drafted skirt. */
export function skirtDraft(
  input: GarmentInput,
  inputs: CheckedSkirtInputs,
  g: SkirtGeometry,
  warnings: readonly DraftIssue[],
  wording: GarmentWording,
): GarmentDraft {
  const drafted = skirtPieces(inputs, g, input.exportMetadata === true, wording);
  return draftRecord(input, drafted, skirtFinished(inputs, g), SKIRT_LETTERS, {
    garmentId: inputs.id,
    shape: SKIRT_TABLE.shapes[inputs.id].shape,
    size: inputs.size.code,
    fit: "classic",
    stitch: "sc",
    gauge: { ...inputs.gauge },
    ribGauge: { ...inputs.ribGauge },
    sections: structuredClone(SKIRT_TABLE.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: ["note.skirtGauge", "note.rowSides", "note.counts"],
    measurements: skirtMeasurementsUsed(inputs, input),
  });
}
