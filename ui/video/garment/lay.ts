// What every way of laying a chart into a region is given.
import type { Rings } from "./outline";
import type { StitchSink } from "./stitches";
import type { Fraction, PieceChart } from "./types";

export interface LayContext {
  readonly chart: PieceChart;
  readonly sink: StitchSink;
  /** The frame's size; frame coordinates run from −w/2 to w/2 across and −h/2 to h/2 up. */
  readonly w: number;
  readonly h: number;
  /** The outline, then its holes, in frame coordinates. */
  readonly rings: Rings;
  readonly slice?: Fraction;
  readonly depthSlice?: Fraction;
}
