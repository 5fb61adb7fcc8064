import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import {
  BackstitchLines,
  createPattern,
  FILET_YARN_KEY,
  writeBackstitch,
  type Gauge,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
  type YarnInfo,
} from "../../document";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { TypicalYardage, checkStashEntry, type StashEntry } from "..";
import { chartMaterials, type MaterialsInput } from "./materials";
import { chartWeight, weightGauge } from "./weight";

const catalog = createYarnCatalog(FIXTURE_TABLE);
const library = catalog.defaultLibrary;

const entry = (key: number, yarn?: YarnInfo): PaletteEntry => ({
  key: key as PaletteKey,
  name: `Color ${key}`,
  abbrev: String.fromCharCode(64 + key),
  rgb: { r: key * 40, g: 20, b: 90 },
  symbolId: "",
  order: key,
  ...(yarn ? { yarn } : {}),
});

/** A 10 × 10 chart: 60 cells of 1, 30 of 2, 10 of 3. */
function chart(craft: Craft, options: { gauge?: Gauge | null; yarn?: YarnInfo[] } = {}): Pattern {
  const palette = [1, 2, 3].map((key) => entry(key, options.yarn?.[key - 1]));
  const pattern = createPattern({
    craft,
    cols: 10,
    rows: 10,
    palette,
    ...(options.gauge ? { gauge: options.gauge } : {}),
  });
  const withoutGauge = options.gauge === null ? { ...pattern, gauge: undefined } : pattern;
  withoutGauge.cells.fill(1, 0, 60);
  withoutGauge.cells.fill(2, 60, 90);
  withoutGauge.cells.fill(3, 90, 100);
  return withoutGauge;
}

const input = (more: Partial<MaterialsInput> = {}): MaterialsInput => ({
  typical: TypicalYardage,
  stash: null,
  stashSettings: { bitLeftPercent: 33 },
  library,
  ...more,
});

const stashOf = (...entries: unknown[]): StashEntry[] => entries.map((e) => checkStashEntry(e)!);

const graphghanGauge = (weight: number, yardsPerCell?: number): Gauge => ({
  ...weightGauge("graphghan", weight)!,
  ...(yardsPerCell !== undefined ? { yardsPerCell } : {}),
});

describe("the chart's yarn weight", () => {
  it("is the weight carrying the most cells, else the weight the gauge was made for", () => {
    const mixed = chart("graphghan", { yarn: [{ weight: "5" }, { weight: "3" }, { weight: "3" }] });
    expect(chartWeight(mixed)).toBe("5");
    expect(chartWeight(chart("graphghan", { gauge: graphghanGauge(6) }))).toBe("6");
    expect(chartWeight(chart("knitStranded", { gauge: weightGauge("knitStranded", 2) }))).toBe("2");
    const off = graphghanGauge(6);
    expect(chartWeight(chart("graphghan", { gauge: { ...off, rowsPer4in: off.rowsPer4in + 1e-5 } }))).toBeUndefined();
    expect(chartWeight(chart("crossStitch"))).toBeUndefined();
    expect(chartWeight(chart("beadLoom"))).toBeUndefined();
  });

  it("gives the typical figure of the craft in that weight", () => {
    const materials = chartMaterials(chart("graphghan", { gauge: graphghanGauge(6) }), input());
    expect(materials.weight).toBe("6");
    expect(materials.typicalAvailable).toBe(TypicalYardage.sc["6"]);
    expect(materials.source).toEqual({ kind: "typical", yardsPerCell: TypicalYardage.sc["6"], weight: "6" });
    expect(materials.rows[0].yards).toBeCloseTo(60 * TypicalYardage.sc["6"]! * 1.1, 9);
  });
});

describe("the amount source", () => {
  const typical = TypicalYardage.sc["4"]!;
  it.each([
    ["no swatch, nothing preferred", null, undefined, { kind: "typical", yardsPerCell: typical, weight: "4" }],
    ["a swatch, nothing preferred", 0.2, undefined, { kind: "swatch", yardsPerCell: 0.2 }],
    ["a swatch, typical preferred", 0.2, "typical", { kind: "typical", yardsPerCell: typical, weight: "4" }],
    ["no swatch, the swatch preferred", null, "swatch", null],
  ] as const)("yarn chart with %s", (_case, swatch, prefer, source) => {
    const pattern = chart("graphghan", { gauge: graphghanGauge(4, swatch ?? undefined) });
    expect(chartMaterials(pattern, input({ prefer })).source).toEqual(source);
  });

  it("takes the swatch when there is no weight for a typical figure, and none without either", () => {
    const gauge = { ...graphghanGauge(4), stitchesPer4in: 15 };
    expect(
      chartMaterials(chart("graphghan", { gauge: { ...gauge, yardsPerCell: 0.3 } }), input({ prefer: "typical" }))
        .source,
    ).toEqual({
      kind: "swatch",
      yardsPerCell: 0.3,
    });
    const none = chartMaterials(chart("graphghan", { gauge }), input());
    expect([none.source, none.totalYards, none.rows[0].yards]).toEqual([null, null, undefined]);
  });

  it.each([
    ["no swatch", undefined, undefined, "typicalFloss"],
    ["a swatch", 0.05, undefined, "swatch"],
    ["a swatch, typical preferred", 0.05, "typical", "typicalFloss"],
    ["no swatch, the swatch preferred", undefined, "swatch", "typicalFloss"],
  ] as const)("cross stitch with %s", (_case, yardsPerCell, prefer, kind) => {
    const pattern = chart("crossStitch", { gauge: yardsPerCell ? { ...graphghanGauge(4), yardsPerCell } : null });
    expect(chartMaterials(pattern, input({ prefer })).source?.kind).toBe(kind);
  });
});

describe("rows", () => {
  it("gives filet one row, its yarn over the whole grid, with the skeins set by hand", () => {
    const pattern = chart("filet", { gauge: graphghanGauge(4, 0.2) });
    const yarn = { skeinsNeeded: 3, skeinsNeededOverride: true };
    const palette = pattern.palette.map((e) => (e.key === 2 ? { ...e, yarn } : e));
    const materials = chartMaterials({ ...pattern, palette, extensions: { [FILET_YARN_KEY]: 2 } }, input());
    expect(materials.rows.map((row) => [row.entry.key, row.cells, row.skeins, row.setByYou, row.yards])).toEqual([
      [2, 100, 3, true, undefined],
    ]);
    expect([materials.source, materials.swatchYardsPerCell, materials.typicalAvailable]).toEqual([null, null, null]);
  });

  it("gives a cross-stitch key only backstitch uses a grey stand-by row, and lists the colours in palette order", () => {
    const pattern = chart("crossStitch");
    const lines = new BackstitchLines();
    lines.add({ x0: 0, y0: 0, x1: 8, y1: 0, key: 7 });
    const palette = pattern.palette.map((e) => (e.key === 3 ? { ...e, order: -1 } : e));
    const reordered = { ...pattern, palette };
    writeBackstitch(reordered, lines);
    const materials = chartMaterials(reordered, input());
    expect(materials.rows.map((row) => [row.entry.key, row.entry.abbrev])).toEqual([
      [3, "C"],
      [1, "A"],
      [2, "B"],
      [7, "?"],
    ]);
    expect(materials.rows[3].entry.rgb).toEqual({ r: 158, g: 158, b: 158 });
    expect(materials.rows[3].yards).toBeGreaterThan(0);
  });

  it("counts beads and their grams without any yarn", () => {
    const pattern = chart("beadLoom", { yarn: [{ beadSize: "11/0" }] });
    const materials = chartMaterials(pattern, input());
    expect(materials.kind).toBe("countsOnly");
    expect(materials.rows.map((row) => [row.cells, row.grams])).toEqual([
      [60, 60 * 0.0077],
      [30, undefined],
      [10, undefined],
    ]);
  });

  it("keeps the skeins set by hand and marks them", () => {
    const yarn = { yardsPerSkein: 10, skeinsNeeded: 9, skeinsNeededOverride: true };
    const materials = chartMaterials(
      chart("graphghan", { gauge: graphghanGauge(4), yarn: [yarn, yarn, yarn] }),
      input(),
    );
    expect(materials.rows.map((row) => [row.skeins, row.setByYou])).toEqual([
      [9, true],
      [9, true],
      [9, true],
    ]);
    expect([materials.totalSkeins, materials.allSkeinSizes]).toEqual([27, true]);
  });
});

describe("the stash", () => {
  const alaska = { lineId: "drops-alaska", colorCode: "1", yardsPerSkein: 77, weight: "4" };
  const gauge = graphghanGauge(4, 3);
  // 60 cells × 3 yd × 1.1 = 198 yd: 3 skeins of 77 yd.
  const pattern = () => chart("graphghan", { gauge, yarn: [alaska, { yardsPerSkein: 500 }] });

  it("tells what is owned, what to buy and the dye-lot warning", () => {
    const stash = stashOf(
      { kind: "library", lineId: "drops-alaska", code: "1", count: 2, lots: [{ lot: "A7", skeins: 1 }] },
      { kind: "own", id: "own:2", name: "Color 2", rgb: { r: 1, g: 2, b: 3 }, count: "bitLeft" },
    );
    const materials = chartMaterials(pattern(), input({ stash }));
    const [first, second, third] = materials.rows;
    expect([first.skeins, first.have, first.toBuy]).toEqual([3, 2, 1]);
    expect(first.lotCheck).toMatchObject({
      status: "short",
      need: 3,
      unlabelled: 1,
      bestLot: "A7",
      buyMore: 2,
      warn: true,
    });
    expect([second.have, second.skeins, second.toBuy]).toEqual(["bitLeft", 1, 1]);
    expect([third.have, third.skeins, third.toBuy]).toEqual([0, undefined, undefined]);
    expect([materials.stashInUse, materials.usesBitLeft, materials.lotWarnings, materials.missingSkeinSize]).toEqual([
      true,
      true,
      1,
      1,
    ]);
  });

  it("does not count an entry of a line the application hides", () => {
    const stash = stashOf(
      { kind: "library", lineId: "drops-alaska", code: "1", count: 5 },
      { kind: "own", id: "own:o", name: "Other", rgb: { r: 1, g: 2, b: 3 }, count: 1 },
    );
    const hidden = chartMaterials(pattern(), input({ stash, library: catalog.libraryWithout(["drops-alaska"]) }));
    expect([hidden.rows[0].have, hidden.rows[0].toBuy]).toEqual([0, 3]);
    const shown = chartMaterials(pattern(), input({ stash }));
    expect([shown.rows[0].have, shown.rows[0].toBuy]).toEqual([5, 0]);
  });
});

describe("cost", () => {
  it("costs the skeins in the chosen money, and gives none when the figures cannot be costed", () => {
    const yarn = { yardsPerSkein: 77 };
    const pattern = chart("graphghan", { gauge: graphghanGauge(4, 3), yarn: [yarn, yarn, yarn] });
    const priceOf = () => ({ amount: 4.5, currency: "USD" });
    const materials = chartMaterials(pattern, input({ priceOf, currency: "USD" }));
    expect(materials.rows.map((row) => [row.skeins, row.costMinor, row.leftOut])).toEqual([
      [3, 1350, null],
      [2, 900, null],
      [1, 450, null],
    ]);
    expect(materials.cost?.yarnMinor).toBe(2700);
    expect(chartMaterials(pattern, input({ priceOf, currency: "not money" })).cost).toBeNull();
  });
});
