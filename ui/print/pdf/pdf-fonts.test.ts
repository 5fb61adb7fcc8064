import { describe, expect, it } from "vitest";
import { TrueTypeFont } from "../fonts/true-type";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { objectBodies, refOf, samplePages, streamData, testSymbolPath, writeChecked } from "../testing/pdf-file";
import { buildTestFont, cmapFormat4, simpleGlyph } from "../testing/tiny-font";
import { run, runBinary } from "../testing/tools";
import type { PrintFontSet } from "../fonts/print-fonts";
import { defaultDeflater } from "./deflate";
import { toUnicodeCMap } from "./to-unicode";
import { writePdf, type PdfPage } from "./write-pdf";

const fonts = loadTestPrintFonts();
const creationDate = new Date(Date.UTC(2025, 0, 1));
const black = { r: 0, g: 0, b: 0 };

describe("fonts in written files", () => {
  it("embeds each print font as a tagged Identity-H subset with a /Length1 of its unpacked program", async () => {
    const bytes = await writePdf(samplePages(), fonts, {
      symbolPath: testSymbolPath,
      deflate: defaultDeflater,
      info: { creationDate },
    });
    const path = writeChecked("fonts.pdf", bytes);
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    const names = ["SchibstedGrotesk-SemiBold", "SchibstedGrotesk-Regular", "IBMPlexMono-Regular", "IBMPlexMono-Bold"];
    names.forEach((name, i) =>
      expect(listed[i]).toMatch(new RegExp(`^[A-Z]{6}\\+${name} +CID TrueType +Identity-H +yes yes yes`)),
    );
    expect(listed.filter((l) => /Type 3 +Custom +yes no +yes/.test(l))).toHaveLength(2);

    const bodies = objectBodies(bytes);
    const files = [...bodies]
      .filter(([, b]) => b.startsWith("<< /Type /FontDescriptor "))
      .map(([, b]) => refOf(b, "FontFile2"));
    expect(files).toHaveLength(4);
    for (const file of files) {
      const length1 = Number(/\/Length1 (\d+)/.exec(bodies.get(file)!)![1]);
      const program = runBinary("qpdf", [`--show-object=${file}`, "--filtered-stream-data", path]);
      expect(program.length).toBe(length1);
      expect(new TrueTypeFont(new Uint8Array(program)).numGlyphs).toBeGreaterThan(500);
    }
  });

  it("gives the text back, symbols as their private-use characters", async () => {
    const bytes = await writePdf(samplePages(), fonts, {
      symbolPath: testSymbolPath,
      deflate: defaultDeflater,
      info: { creationDate },
    });
    const text = run("pdftotext", ["-raw", writeChecked("text.pdf", bytes), "-"]);
    for (const line of [
      "Chart of the month: Größe 40 (é)",
      "Row 12: K3, P2 — 100%",
      "Total 1 234",
      "Page two reuses fonts, symbols and the picture",
    ]) {
      expect(text).toContain(line);
    }
    expect(text).toContain("\ue000 \ue001 \ue002 \ue003 \ue004 \ue005\n\ue12c");
  });

  describe("with a tiny font", () => {
    // Glyph 0 and a square, in a 2000-unit font: A B C on glyphs 1 2 3, D on 5, and a also on glyph 1.
    const square = simpleGlyph([
      [
        [0, 0, true],
        [0, 900, true],
        [900, 900, true],
        [900, 0, true],
      ],
    ]);
    const tiny = new TrueTypeFont(
      buildTestFont({
        glyphs: [square, square, square, square, square, square],
        advances: [1000, 500, 601, 700, 0, 1600],
        unitsPerEm: 2000,
        cmap: cmapFormat4(
          new Map([
            [65, 1],
            [66, 2],
            [67, 3],
            [68, 5],
            [97, 1],
          ]),
        ),
      }),
    );
    const set: PrintFontSet = { ...fonts, sans: tiny };
    const fontObjects = async (text: string) => {
      const pages: PdfPage[] = [{ width: 100, height: 100, draw: (t) => t.text(text, 10, 50, "sans", 10, black) }];
      const bytes = await writePdf(pages, set, { symbolPath: testSymbolPath, deflate: null, info: { creationDate } });
      writeChecked("tiny-font.pdf", bytes);
      const bodies = objectBodies(bytes);
      const type0 = bodies.get(refOf(bodies.get(4)!, "sans"))!;
      const cid = bodies.get(Number(/\/DescendantFonts \[(\d+) 0 R\]/.exec(type0)![1]))!;
      const descriptor = bodies.get(refOf(cid, "FontDescriptor"))!;
      const program = new TrueTypeFont(
        new Uint8Array(Buffer.from(streamData(bodies.get(refOf(descriptor, "FontFile2"))!), "latin1")),
      );
      const kept = Array.from({ length: program.numGlyphs }, (_, g) => g).filter((g) => program.glyphData(g) !== null);
      return { type0, cid, descriptor, kept, toUnicode: streamData(bodies.get(refOf(type0, "ToUnicode"))!) };
    };

    it("maps a glyph to the first character drawn with it, and writes widths in runs of consecutive ids", async () => {
      const { cid, kept, toUnicode } = await fontObjects("aABDC");
      expect(kept).toEqual([0, 1, 2, 3, 5]);
      expect(cid).toContain("/W [1 [250 301 350] 5 [800]]");
      expect(toUnicode).toContain(
        "4 beginbfchar\n<0001> <0061>\n<0002> <0042>\n<0003> <0043>\n<0005> <0044>\nendbfchar",
      );
    });

    it("embeds glyph 0 alone and maps nothing when the font has none of the characters", async () => {
      const { type0, cid, kept, toUnicode } = await fontObjects("xyz");
      expect(kept).toEqual([0]);
      expect(cid).toContain("/W [0 [500]]");
      expect(toUnicode).not.toContain("bfchar");
      expect(type0).toMatch(
        /^<< \/Type \/Font \/Subtype \/Type0 \/BaseFont \/[A-Z]{6}\+MarrowlaceFont \/Encoding \/Identity-H /,
      );
    });
  });

  it("describes each font by its metrics: fixed pitch, weight and the 1000-unit box", async () => {
    const pages: PdfPage[] = [
      {
        width: 100,
        height: 100,
        draw: (t) =>
          (["sans", "sansBold", "mono", "monoBold"] as const).forEach((k) => t.text("Hi", 5, 50, k, 9, black)),
      },
    ];
    const bytes = await writePdf(pages, fonts, { symbolPath: testSymbolPath, deflate: null, info: { creationDate } });
    writeChecked("descriptors.pdf", bytes);
    const descriptors = [...objectBodies(bytes).values()].filter((b) => b.startsWith("<< /Type /FontDescriptor "));
    const field = (d: string, key: string) => /\/(\w+) (\S+)/.exec(d.slice(d.indexOf(`/${key} `)))![2];
    expect(descriptors.map((d) => [field(d, "Flags"), field(d, "StemV")])).toEqual([
      ["4", "80"],
      ["4", "120"],
      ["5", "80"],
      ["5", "120"],
    ]);
    const mono = fonts.mono.metrics;
    expect(descriptors[2]).toContain(
      `/FontBBox [${mono.bbox.join(" ")}] /ItalicAngle 0 /Ascent ${mono.ascender} /Descent ${mono.descender} /CapHeight ${mono.capHeight}`,
    );
  });
});

describe("toUnicodeCMap", () => {
  it("writes mappings in ascending order in blocks of at most 100", () => {
    const mappings = Array.from({ length: 250 }, (_, i) => [249 - i, String.fromCodePoint(0x1f600 + i)] as const);
    const cmap = toUnicodeCMap(mappings, true);
    expect([...cmap.matchAll(/(\d+) beginbfchar/g)].map((m) => m[1])).toEqual(["100", "100", "50"]);
    const lines = cmap.split("\n");
    expect(lines[lines.indexOf("100 beginbfchar") + 1]).toBe("<0000> <D83DDEF9>");
    expect(lines.slice(-4)).toEqual(["endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end"]);
    expect(toUnicodeCMap([[44, "\ue12c"]], false)).toContain(
      "<00> <FF>\nendcodespacerange\n1 beginbfchar\n<2c> <E12C>\nendbfchar",
    );
  });
});
