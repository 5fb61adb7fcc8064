// @vitest-environment jsdom
// The palette's answers over the program's whole command table, with a new
// cross-stitch chart open (Advanced mode, so every command is listed).
import { describe, expect, it } from "vitest";
import { wholeCommandTable } from "../boot/testing/whole-table";
import { buildPaletteItems, SUGGESTED_COMMANDS } from "./items";
import { paletteRows } from "./list";
import { matchTier, normalizeSearchText, type PaletteItem } from "./search";

const NOW = 1_800_000_000_000;

function paletteFor(query: string) {
  const { registry, t, core } = wholeCommandTable();
  const items = buildPaletteItems({
    registry,
    t,
    platform: "windows",
    settings: core.settings.get(),
    simpleMode: false,
    updateSettings: () => undefined,
    tabs: [{ id: "a", kind: "chart", name: "Chart 1", path: null }],
    recent: [],
    hasSelection: () => false,
    close: () => undefined,
    activateTab: () => undefined,
    openPath: () => undefined,
    startNew: () => undefined,
    openHelpArticle: () => undefined,
  });
  const helpSearch = (text: string): PaletteItem => ({ ...items[0], id: "help:search", label: text });
  return paletteRows(items, query, { recent: [], usage: {} }, NOW, SUGGESTED_COMMANDS, helpSearch).map(
    ({ item }) => item,
  );
}

describe("the first answer, the one Enter runs", () => {
  it.each([
    // "Library" (disabled) has the search word "saved".
    ["save", "file.save", "Save"],
    // "Export font" (disabled) begins with the word.
    ["export", "file.export", "Print / Export…"],
    // Disabled commands name PDFs in their labels and search words; so does bringing in a PDF chart.
    ["pattern pdf", "file.openPdf", "Open a pattern PDF…"],
    ["pdf chart", "file.importChartPhoto", "Bring in a PDF chart…"],
    // Flipping and the left-handed layout have "mirror" among their search words.
    ["mirror", "tool.mirror", "Mirror"],
  ])("%j runs %s (%s)", (query, id, label) => {
    const [first] = paletteFor(query);
    expect({ id: first.id, label: first.label, enabled: first.enabled }).toEqual({ id, label, enabled: true });
  });

  it.each(["save", "export", "pdf", "mirror"])(
    "%j lists every enabled command with the word in its label before any disabled command of its group",
    (query) => {
      const first = paletteFor(query)[0];
      const listed = paletteFor(query).filter((item) => item.group === first.group);
      const labelled = (item: PaletteItem) => matchTier(item.label, normalizeSearchText(query)) >= 2;
      const lastLabelled = listed.findLastIndex((item) => item.enabled && labelled(item));
      const firstDisabled = listed.findIndex((item) => !item.enabled);
      expect(lastLabelled).toBeGreaterThanOrEqual(0);
      if (firstDisabled !== -1) expect(lastLabelled).toBeLessThan(firstDisabled);
    },
  );
});
