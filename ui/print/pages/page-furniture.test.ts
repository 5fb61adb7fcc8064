import { describe, expect, it } from "vitest";
import { printedCol, printedRow } from "./document";
import { testPrintDocument } from "../testing/test-print-document";
import { drawnTexts, recordingTarget, type RecordedOp } from "../testing/recording-target";
import { measureText } from "../text/print-text";
import { drawHatch, drawNoStitchCell } from "./hatch";
import { drawPageFrame, drawPageHeading } from "./page-frame";
import { drawSpecGrid, placeSpecGrid, specGridHeight, type SpecDef } from "./specifications-grid";

const doc = testPrintDocument();
const { fonts } = doc;
const texts = (ops: readonly RecordedOp[]) => drawnTexts(ops).map((t) => t.text);

function frame(document = doc, pageIndex = 0, hidden = false) {
  const target = recordingTarget({ hiddenText: hidden });
  drawPageFrame(target, document, pageIndex);
  return target.ops;
}

describe("page frame", () => {
  it.each([
    [
      "the third page of a document with offset 10 and 25 pages in all",
      { pageOffset: 10, totalPages: 25 },
      2,
      "Page 13 of 25",
    ],
    ["a lone document counts its own pages", {}, 1, "Page 2 of 3"],
  ])("numbers %s", (_, overrides, pageIndex, want) => {
    const ops = frame(testPrintDocument(overrides), pageIndex);
    const page = drawnTexts(ops).find((t) => t.text.startsWith("Page"))!;
    expect(page.text).toBe(want);
    expect(page.font).toBe("mono");
    expect(page.x + measureText(fonts, "mono", 6.5, want)).toBeCloseTo(612 - 36, 9);
    expect(page.y).toBe(792 - 36 - 3);
  });

  it("sets the head name right-aligned and the title in the rest, with rules under the head and over the foot", () => {
    const ops = frame();
    const [head, title] = drawnTexts(ops);
    expect([head.text, title.text]).toEqual(["Ann Maker", "Autumn Leaves Blanket"]);
    expect(head.x + measureText(fonts, "sans", 8.5, "Ann Maker")).toBeCloseTo(576, 9);
    expect([title.x, title.y, title.font]).toEqual([36, 45, "sansBold"]);
    const rules = ops.filter((o) => o.op === "line").map((o) => o.args.slice(0, 4));
    expect(rules).toEqual([
      [36, 50, 576, 50],
      [36, 743, 576, 743],
    ]);
  });

  it("cuts a head name longer than half the head, and the title then gets the rest of the width", () => {
    const headName = "Designer with a very long name indeed, and a studio name after it, and a town";
    const title = "A long title that also needs all the room it can get on the page head of every page";
    const ops = frame(testPrintDocument({ headName, info: { ...doc.info, title, designer: "", copyright: "" } }));
    const [head, set] = drawnTexts(ops);
    expect(head.text.endsWith("…")).toBe(true);
    const headWidth = measureText(fonts, "sans", 8.5, head.text);
    expect(headWidth).toBeLessThanOrEqual(540 / 2 - 8);
    expect(set.text.endsWith("…")).toBe(true);
    expect(measureText(fonts, "sansBold", 8.5, set.text)).toBeLessThanOrEqual(540 - headWidth - 16);
  });

  it("cuts the copyright to the room the page number leaves", () => {
    const copyright = "© 2026 Ann Maker. ".repeat(8);
    const ops = frame(testPrintDocument({ info: { ...doc.info, title: "T", designer: "", copyright } }));
    const line = drawnTexts(ops).find((t) => t.text.startsWith("©"))!;
    const pageWidth = measureText(fonts, "mono", 6.5, "Page 1 of 3");
    expect(line.text.endsWith("…")).toBe(true);
    expect(measureText(fonts, "mono", 6.5, line.text)).toBeLessThanOrEqual(540 - pageWidth - 16);
  });

  it("with the line on the first page only, only the file's first page shows it, and every page hides the token", () => {
    const marked = (pageOffset: number) =>
      testPrintDocument({
        pageOffset,
        buyerMark: { token: "K7Q2", line: "Licensed to Ann · Order 1042", placement: "firstPage" },
        buyerMarkHeight: 11,
      });
    const shown = [0, 1, 2].map((i) => texts(frame(marked(0), i, true)).includes("Licensed to Ann · Order 1042"));
    expect(shown).toEqual([true, false, false]);
    expect(texts(frame(marked(5), 0, true))).not.toContain("Licensed to Ann · Order 1042");
    for (const i of [0, 1, 2]) {
      const hidden = frame(marked(0), i, true).filter((o) => o.op === "hiddenText");
      expect(hidden.map((o) => o.args)).toEqual([["Marrowlace buyer mark: K7Q2", 36, 756, 2]]);
    }
    // a target without hidden text is simply not asked
    expect(() => frame(marked(0), 0, false)).not.toThrow();
  });

  it.each([
    ["top", 36 + 26 + 6.5],
    ["bottom", 792 - 36 - 13 - (11 - 6.5) / 2 - 1],
  ] as const)("places the buyer line at the %s", (placement, baseline) => {
    const document = testPrintDocument({
      buyerMark: { token: "T", line: "Licensed to Ann", placement },
      buyerMarkHeight: 11,
    });
    const line = drawnTexts(frame(document, 1)).find((t) => t.text === "Licensed to Ann")!;
    expect(line.y).toBeCloseTo(baseline, 9);
    expect(line.x + measureText(fonts, "sans", 6.5, "Licensed to Ann") / 2).toBeCloseTo(306, 9);
  });

  it("stacks notice lines above the brand band and a bottom buyer line", () => {
    const document = testPrintDocument({
      noticeLines: ["First notice line", "Second notice line"],
      noticeHeight: 19,
      brand: {
        businessName: "Loop & Co",
        logo: { width: 4, height: 2, data: new Uint8ClampedArray(32) },
        scope: "every",
      },
      brandHeight: 26,
      buyerMark: { token: "T", line: null, placement: "bottom" },
      buyerMarkHeight: 11,
    });
    const ops = frame(document, 1);
    const notices = drawnTexts(ops).filter((t) => t.text.includes("notice"));
    const top = 792 - 36 - 13 - 11 - 26 - 19;
    expect(notices.map((n) => n.y)).toEqual([top + 6.5, top + 6.5 + 8]);
    const logo = ops.find((o) => o.op === "image")!;
    // the band's top is 26 above the buyer line, the 16-high logo centred in it
    expect(logo.args.slice(0, 4)).toEqual([36, 792 - 36 - 13 - 11 - 26 + 5, 32, 16]);
    expect(texts(ops)).toContain("Loop & Co");
  });

  it("shows a brand of scope none on no page's footer, and leaves the footer band off a cover", () => {
    const brand = { businessName: "Loop & Co", logo: null, scope: "every" as const };
    const cover = testPrintDocument({
      brand,
      brandHeight: 26,
      pages: [{ kind: "cover" }, { kind: "notes", lines: [], continued: false }],
    });
    expect(texts(frame(cover, 0))).not.toContain("Loop & Co");
    expect(texts(frame(cover, 1))).toContain("Loop & Co");
    const none = testPrintDocument({ brand: { ...brand, scope: "none" }, brandHeight: 26 });
    expect(texts(frame(none, 0))).not.toContain("Loop & Co");
  });
});

describe("page heading", () => {
  it("cuts the title to leave the tag its room, and sets the tag right-aligned", () => {
    const target = recordingTarget();
    const title = "Materials for the whole blanket, every colour and every yarn, with lots";
    drawPageHeading(target, doc, title, "MATERIALS");
    const [set, tag] = drawnTexts(target.ops);
    const tagWidth = measureText(fonts, "mono", 7, "MATERIALS");
    expect(measureText(fonts, "sansBold", 16, set.text)).toBeLessThanOrEqual(doc.content.w - tagWidth - 12);
    expect([set.x, set.y]).toEqual([doc.content.x, doc.content.y + 16]);
    expect(tag.x + tagWidth).toBeCloseTo(doc.content.x + doc.content.w, 9);
    expect(tag.y).toBe(doc.content.y + 14);
  });
});

describe("hatching and no-stitch cells", () => {
  type Segment = [number, number, number, number];
  const hatch = (x: number, y: number, w: number, h: number, spacing: number): Segment[] => {
    const target = recordingTarget();
    drawHatch(target, x, y, w, h, spacing, 0.35);
    return target.ops.map((o) => o.args.slice(0, 4) as Segment);
  };

  it("lines of two neighbouring cells meet on their common edge", () => {
    const left = hatch(10, 10, 8, 8, 2);
    const right = hatch(18, 10, 8, 8, 2);
    // every line leaving the left cell through x = 18 enters the right cell at the same point
    // (a line through a shared corner only touches the other cell)
    const inside = (y: number) => y > 10 && y < 18;
    const leaving = left.filter(([, , x2, y2]) => x2 === 18 && inside(y2)).map(([, , , y2]) => y2);
    const entering = right.filter(([x1, y1]) => x1 === 18 && inside(y1)).map(([, y1]) => y1);
    expect(leaving.length).toBeGreaterThan(0);
    expect(entering.sort()).toEqual(leaving.sort());
    for (const [x1, y1, x2, y2] of [...left, ...right]) expect(x1 + y1).toBeCloseTo(x2 + y2, 9);
  });

  it.each([
    ["a zero side", 0, 5, 2],
    ["no spacing", 5, 5, 0],
  ])("draws nothing with %s", (_, w, h, spacing) => {
    expect(hatch(0, 0, w, h, spacing)).toEqual([]);
  });

  it("drops the corner points a line only touches", () => {
    // x + y = 0 and x + y = 20 touch the square (0, 0, 10, 10) in one point each
    expect(hatch(0, 0, 10, 10, 10)).toEqual([[0, 10, 10, 0]]);
  });

  it.each([
    ["blank", ["fillRect", "strokeRect"]],
    ["shaded", ["fillRect", "line", "strokeRect"]],
  ] as const)("a %s no-stitch cell", (style, ops) => {
    const target = recordingTarget();
    drawNoStitchCell(target, { noStitch: { style }, settings: doc.settings }, 0, 0, 4, 4);
    expect([...new Set(target.ops.map((o) => o.op))]).toEqual(ops);
  });

  it("takes the settings' style when the document has no no-stitch record", () => {
    const target = recordingTarget();
    drawNoStitchCell(target, { noStitch: null, settings: { ...doc.settings, noStitch: "blank" } }, 0, 0, 4, 4);
    expect(target.ops.map((o) => o.op)).toEqual(["fillRect", "strokeRect"]);
  });
});

describe("printed numbers", () => {
  it.each([
    [true, false, 0, 0, 40, 1],
    [false, true, 0, 0, 1, 60],
    [true, true, 39, 59, 1, 1],
  ])(
    "rows bottom-up %s, columns right-to-left %s: row %s, col %s print as %s and %s",
    (rowsBottomUp, colsRightToLeft, row, col, r, c) => {
      const d = testPrintDocument({ rowsBottomUp, colsRightToLeft });
      expect([printedRow(d, row), printedCol(d, col)]).toEqual([r, c]);
    },
  );
});

describe("specification grid", () => {
  const def = (label: string, span = false): SpecDef => ({ label, value: `${label} value`, span });

  it.each<[string, SpecDef[], number, [number, number][]]>([
    ["nothing", [], 0, []],
    [
      "two items share a row",
      [def("Yarn"), def("Hook")],
      14 + 32,
      [
        [0, 0],
        [1, 0],
      ],
    ],
    [
      "a fourth item opens a row",
      [def("a"), def("b"), def("c"), def("d")],
      14 + 64,
      [
        [0, 0],
        [1, 0],
        [2, 0],
        [0, 1],
      ],
    ],
    [
      "a span item closes a partly filled row",
      [def("Yarn"), def("Notions", true), def("Gauge")],
      14 + 96,
      [
        [0, 0],
        [0, 1],
        [0, 2],
      ],
    ],
    [
      "a span item first",
      [def("Notions", true), def("Yarn")],
      14 + 64,
      [
        [0, 0],
        [0, 1],
      ],
    ],
  ])("%s", (_, defs, height, cells) => {
    expect(specGridHeight(defs)).toBe(height);
    const placed = placeSpecGrid(defs, 10, 100, 300);
    expect(placed.map((p) => [(p.x - 10) / 100, (p.y - 114) / 32])).toEqual(cells);
    for (const p of placed) expect(p.width).toBe(p.span ? 300 : 92);
  });

  it("sets each label over its value, cut to the item's width", () => {
    const target = recordingTarget();
    drawSpecGrid(
      target,
      doc,
      [{ label: "Yarn", value: "Worsted weight wool in twelve colours from one dye lot" }],
      0,
      0,
      300,
    );
    const [label, value] = drawnTexts(target.ops);
    expect([label.text, label.font, label.y]).toEqual(["Yarn", "mono", 14 + 7]);
    expect([value.font, value.y]).toEqual(["sansBold", 14 + 21]);
    expect(value.text.endsWith("…")).toBe(true);
    expect(measureText(fonts, "sansBold", 10, value.text)).toBeLessThanOrEqual(92);
  });
});
