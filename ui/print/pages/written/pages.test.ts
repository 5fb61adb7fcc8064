import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { patternSettings, ringChart, withLongRow, writtenRows } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { DEFAULT_PRINT_WORDING as wording } from "../../wording/default-wording";
import { instructionBlocks } from "./blocks";
import { keyStripSize, layoutInstructionPages } from "./pages";

const fonts = loadTestPrintFonts();

describe("instruction pages", () => {
  const content = { x: 36, y: 62, w: 500, h: 300 };
  const legend = buildPrintDocument({ pattern: ringChart(10, 10, 5), settings: patternSettings(6.35), fonts }).legend!;
  const layout = (written: ReturnType<typeof writtenRows>, box = content) =>
    layoutInstructionPages({
      written,
      blocks: instructionBlocks(written, fonts, wording, box.w),
      content: box,
      wording,
      info: { instructionsTag: "US terms" } as never,
      legend,
      lede: ["Lede."],
    });

  it("repeats the open section's heading with its whole row range on a continued page", () => {
    const pages = layout(writtenRows(40, (row) => (row >= 5 ? "increase" : undefined)));
    expect(pages.length).toBeGreaterThan(1);
    expect(pages[0].heading).toBe("");
    expect(pages[1].heading).toBe("Increase · rows 5–40 (continued)");
    expect(pages.map((p) => p.last)).toEqual(pages.map((_, i) => i === pages.length - 1));
    expect(pages.flatMap((p) => p.blocks.filter((b) => b.row !== null).map((b) => b.row))).toEqual(
      Array.from({ length: 40 }, (_, i) => i + 1),
    );
  });

  it("prints the whole text when a row's line is out of order, and splits a row taller than a page", () => {
    const broken = { ...writtenRows(3), rows: writtenRows(3).rows.map((r, i) => (i === 1 ? { ...r, line: 0 } : r)) };
    expect(instructionBlocks(broken, fonts, wording, 500).map((b) => b.row)).toEqual([null]);
    const long = writtenRows(1);
    const tall = {
      ...long,
      text: `${long.text}\n${Array.from({ length: 60 }, () => "  then 2 more stitches of Shade 2").join("\n")}`,
    };
    const pages = layout(tall);
    const rowBlocks = pages
      .flatMap((p) => p.blocks)
      .filter((b) => b.lines.length > 0 && b.lines[0].text.startsWith("Row 1") === false && b.row !== null);
    expect(rowBlocks).toEqual([]);
    expect(pages.length).toBeGreaterThan(2);
    expect(pages.filter((p) => p.range !== null).map((p) => p.range)).toEqual([{ first: 1, last: 1 }]);
  });

  it("names the open section on every page after the first, also on pages holding only the middle of a long row", () => {
    const pages = layout(
      withLongRow(
        writtenRows(3, () => "increase"),
        2,
        80,
      ),
    );
    expect(pages.length).toBeGreaterThan(3);
    expect(pages.map((p) => p.heading)).toEqual(
      pages.map((_, i) => (i === 0 ? "" : "Increase · rows 1–3 (continued)")),
    );
  });

  it("holds four colour chips a row in a 36 point strip for five colours on a 500 point page", () => {
    const five = { rows: Array.from({ length: 5 }, () => legend.rows[0]), noStitchCells: 0 };
    expect(keyStripSize(five, 500)).toEqual({ perRow: 4, height: 36 });
    expect(keyStripSize({ rows: [], noStitchCells: 0 }, 500).height).toBe(0);
  });
});
