// A scarf's one piece, a plain rectangle worked end to end, with its chart
// zones, fringe stitches and (the infinity strip) the seam notches, and the
// finished measurements and drafted garment around it.
import { sidewaysBandDirection, type PieceNotch } from "../../../document";
import {
  buildDraftPiece,
  withUnexportedDirection,
  type DraftIssue,
  type DraftPiece,
  type GarmentDraft,
  type GarmentInput,
  type MatchPoint,
} from "../../framework";
import { rectangleProfile, round3, roundHalfUp, type Point } from "../../maths";
import { measurementFieldsFor, type MeasurementLetter } from "../../sizes";
import type { ScarfGeometry } from "./geometry";
import { INFINITY_ID, SCARF_TABLE } from "./table";

export type ScarfFinished = Readonly<Record<string, number>>;

export const SCARF_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: "width",
  B: "length",
  C: "fringeLength",
  D: "lengthIncludingFringe",
  E: "length",
  F: "sideBorderWidth",
  G: "endBorderLength",
  H: "endDesignLength",
});

const twoDecimals = (x: number) => roundHalfUp(x * 100) / 100;

export function scarfFinished(g: ScarfGeometry): ScarfFinished {
  const { stitchesPer4in, rowsPer4in } = g.gauge;
  const A = twoDecimals(g.workedWidth);
  const B = twoDecimals(g.workedLength);
  const F = (4 * SCARF_TABLE.sideBorderStitches) / stitchesPer4in;
  if (g.id === INFINITY_ID) return { A, B, E: B, F, G: (4 * SCARF_TABLE.seamBorderRows) / rowsPer4in };
  return {
    A,
    B,
    C: g.fringe,
    D: B + 2 * g.fringe,
    F,
    G: (4 * SCARF_TABLE.endBorderRows) / rowsPer4in,
    H: (4 * SCARF_TABLE.endDesignRows) / rowsPer4in,
  };
}

function seamNotch(g: ScarfGeometry, id: string, row: number, meets: string): PieceNotch {
  const col = g.centreColumn - 1;
  return { id, kind: "single", at: [round3((col + 0.5) / g.spi), round3(row / g.rpi)], row, col, meets };
}

export function scarfPiece(g: ScarfGeometry, exportMetadata: boolean): DraftPiece {
  const loop = g.id === INFINITY_ID;
  const { stitches: W, rows: R, zones } = g;
  const outline: Point[] = [
    [0, 0],
    [round3(g.workedWidth), 0],
    [round3(g.workedWidth), round3(g.workedLength)],
    [0, round3(g.workedLength)],
  ];
  const zoneMatchPoints: Record<string, MatchPoint> = {};
  for (const zone of zones) {
    const [first, last] = zone.rows;
    zoneMatchPoints[zone.id] = {
      centre: [g.workedWidth / 2, (first + last - 1) / 2 / g.rpi],
      maxW: (W - 4) / g.spi,
      maxH: (last - first + 1) / g.rpi,
    };
  }
  const piece = buildDraftPiece({
    id: `${g.id}_body`,
    qty: 1,
    section: "body",
    construction: "rectangle",
    worked: loop ? "sideways" : "bottomUp",
    ...(loop && { constructionDirection: sidewaysBandDirection("left") }),
    gauge: g.gauge,
    raw: rectangleProfile(W, R),
    outline,
    counts: { width_sts: W, rows: R, cells: W * R, usable_width_sts: W - 4 },
    finished: { finished_width_in: g.workedWidth, finished_length_in: g.workedLength },
    landmarks: zones.slice(0, -1).map((zone) => ({ id: "scarfZoneEnd", row: zone.rows[1] })),
    matchPoints: {
      centre: [g.centreColumn, (R + 1) / 2],
      ...(g.fringeColumns.length > 0 && { fringe_stitches: [...g.fringeColumns] }),
      ...zoneMatchPoints,
    },
    notches: loop ? [seamNotch(g, "seam-start", 1, "seam-finish"), seamNotch(g, "seam-finish", R, "seam-start")] : [],
    noteCodes: ["note.scarfPlain", loop ? "note.scarfLoop" : "note.scarfZones"],
  });
  return {
    ...piece,
    chartZones: Object.fromEntries(zones.map((zone) => [zone.id, structuredClone(zone)])),
    ...(exportMetadata && g.fringe > 0 && { materialExtras: { cutYarn: [{ section: "body", yards: g.fringeYards }] } }),
  };
}

export function scarfDraft(input: GarmentInput, g: ScarfGeometry, warnings: readonly DraftIssue[]): GarmentDraft {
  const drafted = scarfPiece(g, input.exportMetadata === true);
  const pieces = [input.chartOrientation === "asWorn" ? drafted : withUnexportedDirection(drafted)];
  const finished = { ...scarfFinished(g) };
  return {
    garmentId: g.id,
    shape: "unisex",
    size: g.size,
    fit: "classic",
    stitch: "sc",
    status: "draft",
    gauge: { ...g.gauge },
    ribGauge: { ...g.gauge },
    finished,
    ...(input.exportMetadata && { measurementFields: measurementFieldsFor(finished, SCARF_LETTERS) }),
    pieces,
    pieceCount: 1,
    sections: structuredClone(SCARF_TABLE.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: ["note.terms", "note.chTurn", "note.rowSides", "note.counts", "note.scarfSample", "note.scarfSafety"],
    measurements: {
      ...g.measurements,
      fringe: g.fringe,
      tassels: g.fringeColumns.length,
      cutStrand: g.cutStrand,
      fringeYards: g.fringeYards,
    },
  };
}
