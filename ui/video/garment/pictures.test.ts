// Placements painted flat, kept as build/screenshots/garment-placements-*.png
// to look at: the stitches should fill each outline edge to edge, rows
// following its slope, bends and curves.
import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Rgb } from "../../base/vocabulary";
import { sidewaysBandDirection } from "../../document";
import { buildPiecePlacement } from ".";
import { corner, ellipse, namedChart, paintFlat, region, turnedRectangle, writePng } from "./testing";
import type { GarmentRegion, PieceChart, PiecePlacement, ScenePoint } from "./types";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));

const PALETTE: readonly Rgb[] = [
  { r: 236, g: 226, b: 204 },
  { r: 150, g: 38, b: 48 },
  { r: 42, g: 74, b: 128 },
  { r: 214, g: 160, b: 52 },
  { r: 70, g: 120, b: 72 },
];

/** A chart of the palette's colours, key `keyAt` of each cell (0 for none). */
function patterned(
  cols: number,
  rows: number,
  keyAt: (col: number, row: number) => number,
  options: Partial<PieceChart> = {},
) {
  const cells = Uint16Array.from({ length: cols * rows }, (_, i) => keyAt(i % cols, Math.floor(i / cols)));
  return namedChart(cols, rows, { cells, rgb: new Map(PALETTE.map((rgb, i) => [i + 1, rgb])), ...options });
}

/** Stripes every `every` rows with a diamond in the middle, so that turns and mirrors show. */
const motif = (cols: number, rows: number, every: number) => (col: number, row: number) => {
  const diamond = Math.abs(col - cols / 2 + 0.5) / cols + Math.abs(row - rows / 3) / rows < 0.22;
  return diamond ? 2 : Math.floor(row / every) % 2 === 0 ? 1 : col === 0 || row === 0 ? 4 : 3;
};

const arc = (radius: number, count: number) => ellipse(radius, radius, count, 0, 0, 0, Math.PI);

const folded = (() => {
  // A collar band worked sideways and folded: 20 worked rows, the outer half showing, its lines turned.
  const inner: ScenePoint[] = Array.from({ length: 33 }, (_, i) => [i - 16, 2 * Math.cos((i - 16) / 10)]);
  const outer: ScenePoint[] = inner.map(([x, y]) => [x, y + 3]);
  const chart = patterned(
    20,
    64,
    (col, row) => (col === 19 ? 2 : col >= 10 ? 1 + ((col + Math.floor(row / 8)) % 2) * 2 : 5),
    {
      constructionDirection: {
        ...sidewaysBandDirection("left", "vertical"),
        fold: { axis: "columns", at: 0.5, visible: "last", turn: true },
      },
      ribbed: true,
    },
  );
  return { region: region([...inner, ...[...outer].reverse()], { mode: "band", rails: [inner, outer] }), chart };
})();

const CASES: readonly (readonly [name: string, region: GarmentRegion, chart: PieceChart])[] = [
  [
    "tilted",
    region(turnedRectangle(8, 5, Math.PI / 6)),
    patterned(32, 20, motif(32, 20, 4), { rowOrder: "alternating" }),
  ],
  [
    "trapezoid",
    region([
      [-5, 0],
      [5, 0],
      [3, 8],
      [-3, 8],
    ]),
    patterned(40, 32, motif(40, 32, 4)),
  ],
  [
    "band",
    region([...arc(5, 40), ...arc(7, 40).reverse()], { mode: "band", rails: [arc(5, 40), arc(7, 40)] }),
    patterned(60, 8, motif(60, 8, 2)),
  ],
  [
    "ring",
    region(ellipse(5, 5, 120), { mode: "ring", holes: [ellipse(2, 2, 120)] }),
    patterned(72, 8, motif(72, 8, 2)),
  ],
  ["folded-band", folded.region, folded.chart],
];

/** The painted colour at the middle of stitch i. */
function colourAtStitch({ picture, pixel }: ReturnType<typeof paintFlat>, placement: PiecePlacement, i: number) {
  const points = [0, 1, 2, 3].map((k) => pixel(placement, corner(placement, i, k)));
  const [x, y] = [0, 1].map((axis) => Math.floor(points.reduce((sum, p) => sum + p[axis], 0) / 4));
  const index = (y * picture.width + x) * 4;
  return [...picture.data.subarray(index, index + 3)];
}

describe("pictures of placements", () => {
  it("paints each outline filled with its stitches", () => {
    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith("garment-placements-")))
      rmSync(join(screenshots, old));
    for (const [name, given, chart] of CASES) {
      const placement = buildPiecePlacement(given, chart, new Map());
      expect(placement.missing).toBe(false);
      expect(placement.n).toBeGreaterThan(100);
      const painted = paintFlat([placement], 640, 480);
      writePng(join(screenshots, `garment-placements-${name}.png`), painted.picture);
      // The stitch in the middle of the order shows its own colour where it lies.
      const i = Math.floor(placement.n / 2);
      expect(colourAtStitch(painted, placement, i)).toEqual([...placement.rgb.subarray(i * 3, i * 3 + 3)]);
    }
    expect(readdirSync(screenshots).filter((f) => f.startsWith("garment-placements-"))).toHaveLength(CASES.length);
  });
});
