import type { Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern, rgbToLab, type PaletteEntry, type PaletteKey } from "../../document";
import { nameShadingEntries } from "./names";
import { planShading } from "./planner";
import { repairStrays } from "./strays";
import { shadingCommand } from "./command";
import { SHADING_START_OPTIONS, type ShadingOptions, type ShadingSelection, type ShadingSource } from "./types";

const entry = (key: number, name: string, rgb: Rgb, abbrev = String.fromCharCode(64 + key)): PaletteEntry => ({
  key: key as PaletteKey,
  name,
  abbrev,
  rgb,
  symbolId: "",
  order: key - 1,
});

const WHITE = entry(1, "White", { r: 255, g: 255, b: 255 });
const ROSE = entry(2, "Rose", { r: 200, g: 60, b: 90 });
const NAVY = entry(3, "Navy", { r: 20, g: 30, b: 90 });
const BLACK = entry(4, "Black", { r: 0, g: 0, b: 0 });

/** A square of `fill` cells (`size` across) with a one-cell margin of white; `ring` draws its border in another key. */
function square(size: number, fill: number, ring?: number): ShadingSource & { palette: PaletteEntry[] } {
  const n = size + 2;
  const cells = new Uint16Array(n * n).fill(WHITE.key);
  for (let r = 1; r <= size; r++)
    for (let c = 1; c <= size; c++)
      cells[r * n + c] = ring !== undefined && (r === 1 || c === 1 || r === size || c === size) ? ring : fill;
  return { grid: { cols: n, rows: n }, cells, palette: [WHITE, ROSE, NAVY, BLACK] };
}

const all = (source: ShadingSource): ShadingSelection => ({
  col: 0,
  row: 0,
  cols: source.grid.cols,
  rows: source.grid.rows,
  mask: new Uint8Array(source.cells.length).fill(1),
});
const only = (source: ShadingSource, key: number): ShadingSelection => ({
  ...all(source),
  mask: Uint8Array.from(source.cells, (k) => (k === key ? 1 : 0)),
});
const plan = (source: ShadingSource, options: Partial<ShadingOptions> = {}, selection = only(source, ROSE.key)) =>
  planShading(source, selection, { ...SHADING_START_OPTIONS, ...options });
const keysUsed = (result: ReturnType<typeof plan>) => new Set(result.changes.map((c) => c.to));
const lab = (key: number, result: ReturnType<typeof plan>) =>
  rgbToLab([...result.source.palette, ...result.newPaletteEntries].find((e) => e.key === key)!.rgb);

describe("region shading", () => {
  it("shades a large flat patch with one new shadow and one new highlight", () => {
    const result = plan(square(12, ROSE.key));
    expect(result.newPaletteEntries.map((e) => e.key)).toEqual([5, 6]);
    expect(result.newPaletteEntries[0]).toMatchObject({
      name: "Rose E",
      abbrev: "E",
      nameAuto: true,
      symbolId: "",
      order: 4,
    });
    expect(keysUsed(result)).toEqual(new Set([5, 6]));
    expect(result).toMatchObject({
      yarnCountBefore: 2,
      yarnCountAfter: 4,
      paletteCountBefore: 4,
      paletteCountAfter: 6,
    });
    // Lit from the top left: the top-left corner is light, the bottom-right dark.
    const n = 14;
    const [dark, light] = [5, 6].sort((a, b) => lab(a, result).L - lab(b, result).L);
    const side = (c: { index: number }) =>
      (c.index % n) + Math.floor(c.index / n) < n - 1 ? "topLeft" : "bottomRight";
    expect(new Set(result.changes.filter((c) => c.to === light).map(side))).toEqual(new Set(["topLeft"]));
    expect(new Set(result.changes.filter((c) => c.to === dark).map(side))).toEqual(new Set(["bottomRight"]));
  });

  it("never shades a region of fewer than 8 cells", () => {
    const source = square(12, WHITE.key);
    for (const i of [15 + 14, 16 + 14, 17 + 14, 15 + 28, 16 + 28, 17 + 28, 15 + 42]) source.cells[i] = ROSE.key;
    expect(plan(source).changes).toEqual([]);
  });

  it.each([
    ["only highlights with no shadow depth and one tone", { shadowDepth: 0, tonesPerColour: 1 as const }, "lighter"],
    ["only shadows with one tone", { tonesPerColour: 1 as const }, "darker"],
  ])("makes %s", (_name, options, way) => {
    const result = plan(square(12, ROSE.key), options);
    expect(result.newPaletteEntries).toHaveLength(1);
    const L = lab(result.newPaletteEntries[0]!.key, result).L;
    expect(way === "lighter" ? L > lab(ROSE.key, result).L : L < lab(ROSE.key, result).L).toBe(true);
  });

  it("plans nothing when both strengths are 0", () => {
    const result = plan(square(12, ROSE.key), { shadowDepth: 0, highlightShine: 0 });
    expect(result.changes).toEqual([]);
    expect(result.newPaletteEntries).toEqual([]);
  });

  it("gives a very light colour a shadow of its own hue, not the bluish shadow colour", () => {
    const CREAM = entry(2, "Cream", { r: 250, g: 240, b: 200 });
    const source = { ...square(12, CREAM.key), palette: [WHITE, CREAM, NAVY, BLACK] };
    source.cells[0] = NAVY.key;
    const result = plan(source, { tonesPerColour: 1 }, only(source, CREAM.key));
    const shadow = lab(result.newPaletteEntries[0]!.key, result);
    const cream = rgbToLab(CREAM.rgb);
    expect(cream.L - shadow.L).toBeGreaterThan(0);
    expect(cream.L - shadow.L).toBeLessThanOrEqual(24);
    expect(shadow.b).toBeGreaterThan(0); // yellowish like the cream, not toward navy's blue
  });

  it("leaves a colour already near white flat where the highlight would gain under 2 in L", () => {
    const SNOW = entry(2, "Snow", { r: 253, g: 253, b: 253 });
    const source = {
      ...square(12, SNOW.key),
      palette: [entry(1, "Grey", { r: 128, g: 128, b: 128 }), SNOW, NAVY, BLACK],
    };
    const result = plan(source, { shadowDepth: 0 }, only(source, SNOW.key));
    expect(result.changes).toEqual([]);
  });

  it("reuses a palette colour within 6 of a wanted shade instead of adding one", () => {
    const first = plan(square(12, ROSE.key), { tonesPerColour: 1 });
    const wanted = first.newPaletteEntries[0]!.rgb;
    const near = entry(5, "Deep rose", { r: wanted.r + 1, g: wanted.g, b: wanted.b });
    const source = { ...square(12, ROSE.key), palette: [WHITE, ROSE, NAVY, BLACK, near] };
    const result = plan(source, { tonesPerColour: 1 });
    expect(result.newPaletteEntries).toEqual([]);
    expect(result.paletteCountAfter).toBe(result.paletteCountBefore);
    expect(keysUsed(result)).toEqual(new Set([5]));
  });

  it("leaves an enclosing dark outline untouched and names it", () => {
    const source = square(14, ROSE.key, BLACK.key);
    const result = plan(source, {}, all(source));
    expect(result.outlineColours).toEqual([BLACK.key]);
    expect(result.changes.some((c) => c.from === BLACK.key)).toBe(false);
  });

  it("does not take a dark colour that fills solid blocks for an outline", () => {
    const source = square(14, BLACK.key);
    source.cells[15] = ROSE.key;
    expect(plan(source, {}, all(source)).outlineColours).toEqual([]);
  });

  it("keeps a colour that already is a shade of a more used one", () => {
    const source = square(12, ROSE.key);
    const made = plan(source, { tonesPerColour: 1 }).newPaletteEntries[0]!;
    const DARK = entry(5, "Rose deep", made.rgb);
    for (let c = 1; c <= 12; c++) source.cells[12 * 14 + c] = DARK.key;
    const withDark = { ...source, palette: [...source.palette, DARK] };
    const selection = { ...all(withDark), mask: Uint8Array.from(withDark.cells, (k) => (k === WHITE.key ? 0 : 1)) };
    const result = plan(withDark, {}, selection);
    expect(result.respectedColours).toEqual([DARK.key]);
    expect(result.changes.some((c) => c.from === DARK.key)).toBe(false);
  });

  it.each([
    ["Invalid Enhance grid", (s: ShadingSource) => ({ ...s, cells: s.cells.subarray(1) }), {}],
    ["Invalid Enhance selection", (s: ShadingSource) => s, { selection: { col: 5, row: 0, cols: 14, rows: 14 } }],
    ["Invalid Enhance lighting", (s: ShadingSource) => s, { options: { roundness: 11 } }],
    ["Invalid Enhance lighting", (s: ShadingSource) => s, { options: { tonesPerColour: 3 } }],
    ["Invalid reuse threshold", (s: ShadingSource) => s, { options: { reuseDeltaE: -1 } }],
    ["Duplicate palette key", (s: ShadingSource) => ({ ...s, palette: [...s.palette, WHITE] }), {}],
    ["Unknown palette key", (s: ShadingSource) => ({ ...s, cells: s.cells.map((k, i) => (i === 0 ? 9 : k)) }), {}],
    ["Unknown outline colour", (s: ShadingSource) => s, { options: { outlineColours: [9] } }],
  ])("refuses with %s", (message, alter, { selection, options }: { selection?: object; options?: object }) => {
    const base = square(12, ROSE.key);
    const source = alter(base);
    const rect = { ...all(base), ...selection };
    expect(() =>
      planShading(source, rect as ShadingSelection, { ...SHADING_START_OPTIONS, ...options } as ShadingOptions),
    ).toThrow(message);
  });
});

describe("stray changes", () => {
  it("takes back a change that would leave a one-cell island", () => {
    // 1 1 2 / 1 2 2: a lone 3 in cell 1 is undone; two 3s side by side stand.
    const cells = Uint16Array.from([1, 1, 2, 1, 2, 2]);
    expect(repairStrays(cells, 3, [{ index: 1, from: 1, to: 3 }])).toEqual([]);
    expect(
      repairStrays(cells, 3, [
        { index: 1, from: 1, to: 3 },
        { index: 2, from: 2, to: 3 },
      ]),
    ).toHaveLength(2);
  });

  it("takes back the neighbour's change that stranded an unchanged cell", () => {
    // Cell 0 (key 1) keeps only cell 1 as a mate; changing both 1 and 4 to 3 strands it.
    const cells = Uint16Array.from([1, 1, 2, 2, 1, 2]);
    const kept = repairStrays(cells, 3, [
      { index: 1, from: 1, to: 3 },
      { index: 4, from: 1, to: 3 },
    ]);
    expect(kept).toEqual([]);
  });
});

describe("shade names", () => {
  const t = (key: string, p: Readonly<Record<string, string | number>>) =>
    ({
      "shading.name.light": `${p.color} light`,
      "shading.name.dark": `${p.color} dark`,
      "shading.name.numbered": `${p.name} ${p.count}`,
    })[key]!;

  it("names the two shades of Rose Rose dark and Rose light", () => {
    const named = nameShadingEntries(plan(square(12, ROSE.key)), t);
    expect(named.newPaletteEntries.map((e) => e.name).sort()).toEqual(["Rose dark", "Rose light"]);
  });

  it("numbers a name the palette already has", () => {
    const source = {
      ...square(12, ROSE.key),
      palette: [WHITE, ROSE, NAVY, entry(4, " rose DARK ", { r: 0, g: 0, b: 0 })],
    };
    const named = nameShadingEntries(plan(source), t);
    expect(named.newPaletteEntries.map((e) => e.name).sort()).toEqual(["Rose dark 2", "Rose light"]);
  });
});

describe("the shading command", () => {
  const documentWith = () => {
    const pattern = createPattern({ craft: "tapestry", cols: 14, rows: 14 });
    const source = square(12, ROSE.key);
    const doc = new ChartDocument({ ...pattern, palette: source.palette, cells: source.cells.slice() });
    return { doc, source };
  };

  it("adds the shades and changes the cells as one undo step", () => {
    const { doc, source } = documentWith();
    const result = plan(source);
    doc.execute(shadingCommand(result));
    expect(doc.pattern.palette).toHaveLength(6);
    expect(result.changes.every((c) => doc.pattern.cells[c.index] === c.to)).toBe(true);
    doc.undo();
    expect(doc.pattern.palette).toHaveLength(4);
    expect(doc.pattern.cells).toEqual(source.cells);
  });

  it("writes nothing when the chart changed after planning", () => {
    const { doc, source } = documentWith();
    const result = plan(source);
    const edited = { ...doc.pattern, cells: doc.pattern.cells.slice() };
    edited.cells[0] = ROSE.key;
    const changed = new ChartDocument(edited);
    expect(() => changed.execute(shadingCommand(result))).toThrow("The chart changed since Enhance looked at it");
    expect(changed.pattern.palette).toHaveLength(4);
  });
});
