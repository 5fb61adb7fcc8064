import { mirrorX, turn } from "./path-data";
import {
  armPoints,
  barPoints,
  diamondPoints,
  disc,
  heart,
  hollowPolygon,
  polygon,
  rect,
  regularPoints,
  ring,
  scalePoints,
  square,
  starPoints,
  teardrop,
  wheelHoles,
} from "./shapes";

/**
 * Outlines of the built-in symbols in the 100-unit box, kept inside 12..88
 * and sized so the filled share of the box matches each symbol's density.
 * Families share their construction and differ in one telling detail.
 */

// shapes given literally: the rest of the library is drawn to match them
const CIRCLE = "M50 12A38 38 0 1 1 50 88A38 38 0 1 1 50 12Z";
const TRIANGLE_UP = "M50 14L88 82H12Z";
const CORNER_TL = "M16 16H84L16 84Z";
const WAVE =
  "M12 50A16 16 0 0 1 44 50A6 6 0 0 0 56 50A16 16 0 0 1 88 50H78A6 6 0 0 0 66 50A16 16 0 0 1 34 50A6 6 0 0 0 22 50Z";

/** The up triangle's incentre: holes of its hollow forms scale about it for an even border. */
const TRI_CX = 50;
const TRI_CY = 82 - (76 * 68) / (76 + 2 * Math.hypot(38, 68));
const TRI_POINTS = [
  [50, 14],
  [88, 82],
  [12, 82],
] as const;
const triangleHollow = hollowPolygon(TRI_POINTS, 0.55, TRI_CX, TRI_CY);

const DIAMOND_A = 36.7;
const diamondHollow = hollowPolygon(diamondPoints(DIAMOND_A), 0.6);
const diamondHole = (a: number) => polygon(diamondPoints(a), true);

/** Outer square 16..84 with a hole of side `inner`. */
const squareRing = (inner: number) => square(68) + square(inner, true);

/** A ring with its hole cut only on one side: the solid half faces `side` (0 left, 1 top, 2 right, 3 bottom). */
const circleHalf = (side: number) => turn(CIRCLE + "M50 23V77A27 27 0 0 0 50 23Z", side);
const squareHalf = (side: number) => turn(square(68) + rect(50, 27, 73, 73, true), side);
const squareDiagonalHalf = turn(
  square(68) +
    polygon(
      [
        [32.4, 27],
        [73, 27],
        [73, 67.6],
      ],
      true,
    ),
  0,
);

/** Window panes of side p in a 68-unit square: four, or two opposite ones. */
function panes(p: number, which: readonly number[]): string {
  const bar = (68 - 2 * p) / 3;
  const a = 16 + bar;
  const b = a + p + bar;
  const cells = [
    [a, a],
    [b, a],
    [b, b],
    [a, b],
  ];
  return which.map((i) => rect(cells[i][0], cells[i][1], cells[i][0] + p, cells[i][1] + p, true)).join("");
}

const hexPoints = regularPoints(50, 50, 38, 6, 30);
const octPoints = regularPoints(50, 50, 36.6, 8, 22.5);
const PENT_R = 37.8;
const pentPoints = regularPoints(50, 50 + (PENT_R - PENT_R * Math.cos(Math.PI / 5)) / 2, PENT_R, 5);
const pentCentreY = 50 + (PENT_R - PENT_R * Math.cos(Math.PI / 5)) / 2;

/** A bar across the box: 72 long, w wide, centred on y. */
const hBar = (y: number, w: number) => rect(14, y - w / 2, 86, y + w / 2);
const dots = (r: number, centres: readonly (readonly [number, number])[]) =>
  centres.map(([x, y]) => disc(x, y, r)).join("");

/** A forward slash of width w centred at (50 + d, 50 + d), reaching `half` along its length each way. */
const slash = (w: number, d = 0, half = 39.6) => {
  const u = half / Math.SQRT2;
  return polygon(barPoints(50 + d - u, 50 + d + u, 50 + d + u, 50 + d - u, w));
};

/** A chevron pointing right: arms of thickness t (measured across x). */
const chevronRight = (t: number) =>
  polygon([
    [30, 16],
    [30 + t, 16],
    [64 + t / 2, 50],
    [30 + t, 84],
    [30, 84],
    [64 - t / 2, 50],
  ]);

/** An arrow pointing right: shaft of width s, head of half-height h and length l. */
const arrowRight = (s: number, h: number, l: number) =>
  polygon([
    [14, 50 - s / 2],
    [86 - l, 50 - s / 2],
    [86 - l, 50 - h],
    [86, 50],
    [86 - l, 50 + h],
    [86 - l, 50 + s / 2],
    [14, 50 + s / 2],
  ]);

const arrowDouble = (s: number, h: number, l: number) =>
  polygon([
    [14, 50],
    [14 + l, 50 - h],
    [14 + l, 50 - s / 2],
    [86 - l, 50 - s / 2],
    [86 - l, 50 - h],
    [86, 50],
    [86 - l, 50 + h],
    [86 - l, 50 + s / 2],
    [14 + l, 50 + s / 2],
    [14 + l, 50 + h],
  ]);

/** Hourglass: two trapezoids meeting in a neck of width `neck`. */
const hourglass = (neck: number) =>
  polygon([
    [18, 14],
    [82, 14],
    [50 + neck / 2, 50],
    [82, 86],
    [18, 86],
    [50 - neck / 2, 50],
  ]);

/** The outline of a "#": two bars each way of width w, with the middle window as a hole. */
function hash(w: number): string {
  const [a, b] = [16, 84];
  const [p, q] = [36 - w / 2, 64 - w / 2];
  const outer: [number, number][] = [
    [p, a],
    [p + w, a],
    [p + w, p],
    [q, p],
    [q, a],
    [q + w, a],
    [q + w, p],
    [b, p],
    [b, p + w],
    [q + w, p + w],
    [q + w, q],
    [b, q],
    [b, q + w],
    [q + w, q + w],
    [q + w, b],
    [q, b],
    [q, q + w],
    [p + w, q + w],
    [p + w, b],
    [p, b],
    [p, q + w],
    [a, q + w],
    [a, q],
    [p, q],
    [p, p + w],
    [a, p + w],
    [a, p],
    [p, p],
  ];
  return polygon(outer) + rect(p + w, p + w, q, q, true);
}

/** A plus outline: an outer plus of arm width w with a plus hole t inside it. */
function plusHollow(w: number, t: number): string {
  return polygon(armPoints(4, 36, w)) + polygon(armPoints(4, 36 - t, w - 2 * t), true);
}

/** Square 16..84 with four triangular holes, leaving the border and both diagonals as bars. */
function envelope(w: number): string {
  const i = 27;
  const o = 73;
  const g = w / Math.SQRT2;
  return (
    square(68) +
    polygon(
      [
        [i + g, i],
        [o - g, i],
        [50, 50 - g],
      ],
      true,
    ) +
    polygon(
      [
        [o, i + g],
        [o, o - g],
        [50 + g, 50],
      ],
      true,
    ) +
    polygon(
      [
        [o - g, o],
        [i + g, o],
        [50, 50 + g],
      ],
      true,
    ) +
    polygon(
      [
        [i, o - g],
        [i, i + g],
        [50 - g, 50],
      ],
      true,
    )
  );
}

const triangleLeftHalf =
  polygon(TRI_POINTS) +
  polygon(
    [
      [50, TRI_CY + (14 - TRI_CY) * 0.55],
      [50 + (88 - 50) * 0.55, TRI_CY + (82 - TRI_CY) * 0.55],
      [50, TRI_CY + (82 - TRI_CY) * 0.55],
    ],
    true,
  );

export const SYMBOL_PATHS: Readonly<Record<string, string>> = {
  "circle-filled": CIRCLE,
  "square-hollow": "M16 16H84V84H16ZM27 27V73H73V27Z",
  "triangle-up-filled": TRIANGLE_UP,
  "x-bold": "M16 16H25L50 41L75 16H84V25L59 50L84 75V84H75L50 59L25 84H16V75L41 50L16 25Z",
  "circle-hollow": CIRCLE + "M50 23A27 27 0 1 0 50 77A27 27 0 1 0 50 23Z",
  "diamond-filled": polygon(diamondPoints(DIAMOND_A)),
  "triangle-down-hollow": turn(triangleHollow, 2),
  "heart-filled": heart(19, 17, 36, 84),
  "star-five": polygon(starPoints(5, 38, 16.1, 50, 52.5)),
  "dot-small": "M50 38A12 12 0 1 1 50 62A12 12 0 1 1 50 38Z",
  "circle-half-left": circleHalf(0),
  "bars-double-horizontal": hBar(35, 11.8) + hBar(65, 11.8),
  "plus-hollow": plusHollow(30, 10),
  "chevron-right": chevronRight(17.6),
  "wave-horizontal": WAVE,
  "circle-cross": CIRCLE + wheelHoles(28, 5, 0),
  "square-cross-cutout": square(68) + polygon(armPoints(4, 23, 12.9), true),
  hourglass: hourglass(12),
  "dots-four": dots(10.9, [
    [31, 31],
    [69, 31],
    [31, 69],
    [69, 69],
  ]),
  "slash-forward": slash(14),
  "asterisk-six": polygon(armPoints(6, 38, 11)),
  "bar-vertical": turn(hBar(50, 13.9), 1),
  "semicircle-up": "M12 69A38 38 0 0 1 88 69Z",
  "arrow-left": turn(arrowRight(18, 32, 36), 2),
  "star-four": polygon(starPoints(4, 38, 14)),
  "checker-two": rect(17, 17, 48.6, 48.6) + rect(51.4, 51.4, 83, 83),
  drop: teardrop(26, 60, 13),
  "dots-two-diagonal": "M30 19A11 11 0 1 1 30 41A11 11 0 1 1 30 19ZM70 59A11 11 0 1 1 70 81A11 11 0 1 1 70 59Z",
  hash: hash(10),
  "square-half-left": squareHalf(0),
  "plus-bold": polygon(armPoints(4, 36, 12.5)),
  "square-filled": "M18 18H82V82H18Z",
  "triangle-right-filled": turn(TRIANGLE_UP, 1),
  "circle-half-top": circleHalf(1),
  "star-six": polygon(starPoints(6, 38, 21.9)),
  bowtie: turn(hourglass(12), 1),
  "arrow-up": turn(arrowRight(18, 32, 36), 3),
  "chevron-up": turn(chevronRight(17.6), 3),
  "hexagon-hollow": hollowPolygon(hexPoints, 0.7),
  "dots-five": dots(10.1, [
    [28, 28],
    [72, 28],
    [50, 50],
    [28, 72],
    [72, 72],
  ]),
  "square-window": square(68) + panes(18.9, [0, 1, 2, 3]),
  "heart-hollow": heart(19, 17, 36, 84) + mirrorX(heart(9.5, 8.5, 41.5, 65.5)),
  "diamond-hollow": diamondHollow,
  "triangle-down-filled": turn(TRIANGLE_UP, 2),
  "circle-x": CIRCLE + wheelHoles(28, 5, 45),
  "bars-triple-horizontal": hBar(26, 11.1) + hBar(50, 11.1) + hBar(74, 11.1),
  "dot-medium": disc(50, 50, 18.7),
  "square-dot": squareRing(47.2) + disc(50, 50, 8),
  "circle-dot": ring(50, 50, 38, 27.6) + disc(50, 50, 9),
  "triangle-up-hollow": triangleHollow,
  "slash-back": mirrorX(slash(14)),
  "bar-horizontal": hBar(50, 13.9),
  "semicircle-down": turn("M12 69A38 38 0 0 1 88 69Z", 2),
  "dots-three-triangle": dots(10.8, [
    [50, 28],
    [27, 68],
    [73, 68],
  ]),
  "pentagon-filled": polygon(pentPoints),
  "circle-target": ring(50, 50, 38, 29.5) + ring(50, 50, 21.5, 12),
  "arrow-double-horizontal": arrowDouble(12, 24, 22),
  "triangle-left-hollow": turn(triangleHollow, 3),
  "diamond-dot": polygon(diamondPoints(DIAMOND_A)) + diamondHole(21.8) + disc(50, 50, 7),
  "plus-small": polygon(armPoints(4, 20, 11)),
  "chevron-left": turn(chevronRight(17.6), 2),
  "chevron-down": turn(chevronRight(17.6), 1),
  "arrow-right": arrowRight(18, 32, 36),
  "arrow-down": turn(arrowRight(18, 32, 36), 1),
  "triangle-left-filled": turn(TRIANGLE_UP, 3),
  "triangle-right-hollow": turn(triangleHollow, 1),
  "wave-vertical": turn(WAVE, 1),
  "checker-two-alt": rect(51.4, 17, 83, 48.6) + rect(17, 51.4, 48.6, 83),
  "dots-six": dots(8.6, [
    [33, 24],
    [67, 24],
    [33, 50],
    [67, 50],
    [33, 76],
    [67, 76],
  ]),
  "dots-nine": dots(8, [
    [24, 24],
    [50, 24],
    [76, 24],
    [24, 50],
    [50, 50],
    [76, 50],
    [24, 76],
    [50, 76],
    [76, 76],
  ]),
  "dots-four-diamond": dots(10.2, [
    [50, 23],
    [77, 50],
    [50, 77],
    [23, 50],
  ]),
  "dots-three-diagonal": dots(9.8, [
    [24, 24],
    [50, 50],
    [76, 76],
  ]),
  "dots-two-horizontal": dots(11.3, [
    [29, 50],
    [71, 50],
  ]),
  "dots-two-vertical": dots(11.3, [
    [50, 29],
    [50, 71],
  ]),
  "circle-half-right": circleHalf(2),
  "circle-half-bottom": circleHalf(3),
  "circle-three-quarter": "M50 50V12A38 38 0 1 0 88 50Z",
  "square-half-top": squareHalf(1),
  "square-half-diagonal": squareDiagonalHalf,
  "square-half-diagonal-alt": mirrorX(squareDiagonalHalf),
  "diamond-half-left":
    polygon(diamondPoints(DIAMOND_A)) +
    polygon(
      [
        [50, 27.6],
        [72.4, 50],
        [50, 72.4],
      ],
      true,
    ),
  "diamond-half-top":
    polygon(diamondPoints(DIAMOND_A)) +
    polygon(
      [
        [72.4, 50],
        [50, 72.4],
        [27.6, 50],
      ],
      true,
    ),
  "corner-triangle-tl": CORNER_TL,
  "corner-triangle-tr": turn(CORNER_TL, 1),
  "corner-triangle-br": turn(CORNER_TL, 2),
  "corner-triangle-bl": turn(CORNER_TL, 3),
  "circle-square": ring(50, 50, 38, 30) + square(28),
  "circle-triangle": ring(50, 50, 38, 30) + polygon(scalePoints(TRI_POINTS, 0.48, TRI_CX, TRI_CY + 4)),
  "square-circle": squareRing(50) + disc(50, 50, 16),
  "square-diamond": squareRing(50) + polygon(diamondPoints(18)),
  "square-plus": squareRing(50) + polygon(armPoints(4, 19, 9)),
  "square-x": envelope(9),
  "square-nested": squareRing(50) + square(30),
  "circle-ring-heavy": ring(50, 50, 38, 19),
  "hexagon-filled": polygon(hexPoints),
  "octagon-filled": polygon(octPoints),
  "octagon-hollow": hollowPolygon(octPoints, 0.71),
  "pentagon-hollow": hollowPolygon(pentPoints, 0.66, 50, pentCentreY),
  "diamond-pierced": polygon(diamondPoints(DIAMOND_A)) + diamondHole(10),
  "triangle-up-pierced": TRIANGLE_UP + disc(TRI_CX, TRI_CY, 9.5, true),
  "x-thin": polygon(armPoints(4, 40, 11.5, 45)),
  "plus-thin": polygon(armPoints(4, 36, 9)),
  "x-small": polygon(armPoints(4, 25, 10.5, 45)),
  "square-small-filled": square(36),
  "square-small-hollow": square(44) + square(27.1, true),
  "circle-small-hollow": ring(50, 50, 22, 14),
  "triangle-small-filled": polygon(scalePoints(TRI_POINTS, 0.556, TRI_CX, TRI_CY)),
  "diamond-small-filled": polygon(diamondPoints(20)),
  "arrow-double-vertical": turn(arrowDouble(12, 24, 22), 1),
  "semicircle-left": turn("M12 69A38 38 0 0 1 88 69Z", 3),
  "semicircle-right": turn("M12 69A38 38 0 0 1 88 69Z", 1),
  "square-half-right": squareHalf(2),
  "circle-quartered": CIRCLE + wheelHoles(23.5, 2, 0, [0, 2]),
  "square-quartered": square(68) + panes(18.9, [1, 3]),
  "triangle-up-half-left": triangleLeftHalf,
  "square-split-vertical": square(68) + rect(26, 26, 45, 74, true) + rect(55, 26, 74, 74, true),
  "square-split-horizontal": square(68) + rect(26, 26, 74, 45, true) + rect(26, 55, 74, 74, true),
  "hexagon-dot": hollowPolygon(hexPoints, 0.7) + disc(50, 50, 9.5),
  "slash-double": slash(11, -10, 33.8) + slash(11, 10, 33.8),
  "diamond-small-hollow": polygon(diamondPoints(26)) + diamondHole(13.3),
};
