import type { PrintDocument } from "../document";

/** A garment piece's diagram: the chart sampled down, the piece in full colour, the rest washed out, and its outline. */
export interface PiecePicture {
  readonly width: number;
  readonly height: number;
  /** `width` x `height` x 3 bytes. */
  readonly rgb: Uint8Array;
  /** Samples across and down; each sample is `width / pc` pixels square. */
  readonly pc: number;
  readonly pr: number;
  /** Segments [x1, y1, x2, y2] in sample units around the piece. */
  readonly outline: readonly (readonly [number, number, number, number])[];
}

const MAX_SAMPLES = 96;
const MAX_PIXELS = 256;
const WASH = 0.78;
const UNKNOWN = 158;
const HATCH_BACK = 244;
const HATCH_LINE = 138;

const cache = new WeakMap<PrintDocument, Map<number, PiecePicture | null>>();

/** Which piece each chart cell belongs to (−1 for none and for no-stitch cells). */
function owners(doc: PrintDocument): Int32Array {
  const { cols, rows } = doc.pattern.grid;
  const mask = doc.noStitch?.mask;
  const owner = new Int32Array(cols * rows).fill(-1);
  for (const piece of doc.pieces ?? []) {
    for (const span of piece.spans) {
      if (span.chartRow < 0 || span.chartRow >= rows) continue;
      for (let col = Math.max(0, span.lo); col <= Math.min(cols - 1, span.hi); col++) {
        const at = span.chartRow * cols + col;
        if (!mask || mask[at] === 0) owner[at] = piece.index;
      }
    }
  }
  return owner;
}

/** Boundaries between samples inside the piece and outside it (or off the grid), merged along each line. */
function outlineOf(
  inside: (x: number, y: number) => boolean,
  pc: number,
  pr: number,
): [number, number, number, number][] {
  const segments: [number, number, number, number][] = [];
  for (let y = 0; y <= pr; y++) {
    let from = -1;
    for (let x = 0; x <= pc; x++) {
      const edge = x < pc && inside(x, y - 1) !== inside(x, y);
      if (edge && from < 0) from = x;
      if (!edge && from >= 0) {
        segments.push([from, y, x, y]);
        from = -1;
      }
    }
  }
  for (let x = 0; x <= pc; x++) {
    let from = -1;
    for (let y = 0; y <= pr; y++) {
      const edge = y < pr && inside(x - 1, y) !== inside(x, y);
      if (edge && from < 0) from = y;
      if (!edge && from >= 0) {
        segments.push([x, from, x, y]);
        from = -1;
      }
    }
  }
  return segments;
}

function drawPiece(doc: PrintDocument, index: number): PiecePicture | null {
  const { cols, rows } = doc.pattern.grid;
  const mask = doc.noStitch?.mask;
  if (!mask || cols === 0 || rows === 0) return null;
  const owner = owners(doc);
  const factor = Math.min(1, MAX_SAMPLES / Math.max(cols, rows));
  const pc = Math.max(1, Math.round(cols * factor));
  const pr = Math.max(1, Math.round(rows * factor));
  const p = Math.max(1, Math.floor(MAX_PIXELS / Math.max(pc, pr)));
  const cellOf = (x: number, y: number) =>
    Math.min(rows - 1, Math.floor(((y + 0.5) * rows) / pr)) * cols +
    Math.min(cols - 1, Math.floor(((x + 0.5) * cols) / pc));
  const colours = new Map(doc.pattern.palette.map((entry) => [entry.key as number, entry.rgb]));
  const width = pc * p;
  const height = pr * p;
  const rgb = new Uint8Array(width * height * 3);
  const hatchStep = Math.max(3, Math.round(1.5 * p));
  const shaded = doc.noStitch?.style === "shaded";
  for (let y = 0; y < pr; y++) {
    for (let x = 0; x < pc; x++) {
      const cell = cellOf(x, y);
      const key = doc.pattern.cells[cell];
      const colour =
        key === 0 ? { r: 255, g: 255, b: 255 } : (colours.get(key) ?? { r: UNKNOWN, g: UNKNOWN, b: UNKNOWN });
      const own = owner[cell] === index;
      const wash = (c: number) => (own ? c : Math.round(c + (255 - c) * WASH));
      for (let py = y * p; py < (y + 1) * p; py++) {
        for (let px = x * p; px < (x + 1) * p; px++) {
          const at = (py * width + px) * 3;
          if (mask[cell] !== 0)
            rgb.fill(shaded ? ((px + py) % hatchStep === 0 ? HATCH_LINE : HATCH_BACK) : 255, at, at + 3);
          else rgb.set([wash(colour.r), wash(colour.g), wash(colour.b)], at);
        }
      }
    }
  }
  const inside = (x: number, y: number) => x >= 0 && y >= 0 && x < pc && y < pr && owner[cellOf(x, y)] === index;
  return { width, height, rgb, pc, pr, outline: outlineOf(inside, pc, pr) };
}

/** The diagram of one garment piece, made once per document and piece; none without a no-stitch mask or a grid. */
export function piecePicture(doc: PrintDocument, index: number): PiecePicture | null {
  let own = cache.get(doc);
  if (!own) cache.set(doc, (own = new Map()));
  if (!own.has(index)) own.set(index, drawPiece(doc, index));
  return own.get(index) ?? null;
}
