// A chart laid along a band between two rails: columns run along the band
// (measured on its midline), rows across it from the first rail to the
// second.
import type { LayContext } from "./lay";
import { LaidChart, naturalOrientation, usedLines, type Orientation } from "./orientation";

export interface BandLayOptions {
  /** The rails in frame coordinates, as x, y pairs of as many points, at least two each. */
  readonly rails: readonly [Float64Array, Float64Array];
  readonly bandTranspose?: boolean;
  readonly bandFlipX: boolean;
  readonly asWornBandFlipX: boolean;
  readonly asWornBandFlipY: boolean;
  /** Each row's columns shrink to its first and last worked stitch. */
  readonly fitBandRows: boolean;
}

/** Where a share of the way along the band meets each rail: segment and fraction, by the midline's length. */
class BandPath {
  private readonly lengths: Float64Array;
  private readonly points: number;

  constructor(private readonly rails: readonly [Float64Array, Float64Array]) {
    const [a, b] = rails;
    this.points = a.length / 2;
    this.lengths = new Float64Array(this.points);
    for (let i = 1; i < this.points; i++) {
      const dx = (a[2 * i] + b[2 * i] - a[2 * i - 2] - b[2 * i - 2]) / 2;
      const dy = (a[2 * i + 1] + b[2 * i + 1] - a[2 * i - 1] - b[2 * i - 1]) / 2;
      this.lengths[i] = this.lengths[i - 1] + Math.sqrt(dx * dx + dy * dy);
    }
  }

  /** The points of both rails at share `along` of the band's length: x0, y0, x1, y1. */
  across(along: number): [number, number, number, number] {
    const { lengths, points } = this;
    const total = lengths[points - 1];
    let segment: number;
    let t: number;
    if (total > 0) {
      const distance = Math.min(total, Math.max(0, along * total));
      let [lo, hi] = [0, points - 1];
      while (hi - lo > 1) {
        const mid = (lo + hi) >> 1;
        if (lengths[mid] <= distance) lo = mid;
        else hi = mid;
      }
      segment = lo;
      const length = lengths[lo + 1] - lengths[lo];
      t = length > 0 ? (distance - lengths[lo]) / length : 0;
    } else {
      // A band of no length: the points are spread evenly.
      const position = Math.min(points - 1, Math.max(0, along * (points - 1)));
      segment = Math.min(points - 2, Math.floor(position));
      t = position - segment;
    }
    const [a, b] = this.rails;
    const at = (rail: Float64Array, k: number) =>
      rail[2 * segment + k] + (rail[2 * segment + 2 + k] - rail[2 * segment + k]) * t;
    return [at(a, 0), at(a, 1), at(b, 0), at(b, 1)];
  }
}

export function layBand(context: LayContext, options: BandLayOptions): void {
  const { chart, sink } = context;
  const laid = new LaidChart(chart, bandOrientation(context, options));
  const {
    columns: [u, d],
    rows: [v, y],
  } = usedLines(laid, context.slice, context.depthSlice);
  if (u >= d || v >= y) return;
  const path = new BandPath(options.rails);
  const asWorn = chart.constructionDirection !== undefined;
  const flipAlong = asWorn && options.asWornBandFlipX;
  const flipAcross = asWorn && options.asWornBandFlipY;
  const acrossShare = (row: number) => {
    const share = (row - v) / (y - v);
    return flipAcross ? 1 - share : share;
  };

  const corners = new Float64Array(8);
  let boundaries: [number, number, number, number][] = [];
  let boundariesFor = "";
  for (let row = v; row < y; row++) {
    let [c0, c1] = [u, d];
    if (options.fitBandRows) {
      while (c0 < d && !laid.stitched(c0, row)) c0++;
      while (c1 > c0 && !laid.stitched(c1 - 1, row)) c1--;
      if (c0 >= c1) continue;
    }
    // The rail points of each column boundary, shared by the rows of the same columns.
    if (boundariesFor !== `${c0},${c1}`) {
      boundariesFor = `${c0},${c1}`;
      boundaries = [];
      for (let e = c0; e <= c1; e++) {
        const share = (e - c0) / (c1 - c0);
        boundaries.push(path.across(flipAlong ? 1 - share : share));
      }
    }
    const b0 = acrossShare(row);
    const b1 = acrossShare(row + 1);
    const point = (e: number, b: number, out: number) => {
      const [x0, y0, x1, y1] = boundaries[e - c0];
      corners[out] = x0 + (x1 - x0) * b;
      corners[out + 1] = y0 + (y1 - y0) * b;
    };
    for (let t = c0; t < c1; t++) {
      if (!laid.stitched(t, row)) continue;
      point(t, b0, 0);
      point(t + 1, b0, 2);
      point(t + 1, b1, 4);
      point(t, b1, 6);
      sink.add(laid.cellAt(t, row), corners);
    }
  }
}

function bandOrientation(context: LayContext, options: BandLayOptions): Orientation {
  const natural = naturalOrientation(context.chart);
  const transpose =
    !context.chart.constructionDirection && options.bandTranspose !== undefined
      ? options.bandTranspose
      : natural.transpose;
  return { transpose, flipX: natural.flipX || options.bandFlipX, flipY: natural.flipY };
}
