/**
 * Close lines for cross stitch: instead of filling cells, trace the outline
 * with backstitch along the cell edges, in the darkest colour that stands
 * out against the outline. Lines run corner to corner in half-cell units;
 * a straight run of edges becomes one line.
 */
import type { BackstitchLine } from "../../base/vocabulary";
import { linearOf } from "../../document";
import { labelAreas, NEIGHBOURS4 } from "../../close-lines";
import type { CloseLinesPaletteEntry } from "./types";

/** A backstitch colour must differ from the outline by this much in one channel. */
const CONTRAST_STEP = 24;

const luminance = (e: CloseLinesPaletteEntry) =>
  0.2126 * linearOf(e.rgb.r) + 0.7152 * linearOf(e.rgb.g) + 0.0722 * linearOf(e.rgb.b);

/** The darkest palette colour that stands out against the outline colour, if any. */
export function backstitchColour(palette: readonly CloseLinesPaletteEntry[], outlineKey: number): number | undefined {
  const outline = palette.find((e) => e.key === outlineKey);
  if (!outline) return undefined;
  const o = outline.rgb;
  const contrasting = palette.filter(
    (e) =>
      Math.abs(e.rgb.r - o.r) >= CONTRAST_STEP ||
      Math.abs(e.rgb.g - o.g) >= CONTRAST_STEP ||
      Math.abs(e.rgb.b - o.b) >= CONTRAST_STEP,
  );
  contrasting.sort((a, b) => luminance(a) - luminance(b) || a.key - b.key);
  return contrasting[0]?.key;
}

export interface TraceInput {
  readonly cols: number;
  readonly rows: number;
  /** The planned cells. */
  readonly cells: Uint16Array;
  readonly outlineKey: number;
  readonly palette: readonly CloseLinesPaletteEntry[];
  readonly existingLines: readonly BackstitchLine[];
  readonly mask?: Uint8Array | undefined;
  readonly frozen?: Uint8Array | undefined;
}

/** Cells not of the outline colour that the outline closes off from the chart's border. */
function enclosedCells(cells: Uint16Array, cols: number, rows: number, outlineKey: number): Uint8Array {
  const outside = new Uint8Array(cells.length);
  const queue: number[] = [];
  for (let i = 0; i < cells.length; i++) {
    const c = i % cols;
    const r = (i - c) / cols;
    if ((c === 0 || r === 0 || c === cols - 1 || r === rows - 1) && cells[i] !== outlineKey) {
      outside[i] = 1;
      queue.push(i);
    }
  }
  for (let k = 0; k < queue.length; k++) {
    const i = queue[k]!;
    const c = i % cols;
    const r = (i - c) / cols;
    for (const [dc, dr] of NEIGHBOURS4) {
      const nc = c + dc;
      const nr = r + dr;
      if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
      const j = nr * cols + nc;
      if (!outside[j] && cells[j] !== outlineKey) {
        outside[j] = 1;
        queue.push(j);
      }
    }
  }
  return Uint8Array.from(cells, (k, i) => (k !== outlineKey && !outside[i] ? 1 : 0));
}

/** Horizontal lines before vertical, each by row then column (vertical: column then row). */
function compareLines(a: BackstitchLine, b: BackstitchLine): number {
  const ha = a.y0 === a.y1 ? 0 : 1;
  const hb = b.y0 === b.y1 ? 0 : 1;
  if (ha !== hb) return ha - hb;
  return ha === 0 ? a.y0 - b.y0 || a.x0 - b.x0 : a.x0 - b.x0 || a.y0 - b.y0;
}

function joinRuns(lines: BackstitchLine[]): BackstitchLine[] {
  const out: BackstitchLine[] = [];
  for (const line of lines.sort(compareLines)) {
    const last = out[out.length - 1];
    const sameDirection = last && (last.y0 === last.y1) === (line.y0 === line.y1);
    if (last && sameDirection && last.key === line.key && last.x1 === line.x0 && last.y1 === line.y0) {
      out[out.length - 1] = { ...last, x1: line.x1, y1: line.y1 };
    } else {
      out.push(line);
    }
  }
  return out;
}

const sameLine = (a: BackstitchLine, b: BackstitchLine) =>
  a.key === b.key &&
  ((a.x0 === b.x0 && a.y0 === b.y0 && a.x1 === b.x1 && a.y1 === b.y1) ||
    (a.x0 === b.x1 && a.y0 === b.y1 && a.x1 === b.x0 && a.y1 === b.y0));

/**
 * The backstitch lines that trace the outline: around an enclosing line the
 * edges that face the enclosed cells, elsewhere every edge facing a cell of
 * another colour (or the chart's outside). Lines the chart has are left out.
 */
export function traceOutline(input: TraceInput): { lines: BackstitchLine[]; contrast: boolean } {
  const { cols, rows, cells, outlineKey } = input;
  const colour = backstitchColour(input.palette, outlineKey);
  const key = colour ?? outlineKey;
  const enclosed = enclosedCells(cells, cols, rows, outlineKey);
  const { labels, areas } = labelAreas(cols, rows, (i) => cells[i] === outlineKey, NEIGHBOURS4);
  const neighbour = (i: number, dc: number, dr: number) => {
    const c = (i % cols) + dc;
    const r = Math.floor(i / cols) + dr;
    return c < 0 || r < 0 || c >= cols || r >= rows ? -1 : r * cols + c;
  };
  const enclosing = areas.map((area) =>
    area.some((i) => NEIGHBOURS4.some(([dc, dr]) => enclosed[neighbour(i, dc, dr)] === 1)),
  );
  const edges: BackstitchLine[] = [];
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] !== outlineKey || input.frozen?.[i] || (input.mask && !input.mask[i])) continue;
    const x = 2 * (i % cols);
    const y = 2 * Math.floor(i / cols);
    const sides: [number, number, BackstitchLine][] = [
      [0, -1, { x0: x, y0: y, x1: x + 2, y1: y, key }],
      [0, 1, { x0: x, y0: y + 2, x1: x + 2, y1: y + 2, key }],
      [-1, 0, { x0: x, y0: y, x1: x, y1: y + 2, key }],
      [1, 0, { x0: x + 2, y0: y, x1: x + 2, y1: y + 2, key }],
    ];
    const aroundHole = enclosing[labels[i]!];
    for (const [dc, dr, edge] of sides) {
      const j = neighbour(i, dc, dr);
      const draw = aroundHole ? j >= 0 && enclosed[j] === 1 : j < 0 || cells[j] !== outlineKey;
      if (draw) edges.push(edge);
    }
  }
  const lines = joinRuns(edges).filter((line) => !input.existingLines.some((old) => sameLine(old, line)));
  return { lines, contrast: colour !== undefined };
}
