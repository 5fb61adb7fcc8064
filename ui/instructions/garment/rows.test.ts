import { describe, expect, it } from "vitest";
import {
  GARMENT_PIECE_KEY,
  noStitchOf,
  type Gauge,
  type InstructionSettings,
  type PaletteEntry,
  type Pattern,
  type PieceName,
} from "../../document";
import { instructionsMarkdown } from "../documents/markdown";
import { instructionsTextWithSpans } from "../documents/text";
import { InstructionVerificationError } from "../errors";
import { generateInstructions } from "../generate/entry";
import { instructionOutline } from "../generate/outline";
import { rowLineHelpers } from "../lines/row-line";
import type { InstructionResult } from "../model/types";
import { graphNotes } from "../notes/graph";
import { speakRow } from "../spoken/speak";
import { chartOf, entry } from "../testing/fixtures";
import { edgeMoves } from "./moves";
import { garmentRowWording } from "./row-words";
import { garmentRows } from "./rows";

const GAUGE: Gauge = { stitchesPer4in: 16, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };

interface PieceOptions {
  readonly marks?: string;
  readonly record?: Record<string, unknown>;
  readonly settings?: Partial<InstructionSettings>;
  readonly palette?: PaletteEntry[];
  readonly names?: PieceName[];
}

/** A bottom-up garment piece of rows of digits (top row first), with marks, record fields and settings. */
function garmentPiece(cells: string, options: PieceOptions = {}): Pattern {
  const chart = chartOf("graphghan", cells, {
    marks: options.marks,
    gauge: GAUGE,
    settings: { colorNaming: "names", ...options.settings },
  });
  if (options.palette) Object.assign(chart, { palette: options.palette });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "bottomUp", pieceName: "Back", ...options.record };
  if (options.names) noStitchOf(chart)!.names = options.names;
  return chart;
}

const garmentOf = (result: InstructionResult) => rowLineHelpers(result, undefined).garment!;
const linesOf = (result: InstructionResult) =>
  garmentRows(garmentOf(result)).map((item) => (item.prefix ?? "") + item.text);
const printed = (chart: Pattern) => linesOf(generateInstructions(chart));

/** `count` rows of `width` stitches, top row first, in the colour `colour` gives each row number. */
const stripes = (count: number, width: number, colour: (row: number) => number) =>
  Array.from({ length: count }, (_, i) => String(colour(count - i)).repeat(width)).join(" ");

/** Rows 2 and 3 divided before column 3; the divided rows as many as `rows` - 1 above row 1. */
const dividers = (...rows: number[]) => rows.map((row) => ({ row, col: 3 }));

describe("garment rows folded into range and repeat lines", () => {
  it("prints forty plain rows as the foundation row and one range line, its last turn dropped", () => {
    expect(printed(garmentPiece(stripes(40, 6, () => 1)))).toEqual([
      "Foundation: ch 7.",
      "Row 1 (RS): Sc in 2nd ch from hook and in each ch across. (6 sts)",
      "Rows 2-40: Ch 1, sc in each st across.",
      "Fasten off. About 8 in long.",
    ]);
  });

  it.each([
    [20, ["Rows 3-20: repeat Rows 1-2"], []],
    [
      19,
      ["Rows 3-18: repeat Rows 1-2"],
      ["Row 19 (RS): Ch 1, sc in each st across, changing color: 6 Colour 1. (6 sts)"],
    ],
  ])("repeats two rows worked in turn, %d rows in all, from the foundation", (count, repeat, alone) => {
    const [lead, first, second, again, ...rest] = printed(garmentPiece(stripes(count, 6, (row) => 2 - (row % 2))));
    expect([lead, first, second]).toEqual([
      "Foundation: ch 7.",
      "Row 1 (RS): Sc in 2nd ch from hook and in each ch across. Colors, in the order worked: 6 Colour 1. (6 sts)",
      "Row 2 (WS): Ch 1, sc in each st across, changing color: 6 Colour 2. (6 sts)",
    ]);
    expect(again).toBe(
      `${repeat[0]}, but start each Row 1 with ch 1 instead of working into the foundation chain (the colors are the same). End on Row 2, a WS row.`,
    );
    expect(rest.slice(0, -1)).toEqual(alone);
  });

  it("words every row alone when asked to unfold, and spans each line over the rows it covers", () => {
    const result = generateInstructions(garmentPiece(stripes(40, 6, () => 1)));
    expect(garmentRows(garmentOf(result), true).filter((item) => item.kind === "row")).toHaveLength(40);
    const { text, rowSpans } = instructionsTextWithSpans(result);
    const range = rowSpans.find((span) => span.prefix.startsWith("Rows 2-40"));
    expect(range && [range.start, range.end, text.split("\n")[range.line]]).toEqual([
      1,
      40,
      "Rows 2-40: Ch 1, sc in each st across.",
    ]);
  });
});

describe("garment row sentences", () => {
  it.each<[string, string, string, number, string]>([
    [
      "one stitch grown into three",
      "11111 11111",
      "10001 11011",
      1,
      "Row 2 (WS): Ch 1, 3 sc in first st. (3 sts) Fasten off. About 0.5 in long, ending on a WS row.",
    ],
    [
      "one stitch decreased at the start",
      "111111 111111 111111",
      "100011 100000 000000",
      1,
      "Row 2 (WS): Ch 1, sc in first st, sc2tog, sc in each st across. (5 sts)",
    ],
    [
      "two stitches decreased at the start",
      "111111 111111 111111",
      "100011 100000 000000",
      2,
      "Row 3 (RS): Sl st in each of first 2 sts, ch 1, sc in next 3 sts. (3 sts) Fasten off. About 0.5 in long, ending on a RS row.",
    ],
  ])("%s", (_case, cells, marks, index, line) => {
    const result = generateInstructions(garmentPiece(cells, { marks }));
    const helpers = rowLineHelpers(result, undefined);
    expect(helpers.line(result.rows[index])).toBe(line);
  });

  it("divides with a marker where the next piece rejoins, and the next piece rejoins in it", () => {
    const lines = printed(
      garmentPiece(
        stripes(3, 6, () => 1),
        { record: { dividers: dividers(2, 3) } },
      ),
    );
    expect(lines).toContain(
      "Row 2 (WS): Ch 1, sc in first 3 sts. Turn; leave the other 3 sts unworked and place a marker in the first of them. (3 sts)",
    );
    expect(lines).toContain(
      "Row 2 (WS): With WS facing, rejoin Colour 1 with a sl st in the marked st, ch 1, sc in the same st and in the next 2 sts. (3 sts)",
    );
  });

  it("divides a shoulder from the neck and joins the other shoulder counted from the neck", () => {
    const names = [
      { name: "Left shoulder", anchor: { row: 0, col: 1 } },
      { name: "Right shoulder", anchor: { row: 0, col: 5 } },
    ];
    const lines = printed(
      garmentPiece(
        stripes(3, 7, () => 1),
        { marks: "0001000 0001000 0000000", names },
      ),
    );
    expect(lines).toEqual(
      expect.arrayContaining([
        "Left shoulder - Rows 2-3 (3 sts)",
        "Row 2 (WS): Ch 1, sc in first 3 sts. Turn; leave the other 4 sts unworked (1 of them are the neck and stay unworked; the right shoulder is made from the other 3). (3 sts)",
        "Row 2 (WS): With WS facing, join Colour 1 with a sl st in the 3rd st counting from the first st of Row 1 (the st next to the neck gap), ch 1, sc in the same st and in the next 2 sts. (3 sts)",
      ]),
    );
  });

  it("marks a pocket opening, keeps the piece a join starts with on the hook, and joins the sections again", () => {
    const chart = garmentPiece(
      stripes(5, 6, () => 1),
      {
        record: { dividers: dividers(2, 3, 4), slitRows: [2, 4] },
      },
    );
    expect(printed(chart)).toEqual(
      expect.arrayContaining([
        "Row 2 (WS) - pocket opening starts: Ch 1, sc in first 3 sts. Turn; leave the other 3 sts unworked and place a marker in the first of them. (3 sts)",
        "Row 4 (WS): Ch 1, sc in each st across. (3 sts) Fasten off.",
        "Row 4 (WS): Ch 1, sc in each st across. (3 sts) Do not fasten off. The pocket opening is complete, about 1 in from the start, ending on a WS row.",
        "Row 5 (RS) - pocket opening closes: Ch 1, sc in each st across the right side (3 sts), then sc in each st across the left side (3 sts). (6 sts) Fasten off. About 1 in long, ending on a RS row.",
      ]),
    );
  });

  it("names the landmarks a row reaches only with a gauge, and the side the row ends on", () => {
    const result = generateInstructions(
      garmentPiece(
        stripes(6, 6, () => 1),
        { record: { landmarks: [{ id: "underarm", row: 4 }] } },
      ),
    );
    expect(linesOf(result)).toContain(
      "Row 4 (WS): Ch 1, sc in each st across. (6 sts) The piece reaches the underarm, about 1 in from the start, ending on a WS row.",
    );
    const garment = { ...result.header.garment!, gauge: undefined };
    expect(linesOf({ ...result, header: { ...result.header, garment } }).slice(2)).toEqual([
      "Rows 2-6: Ch 1, sc in each st across.",
      "Fasten off.",
    ]);
  });

  it("writes UK terms throughout a piece, its colours spelt the British way", () => {
    const chart = garmentPiece("111222 111222 111222", {
      record: { dividers: dividers(2, 3) },
      settings: { terms: "UK" },
    });
    const lines = printed(chart);
    expect(lines.filter((line) => /\bsc/.test(line))).toEqual([]);
    expect(lines).toContain(
      "Row 2 (WS): With WS facing, rejoin Colour 2 with a sl st in the marked st, ch 1, dc in the same st and in the next 2 sts. Colours, in the order worked: 3 Colour 2. (3 sts)",
    );
    expect(lines).toContain(
      "Row 1 (RS): Dc in 2nd ch from hook and in each ch across, changing colour: 3 Colour 2, 3 Colour 1. (6 sts)",
    );
  });

  it("escapes a colour label for Markdown in the colour lines and the rows", () => {
    const palette = [entry(1, { name: "Navy*" }), entry(2)];
    const markdown = instructionsMarkdown(
      generateInstructions(
        garmentPiece(
          stripes(4, 6, (n) => 1 + (n % 2)),
          { palette },
        ),
      ),
    );
    expect(markdown).toContain("- **Navy\\***: 12 sts");
    expect(markdown).toContain("- **Row 2 (WS):** Ch 1, sc in each st across, changing color: 6 Navy\\*. (6 sts)");
    expect(markdown.replaceAll("Navy\\*", "")).not.toContain("Navy");
  });
});

describe("garment rows proved against the row below", () => {
  /** The message of the proof that fails on the row at `index` of a result changed by `change`. */
  function failure(chart: Pattern, index: number, change: (result: InstructionResult) => InstructionResult) {
    const result = change(generateInstructions(chart));
    try {
      garmentRowWording(garmentOf(result), index);
    } catch (error) {
      if (!(error instanceof InstructionVerificationError)) throw error;
      return [error.failure, error.rowNumber, error.detail, error.expected, error.actual];
    }
    return null;
  }
  const hole = garmentPiece("11111 11111 11111 11111", { marks: "00000 00000 00100 00000" });
  const withRow = (index: number, change: object) => (result: InstructionResult) => ({
    ...result,
    rows: result.rows.map((row, i) => (i === index ? { ...row, ...change } : row)),
  });

  it("words a buttonhole and the row over it", () => {
    expect(printed(hole).slice(2, 4)).toEqual([
      "Row 2 (WS): Ch 1, sc in first 2 sts, ch 1, skip next 1 sts, sc in next 2 sts. (4 sts)",
      "Row 3 (RS): Ch 1, sc in first 2 sts, sc in each of the next 1 ch, sc in next 2 sts. (5 sts)",
    ]);
  });

  it.each([
    [
      "a hole that skips more than the row below has",
      hole,
      1,
      withRow(1, { gaps: [{ at: 1, count: 2 }] }),
      ["shapingMismatch", 2, "row 2: the words around the hole use 6 of 5 sts and make 4", 5, 6],
    ],
    [
      "a row over a hole that makes fewer than its total",
      hole,
      2,
      withRow(2, { total: 6 }),
      ["shapingMismatch", 3, "row 3: the words around the hole use 4 of 4 sts and make 5", 6, 5],
    ],
    [
      "a join of sections that do not add up to its row",
      garmentPiece(
        stripes(5, 6, () => 1),
        { record: { dividers: dividers(2, 3, 4) } },
      ),
      7,
      (result: InstructionResult) => ({
        ...result,
        header: {
          ...result.header,
          pieces: result.header.pieces!.map((piece) => (piece.index === 1 ? { ...piece, lastTotal: 4 } : piece)),
        },
      }),
      ["pieceMismatch", 5, "row 5: the joined sections have 7 sts, the row has 6", 6, 7],
    ],
  ])("refuses %s", (_case, chart, index, change, expected) => {
    expect(failure(chart, index, change)).toEqual(expected);
  });

  it.each([
    [{ below: 6, total: 5, shaping: { startDec: 1, startInc: 0, endDec: 0, endInc: 0 } }, ["dec1", "none", 3]],
    [{ below: 2, total: 1, shaping: { startDec: 1, startInc: 0, endDec: 0, endInc: 0 } }, ["step", "none", 1]],
    [{ below: 6, total: 4, shaping: { startDec: 1, startInc: 0, endDec: 1, endInc: 0 } }, ["dec1", "dec1", 0]],
    [{ below: 6, total: 9, shaping: { startDec: 0, startInc: 1, endDec: 0, endInc: 2 } }, ["inc1", "incN", 5]],
    [{ below: 1, total: 3, shaping: { startDec: 0, startInc: 1, endDec: 0, endInc: 1 } }, ["inc3", "none", 0]],
  ])("reads the ends of %j", (facts, [start, end, middle]) => {
    const moves = edgeMoves({ number: 4, offset: 0, leave: 0, joined: false, ...facts });
    expect([moves.start.kind, moves.end.kind, moves.middle]).toEqual([start, end, middle]);
  });

  it.each([
    [
      { below: 6, total: 6, shaping: { startDec: 1, startInc: 0, endDec: 0, endInc: 0 } },
      "the written moves make 5 sts, the row has 6",
    ],
    [
      { below: 6, total: 1, shaping: { startDec: 4, startInc: 0, endDec: 3, endInc: 0 } },
      "the edge moves use more stitches than the row below has (6)",
    ],
  ])("refuses the ends of %j", (facts, detail) => {
    expect(() => edgeMoves({ number: 4, offset: 0, leave: 0, joined: false, ...facts })).toThrow(
      expect.objectContaining({ failure: "shapingMismatch", rowNumber: 4, detail: `row 4: ${detail}` }),
    );
  });
});

describe("garment rows in the other renderings", () => {
  it("reads a garment row aloud as its sentence, its abbreviations said in full", () => {
    const result = generateInstructions(garmentPiece(stripes(3, 6, () => 1)));
    const spoken = speakRow(result, result.rows[0]);
    expect([spoken.head, spoken.steps, spoken.tail]).toEqual([
      "Row 1. Right side, right to left.",
      ["Single crochet in 2nd chain from hook and in each chain across. (6 stitches)"],
      [],
    ]);
  });

  it("gives the graph notes of a shaped piece the garment header and each row's shaping in garment words", () => {
    const notes = graphNotes(
      instructionOutline(garmentPiece("111111 111111 111111", { marks: "100011 100000 000000" }))!,
    );
    expect(notes[0]).toBe("Worked in rows of single crochet (sc), in US crochet terms.");
    expect(notes).toEqual(
      expect.arrayContaining([
        "Foundation: ch 7.",
        "Row 2: Decrease 1 st at the start.",
        "Row 3: Decrease 2 sts at the start. Fasten off.",
        "After the last row, fasten off and weave in the ends.",
        "sc2tog = single crochet 2 together: work 2 sts into one, decreasing 1 st",
      ]),
    );
  });
});
