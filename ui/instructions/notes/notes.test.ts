import { describe, expect, it } from "vitest";
import { generateC2C } from "../c2c/generate";
import { generateBeadLoom } from "../crafts/beads";
import { generateRows } from "../crochet/rows";
import { generateTunisian } from "../crochet/tunisian";
import type { InstructionResult } from "../model/types";
import { entry, gridOf, paletteOf } from "../testing/fixtures";
import { settingsFor } from "../testing/render";
import { enWording } from "../wording/en-wording";
import { graphNotes } from "./graph";
import { makingNotes } from "./making";
import { plainSummary } from "./summary";

const palette = paletteOf(3);
const c2c = (cells: string) => generateC2C(gridOf(cells), palette, settingsFor("c2c"));
/** A result as an outline gives it: the header without rows. */
const outlineOf = (result: InstructionResult): InstructionResult => ({ ...result, rows: [] });

describe("plain summaries", () => {
  it("says nothing of later rows or shaping for a one-tile C2C chart", () => {
    expect(plainSummary(c2c("1"), enWording())).toEqual([
      "Start with one tile in the bottom right corner of the chart.",
    ]);
  });

  it.each([
    ["a square", "12 21", "Each row is one tile longer until you reach the corner, then one tile shorter to the end."],
    [
      "a rectangle",
      "123 213",
      "Each row is one tile longer until the first corner, stays the same length (increase on one edge, decrease on the other) until the second corner, then gets one tile shorter to the end.",
    ],
  ])("gives %s C2C chart its shaping paragraph", (_name, cells, shaping) => {
    const summary = plainSummary(c2c(cells), enWording());
    expect(summary.slice(1)).toEqual([
      expect.stringMatching(/^Row 2 starts at the bottom edge/),
      "The rows are diagonals that cross the chart from the bottom right corner to the top left corner.",
      shaping,
    ]);
  });

  it("never tells a Tunisian maker to turn, and tells a square-stitch maker that rows turn", () => {
    const tunisian = plainSummary(
      generateTunisian(gridOf("12 21"), palette, settingsFor("tunisian")),
      enWording(),
    ).join(" ");
    expect(tunisian).toContain("Tunisian is never turned");
    expect(tunisian).not.toMatch(/\bturn (after|at)\b/);
    const square = plainSummary(
      generateBeadLoom(gridOf("12 21"), palette, settingsFor("beadLoom", { rowOrder: "alternating" })),
      enWording(),
    );
    expect(square).toContain(
      "The rows go back and forth: at the end of each row, turn and work the next row in the other direction.",
    );
  });

  it("explains a cell of two stitches in the summary and in the making notes", () => {
    const result = generateRows(gridOf("12 21"), palette, settingsFor("graphghan"), { cellStitches: 2 });
    const means = "Each chart square is worked as 2 sc across and 1 row up.";
    expect(plainSummary(result, enWording())).toContain(means);
    expect(makingNotes(result, enWording())).toContain(means);
    expect(
      plainSummary(generateRows(gridOf("12"), palette, settingsFor("graphghan")), enWording()).join(" "),
    ).not.toContain("Each chart square");
  });
});

describe("making notes", () => {
  it("gives a graphghan chart its summary line, size, rows, foundation and, with essentials, the recipes", () => {
    const result = generateRows(gridOf("12 21"), [entry(1), entry(2)], settingsFor("tapestry", { terms: "UK" }), {
      craft: "tapestry",
    });
    const notes = makingNotes(result, enWording(), { includeMakingEssentials: true });
    expect(notes.slice(0, 3)).toEqual([
      "Tapestry crochet · dc · UK terms · right-handed",
      "Chart: 2 × 2 squares (width × height).",
      "Row 1 is the bottom row of the chart. Rows are worked back and forth: odd rows (RS) read right to left, even rows (WS) read the other way.",
    ]);
    expect(notes[3]).toBe(
      "Foundation: ch 3 (2 dc + 1 turning ch). Row 1 begins in the 2nd ch from the hook. The turning ch does not count as a stitch.",
    );
    expect(notes.at(-1)).toMatch(/^Change colour by completing .* For tapestry, lay unused yarn/);
    expect(makingNotes(result, enWording())).toHaveLength(4);
  });
});

describe("graph notes", () => {
  it("lists the corner notes of a 3 x 5 C2C outline after the rows where they happen", () => {
    const notes = graphNotes(outlineOf(generateC2C(gridOf("111 111 111 111 111"), palette, settingsFor("c2c"))));
    const corners = notes.filter((line) => line.startsWith("After Row"));
    expect(corners.map((line) => line.slice(0, 12))).toEqual(["After Row 3:", "After Row 5:"]);
    expect(notes).toContain(
      "After the final row or diagonal, fasten off: cut the yarn leaving a tail for weaving in, draw the tail through the last loop and secure it. Weave in all ends on the wrong side and block according to the yarn care instructions.",
    );
    expect(notes.at(-1)).toMatch(/ = /);
  });

  it("writes the shaping of each shaped row by number, without colours", () => {
    const mask = Uint8Array.from("100010000010001", Number);
    const result = generateRows(gridOf("01110 11111 01110"), palette, settingsFor("graphghan"), { noStitch: { mask } });
    const notes = graphNotes(result);
    expect(notes.filter((line) => /^Row \d:/.test(line))).toEqual([
      "Row 2: Start: ch 2, sc in the 2nd ch from the hook and in each ch back to the row (1 new st). At the end of the row, work the last 1 st as fsc beyond the end of the row below.",
      "Row 3: Start: sl st across the first st, then ch 1. Leave the last st unworked. Fasten off.",
    ]);
    expect(notes.join("\n")).not.toMatch(/\d (A|B|C)\b/);
  });
});
