import { describe, expect, it } from "vitest";
import { generateKnit } from "../crafts/knit";
import { generateFilet } from "../crochet/filet";
import { generateRows } from "../crochet/rows";
import { entry, gridOf } from "../testing/fixtures";
import { settingsFor } from "../testing/render";
import { usedAbbreviations } from "./content";
import { instructionsMarkdown } from "./markdown";
import { instructionsText, instructionsTextWithSpans } from "./text";

const palette = [
  entry(1, { name: "Navy", yarn: { brand: "Loop", line: "Soft", colorName: "Midnight", colorCode: "12" } } as never),
  entry(2, { name: "Cream" }),
];
const small = generateRows(gridOf("12 21"), palette, settingsFor("graphghan"), { title: "Tiles" });

describe("plain text documents", () => {
  it("prints title, plain summary, colours, abbreviations and rows", () => {
    expect(instructionsText(small, { header: "default" })).toBe(
      [
        "Tiles",
        "",
        "Start at the bottom right corner of the chart.",
        "Row 1 reads right to left and Row 2 reads left to right; the rows keep alternating.",
        "Work from the bottom of the chart towards the top.",
        "",
        "Colors:",
        "  A — Navy (2 blocks)",
        "  B — Cream (2 blocks)",
        "",
        "Abbreviations:",
        "  RS = right side",
        "  sc = single crochet",
        "  WS = wrong side",
        "",
        "Row 1 (RS, right to left): 1 A, 1 B (2 sc)",
        "Row 2 (WS, left to right): 1 A, 1 B (2 sc)",
        "",
      ].join("\n"),
    );
  });

  it("prints the title then directly the rows with no header, and no abbreviations block", () => {
    const text = instructionsText(small, { header: "none", showColorKey: false });
    expect(text).toBe(
      "Tiles\n\nRow 1 (RS, right to left): 1 A, 1 B (2 sc)\nRow 2 (WS, left to right): 1 A, 1 B (2 sc)\n",
    );
    expect(usedAbbreviations(small, { header: "none" })).toEqual([]);
  });

  it("prints a custom header without its trailing empty lines and points row spans at the right lines", () => {
    const format = {
      header: "custom",
      headerText: "Made for Ada\nWash cold\n\n\n",
      showColorKey: false,
      showTitle: false,
    };
    const { text, rowSpans } = instructionsTextWithSpans(small, format);
    const lines = text.split("\n");
    expect(lines.slice(0, 3)).toEqual(["Made for Ada", "Wash cold", ""]);
    expect(rowSpans.map((span) => [lines[span.line], span.start, span.end])).toEqual([
      ["Row 1 (RS, right to left): 1 A, 1 B (2 sc)", 0, 1],
      ["Row 2 (WS, left to right): 1 A, 1 B (2 sc)", 1, 2],
    ]);
  });

  it("prints a yarn key, and no colour or yarn key for filet", () => {
    expect(
      instructionsText(small, { yarnKey: "key", colorLabel: "letter", header: "none", showColorKey: false }),
    ).toContain("Yarn:\n  A: Navy, Loop Soft, Midnight #12\n  B: Cream\n\n");
    const filet = instructionsText(generateFilet(gridOf("10"), palette, settingsFor("filet")), { yarnKey: "key" });
    expect(filet).not.toMatch(/Colors:|Yarn:/);
  });

  it("counts a colour named like a stitch as a colour, not an abbreviation", () => {
    const knit = generateKnit(
      gridOf("12"),
      [entry(1, { name: "sc" }), entry(2, { name: "Cream" })],
      settingsFor("knitStranded", { colorNaming: "names" }),
    );
    expect(usedAbbreviations(knit, undefined).map((e) => e.abbr)).toEqual(["K", "RS"]);
    expect(usedAbbreviations(small, undefined).map((e) => e.abbr)).toContain("sc");
  });

  it("adds the finishing sentence and the warnings with making essentials", () => {
    const blank = generateRows(gridOf("10"), palette, settingsFor("graphghan"));
    const text = instructionsText(blank, { header: "none" }, { includeMakingEssentials: true });
    expect(text).toMatch(
      /\n\nAfter the final row or diagonal, fasten off: [^\n]+\n\nNotes:\n {2}- 1 cell has no color/,
    );
  });
});

describe("Markdown documents", () => {
  it("prints headings, bold labels and rows as list items", () => {
    expect(instructionsMarkdown(small, { header: "none" })).toBe(
      [
        "# Tiles",
        "",
        "## Colors",
        "",
        "- **A** — Navy (2 blocks)",
        "- **B** — Cream (2 blocks)",
        "",
        "## Rows",
        "",
        "- **Row 1 (RS, right to left):** 1 A, 1 B (2 sc)",
        "- **Row 2 (WS, left to right):** 1 A, 1 B (2 sc)",
        "",
      ].join("\n"),
    );
  });

  it("puts the first line of a detailed header in italics and escapes labels", () => {
    const odd = generateRows(
      gridOf("1"),
      [entry(1, { name: "a_b" })],
      settingsFor("graphghan", { colorNaming: "names" }),
      { title: "*Rose*" },
    );
    const markdown = instructionsMarkdown(odd, undefined);
    expect(markdown).toMatch(
      /^# \\\*Rose\\\*\n\n\*Graphghan crochet · sc · US terms · right-handed\*\n\n- Chart: 1 × 1 squares/,
    );
    expect(markdown).toContain("- **a\\_b** (1 block)");
  });
});

describe("documents of shaped pieces", () => {
  it("heads each piece after an empty line, gives its foundation, and spaces rows only within a piece", () => {
    const mask = Uint8Array.from("00100000000000000000", Number);
    const cells = gridOf("11011 11111 11111 11111");
    const result = generateRows(cells, palette, settingsFor("graphghan"), { noStitch: { mask } });
    const format = { header: "none", showColorKey: false, showTitle: false, blankLineBetweenRows: true };
    const { text, headingLines, rowSpans } = instructionsTextWithSpans(result, format);
    const lines = text.split("\n");
    expect(lines.slice(0, 8)).toEqual([
      "A · Main piece · Rows 1–3 · 5 sts",
      "Foundation: ch 6. Row 1 begins with sc in the 2nd ch from the hook and has 5 sts.",
      "Row 1 (RS, right to left): 5 A (5 sc)",
      "",
      "Row 2 (WS, left to right): 5 A (5 sc)",
      "",
      "Row 3 (RS, right to left): 5 A (5 sc)",
      "",
    ]);
    expect(headingLines.map((at) => lines[at].slice(0, 13))).toEqual([
      "A · Main piec",
      "B · Left side",
      "C · Right sid",
    ]);
    expect(rowSpans.filter((span) => span.prefix).map((span) => lines[span.line].startsWith(span.prefix))).toEqual([
      true,
      true,
      true,
      true,
      true,
    ]);
  });
});
