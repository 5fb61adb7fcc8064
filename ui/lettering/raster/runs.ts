// Pictures of cells kept as each row's filled runs (flat start, end pairs,
// in order, never touching), and their closing, done run by run so that the
// work follows the runs rather than the cells.

/** Runs written one after another, each joining the last when it starts where that one ends or before. */
export class RunWriter {
  private items = new Int32Array(256);
  private length = 0;

  /** Adds [s, e), whose start is at or after the starts before it; an empty run adds nothing. */
  add(s: number, e: number): void {
    if (e <= s) return;
    const last = this.length - 1;
    if (last > 0 && this.items[last]! >= s) {
      if (e > this.items[last]!) this.items[last] = e;
      return;
    }
    if (this.length + 2 > this.items.length) {
      const grown = new Int32Array(this.items.length * 2);
      grown.set(this.items);
      this.items = grown;
    }
    this.items[this.length++] = s;
    this.items[this.length++] = e;
  }

  /** The runs written since the last call. */
  take(): Int32Array {
    const out = this.items.slice(0, this.length);
    this.length = 0;
    return out;
  }
}

/** The union of two rows' runs. */
function union(a: Int32Array, b: Int32Array, out: RunWriter): Int32Array {
  let i = 0;
  let j = 0;
  while (i < a.length || j < b.length) {
    if (j >= b.length || (i < a.length && a[i]! <= b[j]!)) {
      out.add(a[i]!, a[i + 1]!);
      i += 2;
    } else {
      out.add(b[j]!, b[j + 1]!);
      j += 2;
    }
  }
  return out.take();
}

/** The intersection of two rows' runs. */
function intersection(a: Int32Array, b: Int32Array, out: RunWriter): Int32Array {
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    out.add(Math.max(a[i]!, b[j]!), Math.min(a[i + 1]!, b[j + 1]!));
    if (a[i + 1]! <= b[j + 1]!) i += 2;
    else j += 2;
  }
  return out.take();
}

/** Each run grown by r both ways (within 0 to `cols`), or shrunk by r when r is negative. */
function grow(runs: Int32Array, r: number, cols: number, out: RunWriter): Int32Array {
  for (let k = 0; k < runs.length; k += 2) out.add(Math.max(0, runs[k]! - r), Math.min(cols, runs[k + 1]! + r));
  return out.take();
}

/**
 * The picture closed with a square window of radius r: dilated (every cell
 * within r of a filled one, inside the picture), then eroded (the cells
 * whose whole window lies inside the picture and is filled, so none within
 * r of its edge). Both are done across, each row alone, then down, over
 * the 2r + 1 rows around.
 */
export function closeRows(rows: readonly Int32Array[], cols: number, r: number): Int32Array[] {
  const out = new RunWriter();
  const wide = rows.map((runs) => grow(runs, r, cols, out));
  const dilated = wide.map((runs, i) => {
    let all = runs;
    for (let j = Math.max(0, i - r); j <= Math.min(rows.length - 1, i + r); j++)
      if (j !== i) all = union(all, wide[j]!, out);
    return all;
  });
  const narrow = dilated.map((runs) => grow(runs, -r, cols, out));
  return narrow.map((runs, i) => {
    if (i < r || i >= rows.length - r) return new Int32Array(0);
    let all = runs;
    for (let j = i - r; j <= i + r; j++) if (j !== i) all = intersection(all, narrow[j]!, out);
    return all;
  });
}
