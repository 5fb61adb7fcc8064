import { describe, expect, it } from "vitest";
import { defaultSettings } from "./defaults";
import { DEFAULT_SELECTION_MENU } from "./lists";
import { localeDefaults } from "./locale";
import { normalizeSettings } from "./normalize";
import type { SettingsRecord } from "./types";

describe("localeDefaults", () => {
  it.each([
    ["en", "imperial", "US"],
    ["en-US", "imperial", "US"],
    ["en-GB", "metric", "UK"],
    ["fr", "metric", "US"],
    ["pt-BR", "metric", "US"],
    ["my", "imperial", "US"],
    ["en-IE", "metric", "UK"],
    ["en-ZA", "metric", "UK"],
    ["not a tag!", "imperial", "US"],
  ])("%s gives %s units and %s terms", (locale, units, terms) => {
    expect(localeDefaults(locale)).toEqual({ units, terms });
  });
});

describe("normalizeSettings", () => {
  it("with nothing stored and en-GB: metric and UK, everything else at its default", () => {
    const record = normalizeSettings(undefined, "en-GB");
    expect(record).toEqual(defaultSettings("en-GB"));
    expect(record.editor).toMatchObject({ units: "metric", terms: "UK" });
    expect(record.mode.value).toBe("simple");
    expect(record.lastCraft).toBe("graphghan");
  });

  it("writes the keys in the file's order and drops keys it does not know", () => {
    const record = normalizeSettings({ bogus: 1, appearance: { bogus: 2 }, printExportEssentials: true });
    const keys = Object.keys(defaultSettings());
    keys.splice(3, 0, "printExportEssentials");
    expect(Object.keys(record)).toEqual(keys);
    expect(Object.keys(record.appearance)).toEqual(Object.keys(defaultSettings().appearance));
  });

  // Each case: a stored value, and what part of the record it loads as.
  const CASES: readonly [string, unknown, (r: SettingsRecord) => unknown, unknown][] = [
    ["uiScale 1.3", { appearance: { uiScale: 1.3 } }, (r) => r.appearance.uiScale, 1],
    ["uiScale 1.75", { appearance: { uiScale: 1.75 } }, (r) => r.appearance.uiScale, 1.75],
    ["density yes", { appearance: { density: "yes" } }, (r) => r.appearance.density, "auto"],
    ["a group that is a list", { appearance: [1], editor: "x" }, (r) => r.appearance, defaultSettings().appearance],
    ["a stored unit over the locale's", { editor: { units: "metric" } }, (r) => r.editor.units, "metric"],
    ["an unknown craft", { lastCraft: "macrame" }, (r) => r.lastCraft, "graphghan"],
    ["lastSeenVersion 3", { lastSeenVersion: 3 }, (r) => r.lastSeenVersion, null],
    ['printExportEssentials "true"', { printExportEssentials: "true" }, (r) => "printExportEssentials" in r, false],
    [
      "a 100-character business name",
      { brand: { businessName: "b".repeat(100) } },
      (r) => r.brand.businessName,
      "b".repeat(80),
    ],
    ["watermark opacity 2.4", { brand: { watermark: { opacity: 2.4 } } }, (r) => r.brand.watermark.opacity, 5],
    ["watermark opacity 101", { brand: { watermark: { opacity: 101 } } }, (r) => r.brand.watermark.opacity, 100],
    ['watermark opacity "35"', { brand: { watermark: { opacity: "35" } } }, (r) => r.brand.watermark.opacity, 35],
    [
      "watermark opacity 1e400",
      JSON.parse('{"brand":{"watermark":{"opacity":1e400}}}'),
      (r) => r.brand.watermark.opacity,
      5,
    ],
    ["watermark size 60.4", { brand: { watermark: { size: 60.4 } } }, (r) => r.brand.watermark.size, 60],
    ["brand print footer false", { brand: { print: { footer: false } } }, (r) => r.brand.print.placement, "off"],
    ["brand print scope first", { brand: { print: { scope: "first" } } }, (r) => r.brand.print.placement, "cover"],
    ["brand print scope all", { brand: { print: { scope: "all" } } }, (r) => r.brand.print.placement, "everyPage"],
    [
      "brand print placement cover",
      { brand: { print: { placement: "cover", footer: false } } },
      (r) => r.brand.print.placement,
      "cover",
    ],
    [
      "a brand logo",
      { brand: { logo: { name: "n".repeat(250), type: "image/png", bytes: 1234.9 } } },
      (r) => r.brand.logo,
      { name: "n".repeat(200), type: "image/png", bytes: 1234 },
    ],
    [
      "a brand logo of 0 bytes",
      { brand: { logo: { name: "a", type: "image/png", bytes: 0 } } },
      (r) => r.brand.logo,
      null,
    ],
    ["read-aloud rate 3", { readAloud: { rate: 3 } }, (r) => r.readAloud.rate, 2],
    ["read-aloud rate 0.75", { readAloud: { rate: 0.75 } }, (r) => r.readAloud.rate, 0.75],
    ["read-aloud empty voice", { readAloud: { voice: "" } }, (r) => r.readAloud.voice, null],
    [
      "selectionMenu (erase, color)",
      { selectionMenu: ["erase", "color"] },
      (r) => r.selectionMenu,
      DEFAULT_SELECTION_MENU,
    ],
    [
      "selectionMenu (erase, erase, bogus)",
      { selectionMenu: ["erase", "erase", "bogus"] },
      (r) => r.selectionMenu,
      ["erase"],
    ],
    ["selectionMenu empty", { selectionMenu: [] }, (r) => r.selectionMenu, []],
    [
      "pieceMenu not a list",
      { pieceMenu: "place" },
      (r) => r.pieceMenu,
      ["place", "rotateRight", "flipH", "copy", "cancel"],
    ],
    ["textMenu reordered", { textMenu: ["copy", "editWords"] }, (r) => r.textMenu, ["copy", "editWords"]],
    ["dismissedHints (a, b, a, 7)", { dismissedHints: ["a", "b", "a", 7] }, (r) => r.dismissedHints, ["b", "a"]],
    [
      "a notes hint of 9000 characters",
      { dismissedHints: ["x", `notes:${"n".repeat(8994)}`] },
      (r) => r.dismissedHints,
      ["x"],
    ],
    [
      "print sections with five keys",
      { printExportSections: { cover: true, notes: true, materials: true, chart: true, instructions: true } },
      (r) => r.printExportSections,
      null,
    ],
    [
      "print sections of the older graph preset",
      {
        printExportSections: {
          cover: false,
          notes: false,
          materials: true,
          chart: true,
          instructions: false,
          terms: false,
        },
      },
      (r) => r.printExportSections,
      { cover: true, notes: true, materials: true, chart: true, instructions: false, terms: true },
    ],
    [
      "print sections with an extra key",
      {
        printExportSections: {
          cover: true,
          notes: true,
          materials: true,
          chart: false,
          instructions: true,
          terms: true,
          x: 1,
        },
      },
      (r) => r.printExportSections,
      { cover: true, notes: true, materials: true, chart: false, instructions: true, terms: true },
    ],
    [
      "a bare known format preset",
      { instructionFormat: { preset: "braced" } },
      (r) => r.instructionFormat,
      { preset: "braced" },
    ],
    ["a format that is a list", { instructionFormat: [] }, (r) => r.instructionFormat, null],
    [
      "an unknown format preset",
      { instructionFormat: { preset: "nope" } },
      (r) => (r.instructionFormat as { preset: string }).preset,
      "custom",
    ],
    [
      "palette recent and usage",
      {
        palette: {
          recent: [...Array.from({ length: 25 }, (_, i) => `c${i}`), 3],
          usage: { a: { count: 2, last: 5 }, b: { count: "2", last: 5 } },
        },
      },
      (r) => [r.palette.recent.length, r.palette.recent[19], r.palette.usage],
      [20, "c19", { a: { count: 2, last: 5 } }],
    ],
    [
      "tiles",
      {
        tiles: {
          "new.knit": { stitch: "st", yarnWeight: 8, usedAt: -1, custom: { width: 10, height: 20, by: "count" }, x: 1 },
          "new.blank": 5,
        },
      },
      (r) => r.tiles,
      { "new.knit": { stitch: "st", custom: { width: 10, height: 20, by: "count" } }, "new.blank": {} },
    ],
    [
      "spotlight colour",
      JSON.parse('{"spotlightColor":{"r":300.4,"g":-2,"b":1e400}}'),
      (r) => r.spotlightColor,
      { r: 255, g: 0, b: 0 },
    ],
    ["spotlight colour without blue", { spotlightColor: { r: 1, g: 2 } }, (r) => r.spotlightColor, null],
  ];

  it.each(CASES)("%s", (_name, stored, pick, expected) => {
    expect(pick(normalizeSettings(stored))).toEqual(expected);
  });

  it("keeps the last 500 of 600 notes hints, in order, beside other hints", () => {
    const notes = Array.from({ length: 600 }, (_, i) => `notes:${i}`);
    const hints = normalizeSettings({ dismissedHints: ["first-chart-tips", ...notes] }).dismissedHints;
    expect(hints).toEqual(["first-chart-tips", ...notes.slice(100)]);
  });

  it('keeps a stored "__proto__" tile key as a plain key', () => {
    const record = normalizeSettings(JSON.parse('{"tiles":{"__proto__":{"stitch":"x"}}}'));
    expect(Object.getPrototypeOf(record.tiles)).toBe(Object.prototype);
    expect(JSON.parse(JSON.stringify(record.tiles))).toEqual(JSON.parse('{"__proto__":{"stitch":"x"}}'));
  });

  it("renames a second custom theme with a taken id and drops a bad one", () => {
    const theme = (name: string) => ({
      schemaVersion: 1,
      id: "mine",
      name,
      mode: "light",
      tokens: { bg: "#E8DFD0", panel: "#F2ECE1", accent: "#B23A26" },
    });
    const themes = normalizeSettings({ appearance: { customThemes: [theme("One"), { id: "bad" }, theme("Two")] } })
      .appearance.customThemes;
    expect(themes.map((t) => [t.id, t.name])).toEqual([
      ["mine", "One"],
      ["mine-2", "Two"],
    ]);
  });

  it("keeps the first 100 well-formed saved gradients", () => {
    const gradient = (name: string) => ({
      name,
      type: "linear",
      blend: "bands",
      steps: 4,
      stops: [0, 1].map((location) => ({ location, color: { r: 0, g: 0, b: 0 } })),
    });
    const stored = [{ ...gradient("bad"), steps: 13 }, ...Array.from({ length: 101 }, (_, i) => gradient(`g${i}`))];
    const kept = normalizeSettings({ userGradients: stored }).userGradients;
    expect(kept.map((g) => g.name)).toEqual(Array.from({ length: 100 }, (_, i) => `g${i}`));
    expect(kept[0]).toEqual(gradient("g0"));
  });
});
