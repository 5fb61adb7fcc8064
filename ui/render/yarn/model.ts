// The record every stitch model answers: how many variants and orientations
// it has, which orientation a cell takes, how rows stack, what ground lies
// under it, and the build that turns a cell size and a random stream into
// primitives.
import type { YarnPrimitive } from "./primitives";

export type YarnLook =
  | "cross"
  | "crochet"
  | "c2c"
  | "filet"
  | "granny"
  | "knit"
  | "bead"
  | "beadUpright"
  | "drill"
  | "weave";

/** What the finished look lays under the stitches. */
export type YarnGround = "fabric" | "under" | "plain" | "loom" | "adhesive" | "warp";

export interface YarnModel {
  readonly look: YarnLook;
  readonly variants: number;
  readonly orientations: number;
  /** The orientation index of a cell; `rows` is the chart's row count. */
  readonly orientation: (col: number, row: number, empty: boolean, rows: number) => number;
  /** Rows are drawn in this order, later rows over earlier ones. */
  readonly rowOrder: "topDown" | "bottomUp";
  readonly ground: YarnGround;
  /** Empty cells draw the model too, in the chart's dominant colour. */
  readonly drawsEmpty: boolean;
  /** Brightness factors, one chosen per cell. */
  readonly tints?: readonly number[];
  /** Primitives of one variant and orientation in a w × h cell, drawing from `rng` in a fixed order. */
  readonly build: (w: number, h: number, variant: number, orientation: number, rng: () => number) => YarnPrimitive[];
}

/** The fields most models share: one orientation, top-down rows, empty cells left bare. */
export const PLAIN_MODEL = {
  orientations: 1,
  orientation: (): number => 0,
  rowOrder: "topDown",
  drawsEmpty: false,
} as const;

/** Orientation by the chequer parity of the cell. */
export const chequer = (col: number, row: number): number => (col + row) & 1;
