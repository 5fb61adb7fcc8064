import { describe, expect, it } from "vitest";
import { box, makeTestFont, type Point, type TestFontSpec } from "../testing/make-font";
import { fontEmbedding, mayTravelInChart } from "./embedding";
import { readFontFacts } from "./facts";
import { licenceIdOf, sanitizeLicence } from "./licence";
import { openOutlineFont } from "./outline";
import { FontFileError, MAX_FONT_FILE_BYTES } from "./limits";
import { parseFontFile } from "./parse";
import { isWoff2, sniffFontFormat } from "./sniff";

const bytesOf = (text: string) => new Uint8Array([...text].map((c) => c.charCodeAt(0)));
const open = (spec: TestFontSpec, options: Parameters<typeof openOutlineFont>[1] = { id: "test" }) =>
  openOutlineFont(makeTestFont(spec), options);

describe("font file formats and permissions", () => {
  it.each([
    ["\0\x01\0\0rest", "truetype"],
    ["true", "truetype"],
    ["OTTO", "opentype"],
    ["wOFF", "woff"],
    ["wOF2", "woff2"],
    ["ttcf", "collection"],
    ["OTT", "unknown"],
    ["%PDF", "unknown"],
  ])("%j is %s", (head, format) => {
    expect(sniffFontFormat(bytesOf(head))).toBe(format);
    expect(isWoff2(bytesOf(head))).toBe(format === "woff2");
  });

  it.each([
    [undefined, "restricted", false],
    [0x0000, "installable", true],
    [0x0208, "restricted", false],
    [0x0008, "editable", true],
    [0x0004, "print", false],
    [0x0002, "restricted", false],
    [0x0100, "installable", true],
  ])("fsType %s gives %s", (fsType, word, travels) => {
    expect(fontEmbedding(fsType)).toBe(word);
    expect(mayTravelInChart(fontEmbedding(fsType))).toBe(travels);
  });

  it.each([
    ["This Font Software is licensed under the SIL Open Font License, Version 1.1.", "", "OFL-1.1"],
    ["", "https://openfontlicense.org", "OFL-1.1"],
    ["", "https://scripts.sil.org/OFL", "OFL-1.1"],
    ["Licensed under the Apache License, Version 2.0", "", "Apache-2.0"],
    ["", "http://www.apache.org/licenses/LICENSE-2.0", "Apache-2.0"],
    ["Licensed under the Ubuntu Font Licence 1.0", "", "UFL-1.0"],
    ["This font is not licensed for redistribution.", "https://openfontlicense.org", undefined],
    ["Embedding prohibited.", "https://openfontlicense.org", undefined],
    ["Free for personal use. No redistribution.", "http://www.apache.org/licenses/LICENSE-2.0", undefined],
    ["Not for sale. Licensed under the SIL Open Font License.", "", "OFL-1.1"],
    ["Commercial licence.", "https://example.com/eula", undefined],
  ])("licence %j + %j gives %s", (description, url, id) => {
    expect(licenceIdOf(description, url)).toBe(id);
  });

  it("sanitises a licence record", () => {
    expect(
      sanitizeLicence({ copyright: "\0 ©\0 ", description: "d".repeat(9000), url: 'https://x.org/"a"', text: "T" }),
    ).toEqual({ copyright: "©", description: "d".repeat(8000) });
    expect(sanitizeLicence({ id: "OFL-1.1", text: "t".repeat(70000), url: "http://a.b/c" })).toEqual({
      id: "OFL-1.1",
      text: "t".repeat(65536),
      url: "http://a.b/c",
    });
    expect(sanitizeLicence({ id: "GPL", copyright: "  " })).toBeUndefined();
  });
});

describe("parsing and facts", () => {
  it("refuses bytes it cannot read, and a file over 64 MiB before reading it", () => {
    expect(() => parseFontFile(bytesOf("not a font at all"))).toThrow(FontFileError);
    expect(() => parseFontFile(bytesOf("not a font at all"))).toThrow(/^Not a font file this app can read \(.+\)\.$/);
    const huge = new Uint8Array(MAX_FONT_FILE_BYTES + 1);
    huge.set(makeTestFont({ glyphs: { A: { contours: [box(0, 0, 100, 700)] } } }));
    expect(() => parseFontFile(huge)).toThrow("The font file is too large.");
  });

  it("reads names, embedding, letters and the licence of a file", () => {
    const facts = readFontFacts(
      makeTestFont({
        fsType: 8,
        names: {
          familyName: "Stitchy",
          styleName: "Bold",
          copyright: "Copyright 2024 Someone",
          licenseDescription: "Licensed under the SIL Open Font License",
          licenseInfoURL: "https://openfontlicense.org",
        },
        glyphs: {
          A: { contours: [box(0, 0, 100, 700)] },
          b: { contours: [box(0, 0, 100, 500)] },
          "7": { contours: [box(0, 0, 100, 700)] },
          c: {},
          "!": { contours: [box(0, 0, 10, 10)] },
        },
      }),
    );
    expect(facts).toEqual({
      family: "Stitchy",
      style: "Bold",
      embedding: "editable",
      letters: 3,
      licence: {
        copyright: "Copyright 2024 Someone",
        description: "Licensed under the SIL Open Font License",
        url: "https://openfontlicense.org",
        id: "OFL-1.1",
      },
    });
    expect(
      readFontFacts(makeTestFont({ noOs2: true, glyphs: { A: { contours: [box(0, 0, 100, 700)] } } })).embedding,
    ).toBe("restricted");
  });
});

describe("outline font measures", () => {
  it.each([
    ["H (top 700) and I (top 710): the lower middle", { H: 700, I: 710 }, {}, 700],
    ["three capitals", { H: 700, E: 690, T: 720 }, {}, 700],
    ["no capitals: the OS/2 cap height", {}, { capHeight: 650 }, 650],
    ["no capitals nor OS/2 cap height: 0.7 of the ascender", {}, { ascender: 900 }, 630],
  ])("cap height with %s", (_, tops, extra, capHeight) => {
    const glyphs = Object.fromEntries(
      Object.entries(tops).map(([ch, top]) => [ch, { contours: [box(0, 0, 100, top)] }]),
    );
    expect(open({ glyphs: { a: { contours: [box(0, 0, 100, 400)] }, ...glyphs }, ...extra }).capHeight).toBe(capHeight);
  });

  it("takes the caller's cap height and grid over measuring", () => {
    const font = open(
      { glyphs: { H: { contours: [box(0, 0, 100, 700)] } } },
      { id: "x", capHeight: 555, grid: null, family: "Given" },
    );
    expect(font).toMatchObject({
      id: "x",
      capHeight: 555,
      grid: null,
      family: "Given",
      unitsPerEm: 1000,
      hasRealBold: false,
    });
  });

  it.each([
    ["no descending letters and a descender of −200", {}, 160],
    [
      "a g reaching −230 and a p reaching −180",
      { g: { contours: [box(0, -230, 100, 400)] }, p: { contours: [box(0, -180, 100, 400)] } },
      230,
    ],
  ])("descender depth with %s", (_, glyphs, depth) => {
    expect(
      open({ descender: -200, glyphs: { H: { contours: [box(0, 0, 100, 700)] }, ...glyphs } }).descenderDepth,
    ).toBe(depth);
  });

  // A blocky font on a grid of 75 units with capitals 10 cells tall.
  const pixelGlyphs = (curved: boolean) => {
    const glyphs: Record<string, { contours: Point[][] }> = {};
    for (const [i, ch] of [..."HILT0"].entries())
      glyphs[ch] = { contours: [box(0, 0, 75 * (i + 1), 750), box(75, 75, 150, 300)] };
    if (curved)
      glyphs.O = {
        contours: [
          [
            [0, 0, true],
            [0, 750, false],
            [375, 750, true],
            [750, 0, true],
          ],
        ],
      };
    return glyphs;
  };
  it.each([
    ["on a grid of 75 units", false, { unitsPerCell: 75, capCells: 10 }],
    ["with one curved glyph", true, null],
  ])("pixel grid of a font %s", (_, curved, grid) => {
    expect(open({ glyphs: pixelGlyphs(curved) }).grid).toEqual(grid);
  });

  it("lays out carets with kerning and extra advance, in font units with y downward", () => {
    const font = open({
      glyphs: {
        A: { advance: 600, contours: [box(0, 0, 500, 700)] },
        V: { advance: 640, contours: [box(0, 0, 600, 700)] },
      },
      kerning: { AV: -80 },
    });
    expect(font.layoutLine("A", { extraAdvance: 50 })).toMatchObject({ advance: 600, carets: [0, 600] });
    const two = font.layoutLine("AV", { extraAdvance: 50 });
    expect(two.carets).toEqual([0, 600 + (-80 + 50) / 2, 600 + 640 - 80 + 50]);
    expect(two.advance).toBe(1210);
    expect(two.commands[0]).toEqual({ c: "M", x: 0, y: -0 });
    expect(two.commands.some((c) => c.c === "L" && c.y === -700)).toBe(true);
    expect(font.layoutLine("", {})).toEqual({ commands: [], advance: 0, carets: [0] });
    expect([font.hasChar("A"), font.hasChar("\n"), font.hasChar("Z")]).toEqual([true, true, false]);
  });
});
