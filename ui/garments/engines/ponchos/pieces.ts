// A poncho's pieces: two panels with the neck notch at the top and the
// edging round worked along the notch, or the circle of joined rounds from
// the neck with its optional band worked sideways and joined to the ring.
import { sidewaysBandDirection, type GarmentPieceRecord, type PieceNotch } from "../../../document";
import type { DraftIssue, DraftPiece, GarmentDraft, GarmentInput } from "../../framework";
import { rectangleProfile, round3, roundHalfEven, type BandJoin, type Interval } from "../../maths";
import { buildBandPiece, buildPonchoPiece, draftRecord } from "../shared";
import { CIRCULAR_LETTERS, ponchoFinished, TWO_RECTANGLE_LETTERS } from "./finished";
import type { PonchoCircle, PonchoGeometry, PonchoNotch, PonchoPanels } from "./geometry";
import { ponchoMeasurementsUsed, type CheckedPonchoInputs } from "./inputs";
import { PONCHO_TABLE, ponchoId } from "./table";

/** The ring's markers in order round the neck: centre back, right shoulder, centre front, left shoulder. */
export const RING_MARKERS = ["CB", "shoulder_right", "CF", "shoulder_left"] as const;

const worked = (
  piece: DraftPiece,
  stitch: "dc" | "sc",
  instructionConstruction: NonNullable<GarmentPieceRecord["instructionConstruction"]>,
): DraftPiece => ({ ...piece, stitch, instructionConstruction });

function panelPiece(
  id: "front_panel" | "back_panel",
  inputs: CheckedPonchoInputs,
  panels: PonchoPanels,
  notch: PonchoNotch,
): DraftPiece {
  const { spi, rpi } = inputs;
  const { width, rows } = panels;
  const { shoulder, gap } = notch;
  const notchRows = id === "front_panel" ? notch.frontRows : notch.backRows;
  const below = rows - notchRows;
  const profile: Interval[][] = Array.from({ length: rows }, (_, i) =>
    i < below
      ? [[0, width]]
      : [
          [0, shoulder],
          [width - shoulder, width],
        ],
  );
  const W = width / spi;
  const L = rows / rpi;
  const neckY = below / rpi;
  const S = shoulder / spi;
  const centres = [Math.floor(shoulder / 2), width - 1 - Math.floor(shoulder / 2)];
  const other = id === "front_panel" ? "back_panel" : "front_panel";
  const notches = centres.map(
    (col, i): PieceNotch => ({
      id: `${id}_shoulder_${i}`,
      kind: "single",
      at: [round3((col + 0.5) / spi), round3(L)],
      row: rows,
      col,
      meets: `${other}_shoulder_${i}`,
    }),
  );
  const piece = buildPonchoPiece({
    id,
    qty: 1,
    section: "body",
    construction: "panel",
    worked: "bottomUp",
    gauge: inputs.gauge,
    raw: { base: width, rows: profile },
    outline: [
      [0, 0],
      [W, 0],
      [W, L],
      [W - S, L],
      [W - S, neckY],
      [S, neckY],
      [S, L],
      [0, L],
    ],
    finished: { width: round3(W), length: round3(L) },
    counts: {
      foundation_chain: width + 2,
      base_sts: width,
      rows,
      gap_sts: gap,
      notch_rows: notchRows,
      shoulder_sts: shoulder,
    },
    landmarks: [{ id: "neckSplit", row: below + 1 }],
    parts: [
      { id: "leftShoulder", row: rows, col: 0 },
      { id: "rightShoulder", row: rows, col: width - shoulder },
    ],
    matchPoints: {
      neck_centre: [round3(W / 2), round3(neckY)],
      hem_corners: [
        [0, 0],
        [round3(W), 0],
      ],
      shoulder_sts: shoulder,
    },
    notches,
    noteCodes: ["note.ponchoDcFlat"],
  });
  return worked(piece, "dc", "ponchoPanel");
}

function edgingPiece(notch: PonchoNotch): DraftPiece {
  const piece = buildPonchoPiece({
    id: "neck_edging",
    qty: 1,
    section: "neck",
    construction: "edging",
    worked: "inRound",
    gauge: PONCHO_TABLE.edgingGauge,
    raw: rectangleProfile(notch.edgingStitches, 1),
    counts: {
      sc_sts: notch.edgingStitches,
      gap_sts: notch.gap,
      front_notch_rows: notch.frontRows,
      back_notch_rows: notch.backRows,
    },
    finished: { length: round3(notch.neckEdge) },
    noteCodes: ["note.ponchoEdging"],
  });
  return worked(piece, "sc", "ponchoEdging");
}

function circlePiece(inputs: CheckedPonchoInputs, c: PonchoCircle): DraftPiece {
  const n0 = c.foundation;
  const hem = c.counts[c.counts.length - 1];
  const notches = inputs.neckBand
    ? RING_MARKERS.map(
        (name, q): PieceNotch => ({
          id: name,
          kind: "single",
          at: [round3((n0 * q) / 4 / inputs.spi), round3(1 / inputs.rpi)],
          row: 1,
          col: (n0 * q) / 4,
          meets: `neck_band_${name}`,
        }),
      )
    : [];
  const piece = buildPonchoPiece({
    id: "circle_body",
    qty: 1,
    section: "body",
    construction: "rounds",
    worked: "rounds",
    constructionDirection: { kind: "inRound", rowsFrom: "top", startLabel: "neck", endLabel: "hem" },
    gauge: inputs.gauge,
    raw: { base: n0, rows: c.counts.map((count): Interval[] => [[0, count]]) },
    counts: {
      foundation_chain: n0,
      rounds: c.rounds,
      hem_sts: hem,
      markers: 4,
      incs_per_quarter_on_inc_round: PONCHO_TABLE.params.circleIncrease / 4,
    },
    finished: {
      inner_radius: round3(c.innerRadius),
      outer_radius: round3(c.outerRadius),
      drop: round3(c.rounds / inputs.rpi),
    },
    landmarks: [{ id: "hem", row: c.rounds }],
    matchPoints: { foundation_quarters: [0, n0 / 4, n0 / 2, (3 * n0) / 4] },
    notches,
    noteCodes: ["note.ponchoDcRound"],
  });
  const dividers = c.counts.flatMap((count, i) => [1, 2, 3].map((q) => ({ row: i + 1, col: (count * q) / 4 })));
  return worked({ ...piece, dividers }, "dc", "ponchoCircle");
}

/** The band's joins, one every second row: `low` = floor(n0 / p) ring stitches each, n0 mod p of them one more. */
function bandJoins(edgeStitches: number, rows: number) {
  const pairs = rows / 2;
  const low = Math.floor(edgeStitches / pairs);
  const highCount = edgeStitches % pairs;
  return { pairs, low, lowCount: pairs - highCount, highCount };
}

/** The band's join record, its advances counted from the low and high joins. */
export function ponchoBandJoin(edgeStitches: number, rows: number): BandJoin {
  const { pairs, low, lowCount, highCount } = bandJoins(edgeStitches, rows);
  const uses: [number, number][] = [
    [low, lowCount],
    [low + 1, highCount],
  ];
  const counted = (test: (advance: number) => boolean) =>
    uses.reduce((sum, [advance, times]) => sum + (test(advance) ? times : 0), 0);
  return {
    edgeStitches,
    ribRows: rows,
    rowPairs: pairs,
    advance1: counted((advance) => advance === 1),
    advance2: counted((advance) => advance === 2),
    advance3plus: counted((advance) => advance >= 3),
    ratio: round3(edgeStitches / pairs),
  };
}

function bandPiece(inputs: CheckedPonchoInputs, c: PonchoCircle): DraftPiece {
  const rows = c.bandRows;
  const stitches = c.bandStitches;
  const { low, lowCount, highCount } = bandJoins(c.foundation, rows);
  const band = PONCHO_TABLE.bandGauge;
  const lengthRest = rows / (band.rowsPer4in / 4);
  const piece = buildBandPiece({
    id: "neck_band",
    qty: 1,
    section: "neck",
    stitches,
    rows,
    gauge: inputs.gauge,
    ribGauge: band,
    direction: sidewaysBandDirection("bottom"),
    counts: {
      sts_per_row: stitches,
      rows,
      join_low: low,
      join_high: low + 1,
      join_low_count: lowCount,
      join_high_count: highCount,
    },
    finished: {
      height: round3(stitches / (band.stitchesPer4in / 4)),
      length_rest: round3(lengthRest),
      ratio_to_neck_round: round3(lengthRest / c.neck),
    },
    matchPoints: { join_edge_col: stitches - 1 },
    noteCodes: ["note.ponchoBand"],
    joinEdge: c.foundation,
    joinOf: ponchoBandJoin,
  });
  const notches = RING_MARKERS.map((name, q): PieceNotch => {
    const row = Math.max(1, roundHalfEven((rows * q) / 4));
    return {
      id: `neck_band_${name}`,
      kind: "single",
      at: [round3(stitches / (band.stitchesPer4in / 4)), round3(row / (band.rowsPer4in / 4))],
      row,
      col: stitches - 1,
      meets: name,
    };
  });
  return worked({ ...piece, notches }, "sc", "ponchoBand");
}

/** The pieces of a drafted poncho. */
export function ponchoPieces(inputs: CheckedPonchoInputs, g: PonchoGeometry): DraftPiece[] {
  if (g.circle) {
    const body = circlePiece(inputs, g.circle);
    return inputs.neckBand ? [body, bandPiece(inputs, g.circle)] : [body];
  }
  const panels = g.panels!;
  // A drafted poncho has its notch: validation refuses panels without one.
  const notch = panels.notch!;
  return [
    panelPiece("front_panel", inputs, panels, notch),
    panelPiece("back_panel", inputs, panels, notch),
    edgingPiece(notch),
  ];
}

/** The drafted poncho. */
export function ponchoDraft(
  input: GarmentInput,
  inputs: CheckedPonchoInputs,
  g: PonchoGeometry,
  warnings: readonly DraftIssue[],
): GarmentDraft {
  const finished = ponchoFinished(inputs, g);
  return draftRecord(input, ponchoPieces(inputs, g), finished, g.circle ? CIRCULAR_LETTERS : TWO_RECTANGLE_LETTERS, {
    garmentId: ponchoId(inputs.construction, inputs.shape),
    shape: inputs.shape,
    size: inputs.size.code,
    fit: "open",
    stitch: "dc",
    gauge: { ...inputs.gauge },
    ribGauge: { ...PONCHO_TABLE.bandGauge },
    sections: structuredClone(PONCHO_TABLE.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: ["note.ponchoDraft", "note.counts"],
    measurements: ponchoMeasurementsUsed(inputs, input),
  });
}
