import { describe, expect, it } from "vitest";
import { BLACK, CLEAR, WHITE, drawn, paint, rowsOf, scaled, solid, type Rgba } from "../testing/pictures";
import type { ColorCatalog } from "../convert/catalog";
import { convertArt, convertArtSync, type ArtOptions, type ArtTarget } from "./convert-art";
import { artDefaults } from "./defaults";
import { artLayout, finishedSize } from "./layout";

const RED: Rgba = [220, 30, 40, 255];
const ROSE: Rgba = [200, 40, 45, 255];
const BLUE: Rgba = [30, 40, 210, 255];

const cross: ArtTarget = { craft: "crossStitch" };

/** Pixel art of three colours drawn at 2 × 2 pixels per pixel on a transparent margin. */
function blockArt(): ReturnType<typeof scaled> {
  return scaled(drawn(["....", ".rb.", ".bw.", "...."], { ".": CLEAR, r: RED, b: BLUE, w: WHITE }), 2);
}

describe("art layout and defaults", () => {
  it("takes the craft's row and cell shape", () => {
    const knit = artDefaults("knitStranded");
    expect(knit).toMatchObject({ widthCells: 32, maxColors: 4, cleanup: 2, mode: "auto", maxColorsPerRow: 2 });
    expect(knit.cellAspect).toBeCloseTo(24 / 18);
    expect(artDefaults("crossStitch").cellAspect).toBe(1);
    expect(() => artDefaults("macrame" as never)).toThrow('Unknown craft "macrame".');
  });

  it.each([
    [
      { width: 10, height: 10 },
      { cols: 10, rows: 10, place: { col: 0, row: 2, cols: 10, rows: 5 } },
    ],
    [{ width: 10 }, { cols: 10, rows: 5, place: null }],
    [{ height: 5 }, { cols: 10, rows: 5, place: null }],
  ])("lays out %o", (size, layout) => {
    expect(artLayout({ x: 0, y: 0, width: 20, height: 10 }, 1, size)).toEqual(layout);
  });

  it.each([
    [{}, "artLayout needs a width, a height, or both."],
    [{ width: 0 }, "width must be an integer 1..2000 (got 0)."],
    [{ width: 4, height: 2000.5 }, "height must be an integer 1..2000 (got 2000.5)."],
  ])("refuses the size %o", (size, message) => {
    expect(() => artLayout({ x: 0, y: 0, width: 20, height: 10 }, 1, size)).toThrow(message);
  });

  it("works out the finished size by fabric or gauge", () => {
    expect(finishedSize("crossStitch", 28, 14, {})).toEqual({
      widthIn: 2,
      heightIn: 1,
      widthCm: 5.08,
      heightCm: 2.54,
      basis: "fabric",
    });
    expect(finishedSize("graphghan", 40, 36, {})).toMatchObject({ widthIn: 10, heightIn: 8, basis: "typical" });
    const gauge = { stitchesPer4in: 20, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };
    expect(finishedSize("graphghan", 40, 36, { gauge })).toMatchObject({ widthIn: 8, basis: "gauge" });
    expect(() => finishedSize("graphghan", 4, 4, { gauge: { ...gauge, rowsPer4in: 0 } })).toThrow(
      "Gauge rowsPer4in must be > 0 (got 0).",
    );
  });
});

describe("the art path", () => {
  it("converts blocky pixel art exactly when its blocks match the cells", () => {
    const result = convertArtSync(blockArt(), cross, { width: 2 });
    expect(result.stats).toMatchObject({
      mode: "pixelArt",
      exactColors: true,
      bounds: { x: 2, y: 2, width: 4, height: 4 },
      bandCells: 0,
    });
    expect(rowsOf(result.cells, 2)).toEqual(["21", "13"]);
  });

  it("converts as a photo when the chart is one cell off the art's own size", () => {
    expect(convertArtSync(blockArt(), cross, { width: 3 }).stats.mode).toBe("photo");
  });

  it("letterboxes art of another shape: the cells outside the place are empty", () => {
    const result = convertArtSync(solid(20, 10, RED), cross, { width: 10, height: 10 });
    expect(result.place).toEqual({ col: 0, row: 2, cols: 10, rows: 5 });
    expect(result.stats.bandCells).toBe(50);
    expect(rowsOf(result.cells, 10).slice(0, 3)).toEqual(["0000000000", "0000000000", "1111111111"]);
  });

  it("reuses a very close palette entry; two colours reusing one entry become one", () => {
    const art = drawn(["rrs", "rbb"], { r: RED, s: ROSE, b: BLUE });
    const target: ArtTarget = {
      craft: "crossStitch",
      palette: [{ key: 7, rgb: { r: 210, g: 35, b: 40 }, catalog: { catalogId: "dmc", code: "321" } }],
    };
    const result = convertArtSync(art, target, { width: 3, mode: "pixelArt" });
    expect(result.colors).toEqual([
      { rgb: { r: 210, g: 35, b: 40 }, count: 4, reusedPaletteKey: 7, catalog: { catalogId: "dmc", code: "321" } },
      { rgb: { r: 30, g: 40, b: 210 }, count: 2 },
    ]);
    expect(result.stats).toMatchObject({ reusedColors: 2, mergedColors: 1, exactColors: false });
    expect(convertArtSync(art, target, { width: 3, mode: "pixelArt", reusePalette: false }).colors).toHaveLength(3);
  });

  it("snaps left-over colours to the chart's catalogue, reusing an entry of the same shade", () => {
    const catalog: ColorCatalog = {
      id: "dmc",
      brand: "DMC",
      colors: [
        { code: "321", name: "Red", rgb: { r: 199, g: 43, b: 59 } },
        { code: "797", name: "Royal Blue", rgb: { r: 19, g: 71, b: 125 } },
      ],
    };
    const target: ArtTarget = {
      craft: "crossStitch",
      catalog,
      palette: [{ key: 3, rgb: { r: 19, g: 71, b: 125 }, catalog: { catalogId: "dmc", code: "797" } }],
    };
    const result = convertArtSync(drawn(["rrb"], { r: RED, b: BLUE }), target, {
      width: 3,
      mode: "pixelArt",
      reuseDeltaE: 0,
    });
    expect(result.colors).toEqual([
      {
        rgb: { r: 199, g: 43, b: 59 },
        count: 2,
        catalog: { catalogId: "dmc", brand: "DMC", code: "321", name: "Red" },
      },
      { rgb: { r: 19, g: 71, b: 125 }, count: 1, reusedPaletteKey: 3, catalog: { catalogId: "dmc", code: "797" } },
    ]);
  });

  it("counts colours per row and the rows over a craft's per-row limit", () => {
    const art = drawn(["rbw", "rrr"], { r: RED, b: BLUE, w: WHITE });
    const result = convertArtSync(art, { craft: "knitStranded", cellAspect: 1 }, { width: 3, mode: "pixelArt" });
    expect(result.stats).toMatchObject({
      perRowColors: [3, 1],
      perRowMaxColors: 3,
      maxColorsPerRow: 2,
      rowsOverLimit: 1,
    });
    expect(convertArtSync(art, cross, { width: 3, mode: "pixelArt" }).stats).not.toHaveProperty("rowsOverLimit");
  });

  it("reports the conversion's progress and finishes with {finish, 1}", () => {
    const steps = [...convertArt(paint(solid(16, 16), 4, 4, 8, 8, BLACK), cross, { width: 8 })];
    expect(steps[0]).toEqual({ stage: "sample", fraction: 0 });
    expect(steps.at(-1)).toEqual({ stage: "finish", fraction: 1 });
  });

  it.each<[Partial<ArtTarget>, ArtOptions, string]>([
    [{ craft: "lace" as never }, {}, 'Unknown craft "lace".'],
    [{ cellAspect: 0 }, {}, "cellAspect must be > 0 (got 0)."],
    [{ fabricCount: -14 }, {}, "fabricCount must be > 0 (got -14)."],
    [{}, { maxColors: 0 }, "maxColors must be an integer 1..256 (got 0)."],
    [{}, { cleanup: 17 }, "cleanup must be an integer 0..16 (got 17)."],
    [{}, { reuseDeltaE: -1 }, "reuseDeltaE must be a finite number ≥ 0 (got -1)."],
    [{}, { mode: "lines" as never }, 'Unknown art mode "lines".'],
    [{}, { width: 2001 }, "width must be an integer 1..2000 (got 2001)."],
  ])("refuses target %o with options %o", (target, options, message) => {
    expect(() => convertArt(solid(4, 4), { ...cross, ...target }, options)).toThrow(message);
  });

  it("refuses art without opaque pixels", () => {
    expect(() => convertArt(solid(4, 4, CLEAR), cross)).toThrow(
      "The picture has no opaque pixels: there is nothing to chart.",
    );
  });
});
