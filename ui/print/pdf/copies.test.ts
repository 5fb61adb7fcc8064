import { describe, expect, it } from "vitest";
import type { FontKey, PrintTarget, Rgb } from "../core/target";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { preparePdfCopies } from "./copies";
import { defaultDeflater } from "./deflate";
import { writePdf, type PdfPage } from "./write-pdf";

const fonts = loadTestPrintFonts();
const ink: Rgb = { r: 20, g: 20, b: 20 };

/** What a copy's part draws: its words, in a font and colour of its own. */
interface Part {
  readonly text: string;
  readonly font: FontKey;
  readonly rgb: Rgb;
  readonly symbol?: boolean;
}

const page = (words: string): PdfPage => ({
  width: 300,
  height: 200,
  draw: (target: PrintTarget) => {
    target.text(words, 10, 20, "sans", 9, ink);
    const paint = (copy: unknown) => {
      const part = copy as Part;
      target.text(part.text, 10, 40, part.font, 9, part.rgb);
      target.hiddenText?.(part.text, 10, 60, 2);
      if (part.symbol) target.symbol(3, 10, 80, 6, part.rgb);
    };
    if (target.copyPart) target.copyPart(paint);
    target.line(0, 100, 300, 100, ink, 0.5);
    target.text("Zebra", 10, 120, "sans", 9, ink);
  },
});
const pages = [page("Alpha"), page("Quiet")];
const options = { symbolPath: chartSymbolPath, deflate: defaultDeflater };
const file = { info: { title: "Copies", creationDate: new Date(Date.UTC(2026, 0, 2)) } };
const whole = (part: Part) => writePdf(pages, fonts, { ...options, ...file, copy: { value: part } });

describe("copies of one painting", () => {
  const first: Part = { text: "Licensed to Ann", font: "sans", rgb: ink };
  it.each<[string, Part, Part]>([
    ["the first copy itself", first, first],
    ["words with glyphs drawn before and after the part elsewhere", first, { ...first, text: "Licensed to Zoë Q" }],
    ["a part that first uses a font the first copy's did not", first, { ...first, font: "monoBold" }],
    ["a first copy whose part first used a font", { ...first, font: "mono" }, first],
    ["a part that leaves another colour behind", first, { ...first, rgb: { r: 200, g: 0, b: 0 } }],
    ["parts that draw symbols, kept once per file", { ...first, symbol: true }, { ...first, text: "B", symbol: true }],
  ])("write the bytes of the copy's own painting: %s", async (_, firstPart, copy) => {
    const copies = await preparePdfCopies(pages, fonts, { ...options, first: firstPart });
    for (const part of [copy, firstPart]) {
      expect(Buffer.from(await copies.write(part, file)).equals(Buffer.from(await whole(part)))).toBe(true);
    }
  });
});
