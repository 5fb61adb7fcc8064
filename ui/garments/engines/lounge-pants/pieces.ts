// The lounge pants' pieces: the front and back of each leg (the left front
// and right back mirrored), the casing worked in rounds and folded at its
// middle round, two rib cuffs joined to the legs' lower edges as they are
// worked, and for adults who ask for it the drawstring; with the finished
// measurements and the drafted garment.
import { sidewaysBandDirection, type PieceNotch } from "../../../document";
import { type DraftIssue, type DraftPiece, type GarmentDraft, type GarmentInput } from "../../framework";
import { distributeEvenly, mirrorIntervals, rectangleProfile, round3, roundHalfEven, roundHalfUp } from "../../maths";
import type { MeasurementLetter } from "../../sizes";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, buildPantsPiece, draftRecord } from "../shared";
import { LEG_NOTCHES, type LegBlock, type LegPanel, type PantsTargets } from "./block";
import type { CheckedPantsInputs } from "./inputs";
import { PANTS_TABLE } from "./table";
import { casingRounds } from "./validate";

/** The pants' letters and the names they are exported by. */
export const PANTS_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: "waistCircumference",
  B: "waistCircumferenceOpen",
  C: "hipCircumference",
  D: "frontRise",
  E: "backRise",
  F: "thighCircumference",
  G: "kneeCircumference",
  H: "cuffCircumference",
  I_cuffed: "inseamIncludingCuff",
  J: "waistbandHeight",
  K: "cuffHeight",
});

export type PantsFinished = Readonly<
  Record<
    "A" | "B" | "C" | "D" | "E" | "F" | "G" | "H" | "I_cuffed" | "J" | "K" | "outseam" | "elasticCut" | "elasticWidth",
    number
  >
>;

export function pantsFinished(inputs: CheckedPantsInputs, t: PantsTargets, block: LegBlock): PantsFinished {
  const { casing: J, cuff: K } = PANTS_TABLE.ranges[inputs.range].block;
  return {
    A: t.A,
    B: t.B,
    C: t.C,
    D: round3(block.front.crotchLength + J),
    E: round3(block.back.crotchLength + J),
    F: t.F,
    G: t.G,
    H: t.H,
    I_cuffed: t.I,
    J,
    K,
    outseam: round3(block.front.sideSeamLength + J + K),
    elasticCut: t.A + 1,
    elasticWidth: J - 0.25,
  };
}

const stitchesOf = (row: readonly (readonly [number, number])[]) =>
  row.reduce((sum, [start, end]) => sum + end - start, 0);

/** A row's stitches by height (a landmark's row, 1 at the bottom). */
const rowAt = (rows: number, y: number, rpi: number) => Math.min(rows, Math.max(1, roundHalfEven(y * rpi)));

type Side = "right" | "left";

/** One leg panel as drafted, its notches meeting the other panel's on the same side. */
function legPiece(
  inputs: CheckedPantsInputs,
  block: LegBlock,
  panel: LegPanel,
  back: boolean,
  side: Side,
  wording: GarmentWording,
): DraftPiece {
  const { spi, rpi } = inputs;
  const id = `${back ? "back" : "front"}_${side}`;
  const other = `${back ? "front" : "back"}_${side}`;
  const raw = { base: panel.rows[0][1] - panel.rows[0][0], rows: panel.rows.map((row) => [row]) };
  const left = Math.min(...panel.rows.map(([start]) => start));
  const piece = buildPantsPiece(
    {
      id,
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge: inputs.gauge,
      raw,
      counts: {
        base_sts: raw.base,
        rows: panel.rows.length,
        hip_row_sts: stitchesOf(raw.rows[rowAt(panel.rows.length, block.hipLine, rpi) - 1]),
        thigh_row_sts: stitchesOf(raw.rows[rowAt(panel.rows.length, block.thigh, rpi) - 1]),
        knee_row_sts: stitchesOf(raw.rows[rowAt(panel.rows.length, block.knee, rpi) - 1]),
      },
      finished: {
        width_ankle: round3(panel.widths.ankle),
        width_knee: round3(panel.widths.knee),
        width_thigh: round3(panel.widths.thigh),
        width_hip: round3(panel.widths.hip),
        height_side_seam: round3(block.sideWaist),
        height_centre_line: round3(panel.top),
        side_seam_length: round3(panel.sideSeamLength),
        inseam_length: round3(panel.inseamLength),
        crotch_seam_length: round3(panel.crotchLength),
        back_rise_higher_by: back ? round3(block.backRiseRows / rpi) : 0,
      },
      landmarks: [
        { id: "knee", row: rowAt(panel.rows.length, block.knee, rpi) },
        { id: "fork", row: rowAt(panel.rows.length, block.fork, rpi) },
        { id: "seat", row: rowAt(panel.rows.length, block.hipLine, rpi) },
        ...(back ? [{ id: "backRise", row: block.frontRows + 1 }] : []),
      ],
      noteCodes: back ? ["note.chTurn", "note.shaping", "note.pantsBackRise"] : ["note.chTurn", "note.shaping"],
    },
    wording,
  );
  const notches: PieceNotch[] = LEG_NOTCHES.map((name) => {
    const { at } = panel.notches[name];
    const x = at[0] - left / spi;
    return {
      id: `${id}_${name}`,
      kind: back ? "double" : "single",
      at: [round3(x), round3(at[1])],
      row: rowAt(piece.rows, at[1], rpi),
      col: Math.min(piece.cols - 1, Math.max(0, Math.floor(x * spi))),
      meets: `${other}_${name}`,
    };
  });
  const matchPoints = Object.fromEntries(
    LEG_NOTCHES.flatMap((name, i) => [
      [`${notches[i].id}_notch`, notches[i].at],
      [`${notches[i].id}_distance_from_ankle`, round3(panel.notches[name].fromAnkle)],
    ]),
  );
  return { ...piece, notches, matchPoints };
}

/** The mirror of a panel: its rows reversed side to side, its notches with them, renamed for the other side. */
function mirrorPiece(piece: DraftPiece, id: string, inputs: CheckedPantsInputs, wording: GarmentWording): DraftPiece {
  const rename = (name: string) =>
    name.replace(/_(right|left)_/, (_, side: string) => `_${side === "right" ? "left" : "right"}_`);
  const rows = mirrorIntervals(piece.intervals, piece.cols);
  const mirrored = buildPantsPiece(
    {
      id,
      qty: 1,
      section: piece.section,
      construction: piece.construction,
      worked: piece.worked,
      gauge: piece.gauge,
      raw: { base: piece.baseStitches, rows },
      counts: piece.counts,
      finished: piece.finished,
      landmarks: piece.landmarks,
      noteCodes: piece.noteCodes,
    },
    wording,
  );
  const width = piece.cols / inputs.spi;
  const notches = piece.notches.map(
    (notch): PieceNotch => ({
      ...notch,
      id: rename(notch.id),
      meets: rename(notch.meets!),
      at: [round3(width - notch.at[0]), notch.at[1]],
      col: piece.cols - 1 - notch.col,
    }),
  );
  const matchPoints = Object.fromEntries(
    Object.entries(piece.matchPoints).map(([key, value]) => {
      const point = value as readonly [number, number];
      return [rename(key), key.endsWith("_notch") ? [round3(width - point[0]), point[1]] : value];
    }),
  );
  return { ...mirrored, mirrorOf: piece.id, notches, matchPoints };
}

function casingPiece(
  inputs: CheckedPantsInputs,
  t: PantsTargets,
  frontWaistRow: number,
  wording: GarmentWording,
): DraftPiece {
  const { casing: J } = PANTS_TABLE.ranges[inputs.range].block;
  const stitches = 2 * roundHalfEven((t.B * inputs.spi) / 2);
  const rounds = casingRounds(inputs.range, inputs.rpi);
  const half = stitches / 2;
  const backWaist = roundHalfEven((t.B / 2 - t.B / 4) * inputs.spi);
  const front = roundHalfEven((half * frontWaistRow) / (frontWaistRow + backWaist));
  const piece = buildPantsPiece(
    {
      id: "casing",
      qty: 1,
      section: "casing",
      construction: "rounds",
      worked: "inRound",
      constructionDirection: {
        kind: "inRound",
        rowsFrom: "bottom",
        startLabel: "attach",
        endLabel: "free",
        fold: { axis: "rows", at: 0.5, visible: "last", turn: false },
      },
      gauge: inputs.gauge,
      raw: rectangleProfile(stitches, rounds),
      counts: { sts_per_round: stitches, rounds },
      finished: {
        height_finished: J,
        height_worked: 2 * J,
        circumference_open: t.B,
        circumference_on_elastic: t.A,
        elastic_width: J - 0.25,
      },
      matchPoints: { front_pickup: front, back_pickup: half - front, elastic_cut: t.A + 1, elastic_loop: t.A },
      landmarks: [{ id: "fold", row: rounds / 2 }],
      noteCodes: ["note.pantsCasing"],
    },
    wording,
  );
  return inputs.drawstring ? { ...piece, roundEyelets: [...PANTS_TABLE.eyeletRounds] as [number, number] } : piece;
}

/** A cuff: rib worked sideways and joined to the leg's lower edge, the front's stitches first, then the back's. */
function cuffPiece(inputs: CheckedPantsInputs, t: PantsTargets, frontBase: number, backBase: number): DraftPiece {
  const { cuff: K } = PANTS_TABLE.ranges[inputs.range].block;
  const stitches = roundHalfUp(K * inputs.spi);
  const rows = 2 * roundHalfEven((t.H * inputs.ribRpi) / 2);
  const edge = frontBase + backBase;
  const pairs = rows / 2;
  const frontPairs = Math.max(1, roundHalfEven((pairs * frontBase) / edge));
  const piece = buildBandPiece({
    id: "cuff",
    qty: 2,
    section: "cuffs",
    stitches,
    rows,
    gauge: inputs.gauge,
    ribGauge: inputs.ribGauge,
    direction: sidewaysBandDirection("top"),
    counts: { sts_per_row: stitches, rows },
    finished: { height: K, circumference_relaxed: t.H, circumference_stretched: 1.25 * t.H },
    matchPoints: {
      front_pairs: frontPairs,
      back_pairs: pairs - frontPairs,
      side_seam_row: 2 * frontPairs,
      front_edge_stitches: frontBase,
      back_edge_stitches: backBase,
    },
    noteCodes: ["note.ribSideways", "note.backLoop", "note.pantsCuff"],
    joinEdge: edge,
  });
  const advances = [...distributeEvenly(frontBase, frontPairs), ...distributeEvenly(backBase, pairs - frontPairs)];
  return { ...piece, ribAttachment: { edgeStitches: edge, advances } };
}

/** The drawstring: one foundation row at its own gauge, the elastic waist and enough to tie. */
function drawstringPiece(inputs: CheckedPantsInputs, t: PantsTargets, exportMetadata: boolean): DraftPiece {
  const { cordGauge, cordExtra } = PANTS_TABLE;
  const stitches = roundHalfEven((cordGauge.stitchesPer4in / 4) * (t.A + cordExtra));
  const piece = buildBandPiece({
    id: "drawstring",
    qty: 1,
    section: "drawstring",
    stitches,
    rows: 1,
    gauge: { ...cordGauge },
    ribGauge: inputs.ribGauge,
    worked: "bottomUp",
    rib: false,
    counts: { sts_per_row: stitches, rows: 1 },
    noteCodes: ["note.pantsCord"],
  });
  return exportMetadata ? { ...piece, materialExtras: { foundationRow: true } } : piece;
}

/** Every piece of the pants, in the order they are listed. */
export function pantsPieces(
  inputs: CheckedPantsInputs,
  t: PantsTargets,
  block: LegBlock,
  exportMetadata: boolean,
  wording: GarmentWording,
): DraftPiece[] {
  const frontRight = legPiece(inputs, block, block.front, false, "right", wording);
  const backLeft = legPiece(inputs, block, block.back, true, "left", wording);
  const frontWaistRow = frontRight.rowCounts[frontRight.rows - 1];
  return [
    frontRight,
    mirrorPiece(frontRight, "front_left", inputs, wording),
    backLeft,
    mirrorPiece(backLeft, "back_right", inputs, wording),
    casingPiece(inputs, t, frontWaistRow, wording),
    cuffPiece(inputs, t, frontRight.baseStitches, backLeft.baseStitches),
    ...(inputs.drawstring ? [drawstringPiece(inputs, t, exportMetadata)] : []),
  ];
}

/** The drafted pants. */
export function pantsDraft(
  input: GarmentInput,
  inputs: CheckedPantsInputs,
  t: PantsTargets,
  block: LegBlock,
  warnings: readonly DraftIssue[],
  wording: GarmentWording,
): GarmentDraft {
  return draftRecord(
    input,
    pantsPieces(inputs, t, block, input.exportMetadata === true, wording),
    { ...pantsFinished(inputs, t, block) },
    PANTS_LETTERS,
    {
      garmentId: PANTS_TABLE.ranges[inputs.range].id,
      shape: inputs.range === "adult" ? "mens" : "kids",
      size: inputs.size,
      fit: "classic",
      stitch: "sc",
      gauge: { ...inputs.gauge },
      ribGauge: { ...inputs.ribGauge },
      sections: structuredClone(PANTS_TABLE.sections) as GarmentDraft["sections"],
      warnings: [...warnings],
      noteCodes: ["note.pantsGauge", "note.rowSides", "note.counts"],
      measurements: { ...inputs.measurements },
    },
  );
}
