import { describe, expect, it } from "vitest";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import {
  combineSizeTexts,
  combineSizeWriting,
  expandCombinedBlocks,
  lineTokens,
  type SizeWriting,
  type WrittenLine,
} from "./combined-text";

const texts = (sizes: Readonly<Record<string, readonly string[]>>) =>
  Object.entries(sizes).map(([size, lines]) => ({ size, text: lines.join("\n") }));

/** Combines free lines and checks that every size reads back into exactly its lines. */
function combined(sizes: Readonly<Record<string, readonly string[]>>, options = {}) {
  const result = combineSizeTexts(texts(sizes), translate, options);
  for (const [size, lines] of Object.entries(sizes)) expect(result.expand(size)).toEqual(lines);
  return result.text.split("\n");
}

describe("combining free lines of several sizes", () => {
  it.each([
    {
      name: "a first row that differs in its chain count and total, US terms",
      first: [
        "Row 1: Ch 20, sc2tog, sc in next 3 sts [20 sts]",
        "Row 1: Ch 22, sc2tog, sc in next 3 sts [22 sts]",
        "Row 1: Ch 24, sc2tog, sc in next 3 sts [24 sts]",
      ],
      printed: "Row 1: Ch 20 (22, 24), sc2tog, sc in next 3 sts [20 (22, 24) sts]",
    },
    {
      name: "the same in UK terms, whose two-together is dc2tog",
      first: [
        "Row 1: Ch 20, dc2tog, 2tog [20 sts]",
        "Row 1: Ch 22, dc2tog, 2tog [22 sts]",
        "Row 1: Ch 24, dc2tog, 2tog [24 sts]",
      ],
      printed: "Row 1: Ch 20 (22, 24), dc2tog, 2tog [20 (22, 24) sts]",
    },
  ])("prints $name once, each differing number as a tuple", ({ first, printed }) => {
    expect(combined({ S: [first[0]], M: [first[1]], L: [first[2]] })).toEqual([printed]);
  });

  it("never takes the 2 of a two-together, or a number touching a letter or _, for a number", () => {
    expect(lineTokens("sc2tog, 2tog, dc2tog 3 st_4 x5 é6 ж7 8").numbers).toEqual(["3", "8"]);
    expect(lineTokens("Ch 20, sc2tog [20 sts]").parts).toEqual(["Ch ", ", sc2tog [", " sts]"]);
  });

  it("reads a row prefix's number though it touches a letter, and nothing after the prefix", () => {
    expect(lineTokens("R12: R2tog in 3 sts", "R12: ".length).numbers).toEqual(["12", "3"]);
    expect(lineTokens("R12: R2tog in 3 sts").numbers).toEqual(["3"]);
  });

  it.each([
    ["1,234.5", "0.75", "Yarn: 1,234.5 (0.75) yd"],
    ["12,000", "9.5", "Yarn: 12,000 (9.5) yd"],
  ])("keeps %s and %s each one number and reads them back", (a, b, printed) => {
    expect(lineTokens(`Yarn: ${a} yd`).numbers).toEqual([a]);
    expect(combined({ S: [`Yarn: ${a} yd`], M: [`Yarn: ${b} yd`] })).toEqual([printed]);
  });

  it("reads back lines that already hold tuple-like text as they were, never another way", () => {
    // "5 (8) (6, 7)" could be the tuple 5 (8) then the literal "(6, 7)", or 5 then a tuple of 8 and "6, 7".
    const sizes = { S: ["Work 5 (6, 7) times", "Ch 1 (2)"], M: ["Work 8 (6, 7) times", "Ch 3 (2)"] };
    expect(combined(sizes)).toEqual(["Work 5 (8) (6, 7) times", "Ch 1 (3) (2)"]);
  });

  it("prints one size's extra middle line under its label between the shared lines", () => {
    const sizes = {
      S: ["Row 1: Ch 10 [10 sts]", "Row 2: sc [10 sts]", "Row 3: Fasten off."],
      M: ["Row 1: Ch 12 [12 sts]", "Row 2: sc [12 sts]", "Row 3: Fasten off."],
      L: ["Row 1: Ch 14 [14 sts]", "Row 2: sc [14 sts]", "Work even for 2 in.", "Row 3: Fasten off."],
    };
    expect(combined(sizes)).toEqual([
      "Row 1: Ch 10 (12, 14) [10 (12, 14) sts]",
      "Row 2: sc [10 (12, 14) sts]",
      "Size L",
      "Work even for 2 in.",
      "All sizes:",
      "Row 3: Fasten off.",
    ]);
    expect(combined(sizes, { headingMark: "## " })).toContain("## Size L");
  });

  it("labels a single size only when size blocks are forced", () => {
    expect(combined({ M: ["Row 1: Ch 12"] })).toEqual(["Row 1: Ch 12"]);
    expect(combined({ M: ["Row 1: Ch 12"] }, { forceSizeBlocks: true })).toEqual(["Size M", "Row 1: Ch 12"]);
    expect(combined({ S: [], M: ["Row 1: Ch 12"] }, { forceSizeBlocks: true })).toEqual(["Size M", "Row 1: Ch 12"]);
  });

  it("trims texts, drops empty lines and trailing blanks, and gives nothing for a size it does not hold", () => {
    const result = combineSizeTexts(texts({ S: ["  a 1  ", "", "b   "], M: ["a 2", "b"] }), translate);
    expect(result.text).toBe("a 1 (2)\nb");
    expect(result.expand("S")).toEqual(["a 1", "b"]);
    expect(result.expand("XL")).toEqual([]);
  });

  it.each([
    ["free lines", () => combineSizeTexts(texts({ M: ["a"] }).concat(texts({ M: ["b"] })), translate)],
    [
      "written rows",
      () =>
        combineSizeWriting(
          [
            { size: "M", text: "" },
            { size: "M", text: "" },
          ],
          translate,
        ),
    ],
  ])("refuses duplicate sizes in %s", (_, combine) => {
    expect(combine).toThrow("duplicate combined size");
  });

  it.each([
    ["a tuple that lost a value", { text: "Ch 20 (22)" }, "invalid combined tuple for L"],
    ["a mark that no longer stands in front", { mark: "# " }, "invalid combined tuple for L"],
    ["a group without row words", { kind: "group" as const }, "combined group has no row words"],
  ])("refuses to read back %s", (_, damage, message) => {
    const result = combineSizeTexts(texts({ S: ["Ch 20"], M: ["Ch 22"], L: ["Ch 24"] }), translate);
    expect(expandCombinedBlocks(result.blocks, "L", translate)).toEqual(["Ch 24"]);
    expect(() => expandCombinedBlocks([{ ...result.blocks[0], ...damage }], "L", translate)).toThrow(message);
  });
});

/** Written lines one row each, with the prefix "Row n: ". */
function written(
  size: string,
  lines: readonly string[],
  totals: readonly number[],
  headings: readonly number[] = [],
): SizeWriting {
  const writing: WrittenLine[] = lines.map((text, i) =>
    headings.includes(i)
      ? { text, heading: true }
      : { text, span: { start: i, end: i + 1, prefix: /^Row \d+: /.exec(text)?.[0] ?? "" } },
  );
  return { size, text: lines.join("\n"), writing, rows: totals.map((total, i) => ({ number: i + 1, total })) };
}

describe("combining written rows of several sizes", () => {
  it("prints the common head once, each size's rest under its label, carrying the heading mark", () => {
    const s = written("S", ["Front", "Row 2: Ch 1 [10 sts]", "Row 3: end [10 sts]"], [0, 10, 10], [0]);
    const m = written("M", ["Front", "Row 2: Ch 1 [12 sts]", "Row 3: other [12 sts]"], [0, 12, 12], [0]);
    const result = combineSizeWriting([s, m], translate, { headingMark: "# " });
    expect(result.text.split("\n")).toEqual([
      "# Front",
      "Row 2: Ch 1 [10 (12) sts]",
      "# Size S",
      "Row 3: end [10 sts]",
      "# Size M",
      "Row 3: other [12 sts]",
    ]);
    expect(result.expand("M")).toEqual(["Front", "Row 2: Ch 1 [12 sts]", "Row 3: other [12 sts]"]);
  });

  it("cuts the head back to open each size's block with a section heading just before the sizes part", () => {
    const lines = (last: string) => ["Row 1: a [5 sts]", "Back", "Row 2: b [5 sts]", last];
    const s = written("S", lines("Row 3: c [5 sts]"), [5, 0, 5, 5], [1]);
    const m = written("M", lines("Row 3: d [5 sts]"), [5, 0, 5, 5], [1]);
    expect(combineSizeWriting([s, m], translate).text.split("\n")).toEqual([
      "Row 1: a [5 sts]",
      "Size S",
      "Back",
      "Row 2: b [5 sts]",
      "Row 3: c [5 sts]",
      "Size M",
      "Back",
      "Row 2: b [5 sts]",
      "Row 3: d [5 sts]",
    ]);
  });

  it("trims the first written line fully and its prefix at the start, and drops blank lines", () => {
    const entry: SizeWriting = {
      size: "M",
      text: "",
      writing: [
        { text: "  R12: R2tog [8 sts]  ", span: { start: 0, end: 1, prefix: "  R12: " } },
        { text: "   " },
        { text: "R13: x [8 sts] ", span: { start: 1, end: 2, prefix: "R13: " } },
      ],
      rows: [
        { number: 12, total: 8 },
        { number: 13, total: 8 },
      ],
    };
    const result = combineSizeWriting([entry], translate, { forceSizeBlocks: true });
    expect(result.text).toBe("Size M\nR12: R2tog [8 sts]\nR13: x [8 sts]");
    expect(result.blocks[1].numbers).toEqual([["12"], ["8"]]);
    expect(combineSizeWriting([], translate).text).toBe("");
  });
});
