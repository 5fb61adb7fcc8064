import type { CellRect, GridOffset } from "../../base/vocabulary";
import { inkFor, packRgba } from "../source/color";
import { lutRgb, type PaletteLut } from "../source/palette-lut";
import type { RenderSource } from "../source/types";
import type { CanvasFactory } from "../tiles/canvas";
import { CellColorMap } from "../tiles/cell-color-map";
import { diagonalOf } from "./diagonals";
import type { FlashOverlay, ProgressOverlay, SelectionOverlay } from "./types";

/** The flash word on a light colour (it takes black ink) and on a dark one. */
export const FLASH_ON_LIGHT = packRgba(0, 0, 0, 217);
export const FLASH_ON_DARK = packRgba(255, 255, 255, 230);

type Layer = "highlight" | "flash" | "progress" | "selection";

/**
 * The one-pixel-per-cell layers of the overlays, built on first use and kept
 * until the data behind them changes: the highlight veil, the flash, the
 * worked passes or diagonals, and a shaped selection.
 */
export class OverlayLayers {
  private readonly maps = new Map<Layer, CellColorMap>();

  constructor(private readonly factory: CanvasFactory) {}

  drop(...layers: Layer[]): void {
    for (const layer of layers) {
      this.maps.get(layer)?.release();
      this.maps.delete(layer);
    }
  }

  dropAll(): void {
    this.drop(...this.maps.keys());
  }

  /** Pixels held by all layers. */
  get pixels(): number {
    let n = 0;
    for (const m of this.maps.values()) n += m.pixelWidth * m.pixelHeight;
    return n;
  }

  has(layer: Layer): boolean {
    return this.maps.has(layer);
  }

  private gridMap(layer: Layer, source: RenderSource, fill: (map: CellColorMap) => void): CellColorMap {
    let map = this.maps.get(layer);
    if (!map) {
      const { cols, rows, offset } = source.grid;
      map = new CellColorMap(this.factory, 0, 0, cols, rows, offset ?? "none");
      fill(map);
      this.maps.set(layer, map);
    }
    return map;
  }

  /** Clear on cells of the key, the dim veil elsewhere. */
  highlight(source: RenderSource, key: number, dimWord: number): CellColorMap {
    return this.gridMap("highlight", source, (m) => m.fill(highlightWord(source, key, dimWord)));
  }

  flash(source: RenderSource, flash: FlashOverlay, lut: PaletteLut): CellColorMap {
    return this.gridMap("flash", source, (m) => m.fill(flashWord(source, flash.key, lut)));
  }

  /** Worked peyote passes or diagonals. */
  progress(source: RenderSource, progress: ProgressOverlay, dimWord: number): CellColorMap {
    return this.gridMap("progress", source, (m) => m.fill(progressWord(source, progress, dimWord)));
  }

  /** The selection word on the selected cells of the bounds. */
  selection(
    selection: SelectionOverlay & { mask: Uint8Array },
    offset: GridOffset | "none",
    word: number,
  ): CellColorMap {
    let map = this.maps.get("selection");
    if (!map) {
      const b = selection.bounds;
      map = new CellColorMap(this.factory, b.col, b.row, b.cols, b.rows, offset);
      map.fill((col, row) => (selection.mask[(row - b.row) * b.cols + (col - b.col)] ? word : 0));
      this.maps.set("selection", map);
    }
    return map;
  }

  /** Brings the highlight and flash layers up to date for changed cells. */
  refresh(
    rect: CellRect,
    source: RenderSource,
    state: { highlight: number | null; flash: FlashOverlay | null },
    lut: PaletteLut,
    dimWord: number,
  ): void {
    const h = this.maps.get("highlight");
    if (h && state.highlight !== null) h.update(rect, highlightWord(source, state.highlight, dimWord));
    const f = this.maps.get("flash");
    if (f && state.flash) f.update(rect, flashWord(source, state.flash.key, lut));
  }
}

const highlightWord = (source: RenderSource, key: number, dim: number) => (col: number, row: number) =>
  source.cells[row * source.grid.cols + col] === key ? 0 : dim;

function flashWord(source: RenderSource, key: number, lut: PaletteLut) {
  const word = inkFor(lutRgb(lut, key)) === "#000000" ? FLASH_ON_LIGHT : FLASH_ON_DARK;
  return (col: number, row: number) => (source.cells[row * source.grid.cols + col] === key ? word : 0);
}

function progressWord(source: RenderSource, p: ProgressOverlay, dim: number) {
  const { cols, rows } = source.grid;
  if (p.unit === "peyote") return (col: number, row: number) => (p.done.has(row * 2 + (col & 1)) ? dim : 0);
  const corner = p.startCorner ?? "bottomRight";
  return (col: number, row: number) => (p.done.has(diagonalOf(col, row, cols, rows, corner)) ? dim : 0);
}
