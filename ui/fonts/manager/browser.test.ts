import { describe, expect, it } from "vitest";
import {
  NO_BROWSER_FILTER,
  PreviewCache,
  downloadSizeText,
  feelIdsOf,
  orderEntries,
  passesFilter,
  similarEntries,
  stitchScore,
  type BrowserEntry,
  type BrowserFilter,
} from "./browser";
import { DEFAULT_LETTERING_SETTINGS } from "./settings";

const SCORES = DEFAULT_LETTERING_SETTINGS.stitchScore;

const entry = (name: string, extra: Partial<BrowserEntry> = {}): BrowserEntry => ({
  familyId: name.toLowerCase().replaceAll(" ", ""),
  name,
  kind: "sans",
  category: "SANS_SERIF",
  weights: [400],
  italic: false,
  variable: false,
  feels: [],
  minRows: undefined,
  ...extra,
});

const context = { size: 8, feelsOn: false, kindWord: (k: string) => k, feelWord: (f: string) => f };
const names = (entries: readonly BrowserEntry[]) => entries.map((e) => e.name);

describe("font browser order", () => {
  it("puts clear from 6 before clear from 8, both before unmeasured, then clear from 12 (at size 8)", () => {
    const entries = [
      entry("Twelve", { minRows: 12 }),
      entry("Unmeasured"),
      entry("Eight", { minRows: 8 }),
      entry("Never", { minRows: null }),
      entry("Six", { minRows: 6 }),
    ];
    expect(names(orderEntries(entries, "best", 8, SCORES))).toEqual(["Six", "Eight", "Unmeasured", "Twelve", "Never"]);
    expect(names(orderEntries(entries, "az", 8, SCORES))).toEqual(["Eight", "Never", "Six", "Twelve", "Unmeasured"]);
  });

  it("breaks ties by stitch score, then by name", () => {
    const entries = [
      entry("B script", { category: "HANDWRITING", minRows: 6 }),
      entry("Display", { category: "DISPLAY", minRows: 6 }),
      entry("A script", { category: "HANDWRITING", minRows: 6 }),
      entry("Later heavy", { weights: [400, 700] }),
      entry("Earlier plain"),
    ];
    expect(names(orderEntries(entries, "best", 8, SCORES))).toEqual([
      "Display",
      "A script",
      "B script",
      "Later heavy",
      "Earlier plain",
    ]);
  });

  it.each([
    ["DISPLAY", [400], 30],
    ["HANDWRITING", [700], -10],
    ["NOT_A_CATEGORY", [900], 10],
  ])("scores %s with weights %j as %i", (category, weights, score) => {
    expect(stitchScore(entry("x", { category, weights }), SCORES)).toBe(score);
  });
});

describe("font browser filters", () => {
  const entries = [
    entry("Pixel Six", { kind: "blocky", minRows: 6, weights: [400], feels: ["playful"] }),
    entry("Open Sans", {
      weights: [300, 400, 700, 800],
      italic: true,
      variable: true,
      lowercase: true,
      width: "normal",
    }),
    entry("Merge Serif", { kind: "serif", minRows: 14, weights: [400, 700], feels: ["elegant"], width: "narrow" }),
    entry("Never Clear", { kind: "script", minRows: null }),
  ];
  const only = (filter: Partial<BrowserFilter>, feelsOn = false) =>
    names(entries.filter((e) => passesFilter(e, { ...NO_BROWSER_FILTER, ...filter }, { ...context, feelsOn })));

  it.each<[string, Partial<BrowserFilter>, string[], boolean?]>([
    ["nothing chosen", {}, ["Pixel Six", "Open Sans", "Merge Serif", "Never Clear"]],
    ["a kind", { kinds: new Set(["blocky", "serif"]) }, ["Pixel Six", "Merge Serif"]],
    ["a feel with feels on", { feels: new Set(["elegant"]) }, ["Merge Serif"], true],
    [
      "a feel with feels off",
      { feels: new Set(["elegant"]) },
      ["Pixel Six", "Open Sans", "Merge Serif", "Never Clear"],
    ],
    ["a weight range", { weightFrom: 700, weightTo: 900 }, ["Open Sans", "Merge Serif"]],
    ["a width", { widths: new Set(["narrow"]) }, ["Merge Serif"]],
    ["styles 4+", { minStyles: 4 }, ["Open Sans"]],
    ["italic, lowercase and variable", { italic: true, lowercase: true, variable: true }, ["Open Sans"]],
    ["clear at the size (unmeasured stay)", { clearAt: true }, ["Pixel Six", "Open Sans"]],
    ["a search of two words", { query: "SANS  open" }, ["Open Sans"]],
    ["a search of the kind word", { query: "serif" }, ["Merge Serif"]],
    ["a search of a feel word with feels on", { query: "playful" }, ["Pixel Six"], true],
    ["a search of a feel word with feels off", { query: "playful" }, []],
  ])("%s", (_, filter, expected, feelsOn) => {
    expect(only(filter, feelsOn)).toEqual(expected);
  });

  it("maps the list's feel tags to feel ids", () => {
    expect(feelIdsOf(["Sophisticated", "Loud", "Unknown"])).toEqual(["elegant", "bold"]);
  });
});

describe("similar fonts", () => {
  it("gives up to 3 others of the kind known clear at the size, in the order given", () => {
    const ordered = ["A", "B", "C", "D", "E"].map((n, i) => entry(n, { kind: "serif", minRows: 4 + i }));
    const others = [entry("Sans", { minRows: 4 }), entry("Unmeasured serif", { kind: "serif" })];
    const list = [...others, ...ordered];
    expect(names(similarEntries(ordered[0], list, 8))).toEqual(["B", "C", "D"]);
    expect(names(similarEntries(ordered[4], list, 5))).toEqual(["A", "B"]);
  });
});

describe("download sizes and previews", () => {
  it.each([
    [1, "1 KB"],
    [1536, "2 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [3_250_000, "3.1 MB"],
  ])("writes %i bytes as %s", (bytes, text) => {
    expect(downloadSizeText(bytes)).toBe(text);
  });

  it("keeps at most its limit of previews, dropping the oldest, failed ones too", () => {
    const cache = new PreviewCache<string>(2);
    cache.set("a", "Hello", "font a");
    cache.set("b", "Hello", "failed");
    cache.set("a", "Hi", "font a, other words");
    expect([cache.get("a", "Hello"), cache.get("b", "Hello"), cache.get("a", "Hi")]).toEqual([
      undefined,
      "failed",
      "font a, other words",
    ]);
  });
});
