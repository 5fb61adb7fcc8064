// The border and motif objects the rasterizer draws beside text.
import type { BorderFit, BorderPattern } from "./borders";
import type { MotifItem } from "./items";
import type { RasterContext, TextSpec } from "../raster/types";

/** A border around the chart or the selection. */
export interface BorderSpec {
  readonly kind: "border";
  readonly borderId: string;
  /** The main colour; 0 draws nothing. */
  readonly key: number;
  /** The accent's colour; null draws it in `key`. */
  readonly accentKey: number | null;
  /** Cells between the chart edge (or the selection) and the border, 0 to 20. */
  readonly margin: number;
  readonly fit: BorderFit;
  readonly target: "chart" | "selection";
}

/** A library motif stamped once at the anchor. */
export interface MotifSpec {
  readonly kind: "motif";
  readonly itemId: string;
}

/** What the object rasterizer turns into cells. */
export type ObjectSpec = TextSpec | BorderSpec | MotifSpec;

/** The rasterizer's context with what borders and motifs read: a pattern from the library, the motif in use. */
export interface ObjectContext extends RasterContext {
  /** The border pattern of a library item (built-in borders are found by id). */
  readonly border?: BorderPattern;
  /** The motif of the draft, as the library holds it now; absent when it is gone. */
  readonly motif?: MotifItem;
}

export const MAX_BORDER_MARGIN = 20;
