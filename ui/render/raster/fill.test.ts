import { describe, expect, it } from "vitest";
import { coverageBands, scanPolygons, type Polygon } from "./coverage";
import { fillPolygonGroups, fillPolygons } from "./fill";
import { newRgbaImage, toByte } from "./picture";

const RED = { r: 255, g: 0, b: 0 };
const BLUE = { r: 0, g: 0, b: 255 };
const alphas = (p: { data: Uint8ClampedArray }) => Array.from(p.data.filter((_, i) => i % 4 === 3));

describe("fillPolygons", () => {
  it("blends each touched pixel with its coverage: the straddling unit square gives a quarter each", () => {
    const p = newRgbaImage(3, 3);
    fillPolygons(p, [[0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5]], RED);
    expect(alphas(p)).toEqual([64, 64, 0, 64, 64, 0, 0, 0, 0]);
  });

  it.each<[string, Polygon[]]>([
    ["a polygon wholly right of the picture", [[4, 0, 9, 0, 9, 3]]],
    ["a polygon of non-finite points", [[NaN, 0, Infinity, 1, 2, -Infinity, 1, 1]]],
    ["nothing", []],
  ])("%s draws nothing", (_, polygons) => {
    const p = newRgbaImage(4, 4);
    fillPolygons(p, polygons, RED);
    expect(p.data.every((v) => v === 0)).toBe(true);
  });

  it("drops only the non-finite points of a polygon", () => {
    const p = newRgbaImage(4, 4);
    fillPolygons(p, [[0, 0, 4, 0, NaN, 2, 4, 4, 0, 4]], RED);
    expect(alphas(p).every((a) => a === 255)).toBe(true);
  });

  it("paints a small polygon after a large one as it does first: nothing of the earlier fill is left over", () => {
    const small = [[1.25, 0.5, 3.5, 1.75, 0.5, 3.25]];
    const fresh = newRgbaImage(4, 4);
    fillPolygons(fresh, small, RED, 0.7);
    const after = newRgbaImage(4, 4);
    fillPolygons(newRgbaImage(64, 64), [[0, 0, 64, 7, 30, 64]], BLUE);
    fillPolygons(after, small, RED, 0.7);
    expect(Array.from(after.data)).toEqual(Array.from(fresh.data));
  });

  it("leaves a hole where a square winds twice under even-odd, not under non-zero", () => {
    const twice = [
      [0, 0, 3, 0, 3, 3, 0, 3],
      [1, 1, 2, 1, 2, 2, 1, 2],
    ];
    const [nonzero, evenodd] = [newRgbaImage(3, 3), newRgbaImage(3, 3)];
    fillPolygons(nonzero, twice, RED, 1, "nonzero");
    fillPolygons(evenodd, twice, RED, 1, "evenodd");
    expect(alphas(nonzero)[4]).toBe(255);
    expect(alphas(evenodd)[4]).toBe(0);
  });
});

describe("fills summed only where edges reach", () => {
  it("cover every pixel as one scan of the box does, polygons crossing each side of the picture, either rule", () => {
    let seed = 11;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const [width, height] = [37, 29];
    const box = { x0: 0, y0: 0, x1: width, y1: height };
    const mismatched: string[] = [];
    for (let k = 0; k < 300; k++) {
      const rule = k % 2 === 0 ? "nonzero" : "evenodd";
      const alpha = k % 3 === 0 ? 1 : 0.3 + 0.6 * next();
      const polygons = Array.from({ length: 1 + (k % 3) }, () =>
        Array.from(
          { length: 2 * (3 + Math.floor(next() * 5)) },
          (_, i) => (i % 2 === 0 ? width : height) * (1.6 * next() - 0.3),
        ),
      );
      const whole = scanPolygons(polygons, rule, box).values;
      const p = newRgbaImage(width, height);
      fillPolygons(p, polygons, RED, alpha, rule);
      alphas(p).forEach((a, i) => {
        const expected = whole[i] > 0.002 ? toByte(whole[i] * alpha * 255) : 0;
        if (a !== expected) mismatched.push(`${k}:${i} ${a} ≠ ${expected}`);
      });
    }
    expect(mismatched).toEqual([]);
  });
});

describe("fills over a wide picture", () => {
  it("work band by band and match one scan of the whole box", () => {
    const [width, height] = [2048, 1100];
    const box = { x0: 0, y0: 0, x1: width, y1: height };
    const bands = coverageBands(box);
    expect(bands.map((b) => [b.y0, b.y1])).toEqual([
      [0, 511],
      [511, 1022],
      [1022, 1100],
    ]);
    const triangle = [3.3, -20, 2040.7, 480.5, 700.2, 1099.9];
    const whole = scanPolygons([triangle], "nonzero", box).values;
    const p = newRgbaImage(width, height);
    fillPolygons(p, [triangle], RED);
    const mismatched = alphas(p).filter((a, k) => a !== (whole[k] > 0.002 ? toByte(whole[k] * 255) : 0));
    expect(mismatched).toEqual([]);
  });
});

describe("fillPolygonGroups", () => {
  it("leaves no seam where two triangles of two colours share a diagonal", () => {
    const p = newRgbaImage(8, 8);
    fillPolygonGroups(p, [
      { polys: [[0, 0, 8, 0, 8, 8]], rgb: RED },
      { polys: [[0, 0, 8, 8, 0, 8]], rgb: BLUE },
    ]);
    expect(alphas(p).every((a) => a === 255)).toBe(true);
    // On the diagonal each colour covers half the pixel, so the pixel is their mean.
    expect(Array.from(p.data.subarray(0, 4))).toEqual([128, 0, 128, 255]);
  });

  it("fills each group even-odd and blends with the summed coverage × alpha", () => {
    const p = newRgbaImage(3, 1);
    fillPolygonGroups(
      p,
      [
        { polys: [[0, 0, 1, 0, 1, 1, 0, 1]], rgb: RED },
        { polys: [[0.5, 0, 3, 0, 3, 1, 0.5, 1]], rgb: BLUE },
      ],
      0.5,
    );
    // Pixel 0: red 1 and blue 0.5, so 1.5 coverage is capped at 1; colour two-thirds red.
    expect(Array.from(p.data.subarray(0, 8))).toEqual([170, 0, 85, 128, 0, 0, 255, 128]);
  });
});
