import { describe, expect, it } from "vitest";
import { constructionForWorked, createPattern, GARMENT_PIECE_KEY, type Pattern } from "../../document";
import { createViewport } from "../../render";
import { constructionMarkerPositions } from "./construction-markers";

/** A piece of 20 × 10 square cells, drawn from (100, 50) at 10 px a cell: its edges are at x 100 and 300, y 50 and 150. */
function piece(record: unknown): Pattern {
  const pattern = createPattern({ craft: "graphghan", cols: 20, rows: 10 });
  return { ...pattern, grid: { ...pattern.grid, cellAspect: 1 }, extensions: { [GARMENT_PIECE_KEY]: record } };
}
const asWorn = (worked: string) =>
  piece({ version: 1, chartOrientation: "asWorn", constructionDirection: constructionForWorked(worked) });
const view = { ...createViewport(800, 400, 1, 10), originX: 100, originY: 50 };

describe("construction markers", () => {
  it("sets a sideways band's labels in the middle of their edges", () => {
    expect(constructionMarkerPositions(view, asWorn("sideways"))).toEqual([
      { key: "construction.start.start", edge: "left", x: 100, y: 100 },
      { key: "construction.edge.end", edge: "right", x: 300, y: 100 },
      { key: "construction.edge.attach", edge: "bottom", x: 200, y: 150 },
      { key: "construction.edge.free", edge: "top", x: 200, y: 50 },
    ]);
  });

  it("draws a folded band's fold down the chart, its visible face beside it and two labels sharing the left edge", () => {
    const markers = constructionMarkerPositions(view, asWorn("folded"));
    expect(markers.find((m) => m.edge === "fold")).toEqual({
      key: "construction.fold",
      edge: "fold",
      x: 200,
      y: 50,
      endX: 200,
      endY: 150,
    });
    expect(markers.find((m) => m.key === "construction.visible")).toMatchObject({ edge: "bottom", x: 250, y: 150 });
    const left = markers.filter((m) => m.edge === "left");
    expect(left.map((m) => m.key)).toEqual(["construction.start.start", "construction.edge.attach"]);
    expect(left[0].y).toBeCloseTo(50 + 100 / 3);
    expect(left[1].y).toBeCloseTo(50 + 200 / 3);
  });

  it("draws a fold along the rows as a line across the chart", () => {
    const direction = {
      ...constructionForWorked("folded"),
      fold: { axis: "rows", at: 0.3, visible: "first", turn: false },
    };
    const markers = constructionMarkerPositions(
      view,
      piece({ version: 1, chartOrientation: "asWorn", constructionDirection: direction }),
    );
    expect(markers.find((m) => m.edge === "fold")).toMatchObject({ x: 100, y: 80, endX: 300, endY: 80 });
    expect(markers.find((m) => m.key === "construction.visible")).toMatchObject({ edge: "right", x: 300, y: 65 });
  });

  it.each<[string, Pattern, typeof view]>([
    ["a legacy piece", piece({ version: 1, constructionDirection: constructionForWorked("sideways") }), view],
    [
      "a piece drawn as worn whose direction does not read",
      piece({ version: 1, chartOrientation: "asWorn", constructionDirection: { kind: "sidewaysBand" } }),
      view,
    ],
    ["a turned view", asWorn("sideways"), { ...view, rotation: 1 }],
  ])("marks nothing on %s", (_case, pattern, vp) => {
    expect(constructionMarkerPositions(vp, pattern)).toEqual([]);
  });
});
