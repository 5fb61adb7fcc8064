import { describe, expect, it } from "vitest";
import {
  constructionForWorked,
  GARMENT_PIECE_KEY,
  sidewaysBandDirection,
  type ConstructionDirection,
  type Pattern,
} from "../../../../document";
import { chart } from "../../../../document/testing/fixtures";
import { chartPrintDocumentWith } from "../../../testing/chart-print-document";
import { loadTestPrintFonts } from "../../../testing/print-font-files";
import { drawnTexts, recordingTarget } from "../../../testing/recording-target";
import { drawChartTile } from "./draw-tile";

const fonts = loadTestPrintFonts();

/** A graphghan chart of the size, as a garment piece drawn as worn in the direction (or a plain chart without one). */
function piece(cols: number, rows: number, direction?: ConstructionDirection): Pattern {
  const plain = chart({ cols, rows, colors: 1, craft: "graphghan" });
  const record = direction ? { chartOrientation: "asWorn", constructionDirection: direction } : undefined;
  return {
    ...plain,
    grid: { ...plain.grid, cellAspect: 1 },
    extensions: record ? { ...plain.extensions, [GARMENT_PIECE_KEY]: record } : plain.extensions,
  };
}

/** Every tile of the chart drawn at the cell size: its texts, its lines and where its grid went. */
function drawTiles(pattern: Pattern, cellPt: number) {
  const doc = chartPrintDocumentWith(fonts, pattern, { cellPt, mode: "blocks" });
  return doc.pagination.tiles.map((tile) => {
    const target = recordingTarget();
    const geometry = drawChartTile(target, doc, tile);
    const lines = target.ops.filter((o) => o.op === "line").map((o) => o.args as unknown[]);
    return { tile, geometry, texts: drawnTexts(target.ops), lines };
  });
}

const hasText = (texts: readonly { text: string }[], words: string) => texts.some((t) => t.text.includes(words));

describe("construction labels", () => {
  it("puts a sideways cuff's left label only on the tile at column 0 and its right label only on the last", () => {
    const tiles = drawTiles(piece(60, 10, sidewaysBandDirection("bottom")), 14);
    expect(tiles.length).toBe(2);
    const [first, last] = tiles;
    expect([first.tile.col, last.tile.col + last.tile.cols]).toEqual([0, 60]);
    // The start at the left, the end at the right, the attached edge at the bottom and the free one at the top.
    expect([hasText(first.texts, "Start here"), hasText(last.texts, "Start here")]).toEqual([true, false]);
    expect([hasText(first.texts, "End"), hasText(last.texts, "End")]).toEqual([false, true]);
    for (const { texts, geometry } of tiles) {
      const attach = texts.find((t) => t.text === "Attach edge")!;
      const free = texts.find((t) => t.text === "Free edge")!;
      expect(attach.y).toBeCloseTo(geometry.y0 + geometry.gridH + 20);
      expect(free.y).toBeCloseTo(geometry.y0 - 16);
      expect(attach.font).toBe("sansBold");
    }
    // Left: starting at the grid's left edge above the free edge's line, with a line just left of the grid.
    const start = first.texts.find((t) => t.text.startsWith("Start here"))!;
    expect([start.x, start.y, start.size]).toEqual([first.geometry.x0, first.geometry.y0 - 27, 7]);
    const edge = (lines: unknown[][], x: number) => lines.some((l) => l[0] === x && l[2] === x && l[5] === 0.6);
    expect(edge(first.lines, first.geometry.x0 - 2)).toBe(true);
    const { x0, gridW } = last.geometry;
    expect(edge(last.lines, x0 + gridW + 2)).toBe(true);
    expect(edge(first.lines, first.geometry.x0 + first.geometry.gridW + 2)).toBe(false);
    // Right: "← End" ends at the grid's right edge.
    const end = last.texts.filter((t) => t.y === last.geometry.y0 - 27);
    const right = Math.max(...end.map((t) => t.x));
    expect(right).toBeLessThan(x0 + gridW);
    expect(end.map((t) => t.text).join("")).toMatch(/End$/);
  });

  it("draws a fold at half of 41 columns as a dashed line at column 21, its words under the grid", () => {
    const [only] = drawTiles(piece(41, 12, constructionForWorked("folded")), 10);
    const { x0, y0, gridH, cw } = only.geometry;
    const folds = only.lines.filter((l) => JSON.stringify(l[6]) === "[4,3]");
    expect(folds).toEqual([[x0 + 21 * cw, y0, x0 + 21 * cw, y0 + gridH, expect.anything(), 0.8, [4, 3]]]);
    const words = only.texts.find((t) => t.text === "Fold here — visible face")!;
    expect([words.x, words.y, words.font]).toEqual([x0, y0 + gridH + 30, "sans"]);
  });

  it("leaves a chart that is not drawn as worn without labels", () => {
    const [only] = drawTiles(piece(41, 12), 10);
    expect(only.texts.filter((t) => t.font.startsWith("sans"))).toEqual([]);
    expect(only.lines.filter((l) => l[6] !== undefined)).toEqual([]);
  });
});
