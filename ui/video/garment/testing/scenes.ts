// Tests and benchmarks only: garment scenes made in code, standing in for
// drafted garments until the scene builder makes them from the garment
// engines. Shapes in inches, y up, stitches a quarter inch; one piece of
// each garment has no chart, so it is drawn as missing.
import type { Rgb } from "../../../base/vocabulary";
import { sidewaysBandDirection } from "../../../document";
import { buildPiecePlacement } from "../placement";
import { ellipse, namedChart, region } from "../testing";
import type { GarmentMark, GarmentRegion, GarmentScene, PieceChart, PiecePlacement, ScenePoint } from "../types";

const STITCH = 0.25;

const NAVY: Rgb = { r: 32, g: 46, b: 96 };
const CREAM: Rgb = { r: 236, g: 226, b: 204 };
const RED: Rgb = { r: 158, g: 34, b: 44 };
const GREY: Rgb = { r: 132, g: 134, b: 140 };
const TEAL: Rgb = { r: 36, g: 112, b: 118 };
const MUSTARD: Rgb = { r: 204, g: 150, b: 44 };
const WHITE: Rgb = { r: 244, g: 242, b: 236 };

/** A chart of `keyAt` over the palette (key k is palette[k − 1], 0 marks no stitch), sized to cover w × h inches. */
function chartFor(
  w: number,
  h: number,
  palette: readonly Rgb[],
  keyAt: (col: number, row: number, cols: number, rows: number) => number,
  options: Partial<PieceChart> = {},
): PieceChart {
  const cols = Math.max(1, Math.round(w / STITCH));
  const rows = Math.max(1, Math.round(h / STITCH));
  const keys = Array.from({ length: cols * rows }, (_, i) => keyAt(i % cols, Math.floor(i / cols), cols, rows));
  return namedChart(cols, rows, {
    cells: Uint16Array.from(keys, (k) => Math.max(1, k)),
    place: Uint8Array.from(keys, (k) => (k > 0 ? 1 : 0)),
    rgb: new Map(palette.map((rgb, i) => [i + 1, rgb])),
    rowOrder: "alternating",
    ...options,
  });
}

const plain = () => 1;
const stripes =
  (...bands: readonly number[]) =>
  (_col: number, row: number, _cols: number, rows: number) =>
    bands[Math.min(bands.length - 1, Math.floor((row / rows) * bands.length))];

const LETTERS: Record<string, readonly string[]> = {
  M: ["X...X", "XX.XX", "X.X.X", "X...X", "X...X"],
  L: ["X....", "X....", "X....", "X....", "XXXXX"],
  A: [".XXX.", "X...X", "XXXXX", "X...X", "X...X"],
};

/**
 * Block letters of 5 × 5 cells with a cell between them, in key 2, filling
 * the share [u0, u1] × [v0, v1] of the chart (v down from the top row);
 * elsewhere key `ground` (0 for no stitch).
 */
const letters =
  (text: string, [u0, v0, u1, v1]: readonly [number, number, number, number], ground = 1) =>
  (col: number, row: number, cols: number, rows: number) => {
    const u = (col + 0.5) / cols;
    const v = (row + 0.5) / rows;
    if (u < u0 || u >= u1 || v < v0 || v >= v1) return ground;
    const x = Math.floor(((u - u0) / (u1 - u0)) * (text.length * 6 - 1));
    const y = Math.floor(((v - v0) / (v1 - v0)) * 5);
    const letter = LETTERS[text[Math.floor(x / 6)]];
    return x % 6 < 5 && letter[y][x % 6] === "X" ? 2 : ground;
  };

function bounds(points: readonly ScenePoint[]) {
  const xs = points.map(([x]) => x);
  const ys = points.map(([, y]) => y);
  return [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)] as const;
}

interface PieceSpec {
  readonly polygon: readonly ScenePoint[];
  /** The inches the chart covers across and along; the polygon's box by default. */
  readonly size?: readonly [w: number, h: number];
  readonly palette: readonly Rgb[];
  readonly keyAt: (col: number, row: number, cols: number, rows: number) => number;
  readonly chart?: Partial<PieceChart>;
  readonly region?: Partial<GarmentRegion>;
  /** Stitches of key 2 are sewn on top. */
  readonly patched?: boolean;
  /** No chart: drawn as missing. */
  readonly missing?: boolean;
}

let serial = 0;
function piece(pieceId: string, z: number, spec: PieceSpec): PiecePlacement {
  const [w, h] = spec.size ?? bounds(spec.polygon);
  const chart = spec.missing ? null : chartFor(w, h, spec.palette, spec.keyAt, { pieceId, ...spec.chart });
  const patch = chart && spec.patched ? { patch: Uint8Array.from(chart.cells, (k) => (k === 2 ? 1 : 0)) } : {};
  return buildPiecePlacement(
    region(spec.polygon, { id: `${pieceId}-${serial++}`, pieceId, z, outline: true, ...spec.region }),
    chart && { ...chart, ...patch },
    new Map(),
  );
}

const mirrored = (points: readonly ScenePoint[]): ScenePoint[] =>
  points.map(([x, y]) => [-x, y] as ScenePoint).reverse();
const scaled = (points: readonly ScenePoint[], f: number): ScenePoint[] => points.map(([x, y]) => [x * f, y * f]);

function sceneOf(
  front: readonly PiecePlacement[],
  back: readonly PiecePlacement[],
  marks: { front: readonly GarmentMark[]; back: readonly GarmentMark[] } = { front: [], back: [] },
): GarmentScene {
  const ids = [...new Set([...front, ...back].map((p) => p.pieceId))];
  return {
    views: ["front", "back"],
    placements: { front, back },
    pieces: ids.map((id) => ({
      id,
      name: id,
      qty: 1,
      rows: 0,
      present: ![...front, ...back].some((p) => p.pieceId === id && p.missing),
    })),
    marks,
  };
}

const mirrorPoint = ([x, y]: ScenePoint): ScenePoint => [-x, y];

/**
 * A ribbed band worked sideways along a → b, `depth` inches deep to the left
 * of a → b (to the right for a negative depth), and its mirror image.
 */
function ribBands(a: ScenePoint, b: ScenePoint, depth: number): [Partial<PieceSpec>, Partial<PieceSpec>] {
  const band = (a: ScenePoint, b: ScenePoint, depth: number): Partial<PieceSpec> => {
    const [dx, dy] = [b[0] - a[0], b[1] - a[1]];
    const l = Math.hypot(dx, dy);
    const [nx, ny] = [(-dy / l) * depth, (dx / l) * depth];
    const far: [ScenePoint, ScenePoint] = [
      [a[0] + nx, a[1] + ny],
      [b[0] + nx, b[1] + ny],
    ];
    return {
      polygon: [a, b, far[1], far[0]],
      size: [l, Math.abs(depth)],
      chart: { ribbed: true, constructionDirection: sidewaysBandDirection("bottom") },
      region: { mode: "band", rails: [[a, b], far] },
    };
  };
  return [band(a, b, depth), band(mirrorPoint(a), mirrorPoint(b), -depth)];
}

/**
 * A varsity jacket: navy body with a chest letter sewn on, cream sleeves,
 * ribbed cuffs and waistband with two stripes, a ribbed collar band and a
 * row of snaps; the right sleeve's chart is missing. `size` scales every
 * shape (1 for a man's medium), keeping the stitch size.
 */
export function varsityJacketScene(size = 1): GarmentScene {
  const f = (points: readonly ScenePoint[]) => scaled(points, size);
  const rib = { ribbed: true };
  const leftFront = f([
    [-10, 2.5],
    [0, 2.5],
    [0, 19.5],
    [-3.2, 22.4],
    [-6.5, 23.4],
    [-10, 22.6],
  ]);
  const sleeve = f([
    [-10, 22.6],
    [-10, 13],
    [-18.5, 5.2],
    [-21.8, 8.6],
  ]);
  const [cuffLeft, cuffRight] = ribBands(f([[-18.5, 5.2]])[0], f([[-21.8, 8.6]])[0], 2 * size);
  const [waist] = ribBands(f([[-10, 0]])[0], f([[10, 0]])[0], 2.5 * size);
  const collarRails = (r: number): ScenePoint[] =>
    ellipse(r * size, r * size * 0.8, 24, 0, 23.4 * size, Math.PI * 1.05, Math.PI * 1.95).reverse();
  const band = (z: number, rails: [ScenePoint[], ScenePoint[]]) =>
    piece("collar", z, {
      polygon: [...rails[0], ...[...rails[1]].reverse()],
      palette: [NAVY, CREAM],
      keyAt: stripes(1, 2, 1),
      chart: rib,
      region: { mode: "band", rails, curvedBand: true },
    });
  const sides = (z: number, view: "front" | "back") => [
    piece("sleeve", z, { polygon: sleeve, palette: [CREAM], keyAt: plain }),
    piece("sleeve_right", z, { polygon: mirrored(sleeve), palette: [CREAM], keyAt: plain, missing: true }),
    ...[cuffLeft, cuffRight].map((cuff, copy) =>
      piece("cuff", z + 1, {
        ...cuff,
        palette: [NAVY, CREAM],
        keyAt: stripes(1, 2, 1, 2, 1),
        region: { ...cuff.region, crochetKnots: true, copy },
      } as PieceSpec),
    ),
    piece("waistband", z + 1, {
      ...waist,
      palette: [NAVY, CREAM],
      keyAt: stripes(1, 1, 2, 1, 2, 1),
      region: { ...waist.region, crochetKnots: true },
    } as PieceSpec),
    band(z + 2, [collarRails(view === "front" ? 3.2 : 3.6), collarRails(view === "front" ? 4.6 : 5)]),
  ];
  const front = [
    piece("front", 1, { polygon: leftFront, palette: [NAVY], keyAt: plain }),
    piece("front", 1, {
      polygon: mirrored(leftFront),
      palette: [NAVY, CREAM],
      keyAt: letters("M", [0.3, 0.22, 0.8, 0.45]),
      patched: true,
      region: { copy: 1 },
    }),
    ...sides(2, "front"),
  ];
  const back = [
    piece("back", 1, {
      polygon: f([
        [-10, 2.5],
        [10, 2.5],
        [10, 22.6],
        [6.5, 23.6],
        [-6.5, 23.6],
        [-10, 22.6],
      ]),
      palette: [NAVY],
      keyAt: plain,
    }),
    ...sides(2, "back"),
  ];
  const snaps: GarmentMark[] = Array.from({ length: 6 }, (_, k) => ({ x: 0, y: (4 + k * 3.1) * size, r: 0.32 * size }));
  return sceneOf(front, back, { front: snaps, back: [] });
}

/**
 * A zip hoodie: grey body and sleeves, a teal hood, ribbed cuffs and hem,
 * appliqué lettering on the chest and a zipper up the front to the hood;
 * the pocket's chart is missing.
 */
export function zipHoodieScene(): GarmentScene {
  const leftFront: ScenePoint[] = [
    [-10.5, 2.5],
    [-0.25, 2.5],
    [-0.25, 20],
    [-3.5, 22.8],
    [-10.5, 22.2],
  ];
  const sleeve: ScenePoint[] = [
    [-10.5, 22.2],
    [-10.5, 13.5],
    [-19, 3.8],
    [-22.4, 7],
  ];
  const [cuffLeft, cuffRight] = ribBands([-19, 3.8], [-22.4, 7], 2);
  const [hem] = ribBands([-10.5, 0], [10.5, 0], 2.5);
  const hood = (r: number): ScenePoint[] => ellipse(r, r * 1.25, 30, 0, 22.5, Math.PI * 0.02, Math.PI * 0.98);
  const sides = () => [
    piece("sleeve", 2, { polygon: sleeve, palette: [GREY], keyAt: plain }),
    piece("sleeve", 2, { polygon: mirrored(sleeve), palette: [GREY], keyAt: plain, region: { copy: 1 } }),
    ...[cuffLeft, cuffRight].map((cuff, copy) =>
      piece("cuff", 3, { ...cuff, palette: [GREY], keyAt: plain, region: { ...cuff.region, copy } } as PieceSpec),
    ),
    piece("hem", 3, { ...hem, palette: [GREY, TEAL], keyAt: stripes(1, 2, 1) } as PieceSpec),
  ];
  const front = [
    piece("hood", 0, { polygon: hood(6.5), palette: [TEAL], keyAt: plain, region: { shade: 0.78 } }),
    piece("front", 1, { polygon: leftFront, palette: [GREY], keyAt: plain }),
    piece("front", 1, { polygon: mirrored(leftFront), palette: [GREY], keyAt: plain, region: { copy: 1 } }),
    piece("pocket", 4, {
      polygon: [
        [-6, 3],
        [6, 3],
        [4.5, 9],
        [-4.5, 9],
      ],
      palette: [GREY],
      keyAt: plain,
      missing: true,
    }),
    piece("lettering", 5, {
      polygon: [
        [1.2, 15],
        [8.8, 15],
        [8.8, 18],
        [1.2, 18],
      ],
      palette: [MUSTARD, RED],
      keyAt: letters("LA", [0, 0, 1, 1], 0),
      region: { roundedApplique: true, outline: false },
    }),
    ...sides(),
  ];
  const back = [
    piece("back", 1, {
      polygon: [
        [-10.5, 2.5],
        [10.5, 2.5],
        [10.5, 22.2],
        [-10.5, 22.2],
      ],
      palette: [GREY],
      keyAt: plain,
    }),
    piece("hood", 4, {
      polygon: [...hood(6.5).map(([x, y]): ScenePoint => [x, y - 1.5]), [-6, 16], [0, 13.5], [6, 16]],
      palette: [TEAL],
      keyAt: plain,
    }),
    ...sides(),
  ];
  const zipper: GarmentMark = {
    x: 0,
    y: 2.5,
    r: 0.18,
    zipperPath: [
      [0, 0.4],
      [0, 20],
      [0.6, 22.4],
    ],
    zipperPull: [0, 16],
    zipperColor: { r: 196, g: 198, b: 204 },
  };
  return sceneOf(front, back, { front: [zipper], back: [] });
}

/**
 * A fit-and-flare dress: a red bodice in single crochet, a flared skirt
 * shaded in folds with a waved hem, cap sleeves and a zipper up the back;
 * the left sleeve's chart is missing.
 */
export function fitAndFlareDressScene(): GarmentScene {
  const bodice: ScenePoint[] = [
    [-6.5, 24],
    [6.5, 24],
    [7.2, 36],
    [3, 38.5],
    [-3, 38.5],
    [-7.2, 36],
  ];
  const skirt: ScenePoint[] = [
    [-15, 0],
    [15, 0],
    [6.5, 24],
    [-6.5, 24],
  ];
  const sleeve: ScenePoint[] = [
    [-7.2, 36],
    [-6.4, 31.5],
    [-10.2, 30.8],
    [-9.6, 35.2],
  ];
  const skirtLook = {
    surface: { folds: 7, round: 0.18, foldDepth: 0.14, gather: 0.25, opaque: true },
    hemWave: { amplitude: 0.5, cycles: 9 },
  };
  const dress = (view: "front" | "back") => [
    piece("skirt", 1, { polygon: skirt, palette: [RED], keyAt: plain, region: skirtLook }),
    piece("bodice", 2, {
      polygon: view === "front" ? bodice : bodice.map(([x, y]) => [x, y > 37 ? y - 1.2 : y] as ScenePoint),
      palette: [RED, WHITE],
      keyAt: stripes(1, 1, 1, 1, 1, 2, 1),
      region: { stitchDetail: "sc" },
    }),
    piece("sleeve", 3, { polygon: sleeve, palette: [RED], keyAt: plain, missing: true }),
    piece("sleeve", 3, { polygon: mirrored(sleeve), palette: [RED], keyAt: plain, region: { copy: 1 } }),
  ];
  const zipper: GarmentMark = { x: 0, y: 24.5, r: 0.16, zipperTop: 37 };
  return sceneOf(dress("front"), dress("back"), { front: [], back: [zipper] });
}

/**
 * A beanie: a textured crown in stripes over a ribbed brim laid round as a
 * ring; the pompom's chart is missing.
 */
export function beanieScene(): GarmentScene {
  const centre: ScenePoint = [0, -18];
  const [inner, outer] = [20, 23];
  const [from, to] = [Math.PI * 0.4, Math.PI * 0.6];
  const brim: ScenePoint[] = [
    ...ellipse(outer, outer, 24, centre[0], centre[1], from, to),
    ...ellipse(inner, inner, 24, centre[0], centre[1], from, to).reverse(),
  ];
  const crown = ellipse(7.4, 8.4, 30, 0, 3.6, 0, Math.PI);
  const hat = () => [
    piece("crown", 1, {
      polygon: crown,
      palette: [MUSTARD, NAVY],
      keyAt: (_col, row) => (Math.floor(row / 6) % 2 === 0 ? 1 : 2),
      region: { crochetTexture: true },
    }),
    piece("brim", 2, {
      polygon: brim,
      palette: [NAVY],
      keyAt: plain,
      chart: { ribbed: true },
      region: {
        mode: "ring",
        outline: false,
        holes: [ellipse(inner - 0.01, inner - 0.01, 96, centre[0], centre[1])],
        arc: [from, to],
      },
    }),
    piece("pompom", 3, { polygon: ellipse(2.2, 2.2, 24, 0, 12.6), palette: [CREAM], keyAt: plain, missing: true }),
  ];
  return sceneOf(hat(), hat());
}
