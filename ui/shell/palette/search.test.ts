import { describe, expect, it } from "vitest";
import { matchTier, normalizeSearchText, searchPaletteItems, usageScore, type PaletteItem } from "./search";
import { paletteRows, recordChoice } from "./list";

const item = (label: string, extra: Partial<PaletteItem> = {}): PaletteItem => ({
  id: label,
  label,
  keywords: [],
  group: "commands",
  icon: "x",
  enabled: true,
  contextual: false,
  advancedTag: false,
  run: () => undefined,
  ...extra,
});
const DAY = 86_400_000;
const NOW = 100 * DAY;

describe("normalizing search text", () => {
  it.each([
    ["Crème Brûlée", "creme brulee"],
    ["  &Replace   color…  ", "replace color"],
    ["Flip left–right", "flip left right"],
  ])("%j reads %j", (text, normal) => expect(normalizeSearchText(text)).toBe(normal));
});

describe("match tiers", () => {
  it.each([
    ["Open…", "open", 3],
    ["Reopen closed tab", "open", 1],
    ["Replace color…", "rc", 2],
    ["Replace color…", "rpc", 1],
    ["Zoom in", "zi", 2],
    ["Zoom to selection", "zo sel", 2],
    ["Zoom in", "x", 0],
    ["Zoom in", "zoom in", 3],
  ])("%j for %j is %i", (label, q, tier) => expect(matchTier(label, normalizeSearchText(q))).toBe(tier));

  it("initials need no more letters than the text has words", () => expect(matchTier("Zoom", "zo")).toBe(3));
});

describe("ranking", () => {
  it("ranks prefixes of the label before letters in order", () => {
    const items = ["Reopen closed tab", "Open…", "Open a pattern PDF…", "Open-source notices"].map((l) => item(l));
    expect(searchPaletteItems(items, "open", {}, NOW).map((r) => [r.item.label, r.tier])).toEqual([
      ["Open a pattern PDF…", 3],
      ["Open-source notices", 3],
      ["Open…", 3],
      ["Reopen closed tab", 1],
    ]);
  });

  it("finds a command through its search words", () => {
    const fill = item("Fill", { keywords: ["bucket", "paint bucket", "flood"] });
    expect(searchPaletteItems([fill, item("Draw")], "bucket", {}, NOW).map((r) => [r.item.id, r.tier])).toEqual([
      ["Fill", 3],
    ]);
  });

  it.each([
    [
      "an enabled label's word before a disabled label's start",
      "export",
      [item("Export font", { enabled: false }), item("Print / Export…")],
      ["Print / Export…", "Export font"],
    ],
    [
      "a word of the label before the same search word",
      "save",
      [item("Library", { keywords: ["saved"] }), item("Save")],
      ["Save", "Library"],
    ],
    [
      "a search word before letters merely in order in a label",
      "bucket",
      [item("Build a back sheet"), item("Fill", { keywords: ["paint bucket"] })],
      ["Fill", "Build a back sheet"],
    ],
    [
      "an enabled item found by a search word before a disabled one named by it",
      "pdf",
      [item("A PDF chart", { enabled: false, keywords: ["pdf"] }), item("Read", { keywords: ["pdf"] })],
      ["Read", "A PDF chart"],
    ],
  ])("ranks %s", (_case, query, items, order) => {
    expect(searchPaletteItems(items, query, {}, NOW).map((r) => r.item.label)).toEqual(order);
  });

  it("puts frequent use before recent single use, and unused items in label order", () => {
    const items = [item("Zoom b"), item("Zoom a"), item("Zoom c"), item("Zoom d")];
    const usage = { "Zoom c": { count: 5, last: NOW - DAY }, "Zoom d": { count: 1, last: NOW } };
    expect(searchPaletteItems(items, "zoom", usage, NOW).map((r) => r.item.id)).toEqual([
      "Zoom c",
      "Zoom d",
      "Zoom a",
      "Zoom b",
    ]);
  });

  it("gives contextual items a lead of 1000", () => {
    const items = [item("Copy a"), item("Copy b", { contextual: true })];
    expect(searchPaletteItems(items, "copy", { "Copy a": { count: 999, last: NOW } }, NOW)[0].item.id).toBe("Copy b");
  });

  it.each([
    [undefined, 0],
    [{ count: 4, last: NOW }, 4],
    [{ count: 4, last: NOW - 7 * DAY }, 2],
    [{ count: 4, last: NOW + DAY }, 4],
  ])("usage %j scores %d", (usage, score) => expect(usageScore(usage, NOW)).toBeCloseTo(score));

  it("an empty query finds nothing", () => expect(searchPaletteItems([item("Zoom in")], "  ", {}, NOW)).toEqual([]));
});

describe("the list shown", () => {
  const helpSearch = (q: string) => item(`Search the help center for “${q}”`, { id: "help:search", group: "help" });
  const none = { recent: [], usage: {} };

  it("offers only the help search when nothing matches", () => {
    const rows = paletteRows([item("Zoom in")], " qqq ", none, NOW, [], helpSearch);
    expect(rows.map((r) => r.item.label)).toEqual(["Search the help center for “qqq”"]);
  });

  it("groups the matches in display order, keeping the ranking in each group", () => {
    const items = [
      item("Zoom help", { group: "help" }),
      item("Zoom in", { group: "commands" }),
      item("Zoom a", { group: "tools" }),
      item("Zoom context", { group: "context", contextual: true }),
    ];
    expect(paletteRows(items, "zoom", none, NOW, [], helpSearch).map((r) => r.group)).toEqual([
      "context",
      "commands",
      "tools",
      "help",
    ]);
  });

  it("puts first the group whose best match stands higher", () => {
    const items = [item("Mirror-wise flip", { enabled: false }), item("Mirror", { group: "tools" })];
    expect(paletteRows(items, "mirror", none, NOW, [], helpSearch).map((r) => [r.item.label, r.group])).toEqual([
      ["Mirror", "tools"],
      ["Mirror-wise flip", "commands"],
    ]);
  });

  it("with no query: selection commands, then recent choices, then enabled suggestions, none twice", () => {
    const items = [
      item("cut", { group: "context", contextual: true }),
      item("flip"),
      item("size", { enabled: false }),
      item("fit"),
      item("gone"),
    ];
    const rows = paletteRows(
      items,
      "",
      { recent: ["missing", "cut", "fit"], usage: {} },
      NOW,
      ["fit", "size", "flip"],
      helpSearch,
    );
    expect(rows.map((r) => [r.item.id, r.group])).toEqual([
      ["cut", "context"],
      ["fit", "recent"],
      ["flip", "suggested"],
    ]);
  });
});

describe("recording a choice", () => {
  it("keeps one recent entry for a command chosen 25 times", () => {
    let settings = { recent: [] as readonly string[], usage: {} };
    for (let i = 0; i < 25; i++) settings = recordChoice(settings, "view.zoomIn", NOW + i);
    expect(settings.recent).toEqual(["view.zoomIn"]);
    expect(settings.usage).toEqual({ "view.zoomIn": { count: 25, last: NOW + 24 } });
  });

  it("keeps the last 20 of 21 different choices, newest first", () => {
    let settings = { recent: [] as readonly string[], usage: {} };
    for (let i = 0; i < 21; i++) settings = recordChoice(settings, `c${i}`, NOW);
    expect(settings.recent).toHaveLength(20);
    expect(settings.recent[0]).toBe("c20");
    expect(settings.recent).not.toContain("c0");
  });
});
