import { describe, expect, it } from "vitest";
import { defaultPrintSettings, type PrintSettings } from "../../print";
import {
  applyPrintSizeChoice,
  makingEssentialsOn,
  perInchOf,
  presetOf,
  printSizeChoice,
  SECTION_PRESETS,
  toggleSection,
} from "./choices";
import { isPrintShortcut } from "./shortcut";

const base = defaultPrintSettings("en-US", "graphghan");
const cell = (cellMm: number): PrintSettings => ({ ...base, sizing: "cell", cellMm });

describe("chart size choice", () => {
  it.each([
    ["small", 2.5, 10, "2.540"],
    ["medium", 3.6, 7, "3.629"],
    ["large", 6.35, 4.5, "5.644"],
    // Three per inch is 8.4667 mm: near extra large's 8.47, but not within a millionth of it.
    ["extra large", 8.47, 3, "8.467"],
  ])("custom from %s (%s mm) gives %s per inch (%s mm) and never lands on a preset", (_name, mm, perInch, cellMm) => {
    const custom = applyPrintSizeChoice(cell(mm), "custom");
    expect([perInchOf(custom.cellMm), custom.cellMm.toFixed(3)]).toEqual([perInch, cellMm]);
    expect(printSizeChoice(custom)).toBe("custom");
  });

  it("custom from fit-to-page starts from medium", () => {
    expect(perInchOf(applyPrintSizeChoice({ ...base, sizing: "fitPage" }, "custom").cellMm)).toBe(7);
  });

  it.each([
    [{ ...base, sizing: "fitPage" as const }, "fitPage"],
    [{ ...base, sizing: "perPage" as const }, "perPage"],
    [cell(3.6000000001), "medium"],
    [cell(3.61), "custom"],
  ])("shows %o as %s", (settings, choice) => {
    expect(printSizeChoice(settings)).toBe(choice);
  });

  it("fit and per-page change only the sizing; a preset sets cell sizing and its size", () => {
    const perPage = applyPrintSizeChoice(cell(2.54), "perPage");
    expect(perPage).toEqual({ ...cell(2.54), sizing: "perPage" });
    expect(applyPrintSizeChoice(perPage, "large")).toEqual(cell(6.35));
  });
});

describe("sections", () => {
  it.each([
    [SECTION_PRESETS.graph, "graph"],
    [SECTION_PRESETS.pattern, "pattern"],
    [SECTION_PRESETS.both, "both"],
    [{ ...SECTION_PRESETS.both, terms: false }, "custom"],
  ] as const)("%o is %s", (sections, preset) => {
    expect(presetOf(sections)).toBe(preset);
  });

  it("cross stitch keeps its chart pages; other crafts may turn them off", () => {
    const settings = { ...base, sections: SECTION_PRESETS.graph };
    expect(toggleSection(settings, "crossStitch", "chart", false)).toBe(settings);
    expect(toggleSection(settings, "graphghan", "chart", false).sections.chart).toBe(false);
    expect(toggleSection(settings, "crossStitch", "cover", false).sections.cover).toBe(false);
  });
});

describe("the print shortcut", () => {
  const key = (changes: Partial<KeyboardEvent>) => ({
    key: "p",
    ctrlKey: false,
    metaKey: false,
    altKey: false,
    shiftKey: false,
    ...changes,
  });
  it.each([
    [key({ ctrlKey: true }), false, true],
    [key({ ctrlKey: true, key: "P" }), false, true],
    [key({ ctrlKey: true, shiftKey: true }), false, false],
    [key({ ctrlKey: true, altKey: true }), false, false],
    [key({ metaKey: true }), false, false],
    [key({ metaKey: true }), true, true],
    [key({ metaKey: true, ctrlKey: true }), true, false],
    [key({}), false, false],
  ])("%o (macOS %s) prints: %s", (event, macos, prints) => {
    expect(isPrintShortcut(event, macos)).toBe(prints);
  });
});

describe("making essentials", () => {
  const { fillChartPages: _, ...savedLayout } = base;
  const custom = { ...SECTION_PRESETS.graph, terms: false };
  it.each<[string, PrintSettings, string | null, boolean]>([
    ["a package on the current layout", { ...base, sections: SECTION_PRESETS.graph }, null, true],
    ["custom sections", { ...base, sections: custom }, null, false],
    [
      "a chart missing its making method",
      { ...base, sections: SECTION_PRESETS.both },
      "print.exportChoice.missingC2cRecipe",
      false,
    ],
    ["the saved earlier layout", { ...savedLayout, sections: SECTION_PRESETS.pattern }, null, false],
    [
      "the saved earlier layout that asked for them",
      { ...savedLayout, sections: SECTION_PRESETS.pattern, includeMakingEssentials: true },
      null,
      true,
    ],
  ])("%s", (_name, settings, missing, on) => {
    expect(makingEssentialsOn(settings, missing)).toBe(on);
  });
});
