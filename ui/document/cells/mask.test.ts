import { describe, expect, it } from "vitest";
import fc from "fast-check";
import {
  clipMask,
  cropMask,
  emptyMask,
  fullMask,
  invertMask,
  isMaskEmpty,
  maskBounds,
  maskContains,
  maskFromIndices,
  maskIndices,
  masksEqual,
  paintMask,
  rectMask,
  subtractMask,
  trimMask,
  unionMask,
  type CellMask,
} from "./index";

const COLS = 9;
const ROWS = 7;

/** Masks that may reach past every edge of a 9 × 7 grid. */
const maskArb: fc.Arbitrary<CellMask> = fc
  .record({
    col: fc.integer({ min: -4, max: 10 }),
    row: fc.integer({ min: -4, max: 8 }),
    cols: fc.integer({ min: 0, max: 8 }),
    rows: fc.integer({ min: 0, max: 8 }),
  })
  .chain((r) =>
    fc
      .uint8Array({ minLength: r.cols * r.rows, maxLength: r.cols * r.rows, max: 3 })
      .map((bytes) => ({ ...r, mask: bytes.map((b) => (b === 0 ? 0 : b)) })),
  );

/** The set of grid cells a mask holds, as sorted "col,row" keys (inside the grid only). */
function gridCells(mask: CellMask): string[] {
  return Array.from(maskIndices(mask, COLS, ROWS), (i) => `${i % COLS},${Math.floor(i / COLS)}`);
}

/** Every cell a mask holds, inside the grid or not. */
function allCells(mask: CellMask): Set<string> {
  const out = new Set<string>();
  for (let r = 0; r < mask.rows; r++)
    for (let c = 0; c < mask.cols; c++) if (mask.mask[r * mask.cols + c]) out.add(`${mask.col + c},${mask.row + r}`);
  return out;
}

const isTrimmed = (m: CellMask): boolean => {
  const b = maskBounds(m);
  return b ? b.col === m.col && b.row === m.row && b.cols === m.cols && b.rows === m.rows : m === emptyMask;
};

describe("mask set laws", () => {
  it("union holds exactly the cells of both sides", () => {
    fc.assert(
      fc.property(maskArb, maskArb, (a, b) => {
        const expected = new Set([...allCells(a), ...allCells(b)]);
        expect(allCells(unionMask(a, b))).toEqual(expected);
        expect(masksEqual(unionMask(a, b), unionMask(b, a))).toBe(true);
        expect(masksEqual(unionMask(a, emptyMask), a)).toBe(true);
      }),
    );
  });

  it("subtract holds the cells of a not in b, trimmed", () => {
    fc.assert(
      fc.property(maskArb, maskArb, (a, b) => {
        const bCells = allCells(b);
        const got = subtractMask(a, b);
        expect(allCells(got)).toEqual(new Set([...allCells(a)].filter((k) => !bCells.has(k))));
        expect(isTrimmed(got)).toBe(true);
        expect(isMaskEmpty(subtractMask(a, a))).toBe(true);
      }),
    );
  });

  it("invert partitions the grid and undoes itself", () => {
    fc.assert(
      fc.property(maskArb, (a) => {
        const inverse = invertMask(a, COLS, ROWS);
        const inside = gridCells(a);
        const outside = gridCells(inverse);
        expect(outside.filter((k) => inside.includes(k))).toEqual([]);
        expect(inside.length + outside.length).toBe(COLS * ROWS);
        expect(masksEqual(invertMask(inverse, COLS, ROWS), clipMask(a, COLS, ROWS))).toBe(true);
        expect(isTrimmed(inverse)).toBe(true);
      }),
    );
  });

  it("clip keeps the grid cells only, trimmed, and is idempotent", () => {
    fc.assert(
      fc.property(maskArb, (a) => {
        const clipped = clipMask(a, COLS, ROWS);
        expect([...allCells(clipped)].sort()).toEqual(gridCells(a).sort());
        expect(isTrimmed(clipped)).toBe(true);
        expect(clipMask(clipped, COLS, ROWS)).toBe(clipped);
      }),
    );
  });

  it("masksEqual ignores margins and stored values", () => {
    fc.assert(
      fc.property(maskArb, (a) => {
        const padded: CellMask = {
          col: a.col - 1,
          row: a.row - 2,
          cols: a.cols + 3,
          rows: a.rows + 3,
          mask: new Uint8Array((a.cols + 3) * (a.rows + 3)),
        };
        paintMask(padded.mask, padded, a, 9);
        expect(masksEqual(padded, a)).toBe(true);
        expect(masksEqual(trimMask(a), a)).toBe(true);
      }),
    );
  });
});

describe("mask cases", () => {
  it("clipMask of a mask entirely outside the grid is the empty mask", () => {
    const outside = { col: 20, row: -5, cols: 2, rows: 2, mask: new Uint8Array(4).fill(1) };
    expect(clipMask(outside, 10, 10)).toBe(emptyMask);
    expect(rectMask({ col: 12, row: 0, cols: 3, rows: 3 }, 10, 10)).toBe(emptyMask);
  });

  it("an empty and a non-empty mask are not equal; two empty ones are", () => {
    expect(masksEqual(emptyMask, undefined)).toBe(true);
    expect(masksEqual({ col: 1, row: 1, cols: 2, rows: 1, mask: new Uint8Array(2) }, emptyMask)).toBe(true);
    expect(masksEqual(emptyMask, fullMask(1, 1))).toBe(false);
  });

  it("maskFromIndices is trimmed and exact; maskIndices gives them back ascending", () => {
    const mask = maskFromIndices([23, 5, 14], 9);
    expect(mask).toMatchObject({ col: 5, row: 0, cols: 1, rows: 3 });
    expect(Array.from(maskIndices(mask, 9, 7))).toEqual([5, 14, 23]);
    expect(maskFromIndices([], 9)).toBe(emptyMask);
  });

  it("cropMask keeps the overlap of the two rectangles", () => {
    const cropped = cropMask(fullMask(4, 4), { col: 2, row: -1, cols: 5, rows: 2 });
    expect(cropped).toMatchObject({ col: 2, row: 0, cols: 2, rows: 1 });
    expect(maskContains(cropped, 3, 0)).toBe(true);
  });
});
