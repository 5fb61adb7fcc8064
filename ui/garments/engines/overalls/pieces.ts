// The overalls' pieces: four leg panels (the left front and right back
// mirrored), the buttoned front and back waistband strips, the two bibs,
// the straps, the bib and hip pockets, the folded cuffs and the button
// loops; with the finished record and the drafted garment.
import { sidewaysBandDirection, type ConstructionDirection } from "../../../document";
import { type AssemblyStep, type DraftPiece, type GarmentDraft, type GarmentInput } from "../../framework";
import { mirrorIntervals, rectangleProfile, round3, roundHalfEven, type Point } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import type { GarmentWording } from "../../wording";
import { buildPantsPiece, draftRecord } from "../shared";
import {
  openEntry,
  overallsView,
  panelOutline,
  panelRows,
  type CheckedOverallsInputs,
  type OverallsLengths,
} from "./geometry";
import { OVERALLS_TABLE } from "./table";

/** The overalls' letters: the waist and hip by the names they are exported by. */
export const OVERALLS_LETTERS = Object.freeze({ waist: "waistCircumference", hip: "hipCircumference" });

/** A rectangle's stitches and rows at a gauge: never less than one of each. */
const rectangleCounts = (width: number, height: number, gauge: GarmentGauge): [number, number] => [
  Math.max(1, roundHalfEven((width * gauge.stitchesPer4in) / 4)),
  Math.max(1, roundHalfEven((height * gauge.rowsPer4in) / 4)),
];

interface Rectangle {
  readonly id: string;
  readonly qty: number;
  readonly section: string;
  readonly width: number;
  /** The height in inches, or a number of rows given as is. */
  readonly height: number | { readonly rows: number };
  /** A rib band worked sideways through the back loop at the rib gauge; otherwise worked up in rows. */
  readonly band?: ConstructionDirection;
  readonly noteCodes: readonly string[];
}

function rectangles(inputs: CheckedOverallsInputs): Rectangle[] {
  const g = inputs.lengths;
  const k = OVERALLS_TABLE.ranges[inputs.range].constants;
  const sideways = sidewaysBandDirection("bottom");
  const rib = ["note.ribSideways", "note.backLoop"];
  const band = (id: string, length: number): Rectangle => ({
    id,
    qty: 1,
    section: "waistband",
    width: g.band,
    height: length,
    band: sideways,
    noteCodes: [...rib, "note.overallsWaistband"],
  });
  const plain = (id: string, qty: number, section: string, [width, height]: readonly [number, number]): Rectangle => ({
    id,
    qty,
    section,
    width,
    height,
    noteCodes: [],
  });
  return [
    band("waistband_front", g.waist / 2 + 2 * k.buttonOverlap),
    band("waistband_back", g.waist / 2),
    plain("bib_front", 1, "bib", [g.bibWidth, g.bibHeight]),
    plain("bib_back", 1, "bib", [g.bibWidth, g.bibHeight]),
    {
      ...plain("strap", 2, "straps", [g.strapWidth, g.strapLength]),
      noteCodes: ["note.chTurn", "note.overallsStraps"],
    },
    plain("bib_pocket", 1, "pockets", g.bibPocket),
    plain("hip_pocket_front", 2, "pockets", g.hipPocket),
    plain("hip_pocket_back", 2, "pockets", g.hipPocket),
    {
      id: "cuff",
      qty: 2,
      section: "cuffs",
      width: 2 * g.cuff,
      height: g.legCircumference,
      band: { ...sidewaysBandDirection("top"), fold: { axis: "columns", at: 0.5, visible: "last", turn: true } },
      noteCodes: [...rib, "note.overallsCuff"],
    },
    {
      id: "button_loop",
      qty: OVERALLS_TABLE.buttonLoops,
      section: "straps",
      width: OVERALLS_TABLE.loopLength,
      height: { rows: 1 },
      noteCodes: ["note.chTurn", "note.overallsLoops"],
    },
  ];
}

function countsOf(inputs: CheckedOverallsInputs, r: Rectangle): [number, number] {
  const gauge = r.band ? inputs.ribGauge : inputs.gauge;
  const [cols, rows] = rectangleCounts(r.width, typeof r.height === "number" ? r.height : 0, gauge);
  return [cols, typeof r.height === "number" ? rows : r.height.rows];
}

const panelHeight = (g: OverallsLengths, back: boolean) => g.waistLine + (back ? g.backLift : 0);

/** Every piece's stitches across and rows, as validation holds them to the chart limits. */
export function overallsPieceSizes(inputs: CheckedOverallsInputs): [number, number][] {
  const g = inputs.lengths;
  const panels = [false, true].map((back): [number, number] => {
    const rows = panelRows(panelOutline(g, back), panelHeight(g, back), inputs.spi, inputs.rpi);
    const cols = Math.max(...rows.map(([, end]) => end)) - Math.min(...rows.map(([start]) => start));
    return [cols, rows.length];
  });
  return [...panels, ...rectangles(inputs).map((r) => countsOf(inputs, r))];
}

function rectanglePiece(inputs: CheckedOverallsInputs, r: Rectangle, wording: GarmentWording): DraftPiece {
  const [cols, rows] = countsOf(inputs, r);
  const height = typeof r.height === "number" ? r.height : rows / inputs.rpi;
  return buildPantsPiece(
    {
      id: r.id,
      qty: r.qty,
      section: r.section,
      construction: r.band ? "band" : "rectangle",
      worked: r.band ? "sideways" : "bottomUp",
      ...(r.band && { constructionDirection: r.band }),
      backLoopOnly: r.band !== undefined,
      gauge: r.band ? inputs.ribGauge : inputs.gauge,
      raw: rectangleProfile(cols, rows),
      finished: { width: round3(r.width), height: round3(height) },
      counts: { sts_per_row: cols, rows },
      ...(r.id === "cuff" && { matchPoints: { fold_column: cols / 2 } }),
      noteCodes: r.noteCodes,
    },
    wording,
  );
}

function panelPiece(inputs: CheckedOverallsInputs, back: boolean, wording: GarmentWording): DraftPiece {
  const g = inputs.lengths;
  const rows = panelRows(panelOutline(g, back), panelHeight(g, back), inputs.spi, inputs.rpi);
  const at = (y: number) => Math.min(rows.length, Math.max(1, roundHalfEven(y * inputs.rpi)));
  return buildPantsPiece(
    {
      id: back ? "back_left" : "front_right",
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge: inputs.gauge,
      raw: { base: rows[0][1] - rows[0][0], rows: rows.map((row) => [row]) },
      outline: panelOutline(g, back).map(([x, y]): Point => [round3(x), round3(y)]),
      finished: { inseam: round3(g.leg), rise: round3(g.bodyRise), ...(back && { back_lift: round3(g.backLift) }) },
      matchPoints: {
        side_opening_rows: roundHalfEven(g.sideOpening * inputs.rpi),
        waistband_side_row: roundHalfEven(g.waistLine * inputs.rpi),
      },
      landmarks: [
        { id: "fork", row: at(g.leg) },
        { id: "seat", row: at(g.hipLine) },
      ],
      noteCodes: back ? ["note.chTurn", "note.shaping", "note.overallsBackRise"] : ["note.chTurn", "note.shaping"],
    },
    wording,
  );
}

function mirrored(piece: DraftPiece, id: string, wording: GarmentWording): DraftPiece {
  const twin = buildPantsPiece(
    {
      id,
      qty: piece.qty,
      section: piece.section,
      construction: piece.construction,
      worked: piece.worked,
      gauge: piece.gauge,
      raw: { base: piece.baseStitches, rows: mirrorIntervals(piece.intervals, piece.cols) },
      outline: piece.outline.map(([x, y]): Point => [round3(-x), y]),
      finished: piece.finished,
      matchPoints: piece.matchPoints,
      landmarks: piece.landmarks,
      noteCodes: piece.noteCodes,
    },
    wording,
  );
  return { ...twin, mirrorOf: piece.id };
}

/** The pockets' own assembly steps: the bib pocket onto the front bib, the hip pockets onto the panels. */
function withSteps(pieces: DraftPiece[], wording: GarmentWording): DraftPiece[] {
  const name = (id: string) => wording.text(`piece.${id}`);
  const step = (key: string, pocket: string, targets: readonly string[], targetNames: readonly string[], to: string) =>
    ({
      key,
      params: { name: name(pocket), target: targetNames.join(", ") },
      pieceIds: [pocket, ...targets, ...(to === targets[0] ? [] : [to])],
      sewnPieceIds: [pocket],
    }) satisfies AssemblyStep;
  const steps: Readonly<Record<string, AssemblyStep>> = {
    bib_pocket: step("assembly.bibPatch", "bib_pocket", ["bib_front"], [name("bib_front")], "bib_front"),
    hip_pocket_front: step(
      "assembly.hipPatches",
      "hip_pocket_front",
      ["front_left", "front_right"],
      [wording.text("piece.pants_front_left"), wording.text("piece.pants_front_right")],
      "waistband_front",
    ),
    hip_pocket_back: step(
      "assembly.hipPatches",
      "hip_pocket_back",
      ["back_left", "back_right"],
      [name("back_left"), name("back_right")],
      "waistband_back",
    ),
  };
  return pieces.map((piece) => (steps[piece.id] ? { ...piece, assemblySteps: [steps[piece.id]] } : piece));
}

export function overallsPieces(inputs: CheckedOverallsInputs, exportMetadata: boolean, wording: GarmentWording) {
  const front = panelPiece(inputs, false, wording);
  const back = panelPiece(inputs, true, wording);
  const pieces = [
    front,
    mirrored(front, "front_left", wording),
    back,
    mirrored(back, "back_right", wording),
    ...rectangles(inputs).map((r) => rectanglePiece(inputs, r, wording)),
  ];
  return exportMetadata ? withSteps(pieces, wording) : pieces;
}

const spanOf = (points: readonly Point[], axis: 0 | 1) =>
  Math.max(...points.map((p) => p[axis])) - Math.min(...points.map((p) => p[axis]));

export type OverallsFinished = Readonly<Record<string, number>>;

export function overallsFinished(inputs: CheckedOverallsInputs): OverallsFinished {
  const g = inputs.lengths;
  const k = OVERALLS_TABLE.ranges[inputs.range].constants;
  const view = overallsView(inputs.range, g);
  const legWidth = spanOf(view.leg, 0);
  const values: Record<string, number> = {
    fabricThickness: k.fabricThickness,
    cuffOuterDiameter: legWidth + 2 * k.fabricThickness,
    assembledHipWidth: spanOf(view.hip, 0),
    assembledHipDepth: spanOf(view.hip, 1),
    assembledWaistWidth: spanOf(view.waist, 0),
    assembledLegDiameter: legWidth,
    buttonDiameter: k.buttonDiameter,
    waist: g.waist,
    hip: g.hip,
    rise: g.rise,
    inseam: g.inseam,
    outseam: g.inseam + g.rise,
    waistbandHeight: g.band,
    cuffDepth: g.cuff,
    legCircumference: g.legCircumference,
    bibWidth: g.bibWidth,
    bibHeight: g.bibHeight,
    strapWidth: g.strapWidth,
    strapLength: g.strapLength,
    sideOpeningDepth: g.sideOpening,
    buttonOverlap: k.buttonOverlap,
    backLift: g.backLift,
    pocketWidth: g.bibPocket[0],
    pocketHeight: g.bibPocket[1],
    hipPocketWidth: g.hipPocket[0],
    hipPocketHeight: g.hipPocket[1],
    openEntry: openEntry(g),
  };
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [key, round3(value)]));
}

export function overallsDraft(
  input: GarmentInput,
  inputs: CheckedOverallsInputs,
  wording: GarmentWording,
): GarmentDraft {
  const table = OVERALLS_TABLE.ranges[inputs.range];
  return draftRecord(
    input,
    overallsPieces(inputs, input.exportMetadata === true, wording),
    { ...overallsFinished(inputs) },
    OVERALLS_LETTERS,
    {
      garmentId: table.id,
      shape: table.shape,
      size: inputs.size,
      fit: "classic",
      stitch: "sc",
      gauge: { ...inputs.gauge },
      ribGauge: { ...inputs.ribGauge },
      sections: structuredClone(OVERALLS_TABLE.sections) as GarmentDraft["sections"],
      warnings: [],
      noteCodes: ["note.overallsGauge", "note.rowSides", "note.counts"],
      measurements: { ...inputs.measurements },
    },
  );
}
