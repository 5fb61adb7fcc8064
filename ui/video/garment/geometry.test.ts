import { describe, expect, it } from "vitest";
import { sidewaysBandDirection, type ConstructionDirection } from "../../document";
import { buildPiecePlacement } from ".";
import { cellOfStitch, corner, ellipse, namedChart, rectangle, region, stitchesOfRow, toGarment } from "./testing";
import type { PieceChart, ScenePoint } from "./types";

const NO_CHARTS = new Map<string, PieceChart>();
const distance = ([x0, y0]: ScenePoint, [x1, y1]: ScenePoint) => Math.hypot(x1 - x0, y1 - y0);

/** How far a point lies from a polyline. */
function offLine(point: ScenePoint, line: readonly ScenePoint[]): number {
  let nearest = Infinity;
  for (let i = 0; i + 1 < line.length; i++) {
    const [[ax, ay], [bx, by]] = [line[i], line[i + 1]];
    const t = Math.max(
      0,
      Math.min(1, ((point[0] - ax) * (bx - ax) + (point[1] - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)),
    );
    nearest = Math.min(nearest, distance(point, [ax + t * (bx - ax), ay + t * (by - ay)]));
  }
  return nearest;
}

describe("stitches follow the outline", () => {
  it("spans each row of a trapezoid from its top edge's width to its bottom edge's", () => {
    // 10 wide at the bottom, 6 at the top, 8 tall: the sides come in 0.25 a unit of height.
    const trapezoid: ScenePoint[] = [
      [-5, 0],
      [5, 0],
      [3, 8],
      [-3, 8],
    ];
    const placement = buildPiecePlacement(region(trapezoid), namedChart(10, 8), NO_CHARTS);
    expect(placement.theta).toBe(0);
    const halfWidthAt = (y: number) => 5 - 0.25 * (y + 4); // frame y runs from −4 to 4
    for (let r = 0; r < 8; r++) {
      const row = stitchesOfRow(placement, r);
      const [first, last] = [row[0], row[row.length - 1]];
      const [top, bottom] = [corner(placement, first, 0)[1], corner(placement, first, 3)[1]];
      expect(top - bottom).toBeCloseTo(1, 5);
      // The edges' spans are measured 2 % of the strip inside them.
      expect(corner(placement, first, 0)[0]).toBeCloseTo(-halfWidthAt(top - 0.02), 5);
      expect(corner(placement, last, 1)[0]).toBeCloseTo(halfWidthAt(top - 0.02), 5);
      expect(corner(placement, first, 3)[0]).toBeCloseTo(-halfWidthAt(bottom + 0.02), 5);
      expect(corner(placement, last, 2)[0]).toBeCloseTo(halfWidthAt(bottom + 0.02), 5);
    }
  });

  it("lays a band's first row on its first rail and its last on the second", () => {
    const inner = ellipse(5, 5, 25, 0, 0, 0, Math.PI);
    const outer = ellipse(7, 7, 25, 0, 0, 0, Math.PI);
    const band = region([...inner, ...[...outer].reverse()], { mode: "band", rails: [inner, outer] });
    const placement = buildPiecePlacement(band, namedChart(30, 4), NO_CHARTS);
    expect(placement.n).toBe(120);
    const onRail = (rail: ScenePoint[], stitches: number[], corners: number[]) =>
      Math.max(
        ...stitches.flatMap((i) => corners.map((k) => offLine(toGarment(placement, corner(placement, i, k)), rail))),
      );
    expect(onRail(inner, stitchesOfRow(placement, 0), [0, 1])).toBeLessThan(1e-4);
    expect(onRail(outer, stitchesOfRow(placement, 3), [2, 3])).toBeLessThan(1e-4);
    // Columns run along the band: column 0 at one end, column 29 at the other.
    const ends = [0, 29].map((col) => stitchesOfRow(placement, 0).find((i) => cellOfStitch(placement, i).col === col)!);
    expect(toGarment(placement, corner(placement, ends[0], 0))[0]).toBeCloseTo(5, 3);
    expect(toGarment(placement, corner(placement, ends[1], 1))[0]).toBeCloseTo(-5, 3);
  });

  it("lays a ring's first rows at its hole and its last at the outline", () => {
    const ring = region(ellipse(5, 5, 96), { mode: "ring", holes: [ellipse(2, 2, 96)] });
    const placement = buildPiecePlacement(ring, namedChart(48, 3), NO_CHARTS);
    expect(placement.n).toBe(144);
    const radii = (r: number, corners: number[]) =>
      stitchesOfRow(placement, r).flatMap((i) => corners.map((k) => Math.hypot(...corner(placement, i, k))));
    const chord = 1 - Math.cos(Math.PI / 96);
    for (const radius of radii(0, [0, 1])) expect(radius).toBeGreaterThan(2 * (1 - chord) - 1e-5);
    for (const radius of radii(0, [0, 1])) expect(radius).toBeLessThan(2 + 1e-5);
    for (const radius of radii(2, [2, 3])) expect(radius).toBeGreaterThan(5 * (1 - chord) - 1e-5);
  });
});

describe("a folded band worked sideways", () => {
  // 8 worked rows (the chart's columns), folded in half across them: the second half shows.
  const folded = (turn: boolean): ConstructionDirection => ({
    ...sidewaysBandDirection("bottom"),
    fold: { axis: "columns", at: 0.5, visible: "last", turn },
  });
  it.each([
    ["a turned fold mirrors the folded part", true, [7, 6, 5, 4]],
    ["a fold that is not turned keeps it", false, [4, 5, 6, 7]],
  ])("%s", (_, turn, columnsOfRows) => {
    const chart = namedChart(8, 3, { constructionDirection: folded(turn), ribbed: true });
    const placement = buildPiecePlacement(region(rectangle(0, 0, 2, 3)), chart, NO_CHARTS);
    expect(placement).toMatchObject({ rows: 8, n: 12, ribbed: true });
    // The hidden face lays nothing; each shown worked row is one chart column, its stitches up the column.
    expect([...placement.rowEnds]).toEqual([0, 0, 0, 0, 0, 3, 6, 9, 12]);
    expect([4, 5, 6, 7].map((r) => cellOfStitch(placement, placement.rowEnds[r]).col)).toEqual(columnsOfRows);
    // Stitches run from the bottom, where the band is sewn on: the first of each row is the bottom cell.
    expect(stitchesOfRow(placement, 4).map((i) => cellOfStitch(placement, i).row)).toEqual([2, 1, 0]);
    // The shown half fills the region: its left column at the region's left edge.
    const leftmost = Math.min(...Array.from({ length: 12 }, (_, i) => corner(placement, i, 0)[0]));
    expect(leftmost).toBeCloseTo(-1, 5);
  });
});
