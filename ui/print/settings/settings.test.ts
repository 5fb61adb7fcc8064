import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { brandHasContent, brandHeaderHeight, brandHeaderOnPage, layoutBrandHeader, type PrintBrand } from "./brand";
import { PRINT_SETTINGS_KEY, printSettingsFor, savePrintSettings, setPrintSettings } from "./document-settings";
import { MM_TO_PT, pageSize } from "./geometry";
import { defaultPrintSettings, normalisePrintSettings, type PrintSettings } from "./print-settings";

const graphghan = defaultPrintSettings("en-US", "graphghan");
const read = (value: Record<string, unknown>) => normalisePrintSettings(value, graphghan);

describe("print settings defaults and page geometry", () => {
  it.each([
    ["en", "letter"],
    ["en-US", "letter"],
    ["fr-CA", "letter"],
    ["es-MX", "letter"],
    ["de-DE", "a4"],
    ["en-GB", "a4"],
    ["es-419", "a4"],
    ["fr", "a4"],
    ["not a locale!", "a4"],
  ])("locale %s prints on %s", (locale, paper) => {
    expect(defaultPrintSettings(locale).paper).toBe(paper);
  });

  it.each<[Craft, number, string]>([
    ["crossStitch", 2.5, "blocksSymbols"],
    ["beadPeyote", 2.5, "blocks"],
    ["diamondPainting", 2.5, "blocks"],
    ["graphghan", 3.6, "blocks"],
    ["knitStranded", 3.6, "blocks"],
  ])("%s defaults to %s mm cells in mode %s", (craft, cellMm, mode) => {
    expect(defaultPrintSettings("en", craft)).toMatchObject({ cellMm, mode });
  });

  it.each([
    ["letter", "portrait", 612, 792],
    ["letter", "landscape", 792, 612],
    ["a4", "portrait", 595.2756, 841.8898],
    ["a4", "landscape", 841.8898, 595.2756],
  ] as const)("%s %s is %s × %s points", (paper, orientation, width, height) => {
    expect(pageSize({ paper, orientation })).toEqual({ width, height });
  });

  it("a millimetre is 72/25.4 points", () => {
    expect(MM_TO_PT * 25.4).toBeCloseTo(72, 12);
  });
});

describe("normalisePrintSettings", () => {
  it.each<[string, Record<string, unknown>, Partial<PrintSettings>]>([
    ["colsPerPage 2.6 rounds, then clamps", { colsPerPage: 2.6 }, { colsPerPage: 5 }],
    ["colsPerPage 301 clamps", { colsPerPage: 301 }, { colsPerPage: 300 }],
    ["colsPerPage 49.5 rounds up", { colsPerPage: 49.5 }, { colsPerPage: 50 }],
    ["a string count takes the default", { colsPerPage: "50", overlap: "1" }, { colsPerPage: 50, overlap: 2 }],
    ["overlap -3 clamps", { overlap: -3 }, { overlap: 0 }],
    ["overlap NaN takes the default", { overlap: Number.NaN }, { overlap: 2 }],
    ["cellMm 30 clamps", { cellMm: 30 }, { cellMm: 25.4 }],
    ["cellMm 2.54 is not rounded", { cellMm: 2.54 }, { cellMm: 2.54 }],
    ["cellMm Infinity takes the default", { cellMm: Number.POSITIVE_INFINITY }, { cellMm: 3.6 }],
    [
      "an unknown paper takes the default",
      { paper: "legal", orientation: "landscape" },
      { paper: "letter", orientation: "landscape" },
    ],
    ["blocksSymbols without fillChartPages is an old default", { mode: "blocksSymbols" }, { mode: "blocks" }],
    [
      "blocksSymbols with fillChartPages false stays",
      { mode: "blocksSymbols", fillChartPages: false },
      { mode: "blocksSymbols", fillChartPages: false },
    ],
    ["symbols without fillChartPages stays", { mode: "symbols" }, { mode: "symbols", fillChartPages: true }],
    ["an empty colourway id", { colorwayId: "" }, { colorwayId: "active" }],
    ["a colourway id of 81 characters", { colorwayId: "x".repeat(81) }, { colorwayId: "active" }],
    ["a colourway id of 80 characters", { colorwayId: "x".repeat(80) }, { colorwayId: "x".repeat(80) }],
    [
      "flags keep stored booleans only",
      { pageMap: false, bwSheet: 1, dyeLots: "no" },
      { pageMap: false, bwSheet: false, dyeLots: true },
    ],
  ])("%s", (_, stored, want) => {
    expect(read(stored)).toMatchObject(want);
  });

  it("reads the former section name key as materials, and a stored materials wins over it", () => {
    expect(read({ sections: { key: false } }).sections.materials).toBe(false);
    expect(read({ sections: { key: false, materials: true } }).sections.materials).toBe(true);
    expect(read({ sections: { cover: false, notes: "no" } }).sections).toEqual({
      cover: false,
      notes: true,
      materials: true,
      chart: true,
      instructions: true,
      terms: true,
    });
  });

  it("copies includeMakingEssentials only when it is a boolean, writes version 1 and drops unknown fields", () => {
    const out = read({ version: 7, includeMakingEssentials: false, extra: 1 }) as unknown as Record<string, unknown>;
    expect(out.version).toBe(1);
    expect(out.includeMakingEssentials).toBe(false);
    expect("extra" in out).toBe(false);
    expect("includeMakingEssentials" in read({ includeMakingEssentials: "yes" })).toBe(false);
  });

  it.each([null, 3, "text", [1, 2]])("reads %j as a copy of the defaults", (value) => {
    const out = normalisePrintSettings(value, graphghan);
    expect(out).toEqual(graphghan);
    expect(out).not.toBe(graphghan);
    expect(out.sections).not.toBe(graphghan.sections);
  });
});

function documentOf(craft: Craft, extensions: Record<string, unknown> = {}, readOnly = false): ChartDocument {
  const pattern = createPattern({ craft, cols: 4, rows: 4 });
  Object.assign(pattern.extensions, extensions);
  return new ChartDocument(pattern, { readOnly });
}

describe("print settings stored in the chart", () => {
  it("reads a chart's record against the defaults of the locale and its craft", () => {
    const doc = documentOf("crossStitch", { [PRINT_SETTINGS_KEY]: { margin: "wide" } });
    expect(printSettingsFor(doc, "de-DE")).toMatchObject({
      paper: "a4",
      margin: "wide",
      cellMm: 2.5,
      mode: "blocksSymbols",
    });
  });

  it("a garment piece that never chose fillChartPages prints blocks with symbols and leaves the field out", () => {
    const piece = documentOf("graphghan", { "marrowlace.patternMaker": { garmentId: "g" } });
    const settings = printSettingsFor(piece, "en-US");
    expect(settings.mode).toBe("blocksSymbols");
    expect("fillChartPages" in settings).toBe(false);
    const chosen = documentOf("graphghan", {
      "marrowlace.patternMaker": { garmentId: "g" },
      [PRINT_SETTINGS_KEY]: { version: 1, fillChartPages: true, mode: "blocks" },
    });
    expect(printSettingsFor(chosen, "en-US")).toMatchObject({ mode: "blocks", fillChartPages: true });
  });

  it("stores a change as one undoable step, and settings equal to the current ones as none", () => {
    const doc = documentOf("graphghan");
    const current = printSettingsFor(doc, "en-US");
    savePrintSettings(doc, current, "en-US", "Print settings");
    expect(doc.canUndo).toBe(false);

    savePrintSettings(doc, { ...current, margin: "narrow" }, "en-US", "Print settings");
    expect(doc.canUndo).toBe(true);
    expect(doc.pattern.extensions[PRINT_SETTINGS_KEY]).toMatchObject({ margin: "narrow" });
    // the same settings with their keys in another order are still the same
    const reordered = Object.fromEntries(
      Object.entries(printSettingsFor(doc, "en-US")).reverse(),
    ) as unknown as PrintSettings;
    expect(doc.execute(setPrintSettings(reordered, "Print settings"))).toBe(false);

    doc.undo();
    expect(PRINT_SETTINGS_KEY in doc.pattern.extensions).toBe(false);
    doc.redo();
    expect(printSettingsFor(doc, "en-US").margin).toBe("narrow");
  });

  it("the stored record is a copy: later changes to the caller's object do not reach it", () => {
    const doc = documentOf("graphghan");
    const settings = structuredClone({ ...printSettingsFor(doc, "en-US"), overlap: 4 }) as { overlap: number };
    doc.execute(setPrintSettings(settings as unknown as PrintSettings, "Print settings"));
    settings.overlap = 9;
    expect(printSettingsFor(doc, "en-US").overlap).toBe(4);
  });

  it("on a read-only chart nothing is written, but the next reading sees the new settings", () => {
    const doc = documentOf("graphghan", {}, true);
    const changed = { ...printSettingsFor(doc, "en-US"), orientation: "landscape" as const };
    savePrintSettings(doc, changed, "en-US", "Print settings");
    expect(PRINT_SETTINGS_KEY in doc.pattern.extensions).toBe(false);
    expect(doc.canUndo).toBe(false);
    expect(printSettingsFor(doc, "en-US").orientation).toBe("landscape");
    expect(printSettingsFor(documentOf("graphghan", {}, true), "en-US").orientation).toBe("portrait");
  });
});

describe("brand header", () => {
  const fonts = loadTestPrintFonts();
  const logo = (width: number, height: number, bytes = width * height * 4) => ({
    width,
    height,
    data: new Uint8Array(bytes),
  });
  const brand = (businessName: string, l: PrintBrand["logo"], scope: PrintBrand["scope"] = "every"): PrintBrand => ({
    businessName,
    logo: l,
    scope,
  });

  it.each<[string, PrintBrand | null, boolean]>([
    ["no brand", null, false],
    ["a blank name and no logo", brand("  ", null), false],
    ["a name", brand("Loop & Co", null), true],
    ["a logo", brand("", logo(2, 2)), true],
    ["a logo short of bytes", brand("", logo(2, 2, 15)), false],
    ["a logo with no height", brand("", logo(2, 0)), false],
  ])("%s has content: %s", (_, b, want) => {
    expect(brandHasContent(b)).toBe(want);
  });

  it("the band shows on every page with scope every, and never with scope none", () => {
    const every = brand("Loop", null, "every");
    const none = brand("Loop", null, "none");
    expect([brandHeaderHeight(every), brandHeaderHeight(none), brandHeaderHeight(null)]).toEqual([26, 0, 0]);
    expect([brandHeaderOnPage(every, 0), brandHeaderOnPage(every, 5), brandHeaderOnPage(none, 0)]).toEqual([
      true,
      true,
      false,
    ]);
  });

  it.each([
    ["a 400 × 100 logo beside a name keeps 64 × 16", brand("Loop", logo(400, 100)), 150, { w: 64, h: 16 }],
    ["a 1000 × 100 logo alone is capped at 108 wide", brand("", logo(1000, 100)), 150, { w: 108, h: 10.8 }],
    [
      "a 1000 × 100 logo beside a name is capped at half the band",
      brand("Loop", logo(1000, 100)),
      150,
      { w: 75, h: 7.5 },
    ],
  ])("%s", (_, b, width, size) => {
    const { logo: placed } = layoutBrandHeader(b, fonts, 10, 20, width);
    expect(placed?.w).toBeCloseTo(size.w, 9);
    expect(placed?.h).toBeCloseTo(size.h, 9);
    expect(placed?.y).toBeCloseTo(20 + (26 - size.h) / 2, 9);
  });

  it("sets the name after the logo, cut to the room left, and leaves it out when no room is left", () => {
    const { text } = layoutBrandHeader(brand("  Loop & Co  ", logo(400, 100)), fonts, 10, 20, 150);
    expect(text).toEqual({ text: "Loop & Co", x: 10 + 64 + 7, y: 20 + 13 + 8.5 * 0.35, size: 8.5 });
    const cut = layoutBrandHeader(brand("A very long business name indeed", null), fonts, 0, 0, 60).text;
    expect(cut?.text.endsWith("…")).toBe(true);
    expect(fonts.sans.measure(cut!.text, 8.5)).toBeLessThanOrEqual(60);
    expect(layoutBrandHeader(brand("Loop", null), fonts, 0, 0, 8).text).toBeNull();
  });
});
