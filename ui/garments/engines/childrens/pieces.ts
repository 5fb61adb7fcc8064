// The children's pieces from their geometry: the row profiles of the back,
// the fronts (the pullover's whole, the jacket's halves split on the pocket
// slit) and the sleeve, the bands with their stripes and joins, the jacket's
// snap band, welts and pouches, the pullover's hem rib and its crew neckband
// or the envelope's two open trims, with notches, match points, landmarks
// and notes.
import { constructionForWorked, sidewaysBandDirection, type PieceNotch } from "../../../document";
import { buildDraftPiece, draftErrorOf, draftIssue, type DraftPiece, type MatchPoint } from "../../framework";
import {
  bandJoin,
  landmarkCell,
  mirrorIntervals,
  round3,
  roundDecimalExact,
  roundHalfEvenTo,
  RowCollapseError,
  stripeSections,
  type BandJoin,
  type Interval,
  type Point,
  type RowProfile,
} from "../../maths";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, evenBandRows, panelProfile, type BandPieceOptions } from "../shared";
import { leftmost } from "../varsity-jacket-mens";
import {
  COS18,
  even,
  halfWidthAt,
  neckHalfAt,
  round,
  rowHeight,
  sleeveHalfAt,
  type KidsGeometry,
  type Panel,
} from "./geometry";
import type { KidsInputs } from "./inputs";
import { KIDS_TABLE } from "./table";

/** The hem rib is this much shorter than the body edge it is joined to. */
const HEM_RATIO = 0.88;
const TRIM_RATIO = 0.92;
/** The pouch is deeper than the slanted opening by this much, and wider by 1 in. */
const POUCH_DEPTH = 1.5;
const POUCH_WIDTH = 1;

export interface KidsProfiles {
  readonly back: RowProfile;
  readonly front: RowProfile;
  readonly sleeve: RowProfile;
}

/** A whole panel: each row cut in by the half width, split into two shoulders where the neck reaches it. */
function fullProfile(inputs: KidsInputs, g: KidsGeometry, p: Panel): RowProfile {
  const { spi, rpi } = inputs;
  const base = round(2 * g.E2 * spi);
  return panelProfile(
    base,
    p.rows,
    (i) => round((g.E2 - halfWidthAt(g, p, p.neckHalf, rowHeight(p, i, rpi))) * spi),
    (i) => {
      const neck = neckHalfAt(p, i, rpi);
      return neck === undefined ? undefined : round(base / 2 - neck * spi);
    },
  );
}

/** The jacket's left front, stitch 0 at the front edge: the neck cut in from it, the slit dividing its rows. */
function halfFrontProfile(inputs: KidsInputs, g: KidsGeometry): RowProfile {
  const { spi, rpi, dims } = inputs;
  const p = g.front;
  const halfBand = dims.bandWidth / 2;
  const base = round((g.E2 - halfBand) * spi);
  const rows: Interval[][] = [];
  const slit = g.slit;
  for (let i = 1; i <= p.rows; i++) {
    const end = base - round((g.E2 - halfWidthAt(g, p, p.neckHalf + halfBand, rowHeight(p, i, rpi))) * spi);
    const neck = neckHalfAt(p, i, rpi);
    const start = neck === undefined ? 0 : round(neck * spi);
    if (slit && i >= slit.first && i <= slit.last) {
      const [bottomX, topX] = [slit.bottom[0], slit.top[0]];
      const along = (i - slit.first + 0.5) / (slit.last - slit.first + 1);
      const s = round((bottomX + (topX - bottomX) * along) * spi);
      rows.push([
        [start, s],
        [s, end],
      ]);
    } else {
      rows.push([[start, end]]);
    }
  }
  return { base, rows, ...(slit && { slit: [slit.first, slit.last] as const }) };
}

function sleeveProfile(inputs: KidsInputs, g: KidsGeometry): RowProfile {
  const { spi, rpi } = inputs;
  return panelProfile(round(g.bottom * spi), g.sleeveRows, (r) =>
    round((g.bottom / 2 - sleeveHalfAt(g, (r - 0.5) / rpi)) * spi),
  );
}

const profilesOf = new WeakMap<KidsGeometry, KidsProfiles>();

/** The row profiles of the shaped pieces, kept while their geometry is. */
export function kidsProfiles(inputs: KidsInputs, g: KidsGeometry): KidsProfiles {
  const kept = profilesOf.get(g);
  if (kept) return kept;
  const profiles = Object.freeze({
    back: fullProfile(inputs, g, g.back),
    front: inputs.garment === "jacket" ? halfFrontProfile(inputs, g) : fullProfile(inputs, g, g.front),
    sleeve: sleeveProfile(inputs, g),
  });
  profilesOf.set(g, profiles);
  return profiles;
}

/** A rib band's stitches (across its height) and rows (along its length, always even). */
export function kidsBand(inputs: KidsInputs, height: number, length: number): readonly [number, number] {
  return [even(height * inputs.spi), evenBandRows(length, inputs.ribRpi, round)];
}

/** The lengths of the bands the grid limit holds: the hem's, the neck's and the cuff's. */
export function kidsBandLengths(inputs: KidsInputs, g: KidsGeometry): readonly number[] {
  const neck =
    g.neck.kind === "envelope"
      ? [TRIM_RATIO * g.neck.frontSeam, TRIM_RATIO * g.neck.backSeam]
      : [TRIM_RATIO * g.neck.opening];
  return [inputs.garment === "jacket" ? g.waistbandLength : g.hemLength, ...neck, g.cuff];
}

/** The stripes across a jacket band by its width: the widest order and the main colour beyond it. */
export function stripeOrderFor(stitches: number): readonly string[] {
  const orders = KIDS_TABLE.stripeOrders;
  const widest = Math.max(...Object.keys(orders).map(Number));
  return orders[Math.min(stitches, widest)] ?? [];
}

/** A band's join to its edge, its ratio of edge stitches to row pairs rounded exactly, half to even, to 3 decimals. */
function kidsBandJoin(edgeStitches: number, ribRows: number): BandJoin {
  const join = bandJoin(edgeStitches, ribRows);
  return { ...join, ratio: roundDecimalExact(edgeStitches / Math.max(join.rowPairs, 1), 3) };
}

const pointOf = ([x, y]: Point): Point => [round3(x), round3(y)];
const pair = (x: number, y: number): Point[] => [
  [-x, y],
  [x, y],
];
const mirrored = (points: readonly Point[]): Point[] => points.map(([x, y]): Point => [-x, y]);
const thinned = (points: readonly Point[]): Point[] => points.filter((_, i) => i % 10 === 0 || i === points.length - 1);

/** A whole panel's outline: the hem, the armhole, the shoulder, the neck and back down the other side. */
function panelOutline(g: KidsGeometry, p: Panel): Point[] {
  const arm = thinned(g.arm);
  const neck = thinned(p.neck).map(([x, y]): Point => [x, y + p.yHps]);
  const outline: Point[] = [
    [-g.E2, 0],
    [g.E2, 0],
    ...arm,
    [p.neckHalf, p.yHps],
    ...[...neck].reverse(),
    ...mirrored(neck.slice(1)),
    ...mirrored([...arm].reverse()),
  ];
  return outline.map(pointOf);
}

/** The left front's outline, x from the front edge. */
function halfFrontOutline(g: KidsGeometry, halfBand: number): Point[] {
  const p = g.front;
  const outline: Point[] = [
    [0, 0],
    [g.E2 - halfBand, 0],
    ...thinned(g.arm).map(([x, y]): Point => [x - halfBand, y]),
    [p.neckHalf, p.yHps],
    ...thinned(p.neck)
      .map(([x, y]): Point => [x, y + p.yHps])
      .reverse(),
  ];
  return outline.map(pointOf);
}

function sleeveOutline(g: KidsGeometry): Point[] {
  const cap = thinned(g.cap);
  const full = g.yU - g.reserve;
  const outline: Point[] = [
    [-g.bottom / 2, 0],
    [g.bottom / 2, 0],
    [g.w, full],
    ...cap,
    ...mirrored([...cap].reverse()),
    [-g.w, full],
  ];
  return outline.map(pointOf);
}

function notchAt(
  piece: DraftPiece,
  inputs: KidsInputs,
  centreCol: number,
  halfSeam: number,
  [x, y]: Point,
  notch: Pick<PieceNotch, "id" | "kind" | "meets">,
): PieceNotch {
  const { row, col } = landmarkCell(x, y, centreCol, inputs.spi, inputs.rpi, piece.cols, piece.rows);
  return { ...notch, at: pointOf([x, y]), row, col, seamDistanceFromUnderarm: halfSeam };
}

/** The first row a piece divides on, and where each of its parts starts. */
function firstSplit(piece: DraftPiece, ids: readonly [string, string]): DraftPiece["parts"] {
  const index = piece.intervals.findIndex((row) => row.length === 2);
  if (index < 0) return [];
  const row = piece.intervals[index];
  return [
    { id: ids[0], row: index + 1, col: row[0][0] },
    { id: ids[1], row: index + 1, col: row[1][0] },
  ];
}

const stitchesOfRow = (piece: DraftPiece, row: number) => piece.rowCounts[Math.min(piece.rows, Math.max(1, row)) - 1];

const twoDecimals = (x: number) => roundHalfEvenTo(x, 2);
const oneDecimal = (x: number) => roundHalfEvenTo(x, 1);

/** The pieces of an input that passed validation. A row left with no stitches is "kidsRowsCollapse". */
export function kidsPieces(inputs: KidsInputs, g: KidsGeometry, wording: GarmentWording): DraftPiece[] {
  try {
    return buildPieces(inputs, g);
  } catch (error) {
    if (!(error instanceof RowCollapseError)) throw error;
    throw draftErrorOf(draftIssue(wording, "error", "kidsRowsCollapse", ["gauge", "crossBack", "armholeDepth"]));
  }
}

interface BandSpec {
  readonly id: string;
  readonly qty: number;
  readonly section: string;
  readonly height: number;
  readonly length: number;
  readonly top: boolean;
  readonly ring: boolean;
  readonly striped: boolean;
  readonly joinEdge?: number;
  readonly finished: Readonly<Record<string, number>>;
  readonly matchPoints?: Readonly<Record<string, MatchPoint>>;
  readonly extraNotes?: readonly string[];
}

function buildPieces(inputs: KidsInputs, g: KidsGeometry): DraftPiece[] {
  const { spi, rpi, dims } = inputs;
  const jacket = inputs.garment === "jacket";
  const profiles = kidsProfiles(inputs, g);
  const gauge = { ...inputs.gauge };
  const ribGauge = { ...inputs.ribGauge };
  const halfBand = dims.bandWidth / 2;
  const envelope = g.neck.kind === "envelope";
  const [notchX, notchY] = g.notchBody;
  const shaped = { construction: "shaped", worked: "bottomUp", gauge } as const;
  const landmarksOf = (p: Panel) => [
    { id: "underarm", row: p.rows - p.slopeRows - g.armholeRows },
    { id: "armholeTop", row: p.rows - p.slopeRows },
  ];
  const bodyMatch = (p: Panel, centre: "CB" | "CF", dx: number, notch: string): Record<string, MatchPoint> => {
    const at = (x: number, y: number): MatchPoint => (dx === 0 ? pair(x, y) : [x - dx, y]);
    return {
      underarm: at(g.D2, g.yUa),
      [notch]: at(notchX, notchY),
      armhole_notch_seam_distance_from_underarm: g.halfSeam,
      shoulder_point: at(g.C2, p.ySp),
      HPS: at(p.neckHalf + dx, p.yHps),
      [`${centre}_neck`]: [0, p.yHps - p.neckDepth],
      [`${centre}_hem`]: [0, 0],
      side_hem: at(g.E2, 0),
    };
  };
  const chestRow = round(g.yUa * rpi);
  const counted = (piece: DraftPiece, extra: Record<string, number> = {}) => ({
    base_sts: piece.baseStitches,
    rows: piece.rows,
    chest_sts: stitchesOfRow(piece, chestRow),
    ...extra,
  });
  const fullCentre = (profile: RowProfile) => profile.base / 2 - leftmost(profile);

  const zoneY = twoDecimals(g.back.yHps - 0.45 * g.depth - 1);
  const backBuilt = buildDraftPiece({
    ...shaped,
    id: "back",
    qty: 1,
    section: "body",
    raw: profiles.back,
    landmarks: landmarksOf(g.back),
    outline: panelOutline(g, g.back),
    finished: {
      width_hem: g.E,
      width_chest: g.D,
      width_shoulder: g.C,
      length_hps: g.back.yHps,
      side_seam: g.yUa,
      armhole_depth_vertical: g.depth,
      armhole_curve_length: g.armLen,
      back_neck_drop: g.bn,
    },
    matchPoints: {
      ...bodyMatch(g.back, "CB", 0, "armhole_mid_double_notch"),
      ...(jacket && {
        name_zone: {
          centre: [0, zoneY],
          maxW: oneDecimal(Math.max(Math.min(g.C - 3, 14), 2)),
          maxH: oneDecimal(Math.max(0.8 * g.depth, 2)),
        },
      }),
    },
    noteCodes: ["note.shaping", "note.pulloverNeckSplit"],
  });
  const backCentre = fullCentre(profiles.back);
  const back: DraftPiece = {
    ...backBuilt,
    counts: counted(backBuilt),
    notches: [-1, 1].map((side) =>
      notchAt(backBuilt, inputs, backCentre, g.halfSeam, [side * notchX, notchY], {
        id: `back_${side}`,
        kind: "double",
        meets: "sleeve_double",
      }),
    ),
    parts: firstSplit(backBuilt, ["leftShoulder", "rightShoulder"]),
  };

  const frontNotchId = jacket ? "front_left_1" : "front_1";
  const fronts: DraftPiece[] = [];
  if (jacket) {
    const slit = g.slit;
    const frontBuilt = buildDraftPiece({
      ...shaped,
      id: "front_left",
      qty: 1,
      section: "body",
      raw: profiles.front,
      landmarks: landmarksOf(g.front),
      outline: halfFrontOutline(g, halfBand),
      finished: {
        width_hem: g.E2 - halfBand,
        width_chest: g.D2 - halfBand,
        length_hps: g.front.yHps,
        cf_edge_length: g.frontEdge,
        front_neck_drop: g.front.neckDepth,
      },
      matchPoints: {
        ...bodyMatch(g.front, "CF", halfBand, "armhole_mid_single_notch"),
        letter_zone: {
          centre: [twoDecimals(0.5 * (g.D2 - halfBand)), zoneY],
          maxW: oneDecimal(Math.max(g.D2 - halfBand - 2, 1.5)),
          maxH: oneDecimal(Math.max(0.7 * g.depth, 1.5)),
        },
        ...(slit && { pocket_slit_bottom: slit.bottom, pocket_slit_top: slit.top }),
      },
      noteCodes: slit ? ["note.shaping", "note.slit"] : ["note.shaping"],
    });
    const notch = notchAt(frontBuilt, inputs, -leftmost(profiles.front), g.halfSeam, [notchX - halfBand, notchY], {
      id: "front_left_1",
      kind: "single",
      meets: "sleeve_single",
    });
    const slitCounts: Record<string, number> = slit ? { slit_first_row: slit.first, slit_last_row: slit.last } : {};
    const slitParts = (piece: DraftPiece, mirror: boolean): DraftPiece["parts"] => {
      if (!slit) return [];
      const [a, b] = piece.intervals[slit.first - 1].map(([start]) => start);
      const sections = mirror
        ? [
            { id: "frontSideSection", row: slit.first, col: a },
            { id: "frontCenterSection", row: slit.first, col: b },
          ]
        : [
            { id: "frontCenterSection", row: slit.first, col: a },
            { id: "frontSideSection", row: slit.first, col: b },
          ];
      return [...sections, { id: "frontAbovePocket", row: slit.last + 1, col: piece.intervals[slit.last][0][0] }];
    };
    fronts.push({
      ...frontBuilt,
      counts: counted(frontBuilt, slitCounts),
      notches: [notch],
      parts: slitParts(frontBuilt, false),
    });
    const mirrorBuilt = buildDraftPiece({
      ...shaped,
      id: "front_right",
      qty: 1,
      section: "body",
      raw: { ...profiles.front, rows: mirrorIntervals(profiles.front.rows, profiles.front.base) },
      landmarks: landmarksOf(g.front),
      outline: mirrored(halfFrontOutline(g, halfBand)),
      finished: frontBuilt.finished,
      matchPoints: Object.fromEntries(
        Object.entries(frontBuilt.matchPoints)
          .filter(([key]) => key !== "letter_zone")
          .map(([key, value]) => [key, negatedX(value)]),
      ),
      noteCodes: [...frontBuilt.noteCodes, "note.mirror"],
    });
    fronts.push({
      ...mirrorBuilt,
      mirrorOf: "front_left",
      counts: counted(mirrorBuilt, slitCounts),
      notches: [
        {
          ...notch,
          id: "front_right_1",
          at: pointOf([-notch.at[0], notch.at[1]]),
          col: mirrorBuilt.cols - 1 - notch.col,
        },
      ],
      parts: slitParts(mirrorBuilt, true),
    });
  } else {
    const p = g.front;
    const frontBuilt = buildDraftPiece({
      ...shaped,
      id: "front",
      qty: 1,
      section: "body",
      raw: profiles.front,
      landmarks: landmarksOf(p),
      outline: panelOutline(g, p),
      finished: {
        width_hem: g.E,
        width_chest: g.D,
        width_shoulder: g.C,
        length_hps: p.yHps,
        side_seam: g.yUa,
        armhole_depth_vertical: g.depth,
        armhole_curve_length: g.armLen,
        front_neck_drop: p.neckDepth,
      },
      matchPoints: {
        ...bodyMatch(p, "CF", 0, "armhole_mid_single_notch"),
        ...(envelope && {
          shoulder_seam_sewn_from_shoulder_point: g.neck.sewn,
          lap_free_edge_each_side: g.neck.lap,
        }),
      },
      noteCodes: envelope
        ? ["note.shaping", "note.pulloverNeckSplit", "note.kidsEnvelope"]
        : ["note.shaping", "note.pulloverNeckSplit"],
    });
    const centre = fullCentre(profiles.front);
    fronts.push({
      ...frontBuilt,
      counts: counted(frontBuilt),
      notches: [-1, 1].map((side) =>
        notchAt(frontBuilt, inputs, centre, g.halfSeam, [side * notchX, notchY], {
          id: `front_${side}`,
          kind: "single",
          meets: "sleeve_single",
        }),
      ),
      parts: firstSplit(frontBuilt, ["leftShoulder", "rightShoulder"]),
    });
  }

  const [capX, capY] = g.notchSleeve;
  const capRows = round(g.capH * rpi);
  const sleeveBuilt = buildDraftPiece({
    ...shaped,
    id: "sleeve",
    qty: 2,
    section: "sleeves",
    raw: profiles.sleeve,
    landmarks: [{ id: "underarm", row: g.sleeveRows - capRows }],
    outline: sleeveOutline(g),
    finished: {
      width_bottom: g.bottom,
      bicep: 2 * g.w,
      cap_height: g.capH,
      cap_flat_top: 2 * g.f,
      length_center: g.yTop,
      underarm_seam: g.yU,
      straight_reserve: g.reserve,
      cap_seam_length_total: 2 * g.capHalf,
    },
    matchPoints: {
      cap_top_to_shoulder_seam: [0, g.yTop],
      cap_notch_seam_distance_from_underarm: g.halfSeam,
      underarm: pair(g.w, g.yU),
      cuff_seam_ends: pair(g.bottom / 2, 0),
      front_cap_single_notch: [capX, capY],
      back_cap_double_notch: [-capX, capY],
    },
    noteCodes: ["note.shaping", "note.capMatch"],
  });
  const sleeveCentre = fullCentre(profiles.sleeve);
  const sleeve: DraftPiece = {
    ...sleeveBuilt,
    counts: {
      base_sts: sleeveBuilt.baseStitches,
      rows: sleeveBuilt.rows,
      bicep_sts: stitchesOfRow(sleeveBuilt, round(g.yU * rpi)),
    },
    notches: [
      notchAt(sleeveBuilt, inputs, sleeveCentre, g.halfSeam, [capX, capY], {
        id: "sleeve_single",
        kind: "single",
        meets: frontNotchId,
      }),
      notchAt(sleeveBuilt, inputs, sleeveCentre, g.halfSeam, [-capX, capY], {
        id: "sleeve_double",
        kind: "double",
        meets: "back_-1",
      }),
    ],
  };

  const neckStitches = (seam: number) => even(seam * spi);
  const band = (spec: BandSpec): DraftPiece => {
    const [stitches, rows] = kidsBand(inputs, spec.height, spec.length);
    const striped = spec.striped && !inputs.plainRibs;
    const notes = [
      "note.ribSideways",
      "note.backLoop",
      ...(spec.ring ? ["note.ring"] : []),
      ...(striped ? ["note.stripes"] : []),
      ...(spec.joinEdge !== undefined ? ["note.joinOn"] : []),
      ...(spec.extraNotes ?? []),
    ];
    return buildBandPiece({
      id: spec.id,
      qty: spec.qty,
      section: spec.section,
      stitches,
      rows,
      gauge,
      ribGauge,
      direction: spec.top ? sidewaysBandDirection("top") : constructionForWorked("sideways"),
      sectionByColumn: striped
        ? stripeSections(stitches, spec.section, stripeOrderFor(stitches), "MC", false)
        : undefined,
      finished: { height: spec.height, length: spec.length, ...spec.finished },
      counts: { sts_per_row: stitches, rows },
      matchPoints: spec.matchPoints,
      noteCodes: notes,
      joinEdge: spec.joinEdge,
      joinOf: kidsBandJoin,
    });
  };
  /** A band sewn to a neck seam, 0.92 of its length: the collar, the crew's neckband ring or an envelope's open trim. */
  const neckBand = (
    id: string,
    section: string,
    height: number,
    seam: number,
    kind: { readonly open?: boolean; readonly striped?: boolean },
  ) =>
    band({
      id,
      qty: 1,
      section,
      height,
      length: TRIM_RATIO * seam,
      top: false,
      ring: !kind.open && !jacket,
      striped: kind.striped ?? false,
      joinEdge: neckStitches(seam),
      finished: { neck_seam_length: seam, ratio_to_neck: TRIM_RATIO },
      extraNotes: kind.open ? ["note.kidsOpenTrim"] : [],
    });
  const cuff = band({
    id: "cuff",
    qty: 2,
    section: "cuffs",
    height: g.cuffH,
    length: g.cuff,
    top: true,
    ring: true,
    striped: jacket,
    joinEdge: profiles.sleeve.base,
    finished: { circumference: g.cuff, ratio_to_sleeve: g.cuff / g.bottom },
  });

  if (!jacket) {
    const neckPieces = envelope
      ? [
          neckBand("neck_trim_front", "neckband", dims.trimHeight, g.neck.frontSeam, { open: true }),
          neckBand("neck_trim_back", "neckband", dims.trimHeight, g.neck.backSeam, { open: true }),
        ]
      : [neckBand("neckband", "neckband", dims.trimHeight, g.neck.opening, {})];
    const hem = band({
      id: "hem_rib",
      qty: 1,
      section: "hem",
      height: dims.hemHeight,
      length: g.hemLength,
      top: true,
      ring: true,
      striped: false,
      joinEdge: 2 * profiles.back.base,
      finished: { ratio_to_body_hem: HEM_RATIO },
    });
    return [back, ...fronts, sleeve, cuff, hem, ...neckPieces];
  }

  const collar = neckBand("collar", "collar", inputs.row.collarHeight, g.neck.opening, { striped: true });
  const waistband = band({
    id: "waistband",
    qty: 1,
    section: "waistband",
    height: dims.waistbandHeight,
    length: g.waistbandLength,
    top: true,
    ring: false,
    striped: true,
    joinEdge: profiles.back.base + 2 * profiles.front.base,
    finished: {
      closed_circumference: g.waistbandLength + dims.bandWidth,
      gather_ratio_to_body: g.waistbandLength / (2 * g.E - dims.bandWidth),
    },
  });
  // The snap bands, welts and pouches come in pairs.
  const pairOf = (options: Omit<BandPieceOptions, "qty" | "gauge" | "ribGauge">) =>
    buildBandPiece({ ...options, qty: 2, gauge, ribGauge });
  const [snapStitches, snapRows] = [even(g.snapBandLength * spi), even(2 * dims.bandWidth * rpi)];
  const snapBand = pairOf({
    id: "snap_band",
    section: "body",
    stitches: snapStitches,
    rows: snapRows,
    worked: "folded",
    rib: false,
    finished: { finished_width: dims.bandWidth, length: g.snapBandLength, snaps: g.snaps.length },
    counts: { fsc: snapStitches, rows: snapRows },
    matchPoints: { snap_positions_from_bottom: [...g.snaps] },
    noteCodes: [
      "note.folded",
      "note.snaps",
      "note.kidsSnaps",
      ...(inputs.closure ? ["note.kidsHardwareGeometry"] : []),
    ],
  });
  const pockets: DraftPiece[] = [];
  if (g.slit) {
    const { length, weltWidth } = g.slit;
    const pocket = inputs.pocket;
    const [weltStitches, weltRows] = kidsBand(inputs, weltWidth, length);
    const width = pocket?.pouchWidth ?? length + POUCH_WIDTH;
    const height = pocket?.pouchHeight ?? roundDecimalExact(length * COS18 + POUCH_DEPTH, 2);
    const [pouchStitches, pouchRows] = [round(width * spi), round(height * rpi)];
    pockets.push(
      pairOf({
        id: "pocket_welt",
        section: "pockets",
        stitches: weltStitches,
        rows: weltRows,
        finished: { width: weltWidth, length },
        counts: { sts_per_row: weltStitches, rows: weltRows },
        noteCodes: ["note.ribSideways", "note.backLoop", "note.welt"],
      }),
      pairOf({
        id: "pocket_pouch",
        section: "body",
        stitches: pouchStitches,
        rows: pouchRows,
        worked: "bottomUp",
        rib: false,
        finished: { width, height },
        counts: { fsc: pouchStitches, rows: pouchRows },
        noteCodes: ["note.pouch"],
      }),
    );
  }
  return [back, ...fronts, sleeve, collar, cuff, waistband, snapBand, ...pockets];
}

/** A match point seen from the other side: every x negated. */
function negatedX(value: MatchPoint): MatchPoint {
  if (!Array.isArray(value)) return value;
  if (value.length === 2 && typeof value[0] === "number") return [-(value[0] as number), value[1] as number];
  return (value as readonly Point[]).map(([x, y]): Point => [-x, y]);
}
