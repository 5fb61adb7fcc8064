/**
 * One drawing command of an outline: a font's glyph or a chart symbol.
 * Which units and which way y grows belong to whoever made the outline
 * (a font's own units with y upwards, a laid-out line's units with y
 * downwards, a symbol's 100-unit box with y downwards); each producer says.
 * Q is a quadratic piece with its control point, C a cubic one with two.
 */
export type OutlineCommand =
  | { readonly c: "M" | "L"; readonly x: number; readonly y: number }
  | { readonly c: "Q"; readonly x1: number; readonly y1: number; readonly x: number; readonly y: number }
  | {
      readonly c: "C";
      readonly x1: number;
      readonly y1: number;
      readonly x2: number;
      readonly y2: number;
      readonly x: number;
      readonly y: number;
    }
  | { readonly c: "Z" };
