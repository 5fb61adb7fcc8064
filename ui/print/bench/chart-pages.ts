import type { PathCommand, PrintTarget, Rgb } from "../core/target";

/**
 * Dense chart grid pages for the PDF benchmark, described as plain data so
 * that the yardstick (cairo, in Python) draws exactly the same pages.
 */
export interface ChartGridSpec {
  readonly pageWidth: number;
  readonly pageHeight: number;
  readonly cols: number;
  readonly rows: number;
  readonly cell: number;
  readonly left: number;
  readonly top: number;
  readonly palette: readonly Rgb[];
  readonly symbols: readonly (readonly PathCommand[])[];
  /** Per page, cols x rows palette indices, row by row. */
  readonly pages: readonly (readonly number[])[];
}

const PALETTE_SIZE = 24;

/** A regular polygon, star, ring or round outline in the 100-unit box, one per palette entry. */
export function benchSymbol(i: number): PathCommand[] {
  const sides = 3 + Math.floor(i / 4);
  const polygon = (radius: number, n: number, turn: number): PathCommand[] => {
    const out: PathCommand[] = [];
    for (let k = 0; k < n; k++) {
      const a = turn + (2 * Math.PI * k) / n;
      out.push({ c: k === 0 ? "M" : "L", x: 50 + radius * Math.sin(a), y: 50 - radius * Math.cos(a) });
    }
    out.push({ c: "Z" });
    return out;
  };
  switch (i % 4) {
    case 0:
      return polygon(42, sides, 0);
    case 1:
      return [...polygon(44, sides, 0), ...polygon(22, sides, 0)];
    case 2: {
      const star: PathCommand[] = [];
      for (let k = 0; k < 2 * sides; k++) {
        const a = (Math.PI * k) / sides;
        const r = k % 2 === 0 ? 46 : 20;
        star.push({ c: k === 0 ? "M" : "L", x: 50 + r * Math.sin(a), y: 50 - r * Math.cos(a) });
      }
      return [...star, { c: "Z" }];
    }
    default: {
      const r = 20 + 3 * sides;
      const k = 0.5523 * r;
      return [
        { c: "M", x: 50, y: 50 - r },
        { c: "C", x1: 50 + k, y1: 50 - r, x2: 50 + r, y2: 50 - k, x: 50 + r, y: 50 },
        { c: "C", x1: 50 + r, y1: 50 + k, x2: 50 + k, y2: 50 + r, x: 50, y: 50 + r },
        { c: "C", x1: 50 - k, y1: 50 + r, x2: 50 - r, y2: 50 + k, x: 50 - r, y: 50 },
        { c: "C", x1: 50 - r, y1: 50 - k, x2: 50 - k, y2: 50 - r, x: 50, y: 50 - r },
        { c: "Z" },
      ];
    }
  }
}

/** 80 x 60 cells per page in blotches of colour, as a picture chart has them; the same for the same page count. */
export function chartGridSpec(pageCount: number): ChartGridSpec {
  const cols = 80;
  const rows = 60;
  let seed = 12345;
  const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
  const palette = Array.from({ length: PALETTE_SIZE }, () => ({
    r: Math.floor(random() * 256),
    g: Math.floor(random() * 256),
    b: Math.floor(random() * 256),
  }));
  const pages = Array.from({ length: pageCount }, (_, p) => {
    const keys: number[] = [];
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < cols; c++) {
        const blotch =
          Math.floor((c + 3 * Math.sin((r + p) / 5)) / 6) * 7 + Math.floor((r + 2 * Math.cos(c / 4)) / 5) * 3;
        keys.push((blotch + p + (random() < 0.15 ? 1 : 0)) % PALETTE_SIZE);
      }
    }
    return keys;
  });
  return {
    pageWidth: 842,
    pageHeight: 595,
    cols,
    rows,
    cell: 8.4,
    left: 60,
    top: 40,
    palette,
    symbols: Array.from({ length: PALETTE_SIZE }, (_, i) => benchSymbol(i)),
    pages,
  };
}

const black = { r: 0, g: 0, b: 0 };
const white = { r: 255, g: 255, b: 255 };
const grid = { r: 60, g: 60, b: 60 };

/** Black or white, whichever reads better on the cell colour. */
export function markerColor(rgb: Rgb): Rgb {
  return 0.299 * rgb.r + 0.587 * rgb.g + 0.114 * rgb.b > 140 ? black : white;
}

/** Paints one chart page: title, cell colours as one picture, symbols, grid lines every cell and every 10th bold, numbers. */
export function drawChartPage(spec: ChartGridSpec, pageIndex: number, t: PrintTarget): void {
  const { cols, rows, cell, left, top, palette } = spec;
  const keys = spec.pages[pageIndex];
  t.text(`Chart page ${pageIndex + 1} of ${spec.pages.length}`, left, top - 16, "sans", 12, black);
  const rgb = new Uint8Array(cols * rows * 3);
  keys.forEach((k, i) => rgb.set([palette[k].r, palette[k].g, palette[k].b], 3 * i));
  t.cellsImage(left, top, cols * cell, rows * cell, cols, rows, rgb);
  const size = cell * 0.75;
  const inset = (cell - size) / 2;
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const k = keys[r * cols + c];
      t.symbol(k, left + c * cell + inset, top + r * cell + inset, size, markerColor(palette[k]));
    }
  }
  for (let c = 0; c <= cols; c++) {
    t.line(left + c * cell, top, left + c * cell, top + rows * cell, grid, c % 10 === 0 ? 1 : 0.3);
  }
  for (let r = 0; r <= rows; r++) {
    t.line(left, top + r * cell, left + cols * cell, top + r * cell, grid, r % 10 === 0 ? 1 : 0.3);
  }
  for (let c = 0; c < cols; c++) t.text(String(c + 1), left + c * cell + 1, top - 2, "mono", 4, black);
  for (let r = 0; r < rows; r++) t.text(String(rows - r), left - 14, top + (r + 1) * cell - 2, "mono", 5, black);
}
