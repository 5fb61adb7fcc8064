/** The layer a note entry belongs to when it records none. */
export const DEFAULT_LETTERING_LAYER = "L1";

/** A patch: provenance kept for a cell of some layer. */
export interface LetteringPatch {
  readonly index: number;
  readonly layerId: string;
  readonly key: number;
}

/**
 * Which font wrote which cell: one main entry per cell (font, source layer,
 * written key when known) and patches per layer for provenance that is not
 * the cell's main entry (lettering under a later stamp, on a duplicated
 * layer, merged text). Indices are row-major cells of the chart's grid.
 */
export class LetteringNote {
  private readonly fonts = new Map<number, string>();
  private readonly sources = new Map<number, string>();
  private readonly written = new Map<number, number>();
  private readonly patchMaps = new Map<string, Map<number, number>>();

  layerAt(index: number): string {
    return this.sources.get(index) ?? DEFAULT_LETTERING_LAYER;
  }

  wroteAt(index: number): number | undefined {
    return this.written.get(index);
  }

  fontAt(index: number): string | undefined {
    return this.fonts.get(index);
  }

  has(index: number): boolean {
    return this.fonts.has(index);
  }

  get size(): number {
    return this.fonts.size;
  }

  isEmpty(): boolean {
    return this.fonts.size === 0 && this.patchMaps.size === 0;
  }

  /**
   * Claims cells for a font on a layer. A cell already claimed from another
   * layer, whose written key is known (recorded, or from `lookup`) and not 0,
   * keeps that claim as a patch of its layer first.
   */
  add(
    indices: Iterable<number>,
    font: string,
    layerId: string,
    keys?: ArrayLike<number>,
    lookup?: (index: number, layerId: string) => number | undefined,
  ): void {
    let k = 0;
    for (const index of indices) {
      const key = keys?.[k++];
      if (this.fonts.has(index)) {
        const oldLayer = this.layerAt(index);
        const oldKey = this.written.get(index) ?? lookup?.(index, oldLayer);
        if (oldLayer !== layerId && oldKey !== undefined && oldKey !== 0) this.addPatch(index, oldLayer, oldKey);
      }
      this.set(index, font, layerId, key);
    }
  }

  /** Sets one main entry exactly (no patching of an earlier claim). */
  set(index: number, font: string, layerId: string, key: number | undefined): void {
    this.fonts.set(index, font);
    if (layerId === DEFAULT_LETTERING_LAYER) this.sources.delete(index);
    else this.sources.set(index, layerId);
    if (key === undefined || key === 0) this.written.delete(index);
    else this.written.set(index, key);
  }

  /** Removes the main entry; patches stay. */
  delete(index: number): void {
    this.fonts.delete(index);
    this.sources.delete(index);
    this.written.delete(index);
  }

  addPatch(index: number, layerId: string, key: number): void {
    let cells = this.patchMaps.get(layerId);
    if (!cells) {
      cells = new Map();
      this.patchMaps.set(layerId, cells);
    }
    cells.set(index, key);
  }

  patchAt(index: number, layerId: string): number | undefined {
    return this.patchMaps.get(layerId)?.get(index);
  }

  /** From one layer, or from every layer when none is given; empty layer maps go. */
  deletePatch(index: number, layerId?: string): void {
    const layers = layerId === undefined ? [...this.patchMaps.keys()] : [layerId];
    for (const id of layers) {
      const cells = this.patchMaps.get(id);
      if (!cells) continue;
      cells.delete(index);
      if (cells.size === 0) this.patchMaps.delete(id);
    }
  }

  /** Every patch, layers in insertion order, cells ascending. */
  patchEntries(): LetteringPatch[] {
    const out: LetteringPatch[] = [];
    for (const [layerId, cells] of this.patchMaps) {
      for (const index of [...cells.keys()].sort((a, b) => a - b)) out.push({ index, layerId, key: cells.get(index)! });
    }
    return out;
  }

  /** Layer ids that hold patches. */
  patchLayers(): string[] {
    return [...this.patchMaps.keys()];
  }

  clear(): void {
    this.fonts.clear();
    this.sources.clear();
    this.written.clear();
    this.patchMaps.clear();
  }

  /** Main entries as [index, font], ascending. */
  entries(): [number, string][] {
    return this.indices().map((i) => [i, this.fonts.get(i)!]);
  }

  indices(): number[] {
    return [...this.fonts.keys()].sort((a, b) => a - b);
  }

  clone(): LetteringNote {
    const copy = new LetteringNote();
    for (const [i, font] of this.fonts) copy.set(i, font, this.layerAt(i), this.written.get(i));
    for (const { index, layerId, key } of this.patchEntries()) copy.addPatch(index, layerId, key);
    return copy;
  }

  /** One byte per grid cell, 1 where a main entry is. */
  mask(cols: number, rows: number): Uint8Array {
    const out = new Uint8Array(cols * rows);
    for (const i of this.fonts.keys()) if (i < out.length) out[i] = 1;
    return out;
  }

  /**
   * A copy with every entry and patch moved by `moveIndex` (undefined drops
   * it), keeping font, source layer and written key.
   */
  remapped(moveIndex: (index: number) => number | undefined): LetteringNote {
    const out = new LetteringNote();
    for (const [i, font] of this.fonts) {
      const to = moveIndex(i);
      if (to !== undefined) out.set(to, font, this.layerAt(i), this.written.get(i));
    }
    for (const { index, layerId, key } of this.patchEntries()) {
      const to = moveIndex(index);
      if (to !== undefined) out.addPatch(to, layerId, key);
    }
    return out;
  }
}
