import { describe, expect, it } from "vitest";
import { createTranslator } from "../../shell/text";
import { DEFAULT_PRINT_WORDING as W } from "./default-wording";
import { PRINT_TEXT_EN } from "./text.en";
import { buildPrintWording, chartStyleLabel, type PrintWording, type WordingChart } from "./wording";

const missing: string[] = [];
// The English print texts through the interface's own formatter: both must read them alike.
const englishCatalogue = createTranslator(PRINT_TEXT_EN, { onMissing: (key) => missing.push(key) });
const chart = (craft: WordingChart["craft"], terms: "US" | "UK" = "US"): WordingChart => ({
  craft,
  instructions: { terms },
});
const english = buildPrintWording(englishCatalogue, "en-US", chart("graphghan"));

describe("print wording formatters", () => {
  it.each([
    [1, "¼"],
    [2, "½"],
    [4, "1"],
    [5, "1 ¼"],
    [7, "1 ¾"],
    [8, "2"],
    [0, ""],
    [-3, ""],
  ])("fractionalCell(%s) is %j", (quarters, want) => {
    expect(W.fractionalCell(quarters)).toBe(want);
    expect(english.fractionalCell(quarters)).toBe(want);
  });

  it.each<[string, (w: PrintWording) => string, string]>([
    ["yards round up", (w) => w.yards(10.01), "11 yd"],
    ["meters round up", (w) => w.meters(3), "3 m"],
    ["fine meters round to hundredths", (w) => w.metersFine(0.456), "0.46 m"],
    ["fine yards drop trailing zeros", (w) => w.yardsFine(2.5), "2.5 yd"],
    ["backstitch rounds to tenths", (w) => w.backstitchCell(3.26), "3.3"],
    ["no backstitch is empty", (w) => w.backstitchCell(0), ""],
    ["one skein", (w) => w.skeins(1), "1 skein"],
    ["many skeins, grouped", (w) => w.skeins(1200), "1,200 skeins"],
    ["stitches that stay", (w) => w.pieceStitches(12, 12), "12 sts"],
    ["stitches that change", (w) => w.pieceStitches(12, 20), "12 → 20 sts"],
    ["one row", (w) => w.rowsRange(4, 4), "Row 4"],
    ["rows", (w) => w.rowsRange(1, 40), "Rows 1–40"],
    ["columns", (w) => w.colsRange(1, 60), "Columns 1–60"],
    ["page numbers", (w) => w.pageOf(13, 25), "Page 13 of 25"],
    ["one written-rows page", (w) => w.writtenRowsRef(7, 7), "Written rows: page 7."],
    ["a row on a page", (w) => w.rowsOnPageRef(3, 3, 9), "Row 3: page 9."],
    ["pieces on a page", (w) => w.piecesOnPageRef("A", "C", 2), "Pieces A–C: page 2."],
    ["rounds on a page", (w) => w.roundsOnPageRef("Rnd 5–Rnd 40", 1200), "Rnd 5–Rnd 40: page 1,200."],
    ["verified rows, singular", (w) => w.verifiedOnPage(1, 1), "1 of 1 row on this page checked against the chart."],
    ["verified rows, plural", (w) => w.verifiedOnPage(3, 4), "3 of 4 rows on this page checked against the chart."],
    ["licence with order", (w) => w.licensedTo("Ann", "1042"), "Licensed to Ann · Order 1042"],
    ["licence without order", (w) => w.licensedTo("Ann"), "Licensed to Ann"],
    ["materials tag", (w) => w.materialsTag("yarn", "hook", true), "Yarn · hook · gauge"],
    ["materials tag without tool", (w) => w.materialsTag("thread", null, false), "Thread"],
    ["blank materials lede", (w) => w.materialsLede("yarn", "  ", 3), ""],
    [
      "materials lede",
      (w) => w.materialsLede("thread", " cotton ", 1),
      "Thread used in the sample: cotton in 1 color.",
    ],
    ["section heading", (w) => w.sectionHeadingContinued("Increase", 2, 5), "Increase · rows 2–5 (continued)"],
    [
      "refusal by reason",
      (w) => w.noStitchRefused("inTheRound").slice(0, 40),
      "Written rows that follow No stitch areas",
    ],
    ["unknown refusal", (w) => w.noStitchRefused("other").slice(-27), "skip the No stitch squares."],
    ["no-stitch note", (w) => w.noStitchNote("blank").slice(0, 33), "Squares inside a heavy outline ha"],
    ["construction label of no string", (w) => w.constructionLabel(42), ""],
    [
      "fabric to cut",
      (w) => w.crossFabricCut(30, 20.5, 5, "cm").slice(0, 54),
      "Suggested fabric to cut: at least 30 × 20.5 cm, includ",
    ],
  ])("%s", (_, member, want) => {
    expect(member(W)).toBe(want);
    expect(member(english)).toBe(want);
  });

  it("the static wording differs from the catalogue's English only where it is meant to", () => {
    expect(W.chartStartAt("bottomLeft")).toBe("Start at the bottom-left corner.");
    expect(english.chartStartAt("bottomLeft")).toBe("Start at the bottom left corner.");
    expect([W.yarnWeight(1), W.yarnWeight(4), W.yarnWeight(9)]).toEqual([
      "fingering (1)",
      "worsted (medium, 4)",
      "yarn",
    ]);
    expect([english.yarnWeight(1), english.yarnWeight(4)]).toEqual(["super fine (1)", "worsted (medium, 4)"]);
    expect([W.anyYarn(2), W.anyYarn(null), W.anyYarn(12)]).toEqual([
      "Any sport (2) yarn in this color",
      "Any yarn in this color",
      "Any yarn in this color",
    ]);
    expect(english.anyYarn(2)).toBe("Any fine (2) yarn in this color");
    expect([W.emptyCells(1500), W.emptyCells(1)]).toEqual(["1,500 cells have no stitch.", "1 cell has no stitch."]);
    expect(W.countsFromChart("stitch")).toBe("Stitch counts come from the chart.");
  });

  it("every member of the static wording is filled from the table: no key or placeholder is left", () => {
    const texts = Object.values(W).filter((v): v is string => typeof v === "string");
    expect(texts.length).toBeGreaterThan(60);
    for (const text of texts) expect(text).not.toMatch(/^print\.doc\.|\{/);
    expect(missing).toEqual([]);
  });
});

describe("wording by language and chart", () => {
  it("formats numbers in the document's locale", () => {
    const de = buildPrintWording(englishCatalogue, "de-DE", null);
    expect(de.formatNumber(1234.5)).toBe("1.234,5");
    expect(de.metersFine(0.456)).toBe("0,46 m");
    expect(de.fractionalCell(7)).toBe("1 ¾");
    expect(de.pageOf(1200, 1300)).toBe("Page 1.200 of 1.300");
    expect(buildPrintWording(englishCatalogue, "not a locale!", null).formatNumber(1234.5)).toBe("1,234.5");
  });

  it.each<[string, WordingChart | null, string]>([
    ["cross stitch names its fabric", chart("crossStitch"), "Fabric"],
    ["crochet in UK terms says tension", chart("graphghan", "UK"), "Tension"],
    ["crochet in US terms says gauge", chart("c2c", "US"), "Gauge"],
    ["knitting never uses stitch terms", chart("knitStranded", "UK"), "Gauge"],
    ["no chart", null, "Gauge"],
  ])("%s", (_, c, want) => {
    expect(buildPrintWording(englishCatalogue, "en-GB", c).specGauge).toBe(want);
  });

  it.each<[WordingChart | null, number, string]>([
    [chart("crossStitch"), 1, "1 stitch has no stitch."],
    [chart("graphghan"), 1, "1 block has no stitch."],
    [chart("graphghan"), 3, "3 blocks have no stitch."],
  ])("counts empty cells with the craft's noun from the catalogue, in the count's form: %#", (c, n, want) => {
    expect(buildPrintWording(englishCatalogue, "en-US", c).emptyCells(n)).toBe(want);
  });

  it.each([
    ["blocks", "Color"],
    ["symbols", "Black and white"],
    ["blocksSymbols", "Color + symbols"],
    ["anything else", "Color + symbols"],
  ])("style %s is labelled %j", (mode, want) => {
    expect(chartStyleLabel(W, mode)).toBe(want);
  });
});
