import { describe, expect, it } from "vitest";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { testSymbolPath, writeChecked } from "../testing/pdf-file";
import { runBinary } from "../testing/tools";
import { defaultDeflater } from "./deflate";
import { writePdf } from "./write-pdf";

type Colour = readonly [number, number, number];
const background: Colour = [40, 80, 160];

/** An 8 x 8 RGBA picture of four plain quadrants, each with its own alpha. */
const quadrants: ReadonlyArray<readonly [number, number, number, number]> = [
  [255, 0, 0, 255],
  [0, 200, 0, 128],
  [0, 0, 255, 0],
  [255, 255, 255, 64],
];
const picture = new Uint8Array(8 * 8 * 4);
for (let y = 0; y < 8; y++)
  for (let x = 0; x < 8; x++) picture.set(quadrants[(y < 4 ? 0 : 2) + (x < 4 ? 0 : 1)], 4 * (8 * y + x));
const cells: Colour[] = [
  [255, 255, 0],
  [0, 255, 255],
  [255, 0, 255],
  [0, 0, 0],
];

function blend(top: readonly number[], alpha: number, under: Colour): Colour {
  return [0, 1, 2].map((i) => alpha * top[i] + (1 - alpha) * under[i]) as unknown as Colour;
}

/** Which quadrant of a 40-point box at (x0, y0) a point falls in, or -1 outside. */
function quadrantAt(x: number, y: number, x0: number, y0: number): number {
  if (x < x0 || x >= x0 + 40 || y < y0 || y >= y0 + 40) return -1;
  return (y < y0 + 20 ? 0 : 2) + (x < x0 + 20 ? 0 : 1);
}

/** Boxes of the page: top-left corner, and the lines inside them where the picture changes. */
const boxes = [
  { x0: 10, y0: 10, inner: [20] },
  { x0: 55, y0: 10, inner: [20] },
  { x0: 10, y0: 55, inner: [20] },
  { x0: 55, y0: 55, inner: [10, 30] },
];
const MARGIN = 6;

/**
 * The page as it should look at 72 dpi; null within a picture pixel (5 device
 * pixels) of an edge, where renderers smooth and anti-alias differently.
 */
function expectedPixel(x: number, y: number): Colour | null {
  const [cx, cy] = [x + 0.5, y + 0.5];
  for (const { x0, y0, inner } of boxes) {
    const lines = [0, ...inner, 40];
    const near = (v: number, o: number) => lines.some((l) => Math.abs(v - o - l) < MARGIN);
    const inside = (v: number, o: number) => v > o - MARGIN && v < o + 40 + MARGIN;
    if (inside(cx, x0) && inside(cy, y0) && (near(cx, x0) || near(cy, y0))) return null;
  }
  let q = quadrantAt(cx, cy, 10, 10);
  if (q >= 0) return blend(quadrants[q], quadrants[q][3] / 255, background);
  q = quadrantAt(cx, cy, 55, 10);
  if (q >= 0) return blend(quadrants[q], (0.5 * quadrants[q][3]) / 255, background);
  q = quadrantAt(cx, cy, 10, 55);
  if (q >= 0) return cells[q];
  if (quadrantAt(cx, cy, 55, 55) >= 0) {
    const hole = cx > 65 && cx < 85 && cy > 65 && cy < 85;
    return hole ? background : [0, 0, 0];
  }
  return background;
}

function readPpm(data: Buffer): { width: number; height: number; pixels: Buffer } {
  const match = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 32).toString("latin1"))!;
  return { width: Number(match[1]), height: Number(match[2]), pixels: data.subarray(match[0].length) };
}

describe("pictures and symbols as rendered", async () => {
  const bytes = await writePdf(
    [
      {
        width: 100,
        height: 100,
        draw(t) {
          t.fillRect(0, 0, 100, 100, { r: background[0], g: background[1], b: background[2] });
          t.image(10, 10, 40, 40, 8, 8, picture);
          t.image(55, 10, 40, 40, 8, 8, picture, 0.5);
          t.cellsImage(10, 55, 40, 40, 2, 2, Uint8Array.from(cells.flat()));
          t.symbol(0, 55, 55, 40, { r: 0, g: 0, b: 0 });
        },
      },
    ],
    loadTestPrintFonts(),
    { symbolPath: testSymbolPath, deflate: defaultDeflater },
  );
  const path = writeChecked("pictures.pdf", bytes);

  it.each([
    ["pdftoppm", () => runBinary("pdftoppm", ["-r", "72", "-singlefile", path])],
    [
      "mutool draw",
      () => runBinary("mutool", ["draw", "-q", "-r", "72", "-c", "rgb", "-F", "pnm", "-o", "-", path, "1"]),
    ],
  ])("%s draws soft masks, alpha, sharp cells and even-odd symbols as expected", (_, render) => {
    const { width, height, pixels } = readPpm(render());
    expect([width, height]).toEqual([100, 100]);
    let compared = 0;
    let worst = 0;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const want = expectedPixel(x, y);
        if (!want) continue;
        compared++;
        for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(pixels[3 * (width * y + x) + c] - want[c]));
      }
    }
    expect(compared).toBeGreaterThan(1000);
    expect(worst).toBeLessThanOrEqual(6);
  });
});
