import { type CellRect, isEmptyRect } from "../../../base/vocabulary";
import { clampRectToGrid } from "../../cells/rect";
import type { Layer, StitchLayer, TextLayer } from "./types";

const ID_PATTERN = /^L(\d+)$/;

/** Visible stitch and text layers make up the chart's cells. */
export function composites(layer: Layer): layer is StitchLayer | TextLayer {
  return layer.visible && (layer.kind === "stitch" || layer.kind === "text");
}

/**
 * A layer's own value at a cell: a stitch layer's cell, a text layer's
 * stamp cell (0 outside the stamp or below the last grid row), 0 for the
 * other kinds.
 */
export function layerValueAt(layer: Layer, index: number, cols: number, rows: number): number {
  if (layer.kind === "stitch") return layer.cells[index] ?? 0;
  if (layer.kind !== "text") return 0;
  const row = Math.floor(index / cols);
  if (row >= rows) return 0;
  const { col: anchorCol, row: anchorRow, render } = layer.text;
  const r = row - (anchorRow + render.dy);
  const c = index - row * cols - (anchorCol + render.dx);
  const { stamp } = render;
  return r >= 0 && r < stamp.rows && c >= 0 && c < stamp.cols ? stamp.cells[r * stamp.cols + c] : 0;
}

/** Turns a text layer into a stitch layer of the cells it draws, in place. */
export function rasterizeText(layer: TextLayer, cols: number, rows: number): StitchLayer {
  const cells = new Uint16Array(cols * rows);
  for (let i = 0; i < cells.length; i++) cells[i] = layerValueAt(layer, i, cols, rows);
  const out = layer as unknown as StitchLayer & { text?: unknown };
  out.kind = "stitch";
  out.cells = cells;
  delete out.text;
  return out;
}

/** The 32-bit FNV-1a hash of 16-bit keys (low byte first), as 8 hex digits. */
export function compositeHash(cells: Uint16Array): string {
  let hash = 2166136261;
  for (let i = 0; i < cells.length; i++) {
    hash = Math.imul(hash ^ (cells[i] & 0xff), 16777619) >>> 0;
    hash = Math.imul(hash ^ (cells[i] >>> 8), 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, "0");
}

/**
 * The decoded layer stack of a chart, bottom layer first. The chart's
 * plain cells always hold its composite.
 */
export class LayerStack {
  readonly layers: Layer[];
  /** The counter behind default names "Layer {n}"; at least 1. */
  lastNumber: number;
  /** The number of the next new id "L{n}". */
  nextId: number;

  constructor(
    readonly cols: number,
    readonly rows: number,
    layers: Layer[],
    options: { readonly lastNumber?: number; readonly nextId?: number } = {},
  ) {
    this.layers = layers;
    this.lastNumber = Math.max(1, options.lastNumber ?? 1);
    let largest = 0;
    for (const layer of layers) {
      const match = ID_PATTERN.exec(layer.id);
      if (match) largest = Math.max(largest, Number(match[1]));
    }
    this.nextId = Math.max(options.nextId ?? 1, largest + 1);
  }

  get(id: string | undefined): Layer | undefined {
    return id === undefined ? undefined : this.layers.find((l) => l.id === id);
  }

  indexOf(id: string): number {
    return this.layers.findIndex((l) => l.id === id);
  }

  newId(): string {
    return `L${this.nextId++}`;
  }

  /** A new stack with copies of the layer records, sharing their cell arrays and nested records. */
  shallowClone(): LayerStack {
    return new LayerStack(
      this.cols,
      this.rows,
      this.layers.map((l) => ({ ...l })),
      {
        lastNumber: this.lastNumber,
        nextId: this.nextId,
      },
    );
  }

  composites(layer: Layer): boolean {
    return composites(layer);
  }

  /** The position of the topmost compositing layer with a key at the cell, or −1. */
  sourceIndexAt(index: number): number {
    for (let k = this.layers.length - 1; k >= 0; k--) {
      const layer = this.layers[k];
      if (composites(layer) && layerValueAt(layer, index, this.cols, this.rows) !== 0) return k;
    }
    return -1;
  }

  /** The key the other compositing layers give a cell with layer `id` left out: the topmost one's, else 0. */
  valueWithout(id: string, index: number): number {
    for (let k = this.layers.length - 1; k >= 0; k--) {
      const layer = this.layers[k];
      if (layer.id === id || !composites(layer)) continue;
      const key = layerValueAt(layer, index, this.cols, this.rows);
      if (key !== 0) return key;
    }
    return 0;
  }

  /**
   * Writes the composite of the compositing layers (only those below
   * `belowId` when given) into a rectangle of `target` (the whole grid when
   * none), clearing it first.
   */
  compositeInto(target: Uint16Array, rect?: CellRect, belowId?: string): void {
    const { cols, rows } = this;
    const area = clampRectToGrid(rect ?? { col: 0, row: 0, cols, rows }, cols, rows);
    if (isEmptyRect(area)) return;
    const end = belowId === undefined ? this.layers.length : this.indexOf(belowId);
    const lastCol = area.col + area.cols;
    const lastRow = area.row + area.rows;
    for (let r = area.row; r < lastRow; r++) target.fill(0, r * cols + area.col, r * cols + lastCol);
    for (let k = 0; k < (end < 0 ? this.layers.length : end); k++) {
      const layer = this.layers[k];
      if (!composites(layer)) continue;
      if (layer.kind === "stitch") {
        for (let r = area.row; r < lastRow; r++) {
          for (let i = r * cols + area.col; i < r * cols + lastCol; i++)
            if (layer.cells[i] !== 0) target[i] = layer.cells[i];
        }
      } else {
        const { col, row, render } = layer.text;
        const { stamp } = render;
        const left = col + render.dx;
        const top = row + render.dy;
        const r0 = Math.max(area.row, top);
        const r1 = Math.min(lastRow, top + stamp.rows);
        const c0 = Math.max(area.col, left);
        const c1 = Math.min(lastCol, left + stamp.cols);
        for (let r = r0; r < r1; r++) {
          for (let c = c0; c < c1; c++) {
            const key = stamp.cells[(r - top) * stamp.cols + (c - left)];
            if (key !== 0) target[r * cols + c] = key;
          }
        }
      }
    }
  }

  composite(belowId?: string): Uint16Array {
    const out = new Uint16Array(this.cols * this.rows);
    this.compositeInto(out, undefined, belowId);
    return out;
  }
}
