/** The subject mask of background removal brought onto the chart grid. */
import { LINEAR, encodeLinear, linearToOklabInto } from "../color/oklab";
import { cellSpans, cropToPixels, type NormalCrop } from "../picture/geometry";
import { flagsWhere, type PictureMask, type RgbaPicture } from "../types";
import { maskCellCoverage } from "./mask";

export interface SubjectCellOptions {
  /** Coverage from which a cell belongs to the subject (default 0.5). */
  readonly threshold?: number;
  /** Share of the cells up to which stray subject specks are dropped and holes filled (default 0.0005). */
  readonly cleanupShare?: number;
}

/**
 * Labels the 4-connected components of the flagged cells, numbered from 1 in
 * row-major order of their first cell; answers the labels and each
 * component's size (index 0 unused).
 */
function components(flags: Uint8Array, cols: number, rows: number): { labels: Int32Array; sizes: number[] } {
  const labels = new Int32Array(flags.length);
  const sizes = [0];
  const stack: number[] = [];
  for (let start = 0; start < flags.length; start++) {
    if (!flags[start] || labels[start]) continue;
    const label = sizes.length;
    let size = 0;
    labels[start] = label;
    stack.push(start);
    while (stack.length) {
      const i = stack.pop()!;
      size++;
      const col = i % cols;
      const visit = (j: number) => {
        if (flags[j] && !labels[j]) {
          labels[j] = label;
          stack.push(j);
        }
      };
      if (col > 0) visit(i - 1);
      if (col < cols - 1) visit(i + 1);
      if (i >= cols) visit(i - cols);
      if (i + cols < rows * cols) visit(i + cols);
    }
    sizes.push(size);
  }
  return { labels, sizes };
}

/**
 * The opaque cells that are background by the subject mask: cells below the
 * coverage threshold, plus small specks of subject apart from the largest
 * part; small enclosed holes in the subject count as subject.
 */
export function subjectBackgroundCells(
  mask: PictureMask,
  crop: NormalCrop,
  cols: number,
  rows: number,
  opaque: Uint8Array,
  options: SubjectCellOptions = {},
): Uint8Array {
  const threshold = options.threshold ?? 0.5;
  const share = options.cleanupShare ?? 0.0005;
  const coverage = maskCellCoverage(mask, crop, cols, rows);
  const n = cols * rows;
  const subject = new Uint8Array(n);
  for (let i = 0; i < n; i++) subject[i] = opaque[i] && coverage[i] >= threshold ? 1 : 0;
  if (share > 0) {
    const small = Math.max(2, Math.round(n * share));
    const parts = components(subject, cols, rows);
    let largest = 1;
    for (let l = 2; l < parts.sizes.length; l++) if (parts.sizes[l] > parts.sizes[largest]) largest = l;
    for (let i = 0; i < n; i++) {
      const l = parts.labels[i];
      if (l && l !== largest && parts.sizes[l] <= small) subject[i] = 0;
    }
    const rest = flagsWhere(n, (i) => opaque[i] && !subject[i]);
    const holes = components(rest, cols, rows);
    const touchesEdge = new Uint8Array(holes.sizes.length);
    for (let i = 0; i < n; i++) {
      const col = i % cols;
      if (holes.labels[i] && (col === 0 || col === cols - 1 || i < cols || i >= n - cols))
        touchesEdge[holes.labels[i]] = 1;
    }
    for (let i = 0; i < n; i++) {
      const l = holes.labels[i];
      if (l && !touchesEdge[l] && holes.sizes[l] <= small) subject[i] = 1;
    }
  }
  return flagsWhere(n, (i) => opaque[i] && !subject[i]);
}

/**
 * Recolours subject cells next to removed background from their own pixels
 * weighted by the mask, so the half-background blend along the subject's
 * edge does not tint the chart. Answers how many cells changed colour.
 */
export function recolourSubjectEdges(
  picture: RgbaPicture,
  mask: PictureMask,
  crop: NormalCrop,
  cols: number,
  rows: number,
  opaque: Uint8Array,
  removed: Uint8Array,
  colors: Uint8Array,
  lab: Float32Array,
  protectedCells: Uint8Array,
): number {
  const { width, height, data } = picture;
  const rect = cropToPixels(crop, width, height);
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y, rect.height);
  const maskX = Int32Array.from({ length: width }, (_, x) =>
    Math.min(mask.width - 1, Math.floor((x * mask.width) / width)),
  );
  const maskY = (y: number) => Math.min(mask.height - 1, Math.floor((y * mask.height) / height));
  let changed = 0;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const i = row * cols + col;
      if (!opaque[i] || protectedCells[i] || !hasRemovedNeighbour(removed, cols, rows, row, col)) continue;
      let partial = false;
      let weight = 0;
      const sum = [0, 0, 0];
      for (let y = rowSpans[row * 2]; y < rowSpans[row * 2 + 1]; y++) {
        const maskRow = maskY(y) * mask.width;
        for (let x = colSpans[col * 2]; x < colSpans[col * 2 + 1]; x++) {
          const m = mask.data[maskRow + maskX[x]];
          if (m < 255) partial = true;
          const p = (y * width + x) * 4;
          const w = m * data[p + 3];
          if (w === 0) continue;
          weight += w;
          for (let k = 0; k < 3; k++) sum[k] += LINEAR[data[p + k]] * w;
        }
      }
      if (!partial || weight <= 0) continue;
      const rgb = sum.map((s) => encodeLinear(s / weight));
      if (rgb[0] === colors[i * 3] && rgb[1] === colors[i * 3 + 1] && rgb[2] === colors[i * 3 + 2]) continue;
      colors.set(rgb, i * 3);
      linearToOklabInto(LINEAR[rgb[0]], LINEAR[rgb[1]], LINEAR[rgb[2]], lab, i * 3);
      changed++;
    }
  }
  return changed;
}

function hasRemovedNeighbour(removed: Uint8Array, cols: number, rows: number, row: number, col: number): boolean {
  for (let r = Math.max(0, row - 1); r <= Math.min(rows - 1, row + 1); r++) {
    for (let c = Math.max(0, col - 1); c <= Math.min(cols - 1, col + 1); c++) {
      if ((r !== row || c !== col) && removed[r * cols + c]) return true;
    }
  }
  return false;
}
