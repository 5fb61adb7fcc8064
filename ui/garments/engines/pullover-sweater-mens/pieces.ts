// The pullover's pieces from its geometry: the row profiles of the back, the
// front and the sleeve, the bands' rows, the check that every chart can be
// drawn, and the nine pieces (back, front, two sleeves, two hem ribs, two
// cuffs, the neckband) with their outlines, notches, match points and notes.
import { constructionForWorked, sidewaysBandDirection, type PieceNotch } from "../../../document";
import { draftIssue, type DraftIssue, type DraftPiece, type MatchPoint } from "../../framework";
import { round3, type Point, type RowProfile } from "../../maths";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, buildPulloverPiece, evenBandRows, panelProfile, pulloverBandJoin } from "../shared";
import { columnsOf, leftmost } from "../varsity-jacket-mens";
import {
  bodyHalfWidth,
  bodyRowHeight,
  neckHalfWidth,
  round,
  sleeveHalfWidth,
  type MensPulloverGeometry,
} from "./geometry";
import type { MensPulloverInputs } from "./inputs";
import { MENS_PULLOVER_TABLE } from "./table";

/** The most stitches across, and rows, a piece's chart may have; a band's rows stop two short. */
const CHART_LIMIT = 1000;
const BAND_ROW_LIMIT = 998;

export interface MensPulloverProfiles {
  readonly back: RowProfile;
  readonly front: RowProfile;
  readonly sleeve: RowProfile;
}

/** A body panel: straight rows cut in by the half width, split in two where the neck `depth` deep reaches them. */
function bodyProfile(inputs: MensPulloverInputs, g: MensPulloverGeometry, depth: number): RowProfile {
  const { spi, rpi } = inputs;
  const base = round(2 * g.E * spi);
  return panelProfile(
    base,
    g.bodyRows,
    (i) => round((g.E - bodyHalfWidth(g, bodyRowHeight(g, i, rpi))) * spi),
    (i) => {
      const neck = neckHalfWidth(g, depth, i, rpi);
      return neck === undefined ? undefined : round(base / 2 - neck * spi);
    },
  );
}

/** The sleeve: widening from the cuff to the bicep (starts below 0 while it does), then the cap. */
function sleeveProfile(inputs: MensPulloverInputs, g: MensPulloverGeometry): RowProfile {
  const { spi, rpi } = inputs;
  return panelProfile(round(2 * g.SB2 * spi), g.sleeveRows, (r) =>
    round((g.SB2 - sleeveHalfWidth(g, (r - 0.5) / rpi)) * spi),
  );
}

const profilesOf = new WeakMap<MensPulloverGeometry, MensPulloverProfiles>();

/** The row profiles of the shaped pieces, kept while their geometry is. */
export function mensPulloverProfiles(inputs: MensPulloverInputs, g: MensPulloverGeometry): MensPulloverProfiles {
  const kept = profilesOf.get(g);
  if (kept) return kept;
  const profiles = Object.freeze({
    back: bodyProfile(inputs, g, g.bn),
    front: bodyProfile(inputs, g, g.fn),
    sleeve: sleeveProfile(inputs, g),
  });
  profilesOf.set(g, profiles);
  return profiles;
}

/** The rows of the three bands: always even. */
export function mensPulloverBandRows(inputs: MensPulloverInputs, g: MensPulloverGeometry) {
  const rows = (length: number) => evenBandRows(length, inputs.ribRpi, round);
  return { hem_rib: rows(g.hemRibLength), cuff: rows(g.cuff), neckband: rows(g.neckbandLength) };
}

/**
 * "pulloverGridLimit" when a chart could not be drawn: the body or the sleeve over 1000 rows or 1000
 * stitches across, or a band outside 2 to 998 rows.
 */
export function mensPulloverGridIssue(
  inputs: MensPulloverInputs,
  g: MensPulloverGeometry,
  wording: GarmentWording,
): DraftIssue | undefined {
  const profiles = mensPulloverProfiles(inputs, g);
  const shaped = [g.bodyRows, g.sleeveRows, profiles.back.base, columnsOf(profiles.sleeve)];
  const bands = Object.values(mensPulloverBandRows(inputs, g));
  const fits =
    shaped.every((count) => Number.isFinite(count) && count <= CHART_LIMIT) &&
    bands.every((rows) => Number.isFinite(rows) && rows >= 2 && rows <= BAND_ROW_LIMIT);
  return fits ? undefined : draftIssue(wording, "error", "pulloverGridLimit", ["gauge", "lengthAdjust"]);
}

const pointOf = ([x, y]: Point): Point => [round3(x), round3(y)];
const mirrored = (points: readonly Point[]): Point[] => points.map(([x, y]): Point => [-x, y]);
const pair = (x: number, y: number): Point[] => [
  [-x, y],
  [x, y],
];
/** A curve drawn in an outline: every 10th point and the last. */
const thinned = (points: readonly Point[]): Point[] => points.filter((_, i) => i % 10 === 0 || i === points.length - 1);

/** A body panel's outline: the hem, the armhole from the underarm, the shoulder, the neck, and back down the other side. */
function bodyOutline(g: MensPulloverGeometry, neckCurve: readonly Point[]): Point[] {
  const arm = thinned(g.armhole.arm);
  const neck = thinned(neckCurve).map(([x, y]): Point => [x, y + g.yHps]);
  const outline: Point[] = [
    [-g.E, 0],
    [g.E, 0],
    ...arm,
    [g.A2, g.yHps],
    ...[...neck].reverse(),
    ...mirrored(neck.slice(1)),
    ...mirrored([...arm].reverse()),
  ];
  return outline.map(pointOf);
}

/** A notch's cell: the column from the centre of the base, the row rounded half up, both kept within the chart. */
function notchOn(
  piece: DraftPiece,
  profile: RowProfile,
  inputs: MensPulloverInputs,
  halfSeam: number,
  [x, y]: Point,
  notch: Pick<PieceNotch, "id" | "kind" | "meets">,
): PieceNotch {
  const col = Math.min(piece.cols - 1, Math.max(0, Math.floor(profile.base / 2 - leftmost(profile) + x * inputs.spi)));
  const row = Math.min(piece.rows, Math.max(1, round(y * inputs.rpi)));
  return { ...notch, at: pointOf([x, y]), row, col, seamDistanceFromUnderarm: halfSeam };
}

/** The stitches of a 1-based row, the row kept within the piece. */
const stitchesOfRow = (piece: DraftPiece, row: number) => piece.rowCounts[Math.min(piece.rows, Math.max(1, row)) - 1];

const BAND_NOTES = ["note.ribSideways", "note.backLoop", "note.joinOn"];

type Panel = "back" | "front";

function bodyPiece(
  panel: Panel,
  inputs: MensPulloverInputs,
  g: MensPulloverGeometry,
  profile: RowProfile,
  wording: GarmentWording,
): DraftPiece {
  const back = panel === "back";
  const depth = back ? g.bn : g.fn;
  const { yUa, depth: armDepth, armLen } = g.armhole;
  const [notchX, notchY] = g.notchBody;
  const centre = back ? "CB" : "CF";
  const built = buildPulloverPiece(
    {
      id: panel,
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge: { ...inputs.gauge },
      raw: profile,
      outline: bodyOutline(g, back ? g.backNeck : g.frontNeck),
      finished: {
        width_hem: 2 * g.E,
        width_chest: 2 * g.D,
        width_shoulder: g.C,
        length_hps: g.yHps,
        side_seam: yUa,
        armhole_depth_vertical: armDepth,
        armhole_curve_length: armLen,
        shoulder_slope: g.yHps - g.ySp,
        shoulder_length: round3(Math.sqrt((g.C2 - g.A2) * (g.C2 - g.A2) + (g.yHps - g.ySp) * (g.yHps - g.ySp))),
        [back ? "back_neck_drop" : "front_neck_drop"]: depth,
      },
      matchPoints: {
        underarm: pair(g.D, yUa),
        shoulder_point: pair(g.C2, g.ySp),
        HPS: pair(g.A2, g.yHps),
        armhole_notch_seam_distance_from_underarm: g.halfSeam,
        [`${centre}_hem`]: [0, 0],
        side_hem: pair(g.E, 0),
        [`${centre}_neck`]: [0, g.yHps - depth],
        [back ? "armhole_mid_double_notch" : "armhole_mid_single_notch"]: pair(notchX, notchY),
      },
      noteCodes: ["note.shaping", "note.pulloverNeckSplit"],
    },
    wording,
  );
  const kind = back ? "double" : "single";
  const meets = back ? "cap_back" : "cap_front";
  const last = built.intervals[built.rows - 1];
  return {
    ...built,
    counts: {
      base_sts: built.baseStitches,
      rows: built.rows,
      chest_sts: stitchesOfRow(built, round(yUa * inputs.rpi)),
    },
    notches: [
      notchOn(built, profile, inputs, g.halfSeam, [-notchX, notchY], { id: `armhole_${panel}_left`, kind, meets }),
      notchOn(built, profile, inputs, g.halfSeam, [notchX, notchY], { id: `armhole_${panel}_right`, kind, meets }),
    ],
    parts:
      last?.length === 2
        ? [
            { id: "leftShoulder", row: built.rows, col: last[0][0] },
            { id: "rightShoulder", row: built.rows, col: last[1][0] },
          ]
        : [],
  };
}

function sleevePiece(
  inputs: MensPulloverInputs,
  g: MensPulloverGeometry,
  profile: RowProfile,
  wording: GarmentWording,
): DraftPiece {
  const { Wb2, capH, capHalf } = g.armhole;
  const [capX, capY] = g.notchSleeve;
  const built = buildPulloverPiece(
    {
      id: "sleeve",
      qty: 2,
      section: "sleeves",
      construction: "shaped",
      worked: "bottomUp",
      gauge: { ...inputs.gauge },
      raw: profile,
      finished: {
        width_bottom: 2 * g.SB2,
        bicep: 2 * Wb2,
        cap_height: capH,
        cap_flat_top: 2 * g.f,
        length_center: g.yTop,
        underarm_seam: g.yU,
        cap_seam_length_total: 2 * capHalf,
      },
      matchPoints: {
        cap_top_to_shoulder_seam: [0, g.yTop],
        cap_notch_seam_distance_from_underarm: g.halfSeam,
        underarm: pair(Wb2, g.yU),
        cuff_seam_ends: pair(g.SB2, 0),
        front_cap_single_notch: [capX, capY],
        back_cap_double_notch: [-capX, capY],
      },
      noteCodes: ["note.shaping", "note.sleeveGather"],
    },
    wording,
  );
  return {
    ...built,
    counts: {
      base_sts: built.baseStitches,
      rows: built.rows,
      bicep_sts: stitchesOfRow(built, round(g.yU * inputs.rpi)),
    },
    notches: [
      notchOn(built, profile, inputs, g.halfSeam, [capX, capY], {
        id: "cap_front",
        kind: "single",
        meets: "armhole_front_right",
      }),
      notchOn(built, profile, inputs, g.halfSeam, [-capX, capY], {
        id: "cap_back",
        kind: "double",
        meets: "armhole_back_left",
      }),
    ],
  };
}

/** The nine pieces of an input that passed validation. A row left with no stitches is "rowsCollapse" for its piece. */
export function mensPulloverPieces(
  inputs: MensPulloverInputs,
  g: MensPulloverGeometry,
  wording: GarmentWording,
): DraftPiece[] {
  const { constants } = MENS_PULLOVER_TABLE;
  const profiles = mensPulloverProfiles(inputs, g);
  const rows = mensPulloverBandRows(inputs, g);
  const neckPrep = round(g.neckSeam * inputs.spi);
  const band = (
    id: "hem_rib" | "cuff" | "neckband",
    stitches: number,
    fields: {
      readonly qty: number;
      readonly section: string;
      readonly finished: Readonly<Record<string, number>>;
      readonly matchPoints: Readonly<Record<string, MatchPoint>>;
      readonly joinEdge: number;
      readonly top: boolean;
      readonly ring: boolean;
      readonly counts?: Readonly<Record<string, number>>;
    },
  ) =>
    buildBandPiece({
      id,
      qty: fields.qty,
      section: fields.section,
      stitches,
      rows: rows[id],
      gauge: { ...inputs.gauge },
      ribGauge: { ...inputs.ribGauge },
      direction: fields.top ? sidewaysBandDirection("top") : constructionForWorked("sideways"),
      finished: fields.finished,
      counts: { sts_per_row: stitches, rows: rows[id], ...fields.counts },
      matchPoints: fields.matchPoints,
      noteCodes: fields.ring ? [...BAND_NOTES, "note.ring"] : BAND_NOTES,
      joinEdge: fields.joinEdge,
      joinOf: pulloverBandJoin,
    });
  const b = g.backQuarter;
  const f = g.frontQuarter;
  const ratio = constants.neckRatio;
  return [
    bodyPiece("back", inputs, g, profiles.back, wording),
    bodyPiece("front", inputs, g, profiles.front, wording),
    sleevePiece(inputs, g, profiles.sleeve, wording),
    band("hem_rib", constants.hemStitches, {
      qty: 2,
      section: "hem",
      finished: { height: g.hemH, length_relaxed: g.hemRibLength, gather_ratio_to_panel_hem: constants.hemRatio },
      matchPoints: { ends: wording.text("match.hemEnds"), centre: wording.text("match.hemCentre") },
      joinEdge: profiles.back.base,
      top: true,
      ring: false,
    }),
    band("cuff", constants.cuffStitches, {
      qty: 2,
      section: "cuffs",
      finished: { height: g.cuffH, circumference_relaxed: g.cuff, gather_ratio_to_sleeve: constants.cuffRatio },
      matchPoints: { seam: wording.text("match.cuffSeam") },
      joinEdge: profiles.sleeve.base,
      top: true,
      ring: true,
    }),
    band("neckband", constants.neckStitches, {
      qty: 1,
      section: "neckband",
      finished: {
        height: g.neckH,
        length_relaxed: g.neckbandLength,
        neck_seam_length: g.neckSeam,
        ratio_to_neck: ratio,
      },
      counts: { neck_prep_sts: neckPrep },
      matchPoints: {
        CB: 0,
        right_shoulder_seam: ratio * b,
        CF: ratio * (b + f),
        left_shoulder_seam: ratio * (b + 2 * f),
      },
      joinEdge: neckPrep,
      top: false,
      ring: true,
    }),
  ];
}
