import { describe, expect, it } from "vitest";
import { generateKnit } from "../crafts/knit";
import { generateRows } from "../crochet/rows";
import { InstructionVerificationError } from "../errors";
import type { InstructionResult, InstructionRow } from "../model/types";
import { entry, gridOf } from "../testing/fixtures";
import { printedRows, settingsFor } from "../testing/render";
import { verifyShapedPieces } from "./verify";

const palette = [entry(1, { name: "Navy" }), entry(2, { name: "Cream" })];
/** A mask from rows of 0 (stitched) and 1 (no stitch), top row first. */
const maskOf = (text: string) => Uint8Array.from(text.replace(/\s+/g, ""), Number);
/** The chart cells: 0 on marked cells, as the chart holds them. */
const chartOf = (cells: string, mask: Uint8Array) => {
  const grid = gridOf(cells);
  return { ...grid, cells: grid.cells.map((key, i) => (mask[i] ? 0 : key)) };
};
const rows = (
  cells: string,
  marks: string,
  options: { cellRows?: number; dividers?: { row: number; col: number }[] } = {},
) => {
  const mask = maskOf(marks);
  return generateRows(chartOf(cells, mask), palette, settingsFor("graphghan"), {
    cellRows: options.cellRows,
    noStitch: { mask, dividers: options.dividers },
  });
};
const pieceSummary = (result: InstructionResult) =>
  result.header.pieces!.map((p) => [p.tag, p.name, p.parents, p.children, p.fromRow, p.toRow]);

describe("shaped pieces", () => {
  it("increases and decreases at both ends, in crochet and in knitting", () => {
    const mask = maskOf("10001 00000 10001");
    const grid = chartOf("01210 11111 02120", mask);
    const crochet = generateRows(grid, palette, settingsFor("graphghan"), { noStitch: { mask } });
    expect(printedRows(crochet)).toEqual([
      "Row 1 (RS, right to left): 1 B, 1 A, 1 B (3 sc)",
      "Row 2 (WS, left to right): Start: ch 2, sc in the 2nd ch from the hook and in each ch back to the row (1 new st). At the end of the row, work the last 1 st as fsc beyond the end of the row below. 5 A (5 sc)",
      "Row 3 (RS, right to left): Start: sl st across the first st, then ch 1. 1 A, 1 B, 1 A (3 sc). Leave the last st unworked. Fasten off.",
    ]);
    expect(crochet.rows.map((row) => row.shaping)).toEqual([
      undefined,
      { startDec: 0, startInc: 1, endDec: 0, endInc: 1 },
      { startDec: 1, startInc: 0, endDec: 1, endInc: 0 },
    ]);
    expect(crochet.header.foundation).toEqual({
      chains: 4,
      stitches: 3,
      turningChain: 1,
      firstStitchInChFromHook: 2,
      stitch: "sc",
    });
    const knit = generateKnit(grid, palette, settingsFor("knitStranded"), { noStitch: { mask } });
    expect(printedRows(knit)).toEqual([
      "Row 1 (RS, right to left): K1 B, K1 A, K1 B (3)",
      "Row 2 (WS, left to right): Start: cast on 1 st. P5 A (5). Then cast on 1 st at the end of the row.",
      "Row 3 (RS, right to left): Start: bind off 1 st. K1 A, K1 B, K1 A (3). Leave the last st unworked. Bind off.",
    ]);
    expect(knit.header.knit?.castOn).toBe(3);
  });

  it("divides at a neckline: the first side continues the main piece, the other joins after the neck", () => {
    const result = rows("11011 11111 11111 11111", "00100 00000 00000 00000");
    expect(pieceSummary(result)).toEqual([
      ["A", "Main piece", [], [1, 2], 1, 3],
      ["B", "Left side", [0], [], 4, 4],
      ["C", "Right side", [0], [], 4, 4],
    ]);
    const [left, right] = result.rows.slice(3);
    expect(left).toMatchObject({
      lead: { kind: "continue", from: 0 },
      divide: { leave: 3, later: [2] },
      end: "fastenOff",
    });
    expect(right).toMatchObject({ lead: { kind: "join", from: 0, after: 1, skip: 1, belowRow: 3 }, end: "fastenOff" });
    expect(result.rows[2].end).toBeUndefined();
    expect(printedRows(result).slice(-4)).toEqual([
      "B · Left side · Row 4 · 2 sts",
      "Row 4 (WS, left to right): The work divides into 2 pieces here. Work Left side first. 2 A (2 sc). Turn, leaving the remaining 3 sts unworked for the next piece (Right side). Fasten off.",
      "C · Right side · Row 4 · 2 sts",
      "Row 4 (WS, left to right): Now work Right side. With the WS facing, leave the next st of Row 3 unworked and join A in the following st. 2 A (2 sc). Fasten off.",
    ]);
  });

  it("splits and joins again: both sides are held and the joining row bridges the gap", () => {
    const result = rows("11111 11011 11011 11111", "00000 00100 00100 00000");
    expect(pieceSummary(result).map(([tag, name]) => `${tag} ${name}`)).toEqual([
      "A Main piece",
      "B Left side",
      "C Right side",
      "D Joined piece",
    ]);
    expect(result.rows.filter((row) => row.end).map((row) => [row.piece, row.end])).toEqual([
      [1, "hold"],
      [2, "hold"],
      [3, "fastenOff"],
    ]);
    const joining = result.rows[result.rows.length - 1];
    expect(joining.lead).toEqual({ kind: "merge", parents: [1, 2], bridges: [1], belowRow: 3, key: 1 });
    expect(printedRows(result).slice(-2)).toEqual([
      "D · Joined piece · Row 4 · 5 sts",
      "Row 4 (WS, left to right): This row joins Left side and Right side into one piece. With the WS facing, join A in the first st of Left side. Work across Left side, then 1 foundation sc over the gap, then continue across Right side. 5 A (5 sc). Fasten off.",
    ]);
  });

  it("works a one-cell buttonhole as a gap and the row above over it; with two rows a cell it splits instead", () => {
    const result = rows("11111 12021 11111", "00000 00100 00000");
    expect(result.header.pieces).toHaveLength(1);
    expect(result.rows.map((row) => [row.gaps, row.overGaps])).toEqual([
      [undefined, undefined],
      [[{ at: 2, count: 1 }], undefined],
      [undefined, [{ after: 2, count: 1 }]],
    ]);
    expect(printedRows(result)).toEqual([
      "Row 1 (RS, right to left): 5 A (5 sc)",
      "Row 2 (WS, left to right): 1 A, 1 B, ch 1, skip the next st, 1 B, 1 A (4 sc)",
      "Row 3 (RS, right to left): After the first 2 sts, work 1 st into the ch-1 space over the gap. 5 A (5 sc). Fasten off.",
    ]);
    expect(rows("11111 12021 11111", "00000 00100 00000", { cellRows: 2 }).header.pieces).toHaveLength(4);
  });

  it("keeps each side of a divider that moves by one column on its own piece", () => {
    const dividers = [
      { row: 2, col: 3 },
      { row: 3, col: 4 },
    ];
    const result = rows("111111 111111 111111", "000000 000000 000000", { dividers });
    expect(pieceSummary(result).map(([, name, parents]) => [name, parents])).toEqual([
      ["Main piece", []],
      ["Left side", [0]],
      ["Right side", [0]],
    ]);
    expect(result.header.pieces!.map((p) => p.spans.map((s) => [s.lo, s.hi]))).toEqual([
      [[0, 5]],
      [
        [0, 2],
        [0, 3],
      ],
      [
        [3, 5],
        [4, 5],
      ],
    ]);
  });

  it("gives no rows and no pieces when every cell is marked, and names a piece by its user name", () => {
    expect(rows("11 11", "11 11").header.pieces).toEqual([]);
    const mask = maskOf("00100 00000");
    const named = generateRows(chartOf("11011 11111", mask), palette, settingsFor("graphghan"), {
      noStitch: { mask, names: [{ name: "Collar", anchor: { row: 0, col: 4 } }] },
    });
    expect(named.header.pieces!.map((p) => [p.name, p.defaultName, p.named])).toEqual([
      ["Main piece", "Main piece", false],
      ["Left side", "Left side", false],
      ["Collar", "Right side", true],
    ]);
  });
});

describe("shaped row verification", () => {
  const mask = maskOf("00000 00100 00100 00000");
  const grid = chartOf("11111 11211 11211 11111", mask);
  const result = generateRows(grid, palette, settingsFor("graphghan"), { noStitch: { mask } });
  const changed = (index: number, change: Partial<InstructionRow>): InstructionResult => ({
    ...result,
    rows: result.rows.map((row, i) => (i === index ? { ...row, ...change } : row)),
  });
  const holeMask = maskOf("00000 00100 00000");
  const holeGrid = chartOf("11111 11011 11111", holeMask);
  const buttonhole = generateRows(holeGrid, palette, settingsFor("graphghan"), { noStitch: { mask: holeMask } });
  const holeChanged = (index: number, change: Partial<InstructionRow>): InstructionResult => ({
    ...buttonhole,
    rows: buttonhole.rows.map((row, i) => (i === index ? { ...row, ...change } : row)),
  });

  it("passes the rows as written", () => {
    expect(() => verifyShapedPieces(result, grid, mask)).not.toThrow();
  });

  it.each([
    [
      "a run recoloured",
      () => changed(0, { runs: [{ key: 2, count: 5 }] }),
      "row 1: colour at column 5",
      "contentMismatch",
    ],
    [
      "a run over a marked square",
      () => holeChanged(1, { gaps: undefined }),
      "row 2: a run covers a No stitch square",
      "contentMismatch",
    ],
    [
      "a row cut short",
      () => changed(0, { runs: [{ key: 1, count: 4 }] }),
      "row 1: runs stop before the end of the row",
      "totalMismatch",
    ],
    [
      "a shaping word added",
      () => changed(2, { shaping: { startDec: 1, startInc: 0, endDec: 0, endInc: 0 } }),
      "row 3: printed shaping does not match the chart",
      "shapingMismatch",
    ],
    [
      "the stitches left at a division",
      () => changed(1, { divide: { leave: 2, later: [2] } }),
      "row 2: stitches left",
      "pieceMismatch",
    ],
    [
      "the stitches skipped before a join",
      () => changed(3, { lead: { kind: "join", from: 0, after: 1, skip: 2, belowRow: 1, key: 1 } }),
      "row 2: stitches skipped before the join",
      "pieceMismatch",
    ],
    [
      "the bridge of a joining row",
      () => changed(5, { lead: { kind: "merge", parents: [1, 2], bridges: [2], belowRow: 3, key: 1 } }),
      "row 4: join gaps",
      "pieceMismatch",
    ],
    [
      "a gap over a stitched square",
      () => holeChanged(0, { gaps: [{ at: 0, count: 1 }] }),
      "row 1: a gap is printed over a square that is stitched",
      "contentMismatch",
    ],
    [
      "a missing over-gap",
      () => holeChanged(2, { overGaps: undefined }),
      "row 3: printed shaping does not match the chart",
      "shapingMismatch",
    ],
  ])("refuses %s", (_name, corrupt, detail, failure) => {
    const target = corrupt();
    const [g, m] = target.header.pieces!.length === 1 ? [holeGrid, holeMask] : [grid, mask];
    expect(() => verifyShapedPieces(target, g, m)).toThrow(expect.objectContaining({ failure, detail }));
    expect(() => verifyShapedPieces(target, g, m)).toThrow(InstructionVerificationError);
  });

  it("refuses rows that do not add up to the unmarked squares", () => {
    const dropped = { ...result, rows: result.rows.slice(0, 1), header: { ...result.header, pieces: [] } };
    expect(() => verifyShapedPieces(dropped, grid, mask)).toThrow(
      expect.objectContaining({ failure: "pieceMismatch", detail: "the rows do not add up to the unmarked squares" }),
    );
  });
});
