import { describe, expect, it } from "vitest";
import type { NotesPage, PrintPage } from "../pages/document";
import type { SizeTablePage } from "../pages/size-table/draw";
import { testPrintDocument } from "../testing/test-print-document";
import { measureText } from "../text/print-text";
import { patternSettings, ringChart } from "../testing/pattern-document";
import {
  appendNotes,
  sizeColumnGroups,
  sizeTablePages,
  sizeTablePagesWithAllowances,
  sizingSheetPage,
} from "./size-table";

const doc = testPrintDocument({}, 0);
const SIZES = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];
const picture = { width: 4, height: 2, data: new Uint8Array(32).fill(255) };

/** Every cell's lines, first row to last. */
const bodyText = (pages: readonly SizeTablePage[]) => pages.flatMap((p) => p.rows.map((row) => row.join("|")));

describe("the sizing sheet", () => {
  it("steps down until every plain number stays on one line", () => {
    const rows = [
      ["Chest", ...SIZES.map((_, i) => `${1000 + i},250.75`)],
      ["Yarn", ...SIZES.map(() => "Worsted wool in a long colour name")],
    ];
    const page = sizingSheetPage(doc, "Sizing", SIZES, rows, ["Measured flat.", ""], picture);
    expect(page.fontSize).toBeLessThan(9);
    expect(page.rows[0].slice(1).every((cell) => cell.length === 1)).toBe(true);
    const larger = page.fontSize! + 0.25;
    const inner = page.widths[1] - 2 * (larger >= 8 ? 4 : 2);
    expect(rows[0].slice(1).some((text) => measureText(doc.fonts, "sans", larger, text) > inner)).toBe(true);
    expect(page.rows[1][1].length).toBeGreaterThan(1);
    expect(page).toMatchObject({ leading: page.fontSize! * 1.3, diagramHeight: 64, lede: ["Measured flat."] });
    expect(page.padding).toBe(page.fontSize! >= 8 ? 4 : 2);
    expect(page.widths[0]).toBeCloseTo(540 * 0.3);
    expect(page.columns.map((cell) => cell[0])).toEqual(["", ...SIZES]);
  });

  it.each([
    ["a number no size holds on one line", [["Chest", ...SIZES.map(() => "1".repeat(40))]]],
    ["more rows than a page holds at 4 pt", Array.from({ length: 120 }, (_, i) => [`Row ${i}`, ...SIZES])],
  ])("refuses %s", (_name, rows) => {
    expect(() => sizingSheetPage(doc, "Sizing", SIZES, rows, [])).toThrow(
      new RangeError("Sizing measurements and yarn exceed one printable sheet"),
    );
  });
});

describe("size-table pages", () => {
  it.each([
    [9, [5, 4]],
    [16, [8, 8]],
    [8, [8]],
    [17, [6, 6, 5]],
  ])("spreads %i sizes over column groups of %j", (count, sizes) => {
    expect(sizeColumnGroups(count).map((g) => g.length)).toEqual(sizes);
    const header = ["Colour", ...Array.from({ length: count }, (_, i) => `S${i + 1}`)];
    const pages = sizeTablePages(doc, "Yarn", header, [["Navy", ...header.slice(1).map((s) => `${s} yd`)]], []);
    expect(pages.map((p) => p.columns.length - 1)).toEqual(sizes);
    expect(pages.every((p) => p.columns[0][0] === "Colour" && p.rows[0][0][0] === "Navy")).toBe(true);
  });

  it("gives no pages without a size column", () => {
    expect(sizeTablePages(doc, "Yarn", ["Colour"], [["Navy"]], [])).toEqual([]);
  });

  it("starts a new page when rows pass the room and slices a row taller than a page", () => {
    const rows = Array.from({ length: 60 }, (_, i) => [`Colour ${i}`, `${i} yd`]);
    const tall = ["Notes", Array.from({ length: 2000 }, (_, i) => `word${i}`).join(" ")];
    const pages = sizeTablePages(doc, "Yarn", ["Colour", "M"], [...rows, tall], ["Amounts include waste."]);
    expect(pages.length).toBeGreaterThan(2);
    for (const page of pages) {
      const used = 48 + page.lede.length * 13 + page.headerHeight + page.heights.reduce((a, b) => a + b, 0);
      expect(used).toBeLessThanOrEqual(doc.content.h);
      expect(page.heights).toEqual(page.rows.map((row) => Math.max(...row.map((c) => c.length)) * 13 + 12));
    }
    const text = bodyText(pages);
    expect(text.slice(0, 60)).toEqual(rows.map((r) => r.join("|")));
    const sliced = pages.flatMap((p) => p.rows).slice(60);
    expect(sliced.length).toBeGreaterThan(1);
    expect(sliced.flatMap((row) => row[1]).join(" ")).toBe(tall[1]);
  });

  it("refuses a lede that leaves no printable row", () => {
    const lede = [Array.from({ length: 2000 }, () => "long").join(" ")];
    expect(() => sizeTablePages(doc, "Yarn", ["Colour", "M"], [["Navy", "1"]], lede)).toThrow(
      new RangeError("size table introduction leaves no printable row"),
    );
  });
});

describe("notes after a size table", () => {
  const notesPage = (lines: string[]): NotesPage => ({ kind: "notes", lines, continued: false, title: "Waste" });
  const table = (): PrintPage[] => sizeTablePages(doc, "Yarn", ["Colour", "M"], [["Navy", "1"]], ["Lede."]);

  it("joins the lines to the table's lede when they fit", () => {
    const pages = table();
    appendNotes({ content: doc.content, pages }, { pages: [notesPage(["Back · M", "10% waste."])] });
    expect(pages).toHaveLength(1);
    expect((pages[0] as SizeTablePage).lede).toEqual(["Lede.", "", "Back · M", "10% waste."]);
  });

  it("packs paragraphs onto continued notes pages when they do not", () => {
    // 47 lines per page: (672 - 34) / 13.5.
    const paragraph = (name: string, n: number) => Array.from({ length: n }, (_, i) => `${name} ${i}`);
    const lines = [...paragraph("a", 30), "", ...paragraph("b", 20), "", ...paragraph("c", 100), "", "d"];
    const pages = table();
    appendNotes({ content: doc.content, pages }, { pages: [notesPage(lines)] });
    const notes = pages.slice(1) as NotesPage[];
    expect(notes.map((p) => [p.lines.length, p.continued, p.title])).toEqual([
      [30, false, "Waste"],
      [20, true, "Waste"],
      [47, true, "Waste"],
      [47, true, "Waste"],
      [8, true, "Waste"],
    ]);
    expect(notes[1].lines).toEqual(paragraph("b", 20));
    expect(notes[4].lines).toEqual([...paragraph("c", 100).slice(94), "", "d"]);
  });

  it("appends pages that are not notes as they are", () => {
    const pages = table();
    const other: PrintPage = { kind: "terms", lines: [] };
    appendNotes({ content: doc.content, pages }, { pages: [notesPage(["x"]), other] });
    expect(pages.slice(1)).toEqual([notesPage(["x"]), other]);
  });
});

describe("waste allowances under a size table", () => {
  const piece = (title: string, wastePercent: number | undefined, yardsPerCell = 0.05) => {
    const chart = ringChart(6, 6, 2);
    return { ...chart, meta: { ...chart.meta, title }, gauge: { ...chart.gauge!, yardsPerCell, wastePercent } };
  };
  const input = { pattern: ringChart(6, 6, 2), settings: patternSettings(4), fonts: doc.fonts };
  const sets = [
    { label: "M", patterns: [piece("Back", 10), piece("Sleeve", 15)] },
    { label: "L", patterns: [piece("Back", 10), piece("Sleeve", 15)] },
    { label: "XL", patterns: [piece("Back", 12), piece("Sleeve", 15)] },
    { label: "2X", patterns: [piece("Back", 20, 0)] },
  ];
  const note = (waste: number) =>
    `Estimates come from the chart's gauge and include ${waste}% extra for tails and color changes.`;

  it("gathers each piece and percentage with its sizes into the table's lede", () => {
    const pages = sizeTablePagesWithAllowances(
      doc,
      "Yarn",
      ["Colour", "M", "L"],
      [["Navy", "1", "2"]],
      [],
      {
        ...input,
        includeMakingEssentials: true,
      },
      sets,
    );
    expect(pages).toHaveLength(1);
    const lede = (pages[0] as SizeTablePage).lede.join("\n");
    expect(lede).toBe(
      ["", "Back · M (L)", note(10), "", "Sleeve · M (L, XL)", note(15), "", "Back · XL", note(12)].join("\n"),
    );
  });

  it("adds nothing without making essentials", () => {
    const pages = sizeTablePagesWithAllowances(doc, "Yarn", ["Colour", "M"], [["Navy", "1"]], [], input, sets);
    expect((pages[0] as SizeTablePage).lede).toEqual([]);
  });
});
