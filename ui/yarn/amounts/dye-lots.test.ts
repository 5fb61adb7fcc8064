import { describe, expect, it } from "vitest";
import { dyeLotAdvice, type DyeLotQuestion } from ".";

const owned = (...lots: [string, number][]): DyeLotQuestion["owned"] => lots.map(([lot, skeins]) => ({ lot, skeins }));

describe("dyeLotAdvice", () => {
  it.each([
    ["notNeeded", 0, owned(["A", 2]), 0, undefined, "Navy: not used in this chart."],
    ["noneOwned", 0.4, [], 1, undefined, "Navy: you need 1 skein. Buy it from one dye lot if you can."],
    [
      "noneOwned",
      3,
      owned(["A", 0]),
      3,
      undefined,
      "Navy: you need 3 skeins. Buy them all from one dye lot if you can.",
    ],
    [
      "unknownLots",
      4,
      owned(["", 1], ["  ", 2]),
      1,
      undefined,
      "Navy: you have 3 skeins (need 4) but no lot numbers are recorded — check the labels match.",
    ],
    ["singleLot", 3, owned(["B", 1], ["A", 3]), 0, "A", "Navy: lot A covers it — you have 3 skeins and need 3."],
    [
      "splitLots",
      4,
      owned(["A", 3], ["", 1]),
      1,
      "A",
      "Navy: you have 3 skeins in lot A and 1 with no lot number — buy 1 more from lot A if you can, or plan the lot change where it won't show.",
    ],
    [
      "short",
      6,
      owned(["A", 3], ["B", 1], ["", 1]),
      3,
      "A",
      "Navy: you have 3 skeins in lot A, 1 in lot B and 1 with no lot number — buy 3 more from lot A if you can.",
    ],
  ])("says %s (need %d)", (status, skeinsNeeded, lots, buyMore, bestLot, message) => {
    const advice = dyeLotAdvice({ colorName: "Navy", skeinsNeeded, owned: lots });
    expect(advice).toMatchObject({ status, buyMore, message });
    expect(advice.bestLot).toBe(bestLot);
  });

  it("merges lots by trimmed name and orders them by skeins, then by name in natural order ignoring case", () => {
    const advice = dyeLotAdvice({
      colorName: "Sage",
      skeinsNeeded: 8.2,
      owned: owned([" b10 ", 1], ["b10", 1], ["B9", 2], ["a", 2], ["c", 5], ["", 1], ["d", Number.NaN], ["e", -1]).map(
        (lot) => (lot.lot === "c" ? { ...lot, skeins: Infinity } : lot),
      ),
    });
    expect(advice).toMatchObject({
      skeinsNeeded: 9,
      lots: [
        { lot: "a", skeins: 2 },
        { lot: "B9", skeins: 2 },
        { lot: "b10", skeins: 2 },
      ],
      unknownLotSkeins: 1,
      totalOwned: 7,
      status: "short",
      bestLot: "a",
      buyMore: 7,
    });
  });
});
