/**
 * The plain records the render package draws from. They mirror the chart
 * record of the document core without importing it (the words both share,
 * colours, crafts and stitches, are in ui/base): the package reads only the
 * fields named here, so any object of the right shape can be drawn.
 */
import type { BackstitchLine, Craft, FractionalCell, GridOffset, Rgb } from "../../base/vocabulary";

/** A colour with alpha 0..1. */
export interface Rgba extends Rgb {
  readonly a: number;
}

export interface RenderGrid {
  readonly cols: number;
  readonly rows: number;
  /** Cell width divided by cell height, > 0. */
  readonly cellAspect: number;
  readonly offset?: GridOffset;
}

/** The parts of a palette entry the renderer reads. */
export interface RenderPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly variegated?: readonly Rgb[];
  /** A chart symbol id, or "" for none. */
  readonly symbolId: string;
  readonly abbrev: string;
}

export interface RenderGauge {
  readonly stitchesPer4in: number;
  readonly rowsPer4in: number;
  readonly cellStitches?: number;
  readonly cellRows?: number;
}

export interface RenderFabric {
  /** Cells per inch. */
  readonly count?: number;
  readonly color?: Rgb;
}

/** A read-only view of the part stitches of a chart, keyed by cell index. */
export interface FractionalView {
  readonly size: number;
  get(cellIndex: number): FractionalCell | undefined;
  entries(): Iterable<readonly [number, FractionalCell]>;
}

export interface BackstitchView {
  readonly size: number;
  lines(): readonly BackstitchLine[];
}

/** No-stitch marks: `mask` non-zero marks a cell; `under` keeps the colour under the mark. */
export interface NoStitchMarks {
  readonly mask: Uint8Array;
  readonly under: Uint16Array;
}

export type RowStitch = "sc" | "hdc" | "dc" | "tr";

/** What the chart renderers draw. The renderer never changes it. */
export interface RenderSource {
  readonly grid: RenderGrid;
  /** One palette key per cell, row-major; 0 is an empty cell. */
  readonly cells: Uint16Array;
  readonly palette: readonly RenderPaletteEntry[];
  /** Absent counts as crossStitch for the stitch styles. */
  readonly craft?: Craft;
  readonly gauge?: RenderGauge;
  readonly fabric?: RenderFabric;
  readonly fractional?: FractionalView | null;
  readonly backstitch?: BackstitchView | null;
  readonly noStitch?: NoStitchMarks | null;
  readonly instructions?: { readonly rowStitch?: RowStitch };
}
