// Shape rasters between two corner cells. Each takes the corners as given,
// rounds every coordinate to the nearest whole cell and answers a cell pair
// list (column, row, column, row ...) in drawing order, not yet clipped to
// the grid: `pairIndices` does that.

/** Calls `visit` for every cell of the line from the first cell to the second, both included, in order. */
export function visitLine(
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  visit: (col: number, row: number) => void,
): void {
  let x = Math.round(x0);
  let y = Math.round(y0);
  const ex = Math.round(x1);
  const ey = Math.round(y1);
  const dx = Math.abs(ex - x);
  const dy = -Math.abs(ey - y);
  const sx = x < ex ? 1 : -1;
  const sy = y < ey ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    visit(x, y);
    if (x === ex && y === ey) return;
    const e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

/** The cells of a straight line, both ends included: max(|dx|, |dy|) + 1 of them. */
export function lineCells(x0: number, y0: number, x1: number, y1: number): Int32Array {
  const n = Math.max(Math.abs(Math.round(x1) - Math.round(x0)), Math.abs(Math.round(y1) - Math.round(y0))) + 1;
  const out = new Int32Array(2 * n);
  let i = 0;
  visitLine(x0, y0, x1, y1, (col, row) => {
    out[i++] = col;
    out[i++] = row;
  });
  return out;
}

interface Box {
  readonly col: number;
  readonly row: number;
  readonly w: number;
  readonly h: number;
}

function boxOf(x0: number, y0: number, x1: number, y1: number): Box {
  const [a, b] = [Math.round(x0), Math.round(x1)].sort((p, q) => p - q);
  const [c, d] = [Math.round(y0), Math.round(y1)].sort((p, q) => p - q);
  return { col: a, row: c, w: b - a + 1, h: d - c + 1 };
}

/**
 * The cells of the rectangle spanned by two corners, row by row. An outline
 * keeps whole first and last rows and the two side cells of the others; a
 * rectangle one or two cells wide or high is solid either way.
 */
export function rectCells(x0: number, y0: number, x1: number, y1: number, filled: boolean): Int32Array {
  const { col, row, w, h } = boxOf(x0, y0, x1, y1);
  const solid = filled || w <= 2 || h <= 2;
  const out = new Int32Array(2 * (solid ? w * h : 2 * w + 2 * (h - 2)));
  let i = 0;
  const put = (c: number, r: number): void => {
    out[i++] = c;
    out[i++] = r;
  };
  for (let r = row; r < row + h; r++) {
    if (solid || r === row || r === row + h - 1) {
      for (let c = col; c < col + w; c++) put(c, r);
    } else {
      put(col, r);
      put(col + w - 1, r);
    }
  }
  return out;
}

/** The cells of the oval inscribed in the rectangle spanned by two corners. */
export function ovalCells(x0: number, y0: number, x1: number, y1: number, filled: boolean): Int32Array {
  const { col, row, w, h } = boxOf(x0, y0, x1, y1);
  const mask = ovalMask(w, h);
  if (filled) {
    for (let r = 0; r < h; r++) {
      const line = mask.subarray(r * w, (r + 1) * w);
      const first = line.indexOf(1);
      if (first >= 0) line.fill(1, first, line.lastIndexOf(1) + 1);
    }
  }
  return maskCellPairs(mask, w, h, col, row);
}

/**
 * A byte mask of the oval outline in a width × height box: the integer
 * ellipse-in-rectangle algorithm, which keeps the outline closed and
 * symmetric for even and odd sizes alike. A box one cell wide or high is
 * set in full.
 */
export function ovalMask(width: number, height: number): Uint8Array {
  const w = Math.max(0, Math.floor(width));
  const h = Math.max(0, Math.floor(height));
  const mask = new Uint8Array(w * h);
  if (w === 0 || h === 0) return mask;
  if (w === 1 || h === 1) return mask.fill(1);
  const set = (x: number, y: number): void => {
    if (x >= 0 && x < w && y >= 0 && y < h) mask[y * w + x] = 1;
  };
  const a = w - 1;
  const b = h - 1;
  const b1 = b % 2;
  let dx = 4 * (1 - a) * b * b;
  let dy = 4 * (b1 + 1) * a * a;
  let err = dx + dy + b1 * a * a;
  let x0 = 0;
  let x1 = a;
  let y0 = Math.floor((b + 1) / 2);
  let y1 = y0 - b1;
  const A = 8 * a * a;
  const B = 8 * b * b;
  do {
    set(x1, y0);
    set(x0, y0);
    set(x0, y1);
    set(x1, y1);
    const e2 = 2 * err;
    if (e2 <= dy) {
      y0++;
      y1--;
      dy += A;
      err += dy;
    }
    if (e2 >= dx || 2 * err > dy) {
      x0++;
      x1--;
      dx += B;
      err += dx;
    }
  } while (x0 <= x1);
  // a flat oval's pointed ends
  while (y0 - y1 <= b) {
    set(x0 - 1, y0);
    set(x1 + 1, y0++);
    set(x0 - 1, y1);
    set(x1 + 1, y1--);
  }
  return mask;
}

/** The set cells of a mask as a cell pair list offset by col0, row0, row by row. */
export function maskCellPairs(mask: Uint8Array, width: number, height: number, col0: number, row0: number): Int32Array {
  let n = 0;
  for (let i = 0; i < width * height; i++) if (mask[i] !== 0) n++;
  const out = new Int32Array(2 * n);
  let k = 0;
  for (let r = 0; r < height; r++) {
    for (let c = 0; c < width; c++) {
      if (mask[r * width + c] === 0) continue;
      out[k++] = col0 + c;
      out[k++] = row0 + r;
    }
  }
  return out;
}

/** Row-major indices of the pairs inside a cols × rows grid, in the same order; the others are dropped (duplicates stay). */
export function pairIndices(pairs: Int32Array, cols: number, rows: number): Uint32Array {
  const out = new Uint32Array(pairs.length >> 1);
  let n = 0;
  for (let i = 0; i + 1 < pairs.length; i += 2) {
    const col = pairs[i];
    const row = pairs[i + 1];
    if (col >= 0 && col < cols && row >= 0 && row < rows) out[n++] = row * cols + col;
  }
  return out.slice(0, n);
}
