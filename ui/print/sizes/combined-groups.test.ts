import { describe, expect, it } from "vitest";
import { PRINT_TEXT_EN } from "../wording/text.en";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { printMessages } from "../wording/format";
import {
  expandGroup,
  matchTemplate,
  rowWordsOf,
  templatePattern,
  type RowSpan,
  type RowWordsHeader,
} from "./combined-groups";
import { combineSizeWriting, type SizeWriting } from "./combined-text";

/** A small garment header: the row words are made from its terms and main stitch. */
const header = (terms: "US" | "UK", stitch = "sc"): RowWordsHeader => ({
  garment: { pieceName: "Left front" },
  settings: { terms },
  stitch: stitch as RowWordsHeader["stitch"],
});
const US = rowWordsOf(header("US"))!;
const UK = rowWordsOf(header("UK"))!;

const plain = (n: number, total: number) => `Row ${n}: Ch 1, sc in each st across, turn. [${total} sts]`;
const dec = (n: number, total: number) =>
  `Row ${n}: Ch 1, sc in first st, sc2tog, sc in next ${total - 4} sts, sc2tog, sc in last st, turn. [${total} sts]`;
const inc = (n: number, total: number) =>
  `Row ${n}: Ch 1, 2 sc in first st, sc in next ${total - 4} sts, 2 sc in last st, turn. [${total} sts]`;
const endDec = (n: number, total: number) =>
  `Row ${n}: Ch 1, sc in each st to last 3 sts, sc2tog, sc in last st, turn. [${total} sts]`;

/** A size's rows, one line each, with its totals read from the lines. */
function size(name: string, lines: readonly string[]): SizeWriting {
  const totals = lines.map((line) => Number(/\[(\d+) sts\]$/.exec(line)?.[1] ?? 0));
  return {
    size: name,
    text: lines.join("\n"),
    writing: lines.map((text, i) => ({ text, span: { start: i, end: i + 1, prefix: `Row ${i + 1}: ` } })),
    rows: totals.map((total, i) => ({ number: i + 1, total })),
  };
}

/** Two sizes sharing their first row, so that the rest of `rows` is one size's block with the first row's total carried in. */
function grouped(rows: readonly string[], words = US) {
  const entries = [size("S", rows), size("M", [rows[0]])];
  const result = combineSizeWriting(entries, translate, { words });
  expect(result.expand("S")).toEqual(rows);
  return result.text.split("\n").slice(2);
}

describe("the row words of a garment", () => {
  it.each([
    ["US", "sc", "sc", "Ch 2, 2 sc in first st"],
    ["UK", "sc", "dc", "Ch 2, 2 dc in first st"],
    ["US", "hdc", "hdc", "Ch 2, 2 hdc in first st"],
    ["US", "puff", "sc", "Ch 2, 2 sc in first st"],
  ] as const)("in %s terms with main stitch %s write %s", (terms, stitch, sc, startInc) => {
    const words = rowWordsOf(header(terms, stitch))!;
    expect(words.params.sc).toBe(sc);
    expect(words.params.sc2tog).toBe(`${sc}2tog`);
    expect(words.startInc1(2)).toBe(startInc);
  });

  it("are none without a garment header, and then nothing is grouped", () => {
    expect(rowWordsOf({ settings: { terms: "US" }, stitch: "sc" })).toBeUndefined();
    const rows = [plain(1, 30), plain(2, 30), dec(3, 28), dec(4, 26)];
    expect(combineSizeWriting([size("S", rows), size("M", [rows[0]])], translate).text.split("\n")).toHaveLength(5);
  });
});

describe("shaping groups", () => {
  it("print three decreases within plain rows as one span line and one decrease line", () => {
    const rows = [
      plain(1, 30),
      plain(2, 30),
      dec(3, 28),
      plain(4, 28),
      dec(5, 26),
      plain(6, 26),
      dec(7, 24),
      plain(8, 24),
    ];
    expect(grouped(rows)).toEqual([
      "Rows 2-8, starting with 30 sts: Ch 1, sc in each st across, turn, except on the shaping rows below.",
      "Decrease rows 3, 5, 7: Ch 1, sc in first st, sc2tog, sc in each st to last 3 sts, sc2tog, sc in last st, turn [28, 26, 24 sts]",
    ]);
  });

  it("name increases, mixed shaping and each kind of clause on a line of its own, in order of first appearance", () => {
    const rows = [plain(1, 20), inc(2, 22), inc(3, 24), endDec(4, 23), dec(5, 21), inc(6, 23)];
    expect(grouped(rows)).toEqual([
      "Rows 2-6: Ch 1, sc in each st across, turn, except on the shaping rows below.",
      "Increase rows 2, 3, 6: Ch 1, 2 sc in first st, sc in each st to last st, 2 sc in last st, turn [22, 24, 23 sts]",
      "Decrease row 4: Ch 1, sc in each st to last 3 sts, sc2tog, sc in last st, turn [23 sts]",
      "Decrease row 5: Ch 1, sc in first st, sc2tog, sc in each st to last 3 sts, sc2tog, sc in last st, turn [21 sts]",
    ]);
  });

  it("count as neither decrease nor increase without a total carried in", () => {
    const rows = [dec(1, 28), dec(2, 26)];
    const result = combineSizeWriting([size("S", rows)], translate, { words: US, forceSizeBlocks: true });
    expect(result.text.split("\n")[2]).toMatch(/^Shaping rows 1, 2: /);
    expect(result.expand("S")).toEqual(rows);
  });

  it("are written in the garment's terms", () => {
    const uk = (line: string) => line.replaceAll("sc", "dc");
    const rows = [plain(1, 30), dec(2, 28), dec(3, 26)].map(uk);
    expect(grouped(rows, UK)[1]).toBe(
      "Decrease rows 2, 3: Ch 1, dc in first st, dc2tog, dc in each st to last 3 sts, dc2tog, dc in last st, turn [28, 26 sts]",
    );
  });

  it.each([
    ["a single shaping row", [plain(1, 30), plain(2, 30), dec(3, 28), plain(4, 28)]],
    ["shaping rows too small to count their middle", [plain(1, 9), dec(2, 7), dec(3, 5), plain(4, 5)]],
    ["rows that skip a row number", [plain(1, 30), dec(2, 28), dec(4, 26)]],
    ["a plain row whose total changed", [plain(1, 30), dec(2, 28), plain(3, 27), dec(4, 25)]],
  ])("leave %s as single lines", (_, rows) => {
    expect(grouped(rows)).toEqual(rows.slice(1));
  });
});

describe("reading a group back", () => {
  const text = [
    "Rows 2-5, starting with 30 sts: Ch 1, sc in each st across, turn, except on the shaping rows below.",
    "Decrease rows 3, 5: Ch 1, sc in first st, sc2tog, sc in each st to last 3 sts, sc2tog, sc in last st, turn [28, 26 sts]",
  ];
  const spans: RowSpan[] = [2, 3, 4, 5].map((n) => ({ from: n, to: n, prefix: `Row ${n}: ` }));
  const read = (lines: readonly string[], rowSpans = spans) => expandGroup(US, translate, lines.join("\n"), rowSpans);

  it("gives every row of the span from the printed text", () => {
    expect(read(text)).toEqual([plain(2, 30), dec(3, 28), plain(4, 28), dec(5, 26)]);
    const range = [spans[0], spans[1], { from: 4, to: 4, prefix: "Row 4: " }, spans[3]];
    expect(read(text, range)).toHaveLength(4);
  });

  const swap = (line: number, from: string, to: string) => text.map((t, i) => (i === line ? t.replace(from, to) : t));
  it.each([
    ["a span whose end comes before its start", swap(0, "2-5", "5-2"), spans, "combined group span is invalid"],
    ["a span with a count that is not a number", swap(0, "30 sts", "3o sts"), spans, "combined group span is invalid"],
    [
      "a clause that is not a plain row",
      swap(0, "each st across", "each st"),
      spans,
      "combined group plain rows are invalid",
    ],
    ["a line of no shaping template", [...text, "Work even."], spans, "combined group shaping line is invalid"],
    [
      "rows not separated by comma and space",
      swap(1, "3, 5", "3,5"),
      spans,
      "combined group has an invalid number list",
    ],
    ["fewer totals than rows", swap(1, "28, 26 sts", "28 sts"), spans, "combined group row and count lists differ"],
    ["a row outside the span", swap(1, "3, 5", "3, 7"), spans, "combined group row is outside its span"],
    ["a row listed twice", [...text, text[1]], spans, "combined group row is outside its span"],
    [
      "a start count when the first row is shaped",
      swap(1, "3, 5", "2, 5"),
      spans,
      "combined group start count does not match its first row",
    ],
    ["a gap between the rows' spans", text, [spans[0], spans[1], spans[3]], "combined group row provenance is invalid"],
    [
      "a shaping row's span over two rows",
      text,
      [spans[0], { from: 3, to: 4, prefix: "Row 3: " }, spans[3]],
      "combined shaping row cannot cover a range",
    ],
    [
      "a plain span over a shaping row",
      text,
      [{ from: 2, to: 3, prefix: "Rows 2-3: " }, spans[2], spans[3]],
      "combined plain range contains shaping",
    ],
    [
      "a decrease row of 5 stitches",
      swap(1, "28, 26 sts", "28, 5 sts"),
      spans,
      "combined shaping row has too few stitches",
    ],
    [
      "a clause no shaping row is written in",
      swap(1, "sc2tog, sc in last st", "sc in last 2 sts"),
      spans,
      "combined shaping row is not a recognised verified row",
    ],
  ])("refuses %s", (_, lines, rowSpans, message) => {
    expect(() => read(lines, rowSpans)).toThrow(message);
  });
});

describe("the catalogue's templates", () => {
  const samples: Readonly<Record<string, string>> = {
    from: "3",
    to: "17",
    count: "24",
    clause: "Ch 1, sc in each st across, turn",
    rows: "3, 5, 7",
    counts: "28, 26, 24",
    size: "XL",
  };
  const keys = Object.keys(PRINT_TEXT_EN).filter((key) => /^print\.sizes\.(group\w+|sizeHeading|allSizes)$/.test(key));

  it.each(keys.flatMap((key) => [1, 2].map((plural) => [key, plural] as const)))(
    "%s reads back through its own pattern (plural count %i)",
    (key, plural) => {
      const names = Object.keys(samples).filter((name) => PRINT_TEXT_EN[key].includes(`{${name}}`));
      const fixed: Record<string, number> = PRINT_TEXT_EN[key].includes("plural") ? { count: plural } : {};
      const pattern = templatePattern(translate, key, names, fixed);
      const values = Object.fromEntries(pattern.names.map((name) => [name, samples[name]]));
      expect(matchTemplate(pattern, translate(key, { ...values, ...fixed }))).toEqual(values);
    },
  );

  it("covers the seven templates, and a template whose placeholders touch does not read back", () => {
    expect(keys).toHaveLength(7);
    const touching = templatePattern(printMessages({ key: "{a}{b}" }, "en-US"), "key", ["a", "b"]);
    expect(matchTemplate(touching, "12")).toBeUndefined();
  });
});
