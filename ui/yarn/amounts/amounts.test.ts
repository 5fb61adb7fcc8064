import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  beadGrams,
  blanketPreset,
  dyeLotAdvice,
  estimateYardage,
  flossYardsPerCell,
  gridForSize,
  mergeTypicalYardage,
  per10cmToPer4in,
  per4inToPer10cm,
  skeinsFor,
  skeinsNeeded,
  TypicalYardage,
  typicalYardsPerCell,
  yardsPerCellFromSwatch,
} from ".";

describe("the edge cases of yarn amounts", () => {
  it.each([
    ["12 yards for 400 cells", () => yardsPerCellFromSwatch({ yarnUsed: 12, unit: "yards", cells: 400 }), 0.03, 12],
    ["12 metres for 400 cells", () => yardsPerCellFromSwatch({ yarnUsed: 12, unit: "meters", cells: 400 }), 0.0328, 4],
    ["200 yards in 200-yard skeins", () => skeinsNeeded(200, 200), 1, 12],
    ["200.0000001 yards in 200-yard skeins", () => skeinsNeeded(200.0000001, 200), 1, 12],
    ["200.001 yards in 200-yard skeins", () => skeinsNeeded(200.001, 200), 2, 12],
    ["no yards", () => skeinsNeeded(0, 200), 0, 12],
    ["231 yards in 210-yard skeins, as a fraction", () => skeinsFor(231, 210), 1.1, 12],
    ["a 14-count cross in 2 strands", () => flossYardsPerCell(14, 2), 8.7 / 800, 15],
    ["an 18-count cross in 3 strands", () => flossYardsPerCell(18, 3), (8.7 / 800) * (14 / 18) * (3 / 2), 15],
    ["16 stitches per 4 in as per 10 cm", () => per4inToPer10cm(16), 15.748, 3],
    ["and back", () => per10cmToPer4in(per4inToPer10cm(16)), 16, 12],
  ])("%s", (_, figure, expected, digits) => {
    expect(figure()).toBeCloseTo(expected, digits);
  });

  it("gives 100 cells at 0.05 yards with 10 % 5.5 yards, and 0 cells no row", () => {
    const estimate = estimateYardage(
      new Map([
        [2, 0],
        [1, 100],
        [0, 50],
      ]),
      { yardsPerCell: 0.05 },
    );
    expect(estimate.perColor).toEqual([
      { key: 1, cells: 100, yards: expect.closeTo(5.5, 12), meters: expect.any(Number) },
    ]);
    expect(estimate.perColor[0].meters).toBeCloseTo(5.5 * 0.9144, 12);
    expect(estimate.wastePercent).toBe(10);
  });

  it("has no typical figure for a c2c chart in hdc tiles, so the panel asks for a swatch", () => {
    expect(typicalYardsPerCell(TypicalYardage, "c2c", "4", { c2cTile: "hdc" })).toBeUndefined();
    expect(typicalYardsPerCell(TypicalYardage, "c2c", "4", { c2cTile: "dc" })).toBe(0.3502);
  });

  it("makes 50 × 60 in at 16 stitches and 18 rows per 4 in a grid of 200 × 270", () => {
    const grid = gridForSize(
      { width: 50, length: 60, unit: "in" },
      { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1 },
    );
    expect(grid).toMatchObject({ cols: 200, rows: 270, clamped: false });
  });

  it("splits 5 skeins over lots A (3) and B (2): buy 2 more of A", () => {
    const advice = dyeLotAdvice({
      colorName: "Navy",
      skeinsNeeded: 5,
      owned: [
        { lot: "B", skeins: 2 },
        { lot: "A", skeins: 3 },
      ],
    });
    expect(advice).toMatchObject({ status: "splitLots", bestLot: "A", buyMore: 2, totalOwned: 5 });
    expect(advice.message).toBe(
      "Navy: you have 3 skeins in lot A and 2 in lot B — buy 2 more from lot A if you can, or plan the lot change where it won't show.",
    );
  });
});

describe("a caller's wrong numbers", () => {
  const cells = new Map([[1, 10]]);
  it.each([
    [
      () => yardsPerCellFromSwatch({ yarnUsed: Number.NaN, unit: "yards", cells: 400 }),
      "yardsPerCellFromSwatch: yarn used and cell count must both be > 0.",
    ],
    [
      () => yardsPerCellFromSwatch({ yarnUsed: 12, unit: "meters", cells: Infinity }),
      "yardsPerCellFromSwatch: yarn used and cell count must both be > 0.",
    ],
    [() => skeinsNeeded(10, 0), "skeinsNeeded: yards per skein must be > 0."],
    [() => skeinsNeeded(10, Infinity), "skeinsNeeded: yards per skein must be > 0."],
    [() => skeinsNeeded(-1, 200), "skeinsNeeded: yards must be ≥ 0."],
    [() => estimateYardage(cells, { yardsPerCell: Infinity }), "estimateYardage: yardsPerCell must be > 0."],
    [() => estimateYardage(cells, { yardsPerCell: 0 }), "estimateYardage: yardsPerCell must be > 0."],
    [
      () => estimateYardage(cells, { yardsPerCell: 0.05, wastePercent: -1 }),
      "estimateYardage: wastePercent must be ≥ 0.",
    ],
    [
      () => estimateYardage(cells, { yardsPerCell: 0.05, wastePercent: Number.NaN }),
      "estimateYardage: wastePercent must be ≥ 0.",
    ],
    [
      () => estimateYardage(new Map([[1, Number.NaN]]), { yardsPerCell: 0.05 }),
      "estimateYardage: counts must be finite",
    ],
    [() => estimateYardage(new Map([[1.5, 3]]), { yardsPerCell: 0.05 }), "estimateYardage: counts must be finite"],
    [() => flossYardsPerCell(0, 2), "flossYardsPerCell: fabric count and strands must both be > 0."],
    [() => flossYardsPerCell(14, Number.NaN), "flossYardsPerCell: fabric count and strands must both be > 0."],
    [() => beadGrams("11/0", -1), "beadGrams: bead count must be ≥ 0."],
    [
      () => dyeLotAdvice({ colorName: "Navy", skeinsNeeded: Number.NaN, owned: [] }),
      "dyeLotAdvice: skeinsNeeded must be finite.",
    ],
    [() => blanketPreset("picnic"), 'Unknown blanket preset "picnic".'],
    [() => blanketPreset("toString"), 'Unknown blanket preset "toString".'],
  ])("are range errors: %#", (call, message) => {
    expect(call).toThrow(RangeError);
    expect(call).toThrow(message);
  });
});

describe("estimateYardage", () => {
  it("gives skeins where the skein size is known and grams where its weight is too, from maps or functions", () => {
    const estimate = estimateYardage(
      new Map([
        [3, 1000],
        [1, 4000],
        [2, 10],
      ]),
      {
        yardsPerCell: 0.05,
        wastePercent: 0,
        yardsPerSkein: new Map([
          [1, 200],
          [2, 200],
          [3, 0],
        ]),
        gramsPerSkein: (key) => (key === 1 ? 100 : undefined),
      },
    );
    expect(estimate.perColor).toEqual([
      { key: 1, cells: 4000, yards: 200, meters: 200 * 0.9144, skeins: 1, grams: 100 },
      { key: 2, cells: 10, yards: 0.5, meters: 0.5 * 0.9144, skeins: 1 },
      { key: 3, cells: 1000, yards: 50, meters: 50 * 0.9144 },
    ]);
  });

  const counts = fc
    .uniqueArray(fc.tuple(fc.integer({ min: 0, max: 65535 }), fc.integer({ min: -5, max: 4_000_000 })), {
      selector: ([key]) => key,
      maxLength: 40,
    })
    .map((pairs) => new Map(pairs));
  const perCell = fc.double({ min: 1e-4, max: 10, noNaN: true });
  const waste = fc.double({ min: 0, max: 100, noNaN: true });

  it("totals the rows, in ascending key order, with no row for key 0 or an empty count", () => {
    fc.assert(
      fc.property(counts, perCell, waste, (map, yardsPerCell, wastePercent) => {
        const estimate = estimateYardage(map, { yardsPerCell, wastePercent });
        const keys = estimate.perColor.map((row) => row.key);
        expect(keys).toEqual(
          [...map]
            .filter(([key, cells]) => key > 0 && cells > 0)
            .map(([key]) => key)
            .sort((a, b) => a - b),
        );
        const sum = (field: "yards" | "meters") => estimate.perColor.reduce((total, row) => total + row[field], 0);
        expect(estimate.totalYards).toBeCloseTo(sum("yards"), 6);
        expect(estimate.totalMeters).toBeCloseTo(sum("meters"), 6);
      }),
    );
  });

  it("gives more yards for more cells and for more waste", () => {
    const cells = fc.integer({ min: 1, max: 4_000_000 });
    const yardsOf = (n: number, yardsPerCell: number, wastePercent: number) =>
      estimateYardage(new Map([[1, n]]), { yardsPerCell, wastePercent }).totalYards;
    fc.assert(
      fc.property(cells, cells, perCell, waste, waste, (a, b, yardsPerCell, w1, w2) => {
        const [few, many] = a <= b ? [a, b] : [b, a];
        const [less, more] = w1 <= w2 ? [w1, w2] : [w2, w1];
        expect(yardsOf(few, yardsPerCell, less)).toBeLessThanOrEqual(yardsOf(many, yardsPerCell, less));
        expect(yardsOf(few, yardsPerCell, less)).toBeLessThanOrEqual(yardsOf(few, yardsPerCell, more));
      }),
    );
  });
});

describe("typical yards per cell", () => {
  it.each([
    ["graphghan", "4", {}, 0.0584],
    ["graphghan", "4", { rowStitch: "hdc" }, 0.086],
    ["tapestry", 3, { rowStitch: "dc" }, 0.1006],
    ["tapestry", "4", { rowStitch: "tr" }, undefined],
    ["c2c", "2", {}, 0.2432],
    ["c2c", "4", { c2cTile: "sc" }, undefined],
    ["tunisian", " 5 ", {}, 0.0896],
    ["knitStranded", "0", {}, 0.0103],
    ["knitIntarsia", "7", {}, undefined],
    ["graphghan", "0", {}, undefined],
    ["graphghan", undefined, {}, undefined],
    ["graphghan", "worsted", {}, undefined],
    ["crossStitch", "4", {}, undefined],
    ["filet", "4", {}, undefined],
  ] as const)("of %s in weight %j with %j is %s", (craft, weight, instructions, expected) => {
    expect(typicalYardsPerCell(TypicalYardage, craft, weight, instructions)).toBe(expected);
  });

  it("takes the remote override cell by cell, a craft's row over its stitch's, and ignores what is not valid", () => {
    const override = Object.setPrototypeOf(
      JSON.parse(`{
        "sc": { "4": 0.07, "3": 0, "2": 101, "1": "0.03", "5": -1, "8": 1 },
        "graphghan": { "3": 0.06 },
        "tr": { "4": 100 },
        "constructor": { "4": 0.5 },
        "__proto__": { "4": 50 },
        "bad-key": { "4": 1 },
        "${"k".repeat(33)}": { "4": 1 },
        "list": [0.5, 0.5],
        "dc": "0.5",
        "tss": { "4": null }
      }`),
      { hdc: { 4: 9 } },
    );
    Object.defineProperty(override, "knit", { enumerable: true, get: () => ({ 4: 9 }) });
    const merged = mergeTypicalYardage(override);

    expect(Object.getPrototypeOf(merged)).toBeNull();
    expect(Object.keys(merged).sort()).toEqual([
      "c2cDc",
      "constructor",
      "dc",
      "graphghan",
      "hdc",
      "knit",
      "sc",
      "tr",
      "tss",
    ]);
    expect({ ...merged.sc }).toEqual({ 1: 0.0275, 2: 0.0405, 3: 0.0503, 4: 0.07, 5: 0.0768, 6: 0.0912 });
    expect(merged.hdc).toEqual(TypicalYardage.hdc);
    expect(merged.knit).toEqual(TypicalYardage.knit);
    expect(merged.tss).toEqual(TypicalYardage.tss);
    expect(TypicalYardage.sc["4"]).toBe(0.0584);
    const typical = (craft: "graphghan" | "tapestry", weight: string, rowStitch?: "sc" | "tr") =>
      typicalYardsPerCell(merged, craft, weight, { rowStitch });
    expect([
      typical("graphghan", "3"),
      typical("graphghan", "4"),
      typical("tapestry", "3"),
      typical("tapestry", "4", "tr"),
    ]).toEqual([0.06, 0.07, 0.0503, 100]);
  });

  it("keeps the built-in table for an override that is not a record", () => {
    for (const override of [null, undefined, "sc", 3, [{ 4: 1 }]])
      expect(mergeTypicalYardage(override)).toEqual(TypicalYardage);
  });
});

describe("beadGrams", () => {
  it.each([
    [" 11/0 ", 1000, 7.7],
    ["11°/0", 1000, 7.7],
    ["11 / 0", 1000, 7.7],
    ["15/0", 1000, 3.6],
    ["8/0", 10, 0.222],
    ["6/0", 0, 0],
    ["12/0", 1000, undefined],
    ["toString", 1000, undefined],
    [undefined, 1000, undefined],
  ])("of %j beads × %d is %s g", (size, beads, grams) => {
    const figure = beadGrams(size, beads);
    if (grams === undefined) expect(figure).toBeUndefined();
    else expect(figure).toBeCloseTo(grams, 12);
  });
});
