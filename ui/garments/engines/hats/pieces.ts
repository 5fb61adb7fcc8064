// A hat's pieces: the body in rounds from the crown, then either the brim
// worked sideways and joined to the body's last round, or two earflaps
// worked onto it and the edging round. The body's last round and the first
// row of the last piece carry notches that meet.
import { sidewaysBandDirection, type ConstructionDirection, type PieceNotch } from "../../../document";
import {
  withUnexportedDirection,
  type DraftIssue,
  type DraftPiece,
  type GarmentDraft,
  type GarmentInput,
} from "../../framework";
import { round3, type BandJoin } from "../../maths";
import { measurementFieldsFor, type GarmentGauge } from "../../sizes";
import { buildBandPiece, buildHatPiece } from "../shared";
import { hatFinished, HAT_LETTERS } from "./finished";
import { evenSpread, type HatBrim, type HatEarflaps, type HatGeometry } from "./geometry";
import type { CheckedHatInputs } from "./inputs";
import { EARFLAP_ID, HAT_TABLE } from "./table";

/** A notch at the last column of a row, at the cell's outer corner. */
function cornerNotch(
  piece: DraftPiece,
  gauge: GarmentGauge,
  row: number,
  id: string,
  kind: PieceNotch["kind"],
  meets: string,
): PieceNotch {
  const col = piece.cols - 1;
  const at: [number, number] = [round3(((col + 1) * 4) / gauge.stitchesPer4in), round3((row * 4) / gauge.rowsPer4in)];
  return { id, kind, at, row, col, meets };
}

function bodyPiece(inputs: CheckedHatInputs, g: HatGeometry): DraftPiece {
  const rows = g.bodyCounts.length;
  return buildHatPiece({
    id: "hat_body",
    section: "body",
    construction: "rounds",
    worked: "rounds",
    gauge: inputs.gauge,
    layout: "rounds",
    rowStitches: g.bodyCounts,
    counts: {
      body_sts: g.bodyStitches,
      rounds_total: rows,
      crown_rounds: g.crown.length,
      full_sts: g.fullCrown,
      adjust_incs: g.bodyStitches - g.fullCrown,
    },
    finished: {
      total_height: g.height,
      finished_circ: g.bodyStitches / inputs.spi,
      brim_height_visible: g.brimHeight,
    },
    landmarks: [
      { id: "crownEnd", row: g.crown.length },
      { id: "bodyEnd", row: rows },
    ],
    noteCodes: ["note.hatRounds"],
  });
}

/** The brim's join: every second row takes the body stitches of its advance. */
function brimJoin(u: number, brim: HatBrim): BandJoin {
  const { advances } = brim;
  return {
    edgeStitches: u,
    ribRows: brim.rows,
    rowPairs: advances.length,
    advance1: advances.filter((a) => a === 1).length,
    advance2: advances.filter((a) => a === 2).length,
    advance3plus: advances.filter((a) => a >= 3).length,
    ratio: round3(u / (brim.rows / 2)),
  };
}

function brimPiece(inputs: CheckedHatInputs, g: HatGeometry, brim: HatBrim): DraftPiece {
  const sideways = sidewaysBandDirection("top", "horizontal", "bottom");
  const direction: ConstructionDirection = inputs.folded
    ? { ...sideways, fold: { axis: "rows", at: 0.5, visible: "last", turn: true } }
    : sideways;
  return buildBandPiece({
    id: "hat_brim",
    qty: 1,
    section: "brim",
    stitches: brim.width,
    rows: brim.rows,
    gauge: inputs.gauge,
    ribGauge: inputs.ribGauge,
    direction,
    counts: { sts_per_row: brim.width, rows: brim.rows },
    finished: {
      height_visible: g.brimHeight,
      height_worked: g.brimHeight * (inputs.folded ? 2 : 1),
      length_relaxed: brim.length,
      width_worked_in: brim.width / inputs.spi,
    },
    matchPoints: { join_advances: [...brim.advances], body_edge_sts: g.bodyStitches },
    noteCodes: inputs.folded ? ["note.hatBrim", "note.hatFold"] : ["note.hatBrim"],
    joinEdge: g.bodyStitches,
    joinOf: () => brimJoin(g.bodyStitches, brim),
  });
}

function flapPieces(inputs: CheckedHatInputs, g: HatGeometry, flaps: HatEarflaps): DraftPiece[] {
  const fin = hatFinished(inputs, g);
  const flap = buildHatPiece({
    id: "hat_earflap",
    qty: 2,
    section: "earflaps",
    construction: "shaped",
    worked: "attachedRows",
    gauge: inputs.gauge,
    layout: "attached",
    rowStitches: flaps.widths,
    counts: { top_sts: flaps.width, rows: flaps.rows, gap_at_back_sts: flaps.gapAtBack },
    finished: { width_in: fin.J, length_in: fin.I },
    matchPoints: {
      first: flaps.first,
      last: flaps.last,
      mirror_first: flaps.mirrorFirst,
      mirror_last: flaps.mirrorLast,
      start_sts_in_from_side: HAT_TABLE.rules.flapOffset,
    },
    landmarks: [{ id: "flapTip", row: flaps.rows }],
    noteCodes: ["note.hatFlaps"],
  });
  const edging = buildHatPiece({
    id: "hat_edging",
    section: "edging",
    construction: "edging",
    worked: "edging",
    gauge: inputs.gauge,
    layout: "rounds",
    rowStitches: [flaps.edgingStitches],
    counts: {
      body_sts: g.bodyStitches - 2 * flaps.width,
      side_sts: flaps.sideStitches,
      tip_sts: HAT_TABLE.rules.tipStitches,
      edge_sts: flaps.edgingStitches,
    },
    matchPoints: { side_advances: evenSpread(flaps.sideStitches, flaps.rows - 1) },
    noteCodes: ["note.hatEdge"],
  });
  return [flap, edging];
}

/** The pieces of a hat, the body's last round and the last piece's first row notched to meet. */
export function hatPieces(inputs: CheckedHatInputs, g: HatGeometry): DraftPiece[] {
  const body = bodyPiece(inputs, g);
  const rest = g.earflaps ? flapPieces(inputs, g, g.earflaps) : [brimPiece(inputs, g, g.brim!)];
  const last = rest[rest.length - 1];
  const lastOrigin = `${last.id}_origin`;
  const notchedBody = {
    ...body,
    notches: [cornerNotch(body, body.gauge, body.rows, "body_origin", "double", lastOrigin)],
  };
  const notchedLast = { ...last, notches: [cornerNotch(last, last.gauge, 1, lastOrigin, "double", "body_origin")] };
  return [notchedBody, ...rest.slice(0, -1), notchedLast];
}

/** The drafted hat. */
export function hatDraft(
  input: GarmentInput,
  inputs: CheckedHatInputs,
  g: HatGeometry,
  warnings: readonly DraftIssue[],
): GarmentDraft {
  const drafted = hatPieces(inputs, g);
  const pieces = input.chartOrientation === "asWorn" ? drafted : drafted.map(withUnexportedDirection);
  const finished = { ...hatFinished(inputs, g) };
  const earflap = inputs.hat === EARFLAP_ID;
  return {
    garmentId: inputs.hat,
    shape: "unisex",
    size: inputs.size.code,
    fit: inputs.fit,
    stitch: "sc",
    status: "draft",
    gauge: { ...inputs.gauge },
    ...(!earflap && { ribGauge: { ...inputs.ribGauge } }),
    finished,
    ...(input.exportMetadata && { measurementFields: measurementFieldsFor(finished, HAT_LETTERS) }),
    pieces,
    pieceCount: pieces.reduce((sum, piece) => sum + piece.qty, 0),
    sections: structuredClone(HAT_TABLE.sections[earflap ? "earflap" : "brimmed"]) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: ["note.hatSwatch", "note.hatYarn"],
    measurements: { headCircumference: inputs.head },
  };
}
