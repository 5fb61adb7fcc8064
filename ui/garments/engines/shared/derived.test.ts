import { describe, expect, it } from "vitest";
import { rowsBetweenGiven } from "./derived";

describe("size rows derived between the given ones", () => {
  const sizes = ["A", "B", "C", "D", "E"];
  const rows = rowsBetweenGiven(sizes, ["x", "y"], {
    B: { x: 10, y: 3 },
    D: { x: 13, y: 3.3 },
    E: { y: 5 },
  });

  it.each([
    // given rows stand as they are
    ["B", 10, 3, false],
    // halfway: 11.5; y 3.15 to the quarter inch (12.6 quarters) is 3.25
    ["C", 11.5, 3.25, true],
    // past the last given x (D) its step B→D of 1.5 a size is carried on; y is given there
    ["E", 14.5, 5, true],
    // before the first: the step back from B; y from the B→D line, 2.85 → 2.75 (11.4 quarters)
    ["A", 8.5, 2.75, true],
  ])("%s: x %d, y %d, derived %s", (size, x, y, derived) => {
    expect(rows[size]).toEqual({ x, y, derived });
  });
});
