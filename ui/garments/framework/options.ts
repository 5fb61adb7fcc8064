// The garment-wide options applied to every draft: a separate right sleeve,
// sleeve back faces, a collar lining and a back neck band. Each works on
// copies and leaves the draft it is given as it was.
import { distance, polylineLength, rectangleProfile, roundHalfEven, type Point } from "../maths";
import type { GarmentWording } from "../wording";
import { assertGarmentInput } from "./input";
import { draftErrorOf, draftIssue } from "./issues";
import { buildDraftPiece } from "./piece";
import type { DraftPiece, GarmentDraft, GarmentInput, GarmentSection } from "./types";

const pieceCountOf = (pieces: readonly DraftPiece[]) => pieces.reduce((sum, piece) => sum + piece.qty, 0);

/** The sections with {id, fallback} appended, unless a section of that id is there. */
function withSection(sections: readonly GarmentSection[], id: string, fallback: string): GarmentSection[] {
  return sections.some((section) => section.id === id) ? [...sections] : [...sections, { id, fallback }];
}

function swapSide(meets: string | undefined): string | undefined {
  if (meets === undefined) return meets;
  if (meets.endsWith("_left")) return `${meets.slice(0, -"_left".length)}_right`;
  if (meets.endsWith("_right")) return `${meets.slice(0, -"_right".length)}_left`;
  return meets;
}

/**
 * The one "sleeve" (made twice) as a left sleeve and a right sleeve of its own section "sleeves_right",
 * whose notches meet the other side. Unchanged when `on` is false, with no sleeve, or when already split.
 */
export function splitRightSleeve(draft: GarmentDraft, on: boolean): GarmentDraft {
  const sleeve = draft.pieces.find((piece) => piece.id === "sleeve");
  if (!on || !sleeve || draft.pieces.some((piece) => piece.id === "sleeve_right")) return draft;
  const left: DraftPiece = { ...sleeve, qty: 1, sleeveSide: "left" };
  const right: DraftPiece = {
    ...sleeve,
    id: "sleeve_right",
    qty: 1,
    sleeveSide: "right",
    section: "sleeves_right",
    notches: sleeve.notches.map((notch) => ({ ...notch, meets: swapSide(notch.meets) })),
    sectionByColumn: sleeve.sectionByColumn.map((section) => (section === sleeve.section ? "sleeves_right" : section)),
  };
  const pieces = draft.pieces.flatMap((piece) => (piece === sleeve ? [left, right] : [piece]));
  return {
    ...draft,
    pieces,
    pieceCount: pieceCountOf(pieces),
    sections: withSection(draft.sections, "sleeves_right", "sleeves"),
  };
}

/** Gives each sleeve its back face, the columns below its middle, in a section of its own. */
function withSleeveFaces(
  pieces: DraftPiece[],
  sections: GarmentSection[],
  wording: GarmentWording,
): [DraftPiece[], GarmentSection[]] {
  let allSections = sections;
  const faced = pieces.map((piece) => {
    if (piece.id !== "sleeve" && piece.id !== "sleeve_right") return piece;
    if (piece.cols < 2) throw draftErrorOf(draftIssue(wording, "error", "sleeveFacesTooNarrow", ["gauge"]));
    const half = Math.floor(piece.cols / 2);
    const back = piece.id === "sleeve_right" ? "sleeves_right_back" : "sleeves_back";
    allSections = withSection(allSections, back, piece.section);
    return {
      ...piece,
      sleeveFaces: { back: [0, half], front: [half, piece.cols] },
      sectionByColumn: piece.sectionByColumn.map((section, col) => (col < half ? back : section)),
      noteCodes: piece.noteCodes.includes("note.sleeveFaces")
        ? piece.noteCodes
        : [...piece.noteCodes, "note.sleeveFaces"],
    } satisfies DraftPiece;
  });
  return [faced, allSections];
}

const LINING_DROPS = new Set(["note.stripes", "note.joinOn", "note.joinOnGather"]);

/** The collar's plain lining: the collar's grid, all in the lining's section, sewn on with no join. */
function collarLining(collar: DraftPiece): DraftPiece {
  const { join: _join, ...withoutJoin } = collar;
  return {
    ...withoutJoin,
    id: "collar_lining",
    section: "collar_lining",
    sectionByColumn: collar.sectionByColumn.map(() => "collar_lining"),
    noteCodes: [...collar.noteCodes.filter((code) => !LINING_DROPS.has(code)), "note.collarLining"],
  };
}

function isPoint(value: unknown): value is Point {
  return Array.isArray(value) && value.length === 2 && value.every((n) => typeof n === "number");
}

/** The index of the outline vertex nearest a point; the first one wins a tie. */
function nearestVertex(outline: readonly Point[], point: Point): number {
  let best = 0;
  for (let i = 1; i < outline.length; i++) {
    if (distance(outline[i], point) < distance(outline[best], point)) best = i;
  }
  return best;
}

/** A band of the given height along the back neckline, between the high shoulder points. */
function backNeckBand(draft: GarmentDraft, height: number, wording: GarmentWording): DraftPiece {
  const back = draft.pieces.find((piece) => piece.id === "back");
  const hps = back?.matchPoints.HPS;
  if (!back || !Array.isArray(hps) || hps.length !== 2 || !hps.every(isPoint) || back.outline.length === 0) {
    throw draftErrorOf(draftIssue(wording, "error", "backNeckBandInvalid", ["backNeckBand"]));
  }
  const ends = (hps as readonly Point[]).map((point) => nearestVertex(back.outline, point));
  const neckline = back.outline.slice(Math.min(...ends), Math.max(...ends) + 1);
  const length = polylineLength(neckline);
  const { gauge } = draft;
  const stitches = roundHalfEven((height * gauge.stitchesPer4in) / 4);
  const rows = roundHalfEven((length * gauge.rowsPer4in) / 4);
  const lengthHps = back.finished.length_hps;
  const tooHigh = lengthHps !== undefined && height >= lengthHps;
  if (stitches < 1 || stitches > 1000 || rows < 1 || rows > 1000 || tooHigh) {
    throw draftErrorOf(
      draftIssue(wording, "error", "backNeckBandInvalid", ["backNeckBand", "gauge"], {}, "backNeckBandLimits"),
    );
  }
  return buildDraftPiece({
    id: "back_neck_band",
    qty: 1,
    section: "back_neck_band",
    construction: "band",
    worked: "sideways",
    gauge,
    raw: rectangleProfile(stitches, rows),
    finished: { height, length, neck_seam_length: length },
    counts: { sts_per_row: stitches, rows },
    matchPoints: { CB: length / 2, ends: "back neckline high shoulder points" },
    noteCodes: ["note.bandSideways", "note.backNeckBand"],
  });
}

/**
 * The input's garment-wide options on a copy of the draft: sleeve back faces, a separate collar lining and
 * a back neck band. The input is checked again first; a draft without these options comes back as it is.
 */
export function applyGarmentOptions(draft: GarmentDraft, input: GarmentInput, wording: GarmentWording): GarmentDraft {
  assertGarmentInput(input, wording);
  if (!input.sleeveBackFaces && !input.separateCollarLining && input.backNeckBand === undefined) return draft;
  let pieces = [...draft.pieces];
  let sections = [...draft.sections];
  if (input.sleeveBackFaces) [pieces, sections] = withSleeveFaces(pieces, sections, wording);
  const collar = pieces.find((piece) => piece.id === "collar");
  if ((input.separateCollarLining || input.backNeckBand !== undefined) && !collar) {
    throw draftErrorOf(draftIssue(wording, "error", "collarRequired", ["separateCollarLining", "backNeckBand"]));
  }
  if (input.separateCollarLining && collar && !pieces.some((piece) => piece.id === "collar_lining")) {
    pieces.push(collarLining(collar));
    sections = withSection(sections, "collar_lining", "collar");
  }
  if (input.backNeckBand !== undefined && !pieces.some((piece) => piece.id === "back_neck_band")) {
    pieces.push(backNeckBand({ ...draft, pieces }, input.backNeckBand.height, wording));
    sections = withSection(sections, "back_neck_band", "collar");
  }
  return { ...draft, pieces, sections, pieceCount: pieceCountOf(pieces) };
}
