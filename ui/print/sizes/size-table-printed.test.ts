import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { printDocumentsPdf } from "../export/pdf";
import type { PrintDocument } from "../pages/document";
import { SIZE_TABLE_TEXT, type SizeTablePage } from "../pages/size-table/draw";
import { writeChecked } from "../testing/pdf-file";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { sizeTableDocument } from "../testing/size-table-document";
import { run } from "../testing/tools";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
interface Word {
  readonly text: string;
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** The words pdftotext finds on each page, with their boxes in points from the top left. */
function pageWords(path: string): Word[][] {
  const xml = run("pdftotext", ["-bbox-layout", path, "-"]);
  return xml
    .split("<page ")
    .slice(1)
    .map((page) =>
      [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
        (m) => ({ x0: +m[1], y0: +m[2], x1: +m[3], y1: +m[4], text: m[5].replace(/&amp;/g, "&") }),
      ),
    );
}

interface Cell {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
  readonly words: readonly string[];
}

/** Each cell's rectangle, placed as the page drawing places it. */
function cellBoxes(doc: PrintDocument, page: SizeTablePage): Cell[] {
  const leading = page.leading ?? SIZE_TABLE_TEXT.leading;
  let y = doc.content.y + 34 + (page.diagram ? (page.diagramHeight ?? 64) + 8 : 0) + page.lede.length * leading + 8;
  const cells: Cell[] = [];
  for (const [row, h] of [
    [page.columns, page.headerHeight] as const,
    ...page.rows.map((r, i) => [r, page.heights[i]] as const),
  ]) {
    let x = doc.content.x;
    row.forEach((lines, col) => {
      cells.push({ x, y, w: page.widths[col], h, words: lines.join(" ").split(/\s+/).filter(Boolean) });
      x += page.widths[col];
    });
    y += h;
  }
  return cells;
}

describe("size-table pages in print", () => {
  it("prints a sizing sheet and a sixteen-size yarn table whose words stay in their cells", async () => {
    const fonts = loadTestPrintFonts();
    const doc = sizeTableDocument(fonts);
    expect(doc.pages.map((page) => page.kind)).toEqual(["sizeTable", "sizeTable", "sizeTable"]);
    const bytes = await printDocumentsPdf([doc], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en-US",
    });
    const path = writeChecked("size-table.pdf", bytes);

    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((font) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(font))).toBe(true);

    const words = pageWords(path);
    expect(words).toHaveLength(3);
    doc.pages.forEach((page, p) => {
      const laid = page as SizeTablePage;
      const texts = words[p].map((w) => w.text);
      for (const label of laid.columns.slice(1).flat()) expect(texts).toContain(label);
      const cells = cellBoxes(doc, laid);
      const tableTop = cells[0].y;
      const inTable = words[p].filter((w) => w.y0 >= tableTop - 0.5 && w.y1 < doc.content.y + doc.content.h);
      expect(inTable.length).toBe(cells.reduce((n, c) => n + c.words.length, 0));
      for (const word of inTable) {
        const cx = (word.x0 + word.x1) / 2;
        const cy = (word.y0 + word.y1) / 2;
        const cell = cells.find((c) => cx >= c.x && cx <= c.x + c.w && cy >= c.y && cy <= c.y + c.h);
        expect(cell, `${word.text} on page ${p + 1}`).toBeDefined();
        expect(cell!.words, `${word.text} on page ${p + 1}`).toContain(word.text);
        expect(word.x0).toBeGreaterThanOrEqual(cell!.x);
        expect(word.x1).toBeLessThanOrEqual(cell!.x + cell!.w);
        expect(word.y0).toBeGreaterThanOrEqual(cell!.y - 0.5);
        expect(word.y1).toBeLessThanOrEqual(cell!.y + cell!.h + 0.5);
      }
      // Every word of every cell was printed.
      const printed = words[p].map((w) => w.text);
      for (const cell of cells) for (const w of cell.words) expect(printed).toContain(w);
    });
    // The missing yardage prints as a dash in the colour's row and in the totals of those sizes.
    const dashes = words.slice(1).flatMap((page) => page.filter((w) => w.text === "—"));
    expect(dashes).toHaveLength(6);

    mkdirSync(screenshots, { recursive: true });
    ["sheet", "yarn-1", "yarn-2"].forEach((name, i) =>
      run("pdftoppm", [
        "-png",
        "-r",
        "80",
        "-f",
        `${i + 1}`,
        "-l",
        `${i + 1}`,
        "-singlefile",
        path,
        `${screenshots}print-size-table-${name}`,
      ]),
    );
  });
});
