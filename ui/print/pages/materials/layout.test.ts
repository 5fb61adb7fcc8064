import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { pdfPagesOf } from "../../painter/pdf-pages";
import { defaultDeflater } from "../../pdf/deflate";
import { writePdf } from "../../pdf/write-pdf";
import { chartSymbolPath } from "../../symbols/symbol-paths";
import { writeChecked } from "../../testing/pdf-file";
import { dividedChart, patternSettings, ringChart } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { run } from "../../testing/tools";
import { layoutMaterialsPages, type MaterialsContext, type MaterialsPage, type MaterialsPiece } from "./layout";

const fonts = loadTestPrintFonts();
const screenshots = fileURLToPath(new URL("../../../../build/screenshots/", import.meta.url));
const materialsOnly = { cover: false, notes: false, materials: true, chart: false, instructions: false, terms: false };

const piece = (tag: string): MaterialsPiece => ({
  tag,
  name: `Piece ${tag}`,
  fromRow: 1,
  toRow: 4,
  firstTotal: 9,
  lastTotal: 9,
});
const pieces = (n: number) => Array.from({ length: n }, (_, i) => piece(String.fromCharCode(65 + i)));

/** A two-colour key without a lede or specifications, on a page `h` points high. */
function context(h: number, changes: Partial<MaterialsContext> = {}): MaterialsContext {
  const pattern = ringChart(10, 10, 2);
  const doc = buildPrintDocument({ pattern, settings: patternSettings(6.35, { sections: materialsOnly }), fonts });
  const blank = { yarnText: "", hookText: "", gaugeText: "", finishedText: "", notionsText: "" };
  return {
    content: { x: 36, y: 62, w: 500, h },
    legend: doc.legend!,
    wording: doc.wording,
    fonts,
    info: { ...doc.info, ...blank },
    pattern,
    noStitchStyle: "shaded",
    hasNoStitchRecord: false,
    pieces: [],
    essentials: false,
    withAmounts: true,
    ...changes,
  };
}

const piecesPerPage = (pages: readonly MaterialsPage[]) => pages.map((p) => p.pieces.length);

describe("the garment pieces table on materials pages", () => {
  it("lists the pieces no-stitch marks split the chart into, also when written rows are not printed", () => {
    const doc = buildPrintDocument({
      pattern: dividedChart(24, 30, 14),
      settings: patternSettings(6.35, { sections: materialsOnly }),
      fonts,
    });
    const [page] = doc.pages as MaterialsPage[];
    expect(page.pieces.map((p) => [p.tag, p.name, p.fromRow, p.toRow, p.firstTotal, p.lastTotal])).toEqual([
      ["A", "Main piece", 1, 16, 24, 24],
      ["B", "Right side", 17, 30, 11, 11],
      ["C", "Left side", 17, 30, 11, 11],
    ]);
  });

  it("puts the table on the last page only, moving rows that leave it no room, and prints none for one piece", () => {
    const pages = layoutMaterialsPages(context(190, { pieces: pieces(3) }));
    expect(pages.map((p) => [p.rows.length, p.pieces.length])).toEqual([
      [1, 0],
      [1, 3],
    ]);
    expect(piecesPerPage(layoutMaterialsPages(context(600, { pieces: pieces(1) })))).toEqual([0]);
  });

  it.each([
    ["5 pieces with room for 4 split 3 and 2, never 4 and 1", 190, 5, [3, 2]],
    ["3 pieces with room for 2 start a new page together", 160, 3, [0, 3]],
  ])("with essentials, %s", (_, h, count, split) => {
    const pages = layoutMaterialsPages(context(h, { pieces: pieces(count), essentials: true }));
    expect(piecesPerPage(pages).slice(0, split.length)).toEqual(split);
    expect(pages[0].rows).toHaveLength(2);
  });

  it("keeps every footnote on the last page without essentials, and lets them run on with essentials", () => {
    const fixed = layoutMaterialsPages(context(130));
    expect(fixed.map((p) => p.footnotes.length > 0)).toEqual(fixed.map((_, i) => i === fixed.length - 1));
    const flowing = layoutMaterialsPages(context(130, { essentials: true }));
    expect(flowing.filter((p) => p.footnotes.length > 0).length).toBeGreaterThan(1);
    expect(flowing.flatMap((p) => p.footnotes).length).toBeGreaterThan(fixed.flatMap((p) => p.footnotes).length);
  });
});

describe("the essentials footnotes", () => {
  const notes = (changes: Partial<MaterialsContext>) =>
    layoutMaterialsPages(context(2000, { essentials: true, ...changes })).flatMap((p) => p.footnotes);
  const base = context(2000);
  const [first, second] = base.legend.rows;

  it("spell out each material, its written labels and strands, and the amounts that are unknown", () => {
    const legend = {
      ...base.legend,
      rows: [
        {
          ...first,
          letter: "A",
          name: "Oat",
          material: "Worsted wool",
          code: "1234",
          itemCode: true,
          noLongerMade: true,
          lot: "77",
          writtenLabels: ["MC"],
          strands: 2,
          entry: { ...first.entry!, yarn: { weight: "4" } },
        },
        { ...second, letter: "B", name: "Moss", material: "", code: "88", estimate: "120 yd", strands: 1 },
      ],
    };
    expect(notes({ legend })).toEqual(
      expect.arrayContaining([
        "A · Oat · Worsted wool · Item # 1234 · no longer made · worsted (medium, 4) · Lot # 77",
        "B · Moss · #88",
        "MC = A · Oat",
        "A · Oat: 2 strands; B · Moss: 1 strand",
        "Oat: Amount unavailable — measure the material used in a swatch.",
      ]),
    );
  });

  it.each([
    ["the key's total amount", { legend: { ...base.legend, totalAmount: "240 yd" } }, "Total amount: 240 yd"],
    [
      "the caller's note when amounts are left out",
      { withAmounts: false, amountsWithheldNote: "Per size." },
      "Per size.",
    ],
    [
      "the unavailable note, once, after the colours it names when there is no total",
      { amountsUnavailableNote: "Measure a swatch." },
      "Shade 1, Shade 2: Measure a swatch.",
    ],
  ])("end with %s", (_, changes, last) => {
    const all = notes(changes as Partial<MaterialsContext>);
    expect(all[all.length - 1]).toBe(last);
    expect(all.filter((n) => n.endsWith(last.split(": ").at(-1)!))).toHaveLength(1);
  });
});

describe("a materials page with the pieces table", () => {
  it("reads back from the PDF and is kept as a screenshot", async () => {
    const doc = buildPrintDocument({
      pattern: dividedChart(24, 30, 14),
      settings: patternSettings(6.35, { sections: materialsOnly }),
      fonts,
      info: { title: "Divided Vest Back" },
      includeMaterialsEssentials: true,
    });
    const bytes = await writePdf(pdfPagesOf(doc), fonts, {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: doc.info.title, creationDate: new Date(Date.UTC(2026, 0, 1)) },
    });
    const path = writeChecked("materials-pieces.pdf", bytes);
    const text = run("pdftotext", ["-layout", path, "-"]).replace(/\s+/g, " ");
    for (const expected of [
      "Pieces",
      "A Main piece Rows 1–16 · 24 sts",
      "B Right side Rows 17–30 · 11 sts",
      "C Left side Rows 17–30 · 11 sts",
      "Amount unavailable — measure the material used in a swatch.",
    ])
      expect(text).toContain(expected);
    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", ["-png", "-r", "90", "-f", "1", "-l", "1", path, join(screenshots, "print-materials-pieces")]);
  });
});
