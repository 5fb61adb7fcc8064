// A cardigan's pieces from its geometry: the row profiles (the back, the
// fronts from their band edge with the V, the sleeve, the hood panels), the
// shoulder seams made equal, the front band's plan of picked-up stitches,
// buttonholes and rows, and the pieces themselves with their notches,
// match points and notes.
import { constructionForWorked, sidewaysBandDirection, type PieceNotch } from "../../../document";
import type { DraftPiece, MatchPoint } from "../../framework";
import { distributeEvenly, mirrorIntervals, round3, type Interval, type Point, type RowProfile } from "../../maths";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, buildPulloverPiece, deepFreeze, evenBandRows, pulloverBandJoin } from "../shared";
import { leftmost } from "../varsity-jacket-mens";
import { bodyHalfWidth, count, sleeveHalfWidth, type CardiganGeometry } from "./geometry";
import type { CardiganInputs } from "./inputs";
import { MENS_CARDIGAN_TABLE } from "./table";

export interface CardiganProfiles {
  readonly back: RowProfile;
  readonly frontLeft: RowProfile;
  readonly frontRight: RowProfile;
  readonly sleeve: RowProfile;
  /** Stitches of the front shoulder seam, equal to the back's. */
  readonly shoulderSeam: number;
}

/** The height a body row's width is taken at: its middle, or its foot above the shoulder point. */
const rowHeight = (g: CardiganGeometry, i: number, rpi: number) => {
  const middle = (i - 0.5) / rpi;
  return middle > g.ySp ? (i - 1) / rpi : middle;
};

function backRows(inputs: CardiganInputs, g: CardiganGeometry): Interval[][] {
  const { spi, rpi } = inputs;
  const base = count(2 * g.E * spi);
  const rows: Interval[][] = [];
  for (let i = 1; i <= g.bodyRows; i++) {
    const c = count((g.E - bodyHalfWidth(g, rowHeight(g, i, rpi))) * spi);
    const l = g.yHps - (i - 0.5) / rpi;
    const t = l / g.bn;
    const neck = i === g.bodyRows ? g.A2 : l < g.bn ? g.A2 * Math.sqrt(Math.max(0, 1 - t * t)) : undefined;
    if (neck === undefined) {
      rows.push([[c, base - c]]);
    } else {
      const k = count(base / 2 - neck * spi);
      rows.push([
        [c, k],
        [base - k, base - c],
      ]);
    }
  }
  return rows;
}

/** The left front from its band edge, column 0: the V cut from that side above its point. */
function frontRows(inputs: CardiganInputs, g: CardiganGeometry): Interval[][] {
  const { spi, rpi } = inputs;
  const base = count(g.frontHem * spi);
  const half = MENS_CARDIGAN_TABLE.constants.bandWidth / 2;
  const rows: Interval[][] = [];
  for (let i = 1; i <= g.bodyRows; i++) {
    const y = (i - 0.5) / rpi;
    const v = y <= g.vPoint ? 0 : count(((g.vRun * (y - g.vPoint)) / g.vDepth) * spi);
    const end = base - count((g.frontHem - (bodyHalfWidth(g, rowHeight(g, i, rpi)) - half)) * spi);
    rows.push([[v, end]]);
  }
  return rows;
}

/**
 * The back and the front shoulder seams made equal, on the last rows: the front's start moves when the
 * back is nearer the ideal seam, else the back's shoulders widen. Answers the seam's stitches.
 */
function equalShoulders(back: Interval[][], front: Interval[][], g: CardiganGeometry, spi: number): number {
  let a = 1;
  for (let r = 2; r <= back.length; r++) if (back[r - 1][0][0] - back[r - 2][0][0] < 3) a = r;
  const below = Math.max(1, a - 1) - 1;
  const lastBack = back[back.length - 1];
  const lastFront = front[front.length - 1];
  const frontSeam = front[below][0][1] - lastFront[0][0];
  const backSeam = lastBack[0][1] - back[below][0][0];
  if (frontSeam === backSeam) return frontSeam;
  const ideal = (g.C2 - g.A2) * spi;
  const gap = frontSeam - backSeam;
  if (Math.abs(backSeam - ideal) <= Math.abs(frontSeam - ideal)) {
    lastFront[0] = [lastFront[0][0] + gap, lastFront[0][1]];
  } else if (lastBack.length === 2) {
    lastBack[0] = [lastBack[0][0], lastBack[0][1] + gap];
    lastBack[1] = [lastBack[1][0] - gap, lastBack[1][1]];
  }
  return front[below][0][1] - lastFront[0][0];
}

function sleeveRows(inputs: CardiganInputs, g: CardiganGeometry): RowProfile {
  const { spi, rpi } = inputs;
  const base = count(2 * g.SB2 * spi);
  const rows: Interval[][] = [];
  for (let r = 1; r <= g.sleeveRows; r++) {
    const c = count((g.SB2 - sleeveHalfWidth(g, (r - 0.5) / rpi)) * spi);
    rows.push([[c, base - c]]);
  }
  return { base, rows };
}

const profilesOf = new WeakMap<CardiganGeometry, CardiganProfiles>();

/** The row profiles of the shaped pieces, kept while their geometry is. */
export function cardiganProfiles(inputs: CardiganInputs, g: CardiganGeometry): CardiganProfiles {
  const kept = profilesOf.get(g);
  if (kept) return kept;
  const back = backRows(inputs, g);
  const front = frontRows(inputs, g);
  const shoulderSeam = equalShoulders(back, front, g, inputs.spi);
  const frontBase = count(g.frontHem * inputs.spi);
  const profiles: CardiganProfiles = deepFreeze({
    back: { base: count(2 * g.E * inputs.spi), rows: back },
    frontLeft: { base: frontBase, rows: front },
    frontRight: { base: frontBase, rows: mirrorIntervals(front, frontBase) },
    sleeve: sleeveRows(inputs, g),
    shoulderSeam,
  });
  profilesOf.set(g, profiles);
  return profiles;
}

/** The front band's plan: its picked-up sections, buttons, buttonholes and the counts of its rows. */
export function cardiganBandPlan(inputs: CardiganInputs, g: CardiganGeometry) {
  const { constants } = MENS_CARDIGAN_TABLE;
  const { spi } = inputs;
  const hole = inputs.hood ? Math.max(constants.buttonHoleStitches, count(constants.hoodButton * spi)) : 2;
  const straight = count(g.frontEdge * spi);
  const diagonal = count(g.vEdge * spi);
  const neck = count(g.backNeckSeam * spi);
  const total = 2 * straight + 2 * diagonal + neck;
  const span = g.frontEdge - constants.bottomButtonCentre - constants.topButtonBelowV;
  const buttons = inputs.hood
    ? constants.fewestButtons
    : Math.max(constants.fewestButtons, count(span / constants.buttonSpacing) + 1);
  const first = count(constants.bottomButtonCentre * spi - hole / 2);
  const last = Math.min(
    count((g.frontEdge - constants.topButtonBelowV) * spi - hole / 2),
    straight - constants.minimumEdge - hole,
  );
  const holeStarts = [first];
  for (const gap of distributeEvenly(last - first, buttons - 1))
    holeStarts.push(holeStarts[holeStarts.length - 1] + gap);
  const pickupSections = [straight, diagonal, Math.floor(neck / 2), neck - Math.floor(neck / 2), diagonal, straight];
  const markers = pickupSections.slice(0, 5).map((_, i) => pickupSections.slice(0, i + 1).reduce((a, b) => a + b, 0));
  // The even rows decrease at the shoulders, the odd ones after the first increase at the V.
  const counts = Array.from({ length: constants.bandRows }, (_, r) => (r % 2 === 0 ? total : total - 2));
  return { hole, straight, diagonal, neck, total, buttons, holeStarts, pickupSections, markers, counts };
}

/** A hood panel's rows: widening from its base to its depth over the first third, shaped in over the crown. */
export function hoodRows(inputs: CardiganInputs, g: CardiganGeometry): { n: number; d: number; rows: Interval[][] } {
  const { spi, rpi } = inputs;
  const n = count(g.hoodBase * spi);
  const d = count(g.hoodDepth * spi);
  const r = count(g.hoodHeight * rpi);
  const k = Math.max(2, count(1.5 * rpi));
  const rows: Interval[][] = [];
  for (let t = 0; t < r; t++) {
    const grown = n + count((d - n) * Math.min(1, t / Math.max(1, count(r / 3))));
    const inCrown = t - (r - k) + 1;
    const crown = t < r - k ? 0 : count((d - n) * ((inCrown / k) * (inCrown / k)));
    rows.push([[0, grown - crown]]);
  }
  return { n, d, rows };
}

/** The rows of the rib bands: always even. */
export function cardiganRibRows(inputs: CardiganInputs, g: CardiganGeometry) {
  const rows = (length: number) => evenBandRows(length, inputs.ribRpi, count);
  return { hem_rib: rows(g.hemRibLength), cuff: rows(g.cuff), hood_rib: rows(2 * g.hoodHeight) };
}

const pointOf = ([x, y]: Point): Point => [round3(x), round3(y)];

/** A notch's cell, the column counted from `centre` stitches in from the leftmost, the row within the piece. */
function notchOn(
  piece: DraftPiece,
  raw: RowProfile,
  centre: number,
  inputs: CardiganInputs,
  halfSeam: number,
  [x, y]: Point,
  notch: Pick<PieceNotch, "id" | "kind" | "meets">,
): PieceNotch {
  const col = Math.min(piece.cols - 1, Math.max(0, count(centre - leftmost(raw) + x * inputs.spi)));
  const row = Math.min(piece.rows, Math.max(1, count(y * inputs.rpi)));
  return { ...notch, at: pointOf([x, y]), row, col, seamDistanceFromUnderarm: halfSeam };
}

const stitchesOfRow = (piece: DraftPiece, row: number) => piece.rowCounts[Math.min(piece.rows, Math.max(1, row)) - 1];
const RIB_NOTES = ["note.ribSideways", "note.backLoop", "note.joinOn"];

/** The pieces of an input that passed validation. */
export function cardiganPieces(inputs: CardiganInputs, g: CardiganGeometry, wording: GarmentWording): DraftPiece[] {
  const { constants } = MENS_CARDIGAN_TABLE;
  const { spi, rpi, ribSpi } = inputs;
  const gauge = { ...inputs.gauge };
  const ribGauge = { ...inputs.ribGauge };
  const profiles = cardiganProfiles(inputs, g);
  const half = constants.bandWidth / 2;
  const { yUa } = g.armhole;
  const landmarks = [
    { id: "underarm", row: g.bodyRows - g.slopeRows - g.armhole.rows },
    { id: "armholeTop", row: g.bodyRows - g.slopeRows },
  ];
  const chestRow = count((yUa - constants.chestBelowUnderarm) * rpi);
  const shaped = { qty: 1, section: "body", construction: "shaped", worked: "bottomUp", gauge } as const;
  const [notchX, notchY] = g.notchBody;
  const bodyCounts = (piece: DraftPiece) => ({
    base_sts: piece.baseStitches,
    rows: piece.rows,
    chest_sts: stitchesOfRow(piece, chestRow),
    shoulder_seam_sts: profiles.shoulderSeam,
  });

  const backBuilt = buildPulloverPiece(
    { ...shaped, id: "back", raw: profiles.back, landmarks, noteCodes: ["note.shaping", "note.pulloverNeckSplit"] },
    wording,
  );
  const backLast = backBuilt.intervals[backBuilt.rows - 1];
  const backCentre = profiles.back.base / 2;
  const back: DraftPiece = {
    ...backBuilt,
    counts: bodyCounts(backBuilt),
    notches: (["left", "right"] as const).map((side) =>
      notchOn(backBuilt, profiles.back, backCentre, inputs, g.halfSeam, [side === "left" ? -notchX : notchX, notchY], {
        id: `armhole_back_${side}`,
        kind: "double",
        meets: "cap_back",
      }),
    ),
    parts:
      backLast?.length === 2
        ? [
            { id: "leftShoulder", row: backBuilt.rows, col: backLast[0][0] },
            { id: "rightShoulder", row: backBuilt.rows, col: backLast[1][0] },
          ]
        : [],
  };

  const pocket = { centre: [g.pocketX + g.pocketWidth / 2, constants.pocketBottom + g.pocketHeight / 2] };
  const leftPoints: Record<string, MatchPoint> = {
    CF_hem: [0, 0],
    underarm: [g.D - half, yUa],
    HPS: [g.A2 - half, g.yHps],
    V_point: [0, g.vPoint],
    ...(inputs.pockets && {
      optional_patch_pocket: { ...pocket, maxW: g.pocketWidth, maxH: g.pocketHeight },
    }),
  };
  const frontNotch = [notchX - half, notchY] as Point;
  const leftBuilt = buildPulloverPiece(
    {
      ...shaped,
      id: "front_left",
      raw: profiles.frontLeft,
      landmarks,
      matchPoints: leftPoints,
      noteCodes: ["note.shaping", "note.cardiganLeft"],
    },
    wording,
  );
  const leftNotch = notchOn(leftBuilt, profiles.frontLeft, 0, inputs, g.halfSeam, frontNotch, {
    id: "armhole_front_left",
    kind: "single",
    meets: "cap_front",
  });
  const frontLeft: DraftPiece = { ...leftBuilt, counts: bodyCounts(leftBuilt), notches: [leftNotch] };
  const mirroredPoint = (value: MatchPoint): MatchPoint =>
    Array.isArray(value) && value.length === 2 && typeof value[0] === "number"
      ? [-(value[0] as number), value[1] as number]
      : value;
  const rightBuilt = buildPulloverPiece(
    {
      ...shaped,
      id: "front_right",
      raw: profiles.frontRight,
      landmarks,
      matchPoints: Object.fromEntries(
        Object.entries(leftPoints).map(([key, value]) => [
          key,
          key === "optional_patch_pocket"
            ? { ...pocket, centre: [-pocket.centre[0], pocket.centre[1]] }
            : mirroredPoint(value),
        ]),
      ),
      noteCodes: ["note.shaping", "note.cardiganRight"],
    },
    wording,
  );
  const frontRight: DraftPiece = {
    ...rightBuilt,
    mirrorOf: "front_left",
    counts: bodyCounts(rightBuilt),
    notches: [{ ...leftNotch, id: "armhole_front_right", col: rightBuilt.cols - 1 - leftNotch.col }],
  };

  const [capX, capY] = g.notchSleeve;
  const sleeveBuilt = buildPulloverPiece(
    {
      ...shaped,
      id: "sleeve",
      qty: 2,
      section: "sleeves",
      raw: profiles.sleeve,
      landmarks: [{ id: "underarm", row: g.sleeveRows - count(g.armhole.capH * rpi) }],
      noteCodes: ["note.shaping"],
    },
    wording,
  );
  const sleeve: DraftPiece = {
    ...sleeveBuilt,
    counts: {
      base_sts: sleeveBuilt.baseStitches,
      rows: sleeveBuilt.rows,
      bicep_sts: stitchesOfRow(sleeveBuilt, count(g.yU * rpi)),
    },
    notches: [
      notchOn(sleeveBuilt, profiles.sleeve, profiles.sleeve.base / 2, inputs, g.halfSeam, [capX, capY], {
        id: "cap_front",
        kind: "single",
        meets: "armhole_front_left",
      }),
      notchOn(sleeveBuilt, profiles.sleeve, profiles.sleeve.base / 2, inputs, g.halfSeam, [-capX, capY], {
        id: "cap_back",
        kind: "double",
        meets: "armhole_back_left",
      }),
    ],
  };

  const ribRows = cardiganRibRows(inputs, g);
  const ribStitches = (height: number) => count(height * ribSpi);
  const sideSeam = constants.hemRatio * g.frontHem;
  const hemRib = buildBandPiece({
    id: "hem_rib",
    qty: 1,
    section: "hem",
    stitches: ribStitches(constants.hemHeight),
    rows: ribRows.hem_rib,
    gauge,
    ribGauge,
    direction: sidewaysBandDirection("top"),
    matchPoints: {
      CB: g.hemRibLength / 2,
      side_seams: [sideSeam, g.hemRibLength - sideSeam],
      ends: wording.text("match.cardiganHemEnds"),
    },
    noteCodes: RIB_NOTES,
    joinEdge: profiles.back.base + 2 * profiles.frontLeft.base,
    joinOf: pulloverBandJoin,
  });
  const cuff = buildBandPiece({
    id: "cuff",
    qty: 2,
    section: "cuffs",
    stitches: ribStitches(constants.cuffHeight),
    rows: ribRows.cuff,
    gauge,
    ribGauge,
    direction: sidewaysBandDirection("top"),
    noteCodes: [...RIB_NOTES, "note.ring"],
    joinEdge: profiles.sleeve.base,
    joinOf: pulloverBandJoin,
  });

  const plan = cardiganBandPlan(inputs, g);
  const band = buildPulloverPiece(
    {
      id: "front_neck_band",
      qty: 1,
      section: "frontBand",
      construction: "band",
      worked: "bottomUp",
      gauge,
      raw: { base: plan.total, rows: plan.counts.map((stitches): Interval[] => [[0, stitches]]) },
      counts: {
        pickup_sts: plan.total,
        straight_each_side: plan.straight,
        v_each_side: plan.diagonal,
        back_neck: plan.neck,
        buttons: plan.buttons,
      },
      finished: {
        finished_width: constants.bandWidth,
        overlap_when_buttoned: constants.bandWidth,
        ...(inputs.hood && { button_diameter: constants.hoodButton }),
      },
      matchPoints: { hole_start_sts_from_bottom: plan.holeStarts, markers: plan.markers },
      noteCodes: ["note.cardiganBand"],
    },
    wording,
  );
  const pieces: DraftPiece[] = [
    back,
    frontLeft,
    frontRight,
    sleeve,
    hemRib,
    cuff,
    {
      ...band,
      cardiganBand: {
        pickupSections: plan.pickupSections,
        holeStarts: plan.holeStarts,
        holeStitches: plan.hole,
        counts: plan.counts,
      },
    },
  ];

  if (inputs.pockets) {
    const plainRows = count((g.pocketHeight - constants.pocketTopBand) * rpi);
    const topRows = count(constants.pocketTopBand * rpi);
    const stitches = count(g.pocketWidth * spi);
    const built = buildPulloverPiece(
      {
        id: "patch_pocket",
        qty: 2,
        section: "pockets",
        construction: "shaped",
        worked: "bottomUp",
        gauge,
        raw: { base: stitches, rows: Array.from({ length: plainRows + topRows }, (): Interval[] => [[0, stitches]]) },
        noteCodes: ["note.cardiganPocket"],
      },
      wording,
    );
    pieces.push({ ...built, backLoopFromRow: plainRows + 1 });
  }

  if (inputs.hood) {
    const { n, d, rows } = hoodRows(inputs, g);
    const hoodPoints = {
      neckline_half: g.hoodBase,
      shoulder_from_face_sts: count(g.vEdge * spi),
      back_neck_sts: count((g.backNeckSeam / 2) * spi),
      centre_back_neck: n,
      face_bottom: 0,
    };
    const panel = (id: "hood_left" | "hood_right", raw: RowProfile) =>
      buildPulloverPiece(
        {
          id,
          qty: 1,
          section: "hood",
          construction: "shaped",
          worked: "bottomUp",
          gauge,
          raw,
          matchPoints: hoodPoints,
          noteCodes: ["note.hoodPanel"],
        },
        wording,
      );
    const rimEdge = 2 * count(g.hoodHeight * spi);
    pieces.push(
      panel("hood_left", { base: n, rows }),
      { ...panel("hood_right", { base: n, rows: mirrorIntervals(rows, d) }), mirrorOf: "hood_left" },
      buildBandPiece({
        id: "hood_rib",
        qty: 1,
        section: "hoodRim",
        stitches: ribStitches(constants.hoodRim),
        rows: ribRows.hood_rib,
        gauge,
        ribGauge,
        direction: constructionForWorked("sideways"),
        noteCodes: [...RIB_NOTES, "note.hoodRim"],
        joinEdge: rimEdge,
        joinOf: pulloverBandJoin,
      }),
    );
  }
  return pieces;
}
