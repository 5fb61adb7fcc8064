import { describe, expect, it } from "vitest";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { testSymbolPath } from "../testing/pdf-file";
import type { PrintTarget } from "../core/target";
import { PdfObjectTable } from "./object-table";
import { PdfPageCanvas } from "./page-canvas";
import { PdfResources } from "./resources";

const fonts = loadTestPrintFonts();
const black = { r: 0, g: 0, b: 0 };
const ink = { r: 28, g: 25, b: 22 };

function page(height = 792) {
  const resources = new PdfResources(new PdfObjectTable(), fonts, testSymbolPath);
  const canvas = new PdfPageCanvas(resources, height);
  return { canvas, resources, lines: () => new TextDecoder().decode(canvas.content()).split("\n").slice(0, -1) };
}

describe("PdfPageCanvas content", () => {
  it("clamps colour channels to 0..255 and opacity to 0..1, so every component written is in 0..1", () => {
    const { canvas, lines } = page(100);
    canvas.fillRect(0, 0, 10, 10, { r: 300, g: -5, b: Number.NaN });
    canvas.line(0, 0, 10, 0, { r: 127.5, g: Number.POSITIVE_INFINITY, b: 0 }, 1);
    canvas.fillRect(0, 0, 10, 10, black, -0.5);
    canvas.polygon([0, 0, 10, 0, 5, 5], black, Number.NEGATIVE_INFINITY);
    expect(lines()).toEqual([
      "1 0 0 rg",
      "0 90 10 10 re f",
      "0.5 1 0 RG",
      "1 w",
      "0 100 m 10 100 l S",
      "q /GA1 gs 0 0 0 rg 0 90 10 10 re f Q",
      "q /GA1 gs 0 0 0 rg 0 100 m 10 100 l 5 95 l h f Q",
    ]);
  });

  it("writes text as glyph ids of the font, baseline turned into PDF space", () => {
    const { canvas, lines } = page();
    canvas.text("AB", 36, 100, "sans", 10, ink);
    const [a, b] = fonts.sans.glyphs("AB").map((g) => g.toString(16).padStart(4, "0"));
    expect(lines()).toEqual(["0.11 0.098 0.086 rg", `BT /sans 10 Tf 1 0 0 1 36 692 Tm <${a}${b}> Tj ET`]);
  });

  it("writes colour, width and dash only when they change; alpha fills keep the remembered colour", () => {
    const { canvas, lines } = page(100);
    canvas.fillRect(0, 0, 10, 10, black);
    canvas.fillRect(10, 0, 10, 10, black);
    canvas.fillRect(0, 10, 10, 10, ink, 0.5);
    canvas.fillRect(0, 20, 10, 10, black);
    canvas.line(0, 0, 50, 0, black, 1);
    canvas.line(0, 5, 50, 5, black, 1);
    canvas.line(0, 10, 50, 10, black, 1, [2, 1.5]);
    canvas.strokeRect(1, 2, 3, 4, black, 1);
    canvas.polygon([0, 0, 10, 0, 5, 5], ink);
    expect(lines()).toEqual([
      "0 0 0 rg",
      "0 90 10 10 re f",
      "10 90 10 10 re f",
      "q /GA1 gs 0.11 0.098 0.086 rg 0 80 10 10 re f Q",
      "0 70 10 10 re f",
      "0 0 0 RG",
      "1 w",
      "0 100 m 50 100 l S",
      "0 95 m 50 95 l S",
      "[2 1.5] 0 d",
      "0 90 m 50 90 l S",
      "[] 0 d",
      "1 94 3 4 re S",
      "0.11 0.098 0.086 rg",
      "0 100 m 10 100 l 5 95 l h f",
    ]);
  });

  it("draws symbols from fonts of 256 symbols, placing the 100-unit box at the square's bottom", () => {
    const { canvas, resources, lines } = page(100);
    canvas.symbol(300, 10, 20, 8, black);
    canvas.symbol(5, 10, 20, 8, black);
    expect(lines()).toEqual([
      "0 0 0 rg",
      "BT /SY1 8 Tf 1 0 0 1 10 72 Tm <2c> Tj ET",
      "BT /SY0 8 Tf 1 0 0 1 10 72 Tm <05> Tj ET",
    ]);
    expect(resources.symbolFont(300)).toEqual({ name: "SY1", code: 44 });
  });

  it("writes hidden text in Helvetica with non-ASCII as ? and parentheses escaped", () => {
    const { canvas, resources, lines } = page(100);
    canvas.hiddenText("Größe (2) \\", 5, 90, 4);
    expect(lines()).toEqual(["q BT 3 Tr /VQH 4 Tf 1 0 0 1 5 10 Tm (Gr??e \\(2\\) \\\\) Tj ET Q"]);
    expect(resources.dictionary()).toContain("/VQH << /Type /Font /Subtype /Type1 /BaseFont /Helvetica");
  });

  it("places pictures with cm and reuses a picture, and an alpha state, drawn again", () => {
    const { canvas, resources, lines } = page(100);
    const rgba = new Uint8Array(2 * 2 * 4);
    const other = new Uint8Array(2 * 2 * 4);
    canvas.image(10, 10, 20, 30, 2, 2, rgba, 0.5);
    canvas.image(40, 10, 20, 30, 2, 2, other, 0.5);
    canvas.image(10, 50, 20, 30, 2, 2, rgba);
    canvas.cellsImage(0, 0, 100, 100, 1, 1, new Uint8Array(3));
    expect(lines()).toEqual([
      "q /GA1 gs 20 0 0 30 10 60 cm /Im1 Do Q",
      "q /GA1 gs 20 0 0 30 40 60 cm /Im2 Do Q",
      "q 20 0 0 30 10 20 cm /Im1 Do Q",
      "q 100 0 0 100 0 0 cm /Im3 Do Q",
    ]);
    expect(resources.dictionary()).toContain("/ExtGState << /GA1 << /Type /ExtGState /ca 0.5 /CA 0.5 >> >>");
  });

  it.each<[string, (t: PrintTarget) => void]>([
    ["a rectangle of width 0", (t) => t.fillRect(0, 0, 0, 10, black)],
    ["a polygon of two points", (t) => t.polygon([0, 0, 10, 10], black)],
    ["empty text", (t) => t.text("", 0, 0, "sans", 10, black)],
    ["a symbol of size 0", (t) => t.symbol(1, 0, 0, 0, black)],
    ["an unknown symbol", (t) => t.symbol(-1, 0, 0, 10, black)],
    ["a picture with alpha 0", (t) => t.image(0, 0, 10, 10, 1, 1, new Uint8Array(4), 0)],
    ["a picture with too few bytes", (t) => t.image(0, 0, 10, 10, 2, 2, new Uint8Array(15))],
    ["cells with too few bytes", (t) => t.cellsImage(0, 0, 10, 10, 2, 1, new Uint8Array(5))],
    ["cells of no columns", (t) => t.cellsImage(0, 0, 10, 10, 0, 1, new Uint8Array(3))],
    ["hidden text of size 0", (t) => t.hiddenText?.("x", 0, 0, 0)],
  ])("writes nothing for %s", (_, draw) => {
    const { canvas, resources } = page();
    draw(canvas);
    expect(canvas.content()).toEqual(new Uint8Array());
    expect(resources.dictionary()).toBe(
      "<< /ProcSet [/PDF /Text /ImageC] /Font <<  >> /XObject <<  >> /ExtGState <<  >> >>",
    );
  });
});
