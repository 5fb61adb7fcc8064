import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { generateInstructions, type InstructionResult, type InstructionRow } from "../../instructions";
import { checkOtherSizes } from "../garment/other-sizes";
import { decoratedJacket, draw } from "../testing/graded-garment";
import { savedGarment } from "../testing/saved-garment";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";
import { combineSizeInstructions, type SizeRowsEntry } from "./multi-size-rows";

const SIZES = ["S", "M", "L"];
const source = checkOtherSizes(decoratedJacket());
const graded = gradeGarmentSizes(source, SIZES, gradingBudgetFor(source));
const PIECES = graded.sizes[0].patterns.pieces.map(({ piece }) => piece.id);

const pieceChart = (size: string, id: string): Pattern =>
  graded.sizes.find((one) => one.size === size)!.patterns.pieces.find(({ piece }) => piece.id === id)!.pattern;

const entryOf = (size: string, pattern: Pattern, result?: InstructionResult): SizeRowsEntry => ({
  size,
  result: result ?? generateInstructions(pattern, { mode: "garment" }),
  input: { pattern },
  sewn: true,
});

const pieceEntries = (id: string) => SIZES.map((size) => entryOf(size, pieceChart(size, id)));

/** A flat chart from rows of digits, row 1 at the bottom (the last line). */
function flatChart(rows: readonly string[]): Pattern {
  return chart({ cols: rows[0].length, rows: rows.length, colors: 2, craft: "graphghan", cells: rows.join("") });
}

const flatEntry = (size: string, rows: readonly string[]): SizeRowsEntry => {
  const pattern = flatChart(rows);
  return { size, result: generateInstructions(pattern), input: { pattern } };
};

/** The waistband with its two contrast colours made one, worked in rows across its stripes. */
function stripedBand(size: string): SizeRowsEntry {
  const waistband = pieceChart(size, "waistband");
  const pattern = { ...waistband, cells: waistband.cells.map((key) => (key === 4 ? 3 : key)) };
  const written = generateInstructions(pattern, { mode: "garment" });
  const rows = written.rows.map((row): InstructionRow => {
    const copy: { -readonly [K in keyof InstructionRow]?: InstructionRow[K] } = { ...row };
    delete copy.chartCol;
    return copy as InstructionRow;
  });
  return entryOf(size, pattern, { ...written, rows });
}

describe("written rows of several sizes", () => {
  it("prints every row of a two-colour striped band as one band row naming its stripes, its total bracketed", () => {
    const combined = combineSizeInstructions(SIZES.map(stripedBand), translate, { chartAvailable: true });
    expect(combined.excluded).toEqual([]);
    // Row 1 is worked into the foundation chain; every row after it is a band row.
    const rows = combined.bodyText.split("\n").filter((line) => /^Rows? \d/.test(line) && !line.startsWith("Row 1:"));
    expect(rows.length).toBeGreaterThan(0);
    const band =
      /^Rows? [\d-]+: Ch 1, sc in (?:the back loop only \(BLO\) of )?each st across, turn\. Stripes, stitch 1 to (\d+): ([A-Z][a-z]+(?:, [A-Z][a-z]+)*)\. \[(\d+) sts\]$/;
    for (const line of rows) {
      const [, count, names, total] = band.exec(line) ?? [];
      expect(line).toMatch(band);
      expect(names.split(", ")).toHaveLength(Number(count));
      expect(new Set(names.split(", ")).size).toBe(2);
      expect(total).toBe(count);
    }
    expect(combined.colorText).toBe("");
    for (const size of SIZES) expect(combined.expandRows(size)).toEqual(stripedBand(size).result.rows);
  });

  it.each([
    {
      name: "a colourwork chart with the chart printed follows the chart over the one-colour ranges",
      rows: ["111111", "122221", "112211", "122111", "111111"],
      chartAvailable: true,
      expected: ["Row 1: 6 Colour 1 [6 sc]", "Rows 2–5: follow the chart [6 sc]"],
      colors: "Follow the chart for color changes, keeping to your size line. · Colour 1 · Colour 2",
    },
    {
      name: "without the chart, two plain rows alike in a flat chart print as one range",
      rows: ["111111", "112211", "112211", "121121", "222222"],
      chartAvailable: false,
      expected: [
        "Row 1: 6 Colour 2 [6 sc]",
        "Row 2: 1 Colour 1, 1 Colour 2, 2 Colour 1, 1 Colour 2, 1 Colour 1 [6 sc]",
        "Rows 3–4: 2 Colour 1, 2 Colour 2, 2 Colour 1 [6 sc]",
        "Row 5: 6 Colour 1 [6 sc]",
      ],
      colors: "",
    },
  ])("$name", ({ rows, chartAvailable, expected, colors }) => {
    const combined = combineSizeInstructions([flatEntry("S", rows)], translate, { chartAvailable });
    expect(combined.excluded).toEqual([]);
    const lines = combined.bodyText.split("\n");
    expect(lines.slice(lines.findIndex((line) => line.startsWith("Row 1")))).toEqual(expected);
    expect(combined.colorText).toBe(colors);
    expect(combined.expandRows("S")).toEqual(flatEntry("S", rows).result.rows);
  });

  it("never merges the rows of a garment piece, turns before each single-row total but not after the last row", () => {
    const combined = combineSizeInstructions([entryOf("S", pieceChart("S", "back"))], translate, {
      chartAvailable: true,
    });
    const lines = combined.bodyText.split("\n");
    expect(lines).toContain("Row 2: Ch 1, sc in each st across, changing color: 75 Navy, turn. [75 sts]");
    expect(lines).toContain("Row 3: Ch 1, sc in each st across, changing color: 75 Navy, turn. [75 sts]");
    expect(lines.some((line) => line.startsWith("Rows "))).toBe(false);
    expect(lines).toContain("Main piece - Rows 1-89. Starts with 75 sts and ends with 59 sts.");
    // A gold stitch makes the pouch colourwork, so that its rows print one by one.
    const pouch = combineSizeInstructions(
      [entryOf("S", draw(pieceChart("S", "pocket_pouch"), ["#"], 3, 3))],
      translate,
      {
        chartAvailable: true,
      },
    ).bodyText.split("\n");
    const [beforeLast, last] = pouch.filter((line) => line.startsWith("Row")).slice(-2);
    expect(beforeLast).toMatch(/^Row 29: Ch 1, sc in each st across, changing color: 24 Navy, turn\. \[24 sts\]$/);
    expect(last).toMatch(/^Row 30: Ch 1, sc in each st across, changing color: 24 Navy\. \[24 sts\]$/);
    expect(pouch.at(-1)).toMatch(/^Fasten off, leaving a long tail for sewing\./);
    expect(lines.join("\n")).not.toMatch(/ending on a [RW]S row|\(\d+ sts\)/);
  });

  const unsound: [string, (row: InstructionRow) => InstructionRow][] = [
    ["not verified", (row) => ({ ...row, verified: false }) as unknown as InstructionRow],
    ["a total other than expected", (row) => ({ ...row, total: row.total + 1 })],
    ["runs that do not add up", (row) => ({ ...row, runs: [...row.runs, { key: row.runs[0].key, count: 1 }] })],
    [
      "a run of part of a stitch",
      (row) => ({
        ...row,
        runs: [
          { key: row.runs[0].key, count: row.total - 0.5 },
          { key: row.runs[0].key, count: 0.5 },
        ],
      }),
    ],
  ];
  it.each(unsound)("leaves out only the size with one row %s; the others still combine", (_, spoil) => {
    const entries = pieceEntries("front_left");
    const rows = entries[1].result.rows.map((row, k) => (k === 7 ? spoil(row) : row));
    entries[1] = { ...entries[1], result: { ...entries[1].result, rows } };
    const combined = combineSizeInstructions(entries, translate, { chartAvailable: true });
    expect(combined.excluded).toEqual([{ size: "M", reason: "unverified instruction rows" }]);
    expect(combined.text).toContain("Foundation: ch 36 (43).");
    expect(combined.text).not.toMatch(/Size M/);
    expect(combined.expandRows("M")).toEqual([]);
    expect(combined.expandRows("L")).toEqual(entries[2].result.rows);
  });

  it.each(PIECES)("reads the varsity jacket's %s in S, M and L back into each size's verified rows", (id) => {
    const entries = pieceEntries(id);
    const combined = combineSizeInstructions(entries, translate, { chartAvailable: true });
    expect(combined.excluded).toEqual([]);
    for (const entry of entries) expect(combined.expandRows(entry.size)).toEqual(entry.result.rows);
  });

  it("combines the bust set-up a women's front prints with its making essentials", () => {
    const women = checkOtherSizes(savedGarment("varsity-jacket-womens", { size: "M", cup: "C" }));
    const fronts = gradeGarmentSizes(women, SIZES, gradingBudgetFor(women)).sizes.map(({ size, patterns }) => {
      const pattern = patterns.pieces.find(({ piece }) => piece.id === "front_left")!.pattern;
      const result = generateInstructions(pattern, { mode: "garment" });
      return { size, result, input: { pattern, includeMakingEssentials: true }, sewn: true };
    });
    const combined = combineSizeInstructions(fronts, translate, { chartAvailable: true });
    const setup = combined.setupText.split("\n");
    expect(setup[0]).toBe("The bust is shaped with short rows worked inside row 46 (44, 44), pass by pass:");
    expect(setup[1]).toMatch(/^Pass 1 \(WS\): After the first 5 \(7, 8\) sts of row 46 \(44, 44\), .* \[8 sts\]$/);
    for (const front of fronts) expect(combined.expandRows(front.size)).toEqual(front.result.rows);
  });

  it("keeps the combined Back in S, M and L where review can read it", async () => {
    const combined = combineSizeInstructions(pieceEntries("back"), translate, { chartAvailable: true });
    await expect(`${combined.text}\n`).toMatchFileSnapshot("./testing/varsity-back-s-m-l.txt");
  });
});
