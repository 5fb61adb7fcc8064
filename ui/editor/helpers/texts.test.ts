import { describe, expect, it } from "vitest";
import { cellNoun, cellsCount, cellsNoun, craftToolNoun, shortcutAria, shortcutText, type Translate } from "./texts";

// Echoes the key and its values, so tests see exactly what was asked of the catalogue.
const t: Translate = (key, values) => (values ? `${key}${JSON.stringify(values)}` : key);
const words: Translate = (key) =>
  ({ "key.mod.windows": "Ctrl", "key.alt.windows": "Alt", "key.shift": "Shift" })[key] ?? key;

describe("craft nouns", () => {
  it("asks the catalogue for the craft's keys", () => {
    expect(cellNoun(t, "beadPeyote")).toBe("noun.cell.beadPeyote");
    expect(cellsNoun(t, "c2c")).toBe("noun.cellsPlural.c2c");
    expect(cellsCount(t, "crossStitch", 3)).toBe('noun.cells.crossStitch{"count":3}');
  });

  it.each([
    ["crossStitch", "chart.tool.needle"],
    ["knitStranded", "chart.tool.needle"],
    ["beadLoom", "chart.tool.needle"],
    ["tapestry", "chart.tool.hook"],
    ["diamondPainting", "chart.tool.pen"],
  ] as const)("the tool of %s is %s", (craft, key) => {
    expect(craftToolNoun(t, craft)).toBe(key);
  });
});

describe("shortcuts", () => {
  it.each([
    [{ key: "z", mod: true }, "Ctrl+Z", "Control+Z"],
    [{ key: "z", mod: true, shift: true }, "Ctrl+Shift+Z", "Control+Shift+Z"],
    [
      { key: "ArrowLeft", alt: true, shift: true, mod: true },
      "Ctrl+Alt+Shift+ArrowLeft",
      "Control+Alt+Shift+ArrowLeft",
    ],
    [{ key: " " }, " ", "Space"],
    [{ key: "[" }, "[", "["],
  ])("%j shows as %j and reads as %j", (chord, text, aria) => {
    expect(shortcutText(words, chord)).toBe(text);
    expect(shortcutAria(chord)).toBe(aria);
  });

  it("has no accessible form without a chord", () => {
    expect(shortcutAria(undefined)).toBeUndefined();
  });
});
