// Linear light, XYZ and L*a*b* for the skein reader, and the Bradford
// chromatic adaptation. The reverse matrices are the exact inverses of the
// forward ones, so a colour taken there and back comes home to rounding.
import { D65, xyzToLab, labToXyz, linearToRgb, type Lab } from "../../document";
import type { Rgb } from "../../base/vocabulary";

export type Vec3 = readonly [number, number, number];
/** A 3 × 3 matrix, row by row. */
export type Mat3 = readonly [Vec3, Vec3, Vec3];

/** Linear sRGB to XYZ (D65, 0..1), as the colour module takes it. */
export const RGB_TO_XYZ: Mat3 = [
  [0.4124564, 0.3575761, 0.1804375],
  [0.2126729, 0.7151522, 0.072175],
  [0.0193339, 0.119192, 0.9503041],
];

/** XYZ to the Bradford cone space. */
export const BRADFORD: Mat3 = [
  [0.8951, 0.2664, -0.1614],
  [-0.7502, 1.7135, 0.0367],
  [0.0389, -0.0685, 1.0296],
];

export function apply(m: Mat3, v: Vec3): Vec3 {
  return [
    m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
    m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
    m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2],
  ];
}

export function invert(m: Mat3): Mat3 {
  const [[a, b, c], [d, e, f], [g, h, i]] = m;
  const A = e * i - f * h;
  const B = f * g - d * i;
  const C = d * h - e * g;
  const det = a * A + b * B + c * C;
  return [
    [A / det, (c * h - b * i) / det, (b * f - c * e) / det],
    [B / det, (a * i - c * g) / det, (c * d - a * f) / det],
    [C / det, (b * g - a * h) / det, (a * e - b * d) / det],
  ];
}

export const XYZ_TO_RGB = invert(RGB_TO_XYZ);
export const BRADFORD_INVERSE = invert(BRADFORD);

export const linearToXyz = (linear: Vec3): Vec3 => apply(RGB_TO_XYZ, linear);

export function linearToLab(linear: Vec3): Lab {
  const [X, Y, Z] = linearToXyz(linear);
  return xyzToLab({ X: X * 100, Y: Y * 100, Z: Z * 100 }, D65);
}

/** The linear colour of a L*a*b* colour (not clamped). */
export function labToLinear(lab: Lab): Vec3 {
  const { X, Y, Z } = labToXyz(lab, D65);
  return apply(XYZ_TO_RGB, [X / 100, Y / 100, Z / 100]);
}

export const linearToBytes = (linear: Vec3): Rgb => linearToRgb({ r: linear[0], g: linear[1], b: linear[2] });

/**
 * The linear-RGB matrix that takes the paper's colour to the target white:
 * both in cone space, the gains target / paper a cone (paper values below
 * `floor` counted as `floor`), each primary scaled there and brought back.
 */
export function bradfordMatrix(paper: Vec3, target: Vec3, floor: number): Mat3 {
  const from = apply(BRADFORD, linearToXyz(paper));
  const to = apply(BRADFORD, linearToXyz(target));
  const gains = to.map((t, i) => t / Math.max(from[i], floor));
  const columns = [0, 1, 2].map((p) => {
    const cone = apply(BRADFORD, linearToXyz([p === 0 ? 1 : 0, p === 1 ? 1 : 0, p === 2 ? 1 : 0]));
    return apply(XYZ_TO_RGB, apply(BRADFORD_INVERSE, [cone[0] * gains[0], cone[1] * gains[1], cone[2] * gains[2]]));
  });
  return [
    [columns[0][0], columns[1][0], columns[2][0]],
    [columns[0][1], columns[1][1], columns[2][1]],
    [columns[0][2], columns[1][2], columns[2][2]],
  ];
}
