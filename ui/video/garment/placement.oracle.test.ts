// Frames against Shapely's smallest rotated rectangle, and the stitches of
// a rectangle against NumPy's bilinear blend of its corners
// (reference_frames.py, on Debian's /usr/bin/python3 with python3-shapely
// and python3-numpy). Skipped with the reason printed where they are missing.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { buildPiecePlacement } from ".";
import { cellOfStitch, namedChart, region, toGarment, turnedRectangle } from "./testing";
import type { PiecePlacement, ScenePoint } from "./types";

const SYSTEM_PYTHON = "/usr/bin/python3";
const script = fileURLToPath(new URL("./reference_frames.py", import.meta.url));

function referenceMissing(): boolean {
  try {
    execFileSync(SYSTEM_PYTHON, ["-c", "import shapely, numpy"], { stdio: "ignore" });
    return false;
  } catch {
    console.log("Skipped: /usr/bin/python3 lacks shapely or numpy (Debian's python3-shapely, python3-numpy).");
    return true;
  }
}

interface Reference {
  readonly rectangles: readonly { readonly corners: ScenePoint[]; readonly area: number }[];
  readonly quads: readonly (readonly number[])[][];
}

const reference = (request: object): Reference =>
  JSON.parse(execFileSync(SYSTEM_PYTHON, [script], { input: JSON.stringify(request) }).toString("utf8"));

/** Convex outlines from a fixed stream: points round turned ellipses, some nearly square or nearly round. */
function outlines(count: number): ScenePoint[][] {
  let seed = 20_240_917;
  const next = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 8) / 2 ** 24;
  };
  return Array.from({ length: count }, () => {
    const [rx, ry] = [0.5 + 20 * next(), 0.5 + 20 * next()];
    const [turn, cx, cy] = [2 * Math.PI * next(), 40 * next() - 20, 40 * next() - 20];
    const angles = Array.from({ length: 3 + Math.floor(next() * 30) }, () => 2 * Math.PI * next()).sort(
      (a, b) => a - b,
    );
    return angles.map((a) => {
      const [x, y] = [rx * Math.cos(a), ry * Math.sin(a)];
      return [cx + x * Math.cos(turn) - y * Math.sin(turn), cy + x * Math.sin(turn) + y * Math.cos(turn)];
    });
  });
}

const frameCorners = (p: PiecePlacement): ScenePoint[] =>
  [
    [-p.w / 2, p.h / 2],
    [p.w / 2, p.h / 2],
    [p.w / 2, -p.h / 2],
    [-p.w / 2, -p.h / 2],
  ].map((corner) => toGarment(p, corner as unknown as ScenePoint));

const folded = (a: number) => a - (Math.PI / 2) * Math.floor((a + Math.PI / 4) / (Math.PI / 2));

describe.skipIf(referenceMissing())("placements against Shapely and NumPy", () => {
  it("frames every outline with the smallest rectangle, or a near tie at a smaller angle", () => {
    const shapes = [...outlines(300), turnedRectangle(9, 2, 0.4, 3, 1), turnedRectangle(3, 5, -0.7)];
    const { rectangles } = reference({ outlines: shapes, grids: [] });
    const disagreements = shapes.flatMap((shape, i) => {
      const placement = buildPiecePlacement(region(shape), null, new Map());
      const { corners, area } = rectangles[i];
      const ours = frameCorners(placement);
      const scale = Math.max(1, Math.sqrt(area));
      const same =
        Math.abs(placement.w * placement.h - area) <= 1e-6 * scale * scale &&
        ours.every(([x, y]) => corners.some(([u, v]) => Math.hypot(x - u, y - v) <= 1e-6 * scale));
      const theirs = folded(Math.atan2(corners[1][1] - corners[0][1], corners[1][0] - corners[0][0]));
      // A candidate replaces the best only when 0.5 % smaller, so the best kept is at most 1 / 0.995 of the smallest.
      const tieAtSmallerAngle =
        placement.w * placement.h <= area / 0.995 && Math.abs(placement.theta) <= Math.abs(theirs) + 1e-9;
      return same || tieAtSmallerAngle ? [] : [{ i, ours: placement.w * placement.h, area }];
    });
    expect(disagreements).toEqual([]);
  });

  it("lays a rectangle's stitches at the bilinear blend of its corners", () => {
    const cases = [
      { w: 8, h: 5, angle: Math.PI / 6, cols: 32, rows: 20 },
      { w: 12, h: 3, angle: -0.6, cols: 48, rows: 12 },
      { w: 4, h: 4.5, angle: 0.1, cols: 16, rows: 18 },
    ];
    const grids = cases.map(({ w, h, angle, cols, rows }) => {
      // turnedRectangle starts at the bottom-left corner and goes round counter-clockwise.
      const [bl, br, tr, tl] = turnedRectangle(w, h, angle, 5, -2);
      return { corners: [tl, tr, br, bl], cols, rows };
    });
    const { quads } = reference({ outlines: [], grids });
    cases.forEach(({ w, h, angle, cols, rows }, k) => {
      const placement = buildPiecePlacement(
        region(turnedRectangle(w, h, angle, 5, -2)),
        namedChart(cols, rows),
        new Map(),
      );
      expect(placement.n).toBe(cols * rows);
      let worst = 0;
      for (let i = 0; i < placement.n; i++) {
        const { col, row } = cellOfStitch(placement, i);
        const expected = quads[k][row * cols + col];
        for (let c = 0; c < 4; c++) {
          const [x, y] = toGarment(placement, [placement.quads[i * 8 + 2 * c], placement.quads[i * 8 + 2 * c + 1]]);
          worst = Math.max(worst, Math.hypot(x - expected[2 * c], y - expected[2 * c + 1]));
        }
      }
      expect(worst).toBeLessThan(1e-4);
    });
  });
});
