// The straight lines a PDF content stream draws, read in one pass over its
// bytes: only what the grid needs (paths, the matrix, the line width) is
// followed; everything else is stepped over without building tokens.
import type { GridLineSegment } from "./types";

const MAX_OPERANDS = 64;
/** How far ahead an inline image's end is looked for. */
export const INLINE_IMAGE_SEARCH = 4_000_000;

const isSpace = (c: number) => c === 0 || c === 9 || c === 10 || c === 12 || c === 13 || c === 32;
// ( ) < > [ ] { } / %
const isDelimiter = (c: number) =>
  c === 0x28 ||
  c === 0x29 ||
  c === 0x3c ||
  c === 0x3e ||
  c === 0x5b ||
  c === 0x5d ||
  c === 0x7b ||
  c === 0x7d ||
  c === 0x2f ||
  c === 0x25;
const isRegular = (c: number) => !isSpace(c) && !isDelimiter(c);

/** A number token's value: an optional sign, digits and at most one point; anything else is 0. */
function numberAt(bytes: Uint8Array, start: number, end: number): number {
  let i = start;
  let sign = 1;
  if (bytes[i] === 0x2d || bytes[i] === 0x2b) {
    if (bytes[i] === 0x2d) sign = -1;
    i++;
  }
  let value = 0;
  let scale = 0;
  let digits = 0;
  for (; i < end; i++) {
    const c = bytes[i];
    if (c >= 0x30 && c <= 0x39) {
      value = value * 10 + (c - 0x30);
      if (scale) scale *= 10;
      digits++;
    } else if (c === 0x2e && !scale) scale = 1;
    else return 0;
  }
  if (digits === 0) return 0;
  return (sign * value) / (scale || 1);
}

type Matrix = [number, number, number, number, number, number];

/** m × ctm: the operand matrix applied before the current one. */
const concat = (m: readonly number[], c: Matrix): Matrix => [
  m[0] * c[0] + m[1] * c[2],
  m[0] * c[1] + m[1] * c[3],
  m[2] * c[0] + m[3] * c[2],
  m[2] * c[1] + m[3] * c[3],
  m[4] * c[0] + m[5] * c[2] + c[4],
  m[4] * c[1] + m[5] * c[3] + c[5],
];

/** The end of an inline image's data: after white space, "EI", then white space or the end. */
function inlineImageEnd(bytes: Uint8Array, from: number): number {
  const limit = Math.min(bytes.length, from + INLINE_IMAGE_SEARCH);
  for (let i = from; i < limit && i + 2 < bytes.length; i++) {
    if (isSpace(bytes[i]) && bytes[i + 1] === 0x45 && bytes[i + 2] === 0x49) {
      const after = i + 3;
      if (after >= bytes.length || isSpace(bytes[after])) return after;
    }
  }
  return bytes.length;
}

/** Skips a literal string starting at its "(", with nesting and escapes; gives the index after it. */
function skipLiteral(bytes: Uint8Array, start: number): number {
  let depth = 0;
  for (let i = start; i < bytes.length; i++) {
    const c = bytes[i];
    if (c === 0x5c) i++;
    else if (c === 0x28) depth++;
    else if (c === 0x29 && --depth === 0) return i + 1;
  }
  return bytes.length;
}

class LineCollector {
  readonly segments: GridLineSegment[] = [];
  private subpaths: number[][] = [];
  private current: number[] | null = null;

  moveTo(x: number, y: number): void {
    this.current = [x, y];
    this.subpaths.push(this.current);
  }

  lineTo(x: number, y: number): void {
    this.current?.push(x, y);
  }

  endSubpath(): void {
    this.current = null;
  }

  close(): void {
    const c = this.current;
    if (c && c.length >= 4) c.push(c[0], c[1]);
  }

  rect(points: number[]): void {
    this.subpaths.push(points);
    this.current = null;
  }

  discard(): void {
    this.subpaths = [];
    this.current = null;
  }

  stroke(thickness: number): void {
    for (const p of this.subpaths) {
      for (let i = 0; i + 3 < p.length; i += 2) {
        const [x1, y1, x2, y2] = [p[i], p[i + 1], p[i + 2], p[i + 3]];
        const length = Math.hypot(x2 - x1, y2 - y1);
        if (length < 1) continue;
        if (Math.abs(x2 - x1) < 0.002 * length) {
          this.segments.push({
            axis: "v",
            pos: (x1 + x2) / 2,
            a: Math.min(y1, y2),
            b: Math.max(y1, y2),
            width: thickness,
          });
        } else if (Math.abs(y2 - y1) < 0.002 * length) {
          this.segments.push({
            axis: "h",
            pos: -(y1 + y2) / 2,
            a: Math.min(x1, x2),
            b: Math.max(x1, x2),
            width: thickness,
          });
        }
      }
    }
  }

  /** A filled thin rectangle is a line as thick as its short side. */
  fill(): void {
    for (const p of this.subpaths) {
      const count = p.length / 2;
      if (count < 4 || count > 6) continue;
      let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
      for (let i = 0; i < p.length; i += 2) {
        x0 = Math.min(x0, p[i]);
        x1 = Math.max(x1, p[i]);
        y0 = Math.min(y0, p[i + 1]);
        y1 = Math.max(y1, p[i + 1]);
      }
      const w = x1 - x0;
      const h = y1 - y0;
      const tolerance = 0.001 * Math.max(w, h, 1);
      let onBox = true;
      for (let i = 0; i < p.length && onBox; i += 2) {
        const [x, y] = [p[i], p[i + 1]];
        onBox =
          Math.abs(x - x0) <= tolerance ||
          Math.abs(x - x1) <= tolerance ||
          Math.abs(y - y0) <= tolerance ||
          Math.abs(y - y1) <= tolerance;
      }
      if (!onBox) continue;
      if (w < 1.5 && h > 8 * w && h > 5) this.segments.push({ axis: "v", pos: (x0 + x1) / 2, a: y0, b: y1, width: w });
      else if (h < 1.5 && w > 8 * h && w > 5)
        this.segments.push({ axis: "h", pos: -(y0 + y1) / 2, a: x0, b: x1, width: h });
    }
  }
}

/** The axis-parallel lines a content stream strokes, or fills as thin rectangles, in device space. */
export function readPageLines(bytes: Uint8Array): GridLineSegment[] {
  const operands: number[] = [];
  const arg = (count: number, i: number) => operands[operands.length - count + i] ?? 0;
  let ctm: Matrix = [1, 0, 0, 1, 0, 0];
  let lineWidth = 1;
  const saved: { ctm: Matrix; lineWidth: number }[] = [];
  const lines = new LineCollector();
  const point = (x: number, y: number): [number, number] => [
    ctm[0] * x + ctm[2] * y + ctm[4],
    ctm[1] * x + ctm[3] * y + ctm[5],
  ];
  const thickness = () => {
    const det = Math.abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]);
    return lineWidth * (det === 0 ? 1 : Math.sqrt(det));
  };

  const operator = (op: string, end: number): number => {
    switch (op) {
      case "q":
        saved.push({ ctm, lineWidth });
        break;
      case "Q": {
        const state = saved.pop();
        if (state) ({ ctm, lineWidth } = state);
        break;
      }
      case "cm":
        ctm = concat(
          [0, 1, 2, 3, 4, 5].map((i) => arg(6, i)),
          ctm,
        );
        break;
      case "w":
        lineWidth = arg(1, 0);
        break;
      case "m":
        lines.moveTo(...point(arg(2, 0), arg(2, 1)));
        break;
      case "l":
        lines.lineTo(...point(arg(2, 0), arg(2, 1)));
        break;
      case "c":
      case "v":
      case "y":
        lines.endSubpath();
        break;
      case "h":
        lines.close();
        break;
      case "re": {
        const [x, y, w, h] = [arg(4, 0), arg(4, 1), arg(4, 2), arg(4, 3)];
        lines.rect([...point(x, y), ...point(x + w, y), ...point(x + w, y + h), ...point(x, y + h), ...point(x, y)]);
        break;
      }
      case "n":
        lines.discard();
        break;
      case "S":
      case "s":
        lines.stroke(thickness());
        lines.discard();
        break;
      case "f":
      case "F":
      case "f*":
        lines.fill();
        lines.discard();
        break;
      case "B":
      case "B*":
      case "b":
      case "b*":
        lines.stroke(thickness());
        lines.discard();
        break;
      case "BI":
        return inlineImageEnd(bytes, end);
    }
    return end;
  };

  let i = 0;
  while (i < bytes.length) {
    const c = bytes[i];
    if (isSpace(c)) {
      i++;
    } else if (c === 0x25) {
      while (i < bytes.length && bytes[i] !== 10 && bytes[i] !== 13) i++;
    } else if (c === 0x28) {
      i = skipLiteral(bytes, i);
      operands.length = 0;
    } else if (c === 0x3c) {
      if (bytes[i + 1] === 0x3c) i += 2;
      else {
        while (i < bytes.length && bytes[i] !== 0x3e) i++;
        i++;
        operands.length = 0;
      }
    } else if (c === 0x2f) {
      i++;
      while (i < bytes.length && isRegular(bytes[i])) i++;
      operands.length = 0;
    } else if (isDelimiter(c)) {
      i++;
    } else {
      const start = i;
      while (i < bytes.length && isRegular(bytes[i])) i++;
      if ((c >= 0x30 && c <= 0x39) || c === 0x2d || c === 0x2b || c === 0x2e) {
        operands.push(numberAt(bytes, start, i));
        if (operands.length > MAX_OPERANDS) operands.shift();
      } else {
        i = i - start <= 2 ? operator(String.fromCharCode(...bytes.subarray(start, i)), i) : i;
        operands.length = 0;
      }
    }
  }
  return lines.segments;
}
