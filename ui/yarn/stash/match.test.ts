import { describe, expect, it } from "vitest";
import { deltaE2000, rgbToLab, type Lab } from "../../document";
import { createYarnLibrary, readYarnTable } from "../../document/yarn-library";
import { madeYarnTable } from "../../document/yarn-library/testing/made-table";
import {
  NearestShadeSearch,
  applyStashMatch,
  fallbackShades,
  matchStash,
  type MatchColor,
  type MatchShade,
  type MatchedChartColor,
} from "..";

const shade = (id: string, rgb: MatchShade["rgb"], fields: Partial<MatchShade> = {}): MatchShade => ({
  id,
  rgb,
  name: id,
  ...fields,
});
const color = (key: number, rgb: MatchColor["rgb"], cells = 100): MatchColor => ({ key, rgb, cells });

const RED = { r: 200, g: 20, b: 30 };
const NEAR_RED = { r: 205, g: 25, b: 30 };
const BLUE = { r: 20, g: 40, b: 200 };

describe("matchStash", () => {
  it("leaves every colour uncovered with an infinite difference when no shade is usable and none is given to buy", () => {
    const match = matchStash([color(1, RED, 40), color(2, BLUE, 60)], [], { yardsPerCell: 0.05 });
    expect(match.assignments).toEqual([
      { key: 1, cells: 40, shadeId: null, source: null, nearestShadeId: null, deltaE: Infinity, closeness: "notClose" },
      { key: 2, cells: 60, shadeId: null, source: null, nearestShadeId: null, deltaE: Infinity, closeness: "notClose" },
    ]);
    expect(match.shortfall.map((s) => [s.key, s.yards])).toEqual([
      [2, expect.closeTo(60 * 0.05 * 1.1, 12)],
      [1, expect.closeTo(40 * 0.05 * 1.1, 12)],
    ]);
    expect(match).toMatchObject({ skeins: [], uncoveredCells: 100, coveredCells: 0, enoughYarn: false });
  });

  it("covers every colour from the shades to buy, nearest first, with no threshold", () => {
    const buy = [shade("lib:l:1", BLUE, { yardsPerSkein: 200 }), shade("lib:l:2", { r: 150, g: 30, b: 30 })];
    const match = matchStash([color(1, RED), color(2, BLUE)], [shade("own:far", { r: 0, g: 200, b: 0 })], {
      fallback: buy,
      yardsPerCell: 0.05,
    });
    expect(match.assignments.map((a) => [a.shadeId, a.source, a.nearestShadeId])).toEqual([
      ["lib:l:2", "fallback", "own:far"],
      ["lib:l:1", "fallback", "own:far"],
    ]);
    expect(match).toMatchObject({ fromFallback: 2, shortfall: [], coveredCells: 200, enoughYarn: true });
    expect(match.skeins.map((line) => [line.shadeId, line.toBuy, line.skeinsShort])).toEqual([
      ["lib:l:1", true, 1],
      ["lib:l:2", true, undefined],
    ]);
  });

  it("gives two colours on one stash shade one skeins line with both keys, and merged 1", () => {
    const match = matchStash(
      [color(1, RED, 30), color(2, NEAR_RED, 50), color(3, BLUE, 10)],
      [shade("own:red", RED), shade("own:blue", BLUE)],
    );
    expect(match.skeins).toEqual([
      { shadeId: "own:red", toBuy: false, keys: [1, 2], cells: 80 },
      { shadeId: "own:blue", toBuy: false, keys: [3], cells: 10 },
    ]);
    expect(match.merged).toBe(1);
    expect(match.enoughYarn).toBeNull();
  });

  it.each([
    // 100 cells × 0.05 yd × 1.1 = 5.5 yd: in 5.5-yard skeins exactly 1 needed.
    ["exactly the owned count", 5.5, 1, 0, true],
    ["more than owned", 2, 1, 2, false],
    ["a bit left of 3 needed", 2, 0.33, 3, false],
  ])("with need %s is short %i skeins", (_, yardsPerSkein, owned, short, enough) => {
    const [line] = matchStash([color(1, RED)], [shade("own:red", RED, { yardsPerSkein, skeinsOwned: owned })], {
      yardsPerCell: 0.05,
    }).skeins;
    expect(line.skeinsShort).toBe(short);
    expect(
      matchStash([color(1, RED)], [shade("own:red", RED, { yardsPerSkein, skeinsOwned: owned })], {
        yardsPerCell: 0.05,
      }).enoughYarn,
    ).toBe(enough);
  });

  it("knows nothing of enough yarn when a used shade's skein size is unknown, but a colour of 0 cells does not count", () => {
    const shades = [
      shade("own:red", RED, { yardsPerSkein: 200, skeinsOwned: 1 }),
      shade("own:blue", BLUE, { skeinsOwned: 1 }),
    ];
    const options = { yardsPerCell: 0.05 };
    expect(matchStash([color(1, RED), color(2, BLUE)], shades, options).enoughYarn).toBeNull();
    expect(matchStash([color(1, RED), color(2, BLUE, 0)], shades, options).enoughYarn).toBe(true);
  });

  it("takes very close shades only when asked, and uses only shades of the weight or of none", () => {
    const shades = [
      shade("own:a", { r: 230, g: 60, b: 40 }, { weight: 4 }),
      shade("own:b", RED, { weight: 5 }),
      shade("own:c", BLUE),
    ];
    const near = matchStash([color(1, RED)], shades, { weight: 4 });
    expect(near.skippedOtherWeight).toBe(1);
    expect(near.assignments[0]).toMatchObject({ nearestShadeId: "own:a", shadeId: "own:a", closeness: "close" });
    expect(matchStash([color(1, RED)], shades, { weight: 4, accept: "veryClose" }).assignments[0]).toMatchObject({
      nearestShadeId: "own:a",
      shadeId: null,
    });
  });
});

describe("the nearest shade search", () => {
  const labs = (shades: readonly MatchShade[]) => shades.map((s) => rgbToLab(s.rgb));
  const linear = (lab: Lab, of: readonly Lab[]) => {
    let best = { index: -1, deltaE: Infinity };
    of.forEach((other, index) => {
      const deltaE = deltaE2000(lab, other);
      if (deltaE < best.deltaE) best = { index, deltaE };
    });
    return best;
  };

  it("answers exactly the linear scan's nearest (the first of equal ones) over 4,250 shades that repeat colours", () => {
    const library = createYarnLibrary(readYarnTable(madeYarnTable(17, 250, true)));
    const of = labs(fallbackShades(library.lines));
    const search = new NearestShadeSearch(of);
    let seed = 7;
    const byte = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
    const greys = [0, 1, 60, 128, 254, 255].map((v) => rgbToLab({ r: v, g: v, b: v }));
    // Saturated colours whose nearest shades lie on the far side of the hue circle as often as not.
    const opposite = [
      { r: 0, g: 255, b: 255 },
      { r: 255, g: 0, b: 255 },
      { r: 40, g: 0, b: 255 },
    ].map(rgbToLab);
    const random = Array.from({ length: 150 }, () => rgbToLab({ r: byte(), g: byte(), b: byte() }));
    const asked = [...random, ...greys, ...opposite, of[300], of[4000]];
    for (const lab of asked) expect(search.nearest(lab)).toEqual(linear(lab, of));
    expect(search.nearest(of[4000])!.index).toBe(4000 % 256);
  });

  it("answers nothing over no shades", () => {
    expect(new NearestShadeSearch([]).nearest(rgbToLab(RED))).toBeNull();
  });
});

describe("applyStashMatch", () => {
  it("recolours matched colours with their shade and its catalogue reference, merging colours on one shade", () => {
    const colors: MatchedChartColor[] = [
      { rgb: NEAR_RED, count: 3 },
      { rgb: BLUE, count: 4 },
      { rgb: RED, count: 2 },
      { rgb: { r: 255, g: 255, b: 255 }, count: 1, background: true },
    ];
    const chart = {
      cols: 5,
      rows: 2,
      cells: Uint16Array.from([1, 1, 1, 2, 2, 2, 2, 3, 3, 4]),
      colors,
      stats: { kept: true },
    };
    const shades = [
      shade("own:red", RED, { brand: "Mine" }),
      shade(
        "lib:made-00:101",
        { r: 10, g: 30, b: 190 },
        { brand: "Made", line: "Line 00", lineId: "made-00", code: "101" },
      ),
    ];
    const match = matchStash(
      colors.slice(0, 3).map((c, i) => color(i + 1, c.rgb, c.count)),
      shades,
      { closeness: { veryClose: 6, close: 12 } },
    );
    const recoloured = applyStashMatch(chart, match, shades);
    expect(recoloured.colors).toEqual([
      { rgb: RED, count: 5, catalog: { catalogId: "stash", brand: "Mine", code: "own:red", name: "own:red" } },
      {
        rgb: { r: 10, g: 30, b: 190 },
        count: 4,
        catalog: { catalogId: "made-00", brand: "Made", line: "Line 00", code: "101", name: "lib:made-00:101" },
      },
      colors[3],
    ]);
    expect([...recoloured.cells]).toEqual([1, 1, 1, 2, 2, 2, 2, 1, 1, 3]);
    expect(recoloured).toMatchObject({ cols: 5, rows: 2, stats: { kept: true } });
    expect([...chart.cells]).toEqual([1, 1, 1, 2, 2, 2, 2, 3, 3, 4]);
  });
});
