import { describe, expect, it, vi } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { entry } from "../../document/testing/fixtures";
import { buildPrintDocument } from "../builder/build-document";
import { preparePrintPdf } from "../prepare/protocol";
import { englishPack } from "../testing/language";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { printFontBytes, loadTestPrintFonts } from "../testing/print-font-files";
import { writeChecked } from "../testing/pdf-file";
import { run } from "../testing/tools";
import { DEFAULT_PRINT_WORDING, translatePrintEnglish } from "../wording/default-wording";
import { printLanguagePack } from "./pack";

// A stand-in table for one language, marked so no text of it passes for a
// translation: it shows that a language's texts reach every printed word
// through the pack, and that the keys it lacks stay English.
vi.mock("./translations", () => ({
  PRINT_DOC_TRANSLATIONS: Object.freeze({
    de: {
      _meta: { language: "de", status: "preview" },
      strings: {
        "print.doc.chart": "[de] Chart",
        "print.doc.pageOf": "[de] Page {page} of {total}",
        "print.doc.kicker": "[de] {craft} pattern",
        "print.doc.size": "[de] {cols} × {rows} {cellsPlural}",
        "craft.graphghan.short": "[de] Graphghan",
      },
    },
  }),
}));

const gauged = (
  craft: Pattern["craft"],
  cols: number,
  rows: number,
  gauge: Pattern["gauge"],
  changes: Partial<Pattern> = {},
): Pattern => ({
  ...createPattern({ craft, cols, rows }),
  gauge,
  ...changes,
});
const withWeights = (craft: Pattern["craft"], weights: readonly string[]): Pattern => ({
  ...createPattern({ craft, cols: 10, rows: 10 }),
  palette: weights.map((weight, i) => entry(i + 1, { yarn: { weight } })),
});
const metric = { units: "metric" as const };

describe("the English pack", () => {
  const pack = englishPack(ringChart(12, 8, 2));

  it("prints every fixed text as the English record does, the gauge label apart (it follows the craft)", () => {
    const fixed = Object.entries(DEFAULT_PRINT_WORDING).filter(
      ([name, value]) => typeof value === "string" && name !== "specGauge",
    );
    expect(fixed.length).toBeGreaterThan(60);
    for (const [name, value] of fixed)
      expect([name, pack.wording[name as keyof typeof pack.wording]]).toEqual([name, value]);
  });

  it.each<[string, (w: typeof pack.wording) => string, string]>([
    ["page numbers", (w) => w.pageOf(3, 12), "Page 3 of 12"],
    ["skeins", (w) => w.skeins(1200), "1,200 skeins"],
    ["the start corner", (w) => w.chartStartAt("bottomLeft"), "Start at the bottom left corner."],
    ["empty cells, in the craft's noun", (w) => w.emptyCells(3), "3 blocks have no stitch."],
    ["any yarn of a weight", (w) => w.anyYarn(1), "Any super fine (1) yarn in this color"],
    ["a yarn weight", (w) => w.yarnWeight(4), "worsted (medium, 4)"],
    ["the terms tag", (w) => w.termsTag("UK"), "UK terms"],
  ])("%s", (_, read, want) => {
    expect(read(pack.wording)).toBe(want);
  });

  it.each<[string, Pattern, Record<string, string>]>([
    [
      "a metric cross-stitch chart at count 14",
      {
        ...createPattern({ craft: "crossStitch", cols: 140, rows: 100 }),
        fabric: { count: 14, color: { r: 255, g: 255, b: 255 } },
        ...metric,
      },
      {
        kicker: "Cross stitch pattern",
        sizeText: "140 × 100 stitches",
        finishedText: "About 25.4 × 18.1 cm",
        gaugeText: "14-count",
        countHeader: "Stitches",
        instructionsTag: "",
      },
    ],
    [
      "cross stitch without a count",
      { ...createPattern({ craft: "crossStitch", cols: 10, rows: 10 }), fabric: undefined },
      { finishedText: "", gaugeText: "" },
    ],
    [
      "graphghan in US terms",
      gauged("graphghan", 40, 60, { stitchesPer4in: 16, rowsPer4in: 20, cellStitches: 1, cellRows: 1 }),
      {
        kicker: "Graphghan pattern · US terms",
        gridText: "40 × 60",
        finishedText: "About 10 × 12 in",
        gaugeText: "16 sts × 20 rows = 4 in",
        cellNoun: "block",
        instructionsTag: "US terms",
      },
    ],
    [
      "metric knitting",
      gauged("knitStranded", 40, 50, { stitchesPer4in: 22, rowsPer4in: 28, cellStitches: 1, cellRows: 1 }, metric),
      {
        kicker: "Stranded knitting pattern",
        finishedText: "About 18 × 18 cm",
        gaugeText: "21.7 sts × 27.6 rows = 10 cm",
      },
    ],
    [
      "loom beads per inch",
      gauged("beadLoom", 10, 10, { stitchesPer4in: 32, rowsPer4in: 40, cellStitches: 1, cellRows: 1 }),
      { gaugeText: "8 × 10 beads = 1 in" },
    ],
    [
      "loom beads per 10 cm",
      gauged("beadLoom", 10, 10, { stitchesPer4in: 32, rowsPer4in: 40, cellStitches: 1, cellRows: 1 }, metric),
      { gaugeText: "31.5 × 39.4 beads = 10 cm" },
    ],
    [
      "corner-to-corner tiles",
      gauged("c2c", 10, 10, { stitchesPer4in: 24, rowsPer4in: 12, cellStitches: 3, cellRows: 1 }),
      { gaugeText: "8 × 12 tiles = 4 in" },
    ],
    ["one yarn weight", withWeights("graphghan", ["4", " 4 "]), { yarnText: "Worsted (medium, 4)" }],
    ["mixed yarn weights", withWeights("graphghan", ["4", "5"]), { yarnText: "" }],
    ["a thread craft's weights", withWeights("crossStitch", ["4"]), { yarnText: "" }],
  ])("info of %s", (_, pattern, want) => {
    expect(englishPack(pattern).info).toMatchObject(want);
  });

  it("formats numbers in the interface's locale", () => {
    const german = englishPack(createPattern({ craft: "graphghan", cols: 1200, rows: 900 }), "de-DE");
    expect(german.locale).toBe("de-DE");
    expect(german.wording.formatNumber(1234.5)).toBe("1.234,5");
    expect(german.info.sizeText).toBe("1.200 × 900 blocks");
  });
});

describe("a language with texts of its own", () => {
  const german = (pattern: Pattern): Pattern => ({
    ...pattern,
    extensions: { ...pattern.extensions, "marrowlace.instructions": { lang: "de" } },
  });

  it("reads them key by key, English for the rest, in its locale, with the language for the terms", () => {
    const pack = printLanguagePack(
      translatePrintEnglish,
      "en-US",
      createPattern({ craft: "graphghan", cols: 1200, rows: 10 }),
      { lang: "de" },
    );
    expect(pack.locale).toBe("de-DE");
    expect(pack.wording.chartTitle).toBe("[de] Chart");
    expect(pack.wording.pageOf(1200, 1300)).toBe("[de] Page 1.200 of 1.300");
    expect(pack.wording.notesTitle).toBe("Notes");
    expect(pack.wording.termsTag("UK")).toBe("Deutsch");
    expect(pack.info).toMatchObject({
      kicker: "[de] [de] Graphghan pattern",
      sizeText: "[de] 1.200 × 10 blocks",
      gridText: "1.200 × 10",
      instructionsTag: "Deutsch",
    });
  });

  it("reaches the document the builder makes for a chart set to that language", () => {
    const settings = patternSettings(5, {
      sections: { cover: true, notes: false, materials: false, chart: true, instructions: false, terms: false },
    });
    const doc = buildPrintDocument({ pattern: german(ringChart(12, 8, 2)), settings, fonts: loadTestPrintFonts() });
    expect([doc.wording.chartTitle, doc.info.kicker]).toEqual(["[de] Chart", "[de] [de] Graphghan pattern"]);
    expect(
      buildPrintDocument({ pattern: ringChart(12, 8, 2), settings, fonts: loadTestPrintFonts() }).wording.chartTitle,
    ).toBe("Chart");
  });

  it("reaches the pages the preparation worker writes from the request's choice", async () => {
    const fontBytes = {
      sans: printFontBytes("sans"),
      sansBold: printFontBytes("sansBold"),
      mono: printFontBytes("mono"),
      monoBold: printFontBytes("monoBold"),
    };
    const request = {
      pattern: ringChart(12, 8, 2),
      settings: patternSettings(5),
      fontBytes,
      locale: "en-US",
      creationDate: 0,
    };
    const text = (bytes: Uint8Array) => run("pdftotext", [writeChecked("language.pdf", bytes), "-"]);
    const translated = text((await preparePrintPdf({ ...request, choice: { lang: "de" } })).bytes);
    expect(translated).toContain("[de] Page 1 of");
    expect(translated).toContain("Materials");
  });
});
