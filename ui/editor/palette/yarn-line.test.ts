import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { addBackstitch, addPaletteEntry, paletteKey, setCells, type PaletteEntryInput } from "../../document";
import type { ChartDocument } from "../../document";
import { createYarnLibrary, readYarnTable } from "../../document/yarn-library";
import { orderedPalette } from "../core/palette";
import { editorHarness } from "../testing/harness";
import { useYarnLine as matchLine } from "./operations";

const library = createYarnLibrary(
  readYarnTable([
    {
      id: "test-worsted",
      brand: "Test",
      line: "Worsted",
      weight: 4,
      yards: 200,
      shades: [
        ["Snow", "1", "#FFFFFF", ""],
        ["Coal", "2", "#000000", ""],
        ["Navy", "10", "#1E2A78", ""],
        ["Scarlet", "20", "#C81E23", ""],
      ],
    },
  ]),
);

const input = (name: string, rgb: { r: number; g: number; b: number }, abbrev: string): PaletteEntryInput => ({
  name,
  abbrev,
  rgb,
  symbolId: "",
});

/**
 * A 10 × 8 chart over the harness's White (1) and Black (2): three blues (3
 * with 5 cells, 4 with 12, 5 with 12) and a red (6 with 3 cells).
 */
function chart(craft: Craft = "graphghan") {
  const h = editorHarness({ craft });
  const add = (name: string, rgb: { r: number; g: number; b: number }, abbrev: string, from: number, count: number) => {
    h.doc.execute(addPaletteEntry(input(name, rgb, abbrev)));
    const key = h.ctl.core.pattern.palette.at(-1)!.key;
    h.doc.execute(
      setCells(
        Array.from({ length: count }, (_, i) => from + i),
        paletteKey(key),
      ),
    );
  };
  add("Sky", { r: 40, g: 60, b: 150 }, "C", 0, 5);
  add("Deep", { r: 30, g: 40, b: 120 }, "D", 5, 12);
  add("Ink", { r: 25, g: 45, b: 110 }, "E", 17, 12);
  add("Red", { r: 210, g: 30, b: 30 }, "F", 29, 3);
  return { ...h, core: h.ctl.core };
}

const lastStep = (doc: ChartDocument) => doc.history.entries[doc.history.position - 1]?.label;

const names = (h: ReturnType<typeof chart>) => orderedPalette(h.core.pattern).map((e) => e.name);

describe("using one yarn line for every colour", () => {
  it("merges the blues into the one with most cells (lower order on a tie), in one undo step", () => {
    const h = chart();
    h.core.store.set({ currentKey: 5 });
    const before = names(h);
    const cells = [...h.core.pattern.cells];
    const result = matchLine(h.core, "test-worsted", library);
    expect(result).toEqual({ matched: 6, merged: 2, line: "Test Worsted" });
    const deep = h.core.entry(4)!;
    expect([deep.name, deep.yarn?.lineId, deep.yarn?.colorCode, deep.rgb]).toEqual([
      "Deep",
      "test-worsted",
      "10",
      { r: 0x1e, g: 0x2a, b: 0x78 },
    ]);
    expect([h.core.entry(3), h.core.entry(5)]).toEqual([undefined, undefined]);
    expect(h.core.countOf(4)).toBe(29);
    expect(h.core.ui.currentKey).toBe(4);
    expect(h.toastTexts().at(-1)).toBe(
      "Matched 6 colors to Test Worsted. 2 colors became the same shade as others, so they were merged.",
    );
    expect(lastStep(h.doc)).toBe("Matched all colors to Test Worsted");
    h.doc.undo();
    expect([names(h), [...h.core.pattern.cells]]).toEqual([before, cells]);
  });

  it("keeps merged colours in the palette when the chart has backstitch lines", () => {
    const h = chart("crossStitch");
    h.doc.execute(addBackstitch([{ x0: 0, y0: 0, x1: 2, y1: 0, key: paletteKey(3) }]));
    expect(matchLine(h.core, "test-worsted", library)?.merged).toBe(2);
    expect(h.core.entry(3)).toBeDefined();
    expect([h.core.countOf(3), h.core.countOf(5), h.core.countOf(4)]).toEqual([0, 0, 29]);
  });

  it("says so and adds no step when every colour already has its shade", () => {
    const h = chart();
    matchLine(h.core, "test-worsted", library);
    const steps = lastStep(h.doc);
    expect(matchLine(h.core, "test-worsted", library)).toBeNull();
    expect(h.toastTexts().at(-1)).toBe("Every color already uses its closest shade in Test Worsted.");
    expect(lastStep(h.doc)).toBe(steps);
    expect(matchLine(h.core, "no-such-line", library)).toBeNull();
  });
});
