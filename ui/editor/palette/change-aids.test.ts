import type { Craft, Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import {
  addPaletteEntry,
  createPattern,
  labToRgb,
  setCells,
  rgbToLab,
  updatePaletteEntry,
  type PaletteKey,
} from "../../document";
import { createYarnCatalog, type YarnCatalog } from "../../document/yarn-library";
import { linkShade } from "./operations";
import { orderingWeight, pickerLines } from "./shades";
import { editorHarness } from "../testing/harness";
import { changeAids } from "./change-aids";
import { ColorCheckController } from "../chart-tools/color-check";

// Equally light red and green: clear for normal eyes, hard for red-weak and green-weak eyes.
const RED: Rgb = { r: 255, g: 80, b: 40 };
const GREEN: Rgb = { r: 60, g: 155, b: 40 };
const hex = ({ r, g, b }: Rgb) =>
  `#${[r, g, b]
    .map((v) => v.toString(16).padStart(2, "0"))
    .join("")
    .toUpperCase()}`;
const darker = (rgb: Rgb, by: number) => {
  const lab = rgbToLab(rgb);
  return labToRgb({ ...lab, L: lab.L - by });
};

// One line: a deep green that sets green apart from red, a near-red that does not, and a blue too far from green to offer.
const CATALOG = createYarnCatalog([
  {
    id: "test-worsted",
    brand: "Test",
    line: "Worsted",
    weight: 4,
    yards: 200,
    grams: 100,
    shades: [
      ["Deep Leaf", "21", hex(darker(GREEN, 24)), ""],
      ["Brick", "22", hex({ r: 240, g: 90, b: 50 }), ""],
      ["Sky", "23", "#2040C8", ""],
    ],
  },
]);
const LIBRARY = CATALOG.defaultLibrary;

/** A line of a weight with one shade that sets green apart from red. */
const lineOf = (id: string, line: string, weight: number, name: string, by: number) => ({
  id,
  brand: "Test",
  line,
  weight,
  yards: 200,
  grams: 100,
  shades: [[name, "1", hex(darker(GREEN, by)), ""]],
});
// Four lines of three weights, each with a shade the suggestions offer.
const WEIGHTS = createYarnCatalog([
  lineOf("test-worsted", "Worsted", 4, "Deep Leaf", 24),
  lineOf("test-dk", "DK", 3, "Fern", 22),
  lineOf("test-bulky", "Bulky", 5, "Pine", 26),
  lineOf("test-aran", "Aran", 4, "Holly", 23),
]);

/** Red and green side by side, green the smaller (so it is the colour to change). */
function redBesideGreen(
  craft: Craft = "graphghan",
  lineId?: string,
  options: { catalog?: YarnCatalog; yarnLibrary?: unknown; weight?: string } = {},
) {
  const palette = [
    { key: 1 as PaletteKey, name: "Red", abbrev: "R", rgb: RED, symbolId: "", order: 0 },
    {
      key: 2 as PaletteKey,
      name: "Green",
      abbrev: "G",
      rgb: GREEN,
      symbolId: "",
      order: 1,
      ...(lineId
        ? {
            yarn: {
              brand: "Test",
              line: "Worsted",
              lineId,
              colorName: "Leaf",
              colorCode: "20",
              ...(options.weight ? { weight: options.weight } : {}),
            },
          }
        : {}),
    },
  ];
  const pattern = createPattern({ craft, cols: 4, rows: 2, palette });
  pattern.cells.set([1, 1, 1, 2, 1, 1, 2, 2]);
  const h = editorHarness({ pattern, props: { yarnLibrary: options.yarnLibrary } });
  const check = new ColorCheckController(h.ctl.core, undefined, undefined, options.catalog ?? CATALOG);
  const pair = {
    a: 1,
    b: 2,
    change: 2,
    kinds: ["protan", "deutan"],
    simulated: {},
    sharedEdges: 3,
    normalDeltaE: 40,
    symbolsDiffer: false,
  } as const;
  return { ...h, check, pair };
}

describe("changing one colour of a hard pair", () => {
  it("opens the colour to change in the colour panel, and ends when the panel shows another colour", () => {
    const h = redBesideGreen();
    h.check.startChange(h.pair);
    expect(h.check.state.change).toEqual({ key: 2, partner: 1 });
    expect(h.ctl.core.ui.colorOpenKey).toBe(2);
    h.ctl.core.store.set({ colorOpenKey: 1 });
    expect(h.check.state.change).toBeNull();
  });

  it.each([
    ["a yarn craft's colour linked to a library line", "graphghan" as Craft, "test-worsted", 2],
    ["a cross-stitch colour, even linked", "crossStitch" as Craft, "test-worsted", null],
    ["a colour linked to a line the library lacks", "graphghan" as Craft, "gone-line", null],
  ])("opens the shade picker for %s", (_name, craft, lineId, picker) => {
    const h = redBesideGreen(craft, lineId);
    h.check.startChange(h.pair);
    expect(h.ctl.core.ui.shadePickFor).toBe(picker);
  });

  it("judges the colour against its partner and suggests only shades that set it apart, near enough to it", () => {
    const h = redBesideGreen();
    const aids = changeAids(h.ctl.core, { key: 2, partner: 1 }, null, LIBRARY)!;
    expect(aids.verdict).toEqual({ verdict: "hard", hardFor: ["protan", "deutan", "gray"] });
    expect(aids.shades.map((s) => s.shade.name)).toEqual(["Deep Leaf"]);
    expect(changeAids(h.ctl.core, { key: 2, partner: 1 }, "no-such-line", LIBRARY)!.shades).toEqual([]);
  });

  it("leaves out a shade that would be hard to tell from another colour the changed one touches", () => {
    const h = redBesideGreen();
    h.doc.execute(addPaletteEntry({ name: "Moss", abbrev: "M", rgb: darker(GREEN, 26), symbolId: "" }));
    h.doc.execute(setCells([7], 3 as PaletteKey));
    expect(changeAids(h.ctl.core, { key: 2, partner: 1 }, null, LIBRARY)!.shades).toEqual([]);
  });

  it("takes a suggested shade in one undo step, after which the pair is clear", () => {
    const h = redBesideGreen();
    h.check.startChange(h.pair);
    const [shade] = changeAids(h.ctl.core, { key: 2, partner: 1 }, null, LIBRARY)!.shades;
    const steps = h.doc.history.entries.length;
    expect(linkShade(h.ctl.core, 2, shade!.line, shade!.shade)).toBe(2);
    expect(h.doc.history.entries.length).toBe(steps + 1);
    expect(changeAids(h.ctl.core, { key: 2, partner: 1 }, null, LIBRARY)!.verdict).toEqual({ verdict: "clear" });
    h.doc.undo();
    expect(h.ctl.core.entry(2)!.rgb).toEqual(GREEN);
  });
});

describe("the lines shade suggestions come from", () => {
  const suggested = (h: ReturnType<typeof redBesideGreen>) =>
    changeAids(h.ctl.core, { key: 2, partner: 1 }, null, h.check.library)!
      .shades.map((s) => s.shade.name)
      .sort();

  it.each<[string, unknown, string[]]>([
    ["no settings", undefined, ["Deep Leaf", "Fern", "Holly", "Pine"]],
    ["two hidden lines, one twice", { hiddenLineIds: ["test-dk", "test-bulky", "test-dk"] }, ["Deep Leaf", "Holly"]],
    ["an id that names no line", { hiddenLineIds: ["gone-line"] }, ["Deep Leaf", "Fern", "Holly", "Pine"]],
    ["hidden ids that are not a list of texts", { hiddenLineIds: "test-dk" }, ["Deep Leaf", "Fern", "Holly", "Pine"]],
  ])("with %s, leaves out the lines the application hides", (_name, yarnLibrary, shades) => {
    expect(suggested(redBesideGreen("graphghan", undefined, { catalog: WEIGHTS, yarnLibrary }))).toEqual(shades);
  });

  it("does not open the shade picker for a colour linked to a hidden line", () => {
    const hidden = redBesideGreen("graphghan", "test-dk", {
      catalog: WEIGHTS,
      yarnLibrary: { hiddenLineIds: ["test-dk"] },
    });
    hidden.check.startChange(hidden.pair);
    expect(hidden.ctl.core.ui.shadePickFor).toBeNull();
    const shown = redBesideGreen("graphghan", "test-dk", {
      catalog: WEIGHTS,
      yarnLibrary: { hiddenLineIds: ["test-bulky"] },
    });
    shown.check.startChange(shown.pair);
    expect(shown.ctl.core.ui.shadePickFor).toBe(2);
  });

  it.each<[string, string | undefined, string | undefined, number, string[]]>([
    ["the colour's own yarn weight", "test-worsted", "3", 3, ["Test DK", "Test Bulky", "Test Aran", "Test Worsted"]],
    [
      "the weight of the line the chart uses most, for a weight typed by hand",
      "test-bulky",
      "Chunky",
      5,
      ["Test Bulky", "Test Aran", "Test Worsted", "Test DK"],
    ],
    ["worsted, with no line in use", undefined, undefined, 4, ["Test Aran", "Test Worsted", "Test Bulky", "Test DK"]],
  ])("orders the lines by %s: that weight first, then the heaviest", (_name, lineId, weight, ordering, lines) => {
    const h = redBesideGreen("graphghan", lineId, { catalog: WEIGHTS, weight });
    expect(orderingWeight(h.ctl.core, 2, WEIGHTS.defaultLibrary)).toBe(ordering);
    expect(
      changeAids(h.ctl.core, { key: 2, partner: 1 }, null, WEIGHTS.defaultLibrary)!.lines.map((l) => l.fullName),
    ).toEqual(lines);
  });
});

describe("the shade picker's lines", () => {
  const linkTo = (h: ReturnType<typeof redBesideGreen>, key: number, lineId: string) =>
    h.doc.execute(
      updatePaletteEntry(key as PaletteKey, {
        yarn: { brand: "Test", line: lineId, lineId, colorName: "Any", colorCode: "1" },
      }),
    );

  // Red covers five cells, green three; Moss, linked to the DK line, none.
  it.each<[string, Record<number, string>, string[], string[], string | null]>([
    [
      "nothing linked: every line in the worsted order, all lines chosen",
      {},
      [],
      ["Test Aran", "Test Worsted", "Test Bulky", "Test DK"],
      null,
    ],
    [
      "green on the bulky line: that line first and chosen, the rest by its weight",
      { 2: "test-bulky" },
      [],
      ["Test Bulky", "Test Aran", "Test Worsted", "Test DK"],
      "Test Bulky",
    ],
    [
      "green unlinked beside two lines in use: the line with more cells first and chosen",
      { 1: "test-worsted", 3: "test-dk" },
      [],
      ["Test Worsted", "Test DK", "Test Aran", "Test Bulky"],
      "Test Worsted",
    ],
    [
      "green on a hidden line: that line gone, the most used line chosen",
      { 1: "test-aran", 2: "test-dk" },
      ["test-dk"],
      ["Test Aran", "Test Worsted", "Test Bulky"],
      "Test Aran",
    ],
  ])("with %s", (_name, links, hidden, chooser, start) => {
    const h = redBesideGreen("graphghan", undefined, { catalog: WEIGHTS, yarnLibrary: { hiddenLineIds: hidden } });
    h.doc.execute(addPaletteEntry({ name: "Moss", abbrev: "M", rgb: darker(GREEN, 26), symbolId: "" }));
    for (const [key, lineId] of Object.entries(links)) linkTo(h, Number(key), lineId);
    const lines = pickerLines(h.ctl.core, 2, h.check.library);
    expect(lines.chooser.map((l) => l.fullName)).toEqual(chooser);
    expect(lines.start?.fullName ?? null).toBe(start);
    // The suggestions of the colour check list the same library in the same order.
    expect(lines.ordered).toEqual(changeAids(h.ctl.core, { key: 2, partner: 1 }, null, h.check.library)!.lines);
  });
});
