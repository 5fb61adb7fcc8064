import { describe, expect, it } from "vitest";
import { createPattern, NoStitchMask, writeNoStitch, type Pattern } from "../../../document";
import { buildPrintDocument, type PrintSettings } from "../../../print";
import { dividedChart, patternSettings, ringChart, withColorways } from "../../../print/testing/pattern-document";
import { loadTestPrintFonts } from "../../../print/testing/print-font-files";
import { entry } from "../../../document/testing/fixtures";
import { withRowsAvailable } from "../dialog-settings";
import { SECTION_PRESETS } from "../choices";
import { stepValue } from "./Stepper";
import { optionsShown, symbolFitSuggestion, type OptionsShown } from "./rules";

const fonts = loadTestPrintFonts();
const built = (pattern: Pattern, settings: PrintSettings) => buildPrintDocument({ pattern, settings, fonts });

/** A chart whose no-stitch marks leave one corner cell out: marked cells, but a single piece. */
function cornerHole(): Pattern {
  const pattern = createPattern({
    craft: "graphghan",
    cols: 20,
    rows: 20,
    id: "t",
    now: new Date(0),
    palette: [entry(1)],
  });
  pattern.cells.fill(1);
  const mask = new Uint8Array(400);
  mask[0] = 1;
  pattern.cells[0] = 0;
  writeNoStitch(pattern, new NoStitchMask(20, 20, mask));
  return pattern;
}

const rings = ringChart(40, 40, 3);
const base = patternSettings(6.35);
const sections = (changes: Partial<PrintSettings["sections"]>) => ({ ...base.sections, ...changes });

describe("which of More options' conditional controls show", () => {
  it.each<[string, Pattern, PrintSettings, Partial<OptionsShown>, { lots?: boolean; redesign?: boolean }?]>([
    ["a plain chart", rings, base, { noStitch: false, pieceNames: false, colorway: false, bwSheetReason: null }],
    ["no-stitch cells in one piece", cornerHole(), base, { noStitch: true, pieceNames: false }],
    ["no-stitch cells splitting three pieces", dividedChart(24, 30, 14), base, { noStitch: true, pieceNames: true }],
    [
      "no-stitch pieces without chart pages",
      dividedChart(24, 30, 14),
      { ...base, sections: sections({ chart: false }) },
      { noStitch: false, pieceNames: false, fill: false, bwSheet: false },
    ],
    ["two colourways", withColorways(rings, ["Spring", "Winter"]), base, { colorway: true }],
    [
      "two colourways with neither materials nor chart pages",
      withColorways(rings, ["Spring", "Winter"]),
      { ...base, sections: sections({ materials: false, chart: false }) },
      { colorway: false },
    ],
    ["one colourway", withColorways(rings, ["Spring"]), base, { colorway: false }],
    ["symbols only", rings, { ...base, mode: "symbols" }, { bwSheetReason: "print.include.bwSheet.already" }],
    [
      "cells too small for symbols",
      ringChart(150, 150, 3),
      { ...base, sizing: "fitPage", mode: "blocksSymbols" },
      { bwSheetReason: "print.include.bwSheet.tooSmall", symbolsNote: true },
    ],
    [
      "cells too small in colour only",
      ringChart(150, 150, 3),
      { ...base, sizing: "fitPage", mode: "blocks" },
      {
        symbolsNote: false,
        colorCheck: true,
      },
    ],
    ["colour only with symbol sheets", rings, { ...base, mode: "blocks", bwSheet: true }, { colorCheck: false }],
    ["the cover with the redesign", rings, base, { coverPicture: true }, { redesign: true }],
    ["the cover without the redesign", rings, base, { coverPicture: false }],
    [
      "no cover with the redesign",
      rings,
      { ...base, sections: sections({ cover: false }) },
      { coverPicture: false },
      { redesign: true },
    ],
    ["dye lots", rings, base, { dyeLots: true }, { lots: true }],
    [
      "dye lots without materials",
      rings,
      { ...base, sections: sections({ materials: false }) },
      { dyeLots: false },
      {
        lots: true,
      },
    ],
    ["no notes", { ...rings, meta: { ...rings.meta, notes: " \n " } }, base, { notes: false }],
    ["notes", { ...rings, meta: { ...rings.meta, notes: "Wash cold." } }, base, { notes: true }],
  ])("%s", (_name, chart, settings, shown, { lots = false, redesign = false } = {}) => {
    const doc = built(chart, settings);
    expect(optionsShown({ settings, chart, doc, lots, finishedRedesign: redesign })).toMatchObject(shown);
  });
});

describe("the no-stitch controls over several documents in preview", () => {
  it.each<[string, Pattern[], Partial<OptionsShown>]>([
    [
      "a plain document beside one of a single shaped piece",
      [rings, cornerHole()],
      { noStitch: true, pieceNames: false },
    ],
    [
      "a plain document beside one of three pieces",
      [rings, dividedChart(24, 30, 14)],
      { noStitch: true, pieceNames: true },
    ],
    ["two plain documents", [rings, rings], { noStitch: false, pieceNames: false }],
  ])("%s", (_name, charts, shown) => {
    const docs = charts.map((chart) => built(chart, base));
    const context = { settings: base, chart: charts[0], doc: docs[0], lots: false, finishedRedesign: false };
    expect(optionsShown({ ...context, docs })).toMatchObject(shown);
  });
});

describe("making symbols fit", () => {
  const big = ringChart(150, 150, 3);
  const fit = { ...base, sizing: "fitPage" as const };

  it("offers the candidate with the fewest pages, counted as the document would have them", () => {
    const doc = built(big, fit);
    const suggestion = symbolFitSuggestion(doc, fit)!;
    const candidates = [
      { ...fit, sizing: "cell" as const, cellMm: 2.5 },
      { ...fit, sizing: "perPage" as const, colsPerPage: suggestion.settings.colsPerPage },
    ];
    const pages = candidates.map((settings) => built(big, settings).pages.length);
    expect(pages.map((n, i) => [candidates[i].sizing, n])).toContainEqual([
      suggestion.settings.sizing,
      suggestion.pages,
    ]);
    expect(suggestion.pages).toBe(Math.min(...pages));
    expect(built(big, suggestion.settings).pagination!.cellHeight).toBeGreaterThanOrEqual(4.5);
  });

  it("counts each tile once more for black-and-white sheets", () => {
    const plain = symbolFitSuggestion(built(big, fit), fit)!;
    const sheets = { ...fit, bwSheet: true };
    const withSheets = symbolFitSuggestion(built(big, sheets), sheets)!;
    const tiles = built(big, plain.settings).pagination!.tiles.length;
    expect(withSheets.pages - plain.pages).toBe(tiles);
  });

  it("takes the small cells on a tie, and has nothing to offer when they are already set", () => {
    // A chart narrow enough that both fit it on one page: the first candidate wins.
    const narrow = ringChart(20, 20, 3);
    expect(symbolFitSuggestion(built(narrow, fit), fit)?.settings).toMatchObject({ sizing: "cell", cellMm: 2.5 });
    const small = { ...base, cellMm: 2.5 };
    expect(symbolFitSuggestion(built(big, small), small)).toBeNull();
  });
});

describe("the steppers' steps", () => {
  it.each([
    ["overlap down past None", 1, -3, { min: 0, max: 10, step: 1 }, 0],
    ["across each page up to its end", 295, 2, { min: 5, max: 300, step: 5 }, 300],
    ["across each page down to its end", 10, -4, { min: 5, max: 300, step: 5 }, 5],
    ["across each page from between steps", 52, 1, { min: 5, max: 300, step: 5 }, 55],
    ["per inch by halves", 7, 1, { min: 1, max: 10, step: 0.5 }, 7.5],
    ["per inch at its end", 10, 1, { min: 1, max: 10, step: 0.5 }, 10],
  ])("%s", (_name, value, steps, limits, expected) => {
    expect(stepValue(value, steps, limits)).toBe(expected);
  });
});

describe("written rows that cannot be had", () => {
  const { fillChartPages: _, ...earlier } = base;
  it.each<[string, PrintSettings, boolean, PrintSettings["sections"]]>([
    [
      "a package needing them becomes the graph package",
      { ...base, sections: SECTION_PRESETS.both },
      true,
      SECTION_PRESETS.graph,
    ],
    ["so does the written package", { ...base, sections: SECTION_PRESETS.pattern }, true, SECTION_PRESETS.graph],
    [
      "custom sections just lose the rows",
      { ...base, sections: { ...SECTION_PRESETS.both, terms: false } },
      true,
      { ...SECTION_PRESETS.graph, terms: false },
    ],
    [
      "a layout without making essentials just loses the rows",
      { ...earlier, sections: SECTION_PRESETS.pattern },
      true,
      { ...SECTION_PRESETS.pattern, instructions: false },
    ],
    [
      "rows that can be had change nothing",
      { ...base, sections: SECTION_PRESETS.pattern },
      false,
      SECTION_PRESETS.pattern,
    ],
  ])("%s", (_name, settings, unavailable, expected) => {
    expect(withRowsAvailable(settings, "graphghan", unavailable).sections).toEqual(expected);
  });

  it("cross stitch keeps its chart pages", () => {
    const stored = { ...base, sections: { ...SECTION_PRESETS.graph, chart: false } };
    expect(withRowsAvailable(stored, "crossStitch", false).sections.chart).toBe(true);
  });
});
