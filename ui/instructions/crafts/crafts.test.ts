import { describe, expect, it } from "vitest";
import { InstructionError } from "../errors";
import { entry, gridOf } from "../testing/fixtures";
import { printedRows, settingsFor } from "../testing/render";
import { generateBeadLoom, generateBrick, generatePeyote } from "./beads";
import { generateKnit } from "./knit";
import { generateWeaving } from "./weaving";

const palette = [entry(1, { name: "Navy" }), entry(2, { name: "Cream" }), entry(3, { name: "Red" })];

describe("knitting", () => {
  it("knits right-side rows right to left and purls wrong-side rows back", () => {
    const result = generateKnit(gridOf("112 122 222"), palette, settingsFor("knitStranded"));
    expect(printedRows(result)).toEqual([
      "Row 1 (RS, right to left): K3 B (3)",
      "Row 2 (WS, left to right): P1 A, P2 B (3)",
      "Row 3 (RS, right to left): K1 B, K2 A (3)",
    ]);
    expect(result.header.knit).toEqual({ construction: "flat", intarsia: false, castOn: 3 });
    expect(result.header.settings).toMatchObject({ rowOrder: "alternating", knitConstruction: "flat" });
    expect(result.rows.every((row) => row.colorChanges === undefined)).toBe(true);
  });

  it("works every round right to left on the right side, knitted", () => {
    const result = generateKnit(
      gridOf("12 21"),
      palette,
      settingsFor("knitStranded", { knitConstruction: "inTheRound" }),
    );
    expect(printedRows(result)).toEqual([
      "Rnd 1 (right to left): K1 A, K1 B (2)",
      "Rnd 2 (right to left): K1 B, K1 A (2)",
    ]);
    expect(result.header.settings.rowOrder).toBe("rightToLeft");
  });

  it("counts intarsia colour changes and warns about intarsia in the round after the blanks", () => {
    const flat = generateKnit(gridOf("121"), palette, settingsFor("knitIntarsia"), { craft: "knitIntarsia" });
    expect([flat.rows[0].colorChanges, printedRows(flat)]).toEqual([
      2,
      ["Row 1 (RS, right to left): K1 A, K1 B, K1 A (3)", "2 color changes"],
    ]);
    const round = generateKnit(
      gridOf("120"),
      palette,
      settingsFor("knitIntarsia", { knitConstruction: "inTheRound" }),
      { craft: "knitIntarsia" },
    );
    expect(round.warnings.map((w) => w.code)).toEqual(["emptyCells", "intarsiaInTheRound"]);
  });

  it("refuses a craft that is not knitting, and shaping in the round", () => {
    expect(() => generateKnit(gridOf("1"), palette, settingsFor("c2c"), { craft: "c2c" })).toThrow(
      'generateKnit: "c2c" is not a knitting craft.',
    );
    const round = settingsFor("knitStranded", { knitConstruction: "inTheRound" });
    const attempt = () => generateKnit(gridOf("11"), palette, round, { noStitch: { mask: [0, 1] } });
    expect(attempt).toThrow(
      new InstructionError(
        "shapingNotSupported",
        "Shaping with No stitch marks is not written for knitting in the round yet.",
        "inTheRound",
      ),
    );
  });
});

describe("beads", () => {
  it("writes peyote five beads wide as two worked rows a chart row, odd columns first from the bottom", () => {
    const result = generatePeyote(gridOf("11111 21212"), palette, settingsFor("beadPeyote"));
    expect(printedRows(result)).toEqual([
      "String for Rows 1 and 2 (right to left): 1 B, 1 A, 1 B, 1 A, 1 B",
      "Row 1 (right to left): 2 A (2 beads)",
      "Row 2 (left to right): 3 B (3 beads)",
      "Row 3 (right to left): 2 A (2 beads)",
      "Row 4 (left to right): 3 A (3 beads)",
    ]);
    expect(result.rows.map((row) => [row.columnParity, row.first.col, row.last.col])).toEqual([
      [1, 3, 1],
      [0, 0, 4],
      [1, 3, 1],
      [0, 0, 4],
    ]);
    expect(result.header.peyote).toMatchObject({
      count: "odd",
      startBeads: 5,
      longRowBeads: 3,
      shortRowBeads: 2,
      totalBeads: 10,
    });
  });

  it("refuses peyote with two rows a cell, and a one-column chart has one worked row a chart row", () => {
    expect(() => generatePeyote(gridOf("1"), palette, settingsFor("beadPeyote"), { cellRows: 2 })).toThrow(
      /cellRows must be 1 \(got 2\)\.$/,
    );
    expect(
      generatePeyote(gridOf("1 2"), palette, settingsFor("beadPeyote")).rows.map((row) => row.columnParity),
    ).toEqual([0, 0]);
  });

  it("puts brick stitch edge beads on alternate ends from Row 2, none on a one-column chart", () => {
    const result = generateBrick(gridOf("12 21 11"), palette, settingsFor("beadBrick"));
    expect(printedRows(result)).toEqual([
      "Row 1 (right to left): 2 A (2 beads)",
      "Row 2 (left to right, edge bead at the right): 1 B, 1 A (2 beads)",
      "Row 3 (right to left, edge bead at the left): 1 B, 1 A (2 beads)",
    ]);
    expect(generateBrick(gridOf("1 2"), palette, settingsFor("beadBrick")).rows.some((row) => row.edgeBead)).toBe(
      false,
    );
  });

  it("needs a warp of one more than the beads in a row, except in square stitch", () => {
    const loom = generateBeadLoom(gridOf("120 111"), palette, settingsFor("beadLoom", { rowOrder: "leftToRight" }));
    expect(printedRows(loom)).toEqual([
      "Row 1 (left to right): 3 A (3 beads)",
      "Row 2 (left to right): 1 A, 1 B, 1 blank (3 beads)",
    ]);
    expect(loom.header.beads).toEqual({ beadsPerRow: 3, warpThreads: 4, totalBeads: 5, needsWarp: true });
    expect(
      generateBeadLoom(gridOf("1"), palette, settingsFor("beadLoom", { rowOrder: "alternating" })).header.beads
        ?.needsWarp,
    ).toBe(false);
  });
});

describe("weaving", () => {
  it.each([
    [7.5, 7.5],
    [7.46, 7.5],
    [Number.NaN, 0],
    [undefined, 0],
    [-2, 0],
  ])("keeps %s ends per inch as %s", (given, kept) => {
    const result = generateWeaving(gridOf("12 21"), palette, settingsFor("weaving"), { endsPerInch: given });
    expect(result.header.weaving).toEqual({ ends: 2, picks: 2, endsPerInch: kept });
  });

  it("writes picks alternately in each direction", () => {
    expect(printedRows(generateWeaving(gridOf("12 21"), palette, settingsFor("weaving")))).toEqual([
      "Pick 1 (right to left): 1 A, 1 B (2 ends)",
      "Pick 2 (left to right): 1 A, 1 B (2 ends)",
    ]);
  });
});
