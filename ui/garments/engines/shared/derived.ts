// Size tables whose published chart gives only some of the sizes: the sizes
// between two given ones take the straight line between them, and sizes
// beyond the last given one carry its nearest step on. Each derived row
// says so, so that a screen or a note can tell it from a published one.
import { roundHalfEven } from "../../maths";

/** A size's body values, and whether they were worked out here rather than given. */
export type BodyRow<F extends string> = Readonly<Record<F, number>> & { readonly derived: boolean };

/** Derived values are kept to the quarter inch the published charts are given in. */
const quarter = (x: number) => roundHalfEven(x * 4) / 4;

/** The value at position `at` from the given (position, value) pairs, sorted by position. */
function lineThrough(points: readonly (readonly [number, number])[], at: number): number {
  if (points.length === 1) return points[0][1];
  const above = points.findIndex(([position]) => position > at);
  const upper = above <= 0 ? (above === 0 ? 1 : points.length - 1) : above;
  const [x0, y0] = points[upper - 1];
  const [x1, y1] = points[upper];
  return y0 + ((y1 - y0) * (at - x0)) / (x1 - x0);
}

/**
 * Every size's row: the given values as they are, the others on the line through the nearest given sizes
 * (per field, from the sizes that give that field), rounded to 1/4 in.
 */
export function rowsBetweenGiven<F extends string>(
  sizes: readonly string[],
  fields: readonly F[],
  given: Readonly<Record<string, Partial<Readonly<Record<F, number>>>>>,
): Readonly<Record<string, BodyRow<F>>> {
  const points = Object.fromEntries(
    fields.map((field) => [
      field,
      sizes.flatMap((size, i): [number, number][] => {
        const value = given[size]?.[field];
        return value === undefined ? [] : [[i, value]];
      }),
    ]),
  ) as Record<F, [number, number][]>;
  return Object.fromEntries(
    sizes.map((size, i) => {
      const own = given[size] ?? {};
      const values = Object.fromEntries(
        fields.map((field) => [field, own[field] ?? quarter(lineThrough(points[field], i))]),
      ) as Record<F, number>;
      return [size, { ...values, derived: fields.some((field) => own[field] === undefined) }];
    }),
  );
}
