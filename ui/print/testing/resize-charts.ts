// Charts made in code for the resize tests, pictures and benchmark: a
// design with a one-cell outline, lettering in a small pixel font of the
// tests' own, and backstitch.
import type { Craft } from "../../base/vocabulary";
import {
  BackstitchLines,
  createPattern,
  LayerStack,
  writeBackstitch,
  writeLayers,
  type Grid,
  type LetteringSettings,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
  type TextContent,
  type TextRender,
} from "../../document";

/** White, red, pink, navy, green: the keys 1 to 5 of the test charts. */
export const TEST_COLOURS = [
  [255, 255, 255],
  [200, 30, 40],
  [245, 170, 190],
  [30, 40, 110],
  [40, 140, 70],
] as const;

export function testPalette(colours: readonly (readonly [number, number, number])[] = TEST_COLOURS): PaletteEntry[] {
  return colours.map(([r, g, b], i) => ({
    key: (i + 1) as PaletteKey,
    name: `Colour ${i + 1}`,
    abbrev: "",
    rgb: { r, g, b },
    symbolId: "",
    order: i,
  }));
}

export function blankChart(cols: number, rows: number, craft: Craft = "crossStitch"): Pattern {
  return createPattern({ craft, cols, rows, id: "resize", now: new Date(0), palette: testPalette() });
}

/**
 * An ellipse of key 3 inside the box, ringed by a one-cell outline of key 2:
 * the ellipse's cells with a neighbour (diagonals too) outside it, so the
 * ring is joined side to side.
 */
export function drawOutlinedEllipse(
  cells: Uint16Array,
  cols: number,
  box: { col: number; row: number; cols: number; rows: number },
): void {
  const cx = box.col + box.cols / 2;
  const cy = box.row + box.rows / 2;
  const inside = (c: number, r: number) => {
    const x = (c + 0.5 - cx) / (box.cols / 2);
    const y = (r + 0.5 - cy) / (box.rows / 2);
    return x * x + y * y <= 1;
  };
  for (let r = box.row; r < box.row + box.rows; r++) {
    for (let c = box.col; c < box.col + box.cols; c++) {
      if (!inside(c, r)) continue;
      let edge = false;
      for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) edge ||= !inside(c + dx, r + dy);
      cells[r * cols + c] = edge ? 2 : 3;
    }
  }
}

/** Capitals of a 5 × 7 pixel font, rows top first. */
const GLYPHS: Record<string, readonly string[]> = {
  R: ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
  O: ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
  S: ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
  E: ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
};
/** The font's own height: the smallest size it stays readable at. */
export const TEST_FONT_ROWS = 7;

/** The words in the test font at `sizeRows` rows (each glyph cell scaled to the size), one column between letters. */
export function testLettering(words: string, sizeRows: number, key: number): TextRender {
  const scale = sizeRows / TEST_FONT_ROWS;
  const width = Math.max(1, Math.round(5 * scale));
  const gap = Math.max(1, Math.round(scale));
  const letters = [...words].filter((ch) => GLYPHS[ch]);
  const cols = letters.length * (width + gap) - gap;
  const cells = new Uint16Array(Math.max(0, cols) * sizeRows);
  letters.forEach((ch, k) => {
    const glyph = GLYPHS[ch];
    for (let r = 0; r < sizeRows; r++) {
      const row = glyph[Math.min(TEST_FONT_ROWS - 1, Math.floor((r * TEST_FONT_ROWS) / sizeRows))];
      for (let c = 0; c < width; c++) {
        if (row[Math.min(4, Math.floor((c * 5) / width))] === "1") cells[r * cols + k * (width + gap) + c] = key;
      }
    }
  });
  return { dx: 0, dy: 0, stamp: { cols: Math.max(0, cols), rows: sizeRows, cells } };
}

/** Stitches a text layer again in the test font, as the lettering does with a real one. */
export function relayInTestFont(
  _text: TextContent,
  settings: LetteringSettings,
  _anchor: { col: number; row: number },
  _grid: Grid,
): TextRender {
  return testLettering(settings.text ?? "", settings.sizeRows ?? TEST_FONT_ROWS, settings.key ?? 1);
}

export function textLayerContent(words: string, sizeRows: number, col: number, row: number): TextContent {
  return {
    font: { id: "test-pixel", source: "yours" },
    settings: { text: words, sizeRows, key: 4 },
    col,
    row,
    render: testLettering(words, sizeRows, 4),
    nameFollowsWords: true,
  };
}

/** Gives a chart a stack of one stitch layer holding its cells and a text layer above, and the composite as cells. */
export function withTextLayer(pattern: Pattern, text: TextContent): Pattern {
  const { cols, rows } = pattern.grid;
  const stack = new LayerStack(cols, rows, [
    { id: "L1", kind: "stitch", name: "Background", visible: true, locked: false, cells: pattern.cells.slice() },
    { id: "L2", kind: "text", name: "ROSE", visible: true, locked: false, text },
  ]);
  const out: Pattern = { ...pattern, cells: stack.composite(), extensions: { ...pattern.extensions } };
  writeLayers(out, stack);
  return out;
}

/** The pictures' chart: 120 × 90, white, an outlined ellipse, "ROSE" as a text layer of 14 rows, a green backstitch zigzag. */
export function pictureChart(): Pattern {
  const plain = blankChart(120, 90);
  plain.cells.fill(1);
  drawOutlinedEllipse(plain.cells, 120, { col: 20, row: 6, cols: 80, rows: 56 });
  const chart = withTextLayer(plain, textLayerContent("ROSE", 14, 32, 68));
  const lines = new BackstitchLines();
  for (let k = 0; k < 10; k++)
    lines.add({ x0: 40 + 16 * k, y0: 20 + (k % 2) * 12, x1: 56 + 16 * k, y1: 20 + ((k + 1) % 2) * 12, key: 5 });
  writeBackstitch(chart, lines);
  return chart;
}
