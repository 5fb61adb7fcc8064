/** A point in continuous picture coordinates: pixel (i, j) covers [i, i + 1) x [j, j + 1). */
export interface Point {
  readonly x: number;
  readonly y: number;
}

/** Four points: top-left, top-right, bottom-right, bottom-left. */
export type Quad = readonly [Point, Point, Point, Point];

/** Row-major 3 x 3, normalised so that the last entry is 1. */
export type Homography = readonly number[];

/** One 32-bit float per pixel, row-major (grey planes hold luma 0..255). */
export interface Plane {
  readonly width: number;
  readonly height: number;
  readonly data: Float32Array;
}
