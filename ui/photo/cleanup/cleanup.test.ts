import { describe, expect, it } from "vitest";
import { paletteOklab } from "../color/oklab";
import { drain, flagsOf, keysOf, rowsOf, seeded } from "../testing/pictures";
import { cleanEdgeCells } from "./edge-pass";
import { DEFAULT_EDGE_CLEAN, normaliseEdgeClean } from "./edge-settings";
import { findIslands, findSmallIslands, mergeIslands, mergeSmallIslands } from "./islands";
import { cleanColorBands, cleanNotches, mergeRareColors } from "./key-passes";

const grey = (v: number) => ({ r: v, g: v, b: v });
const RED = { r: 200, g: 30, b: 30 };
const BLUE = { r: 30, g: 30, b: 200 };

/** Runs the edge pass over cells drawn as grey levels ("." is an empty cell). */
function edgePass(rows: readonly (readonly (number | null)[])[], emptyIsEdge = true) {
  const cols = rows[0].length;
  const cells = rows.flat();
  const colors = Uint8Array.from(cells.flatMap((v) => [v ?? 0, v ?? 0, v ?? 0]));
  const lab = paletteOklab(cells.map((v) => grey(v ?? 0)));
  const opaque = Uint8Array.from(cells, (v) => (v === null ? 0 : 1));
  const changed = new Uint8Array(cells.length);
  const count = drain(
    cleanEdgeCells(
      colors,
      lab,
      opaque,
      new Uint8Array(cells.length),
      cols,
      rows.length,
      DEFAULT_EDGE_CLEAN,
      new Uint8Array(cells.length),
      changed,
      emptyIsEdge,
    ),
  ).value;
  return { count, greys: Array.from({ length: cells.length }, (_, i) => colors[i * 3]), changed: [...changed] };
}

describe("edge clean-up settings", () => {
  it("falls back per value to the defaults", () => {
    expect(normaliseEdgeClean(true)).toEqual(DEFAULT_EDGE_CLEAN);
    expect(normaliseEdgeClean({ minContrast: 0.001, reach: 2.6, rareShare: 0, bands: "yes", notches: false })).toEqual({
      ...DEFAULT_EDGE_CLEAN,
      reach: 3,
      rareShare: 0,
      notches: false,
    });
  });
});

describe("edge pass", () => {
  it("keeps a one-cell-wide dark line between two equal light areas", () => {
    expect(edgePass([[255, 255, 0, 255, 255]]).count).toBe(0);
  });

  it.each([
    ["a dark blend", 60, 0],
    ["a light blend", 200, 255],
  ])("turns %s between black and white into the nearer side", (_name, blend, side) => {
    const { count, greys, changed } = edgePass([[0, 0, blend, 255, 255]]);
    expect(count).toBe(1);
    expect(greys).toEqual([0, 0, side, 255, 255]);
    expect(changed).toEqual([0, 0, 1, 0, 0]);
  });

  it("blends away a contrasting rim along empty cells only when empty cells are not edges", () => {
    const rows = [
      [255, 255, 255],
      [255, 60, null],
      [0, 0, 0],
    ];
    expect(edgePass(rows, false).greys[4]).toBe(0);
    expect(edgePass(rows, true).count).toBe(0);
  });
});

describe("band and notch passes", () => {
  it("a cell keyed to a colour between its sides takes the side nearer its own colour", () => {
    const keys = Uint16Array.of(1, 1, 2, 3, 3);
    const palette = paletteOklab([grey(0), grey(128), grey(255)]);
    const cellLab = paletteOklab([grey(0), grey(0), grey(90), grey(255), grey(255)]);
    const changed = drain(cleanColorBands(keys, cellLab, palette, 5, 1, DEFAULT_EDGE_CLEAN, new Uint8Array(5))).value;
    expect([changed, ...keys]).toEqual([1, 1, 1, 1, 3, 3]);
  });

  it.each([
    [
      "a cell with three equal neighbours and a fourth other takes the three's key",
      ["111", "123", "111"],
      ["111", "113", "111"],
    ],
    ["the tip of a one-cell line stays", ["1111", "1222", "1111"], ["1111", "1222", "1111"]],
    ["the corner of a wider area is cut", ["1111", "1222", "1122", "1111"], ["1111", "1122", "1122", "1111"]],
    ["a cell next to an empty cell stays", ["111", "123", "101"], ["111", "123", "101"]],
  ])("notches: %s", (_name, before, after) => {
    const grid = keysOf(before);
    drain(cleanNotches(grid.cells, grid.cols, grid.rows, new Uint8Array(grid.cells.length)));
    expect(rowsOf(grid.cells, grid.cols)).toEqual(after);
  });

  it("leaves held cells alone", () => {
    const grid = keysOf(["111", "123", "111"]);
    expect(drain(cleanNotches(grid.cells, 3, 3, flagsOf(["000", "010", "000"]))).value).toBe(0);
  });
});

describe("rare-colour merge", () => {
  // Colour 2 is 2.5 from colour 1 and has two cells; colour 4 is 0.6 from colour 1.
  const palette = [RED, { r: 212, g: 30, b: 30 }, BLUE, { r: 203, g: 30, b: 30 }];
  const keys = () =>
    Uint16Array.from([...new Array(100).fill(1), 2, 2, ...new Array(50).fill(3), ...new Array(20).fill(4)]);

  it("merges rare colours close to another, and indistinct colours always", () => {
    const k = keys();
    expect(mergeRareColors(k, palette, DEFAULT_EDGE_CLEAN, new Uint8Array(k.length))).toBe(22);
    expect(new Set(k)).toEqual(new Set([1, 3]));
  });

  it("with rareShare 0 merges only colours closer than minDistinct", () => {
    const k = keys();
    expect(mergeRareColors(k, palette, { ...DEFAULT_EDGE_CLEAN, rareShare: 0 }, new Uint8Array(k.length))).toBe(20);
    expect(new Set(k)).toEqual(new Set([1, 2, 3]));
  });

  it("keeps held cells", () => {
    const k = keys();
    const held = new Uint8Array(k.length);
    held[100] = 1;
    mergeRareColors(k, palette, DEFAULT_EDGE_CLEAN, held);
    expect([k[100], k[101]]).toEqual([2, 1]);
  });
});

describe("islands", () => {
  const palette = [
    { key: 1, rgb: RED },
    { key: 2, rgb: { r: 120, g: 20, b: 20 } },
    { key: 3, rgb: BLUE },
  ];

  it("two one-cell patches side by side are one patch of two", () => {
    const grid = keysOf(["1111", "1221", "1111"]);
    expect(findSmallIslands(grid)).toEqual({ islands: [], cellCount: 0 });
    expect(findSmallIslands(grid, { maxIslandSize: 2 })).toEqual({
      islands: [{ key: 2, cells: [5, 6] }],
      cellCount: 2,
    });
  });

  it("joins corners with connectivity 8", () => {
    const grid = keysOf(["21", "12"]);
    expect(findSmallIslands(grid).islands).toHaveLength(4);
    expect(findSmallIslands(grid, { connectivity: 8, maxIslandSize: 2 }).islands).toEqual([
      { key: 2, cells: [0, 3] },
      { key: 1, cells: [1, 2] },
    ]);
  });

  it.each([4, 8])(
    "one-cell islands, found without flooding, are the one-cell patches a flood finds (connectivity %i)",
    (connectivity) => {
      const random = seeded(connectivity);
      const grid = { cols: 23, rows: 17, cells: Uint16Array.from({ length: 23 * 17 }, () => Math.floor(random() * 4)) };
      const single = findSmallIslands(grid, { connectivity });
      expect(single.islands.length).toBeGreaterThan(5);
      expect(single.islands).toEqual(
        findSmallIslands(grid, { connectivity, maxIslandSize: 2 }).islands.filter(
          (island) => island.cells.length === 1,
        ),
      );
    },
  );

  it("merges an island into the key that borders it most", () => {
    const report = mergeSmallIslands(keysOf(["111", "121", "113"]), palette);
    expect(report).toEqual({
      changes: [
        { index: 4, from: 2, to: 1 },
        { index: 8, from: 3, to: 1 },
      ],
      islandsFound: 2,
      islandsMerged: 2,
      cellsChanged: 2,
      unresolved: 0,
      skippedGrown: 0,
    });
  });

  it.each([
    ["the nearer colour", palette, {}, 1],
    [
      "the lower order between equal colours",
      [
        { key: 1, rgb: RED, order: 5 },
        { key: 2, rgb: RED },
        { key: 3, rgb: RED, order: 2 },
      ],
      {},
      3,
    ],
    [
      "the lower key between equal colours without orders",
      [
        { key: 1, rgb: RED },
        { key: 2, rgb: RED },
        { key: 3, rgb: RED },
      ],
      {},
      1,
    ],
    ["the other key when one is refused", palette, { refusedTargets: [1] }, 3],
    ["nothing when the island's key is frozen", palette, { frozenKeys: [2] }, 2],
  ])("breaks a tie by %s", (_name, entries, options, key) => {
    const grid = keysOf(["113", "123", "133"]);
    const { changes } = mergeSmallIslands(grid, entries, options);
    expect(changes.find((c) => c.index === 4)?.to ?? 2).toBe(key);
  });

  it("leaves an island among empty cells unresolved", () => {
    const report = mergeSmallIslands(keysOf(["000", "020", "000"]), palette);
    expect(report).toMatchObject({ changes: [], islandsFound: 1, islandsMerged: 0, unresolved: 1 });
  });

  it("skips islands that earlier merges grew, and drops records of cells back at their input key", () => {
    expect(mergeSmallIslands(keysOf(["123"]), palette)).toMatchObject({
      changes: [
        { index: 0, from: 1, to: 2 },
        { index: 2, from: 3, to: 2 },
      ],
      skippedGrown: 1,
    });
    expect(mergeSmallIslands(keysOf(["12111"]), palette, { maxIslandSize: 2 })).toMatchObject({
      changes: [{ index: 1, from: 2, to: 1 }],
      islandsMerged: 2,
    });
  });

  it.each([
    [{ connectivity: 6 }, "connectivity must be 4 or 8"],
    [{ maxIslandSize: 0 }, "maxIslandSize must be an integer ≥ 1"],
    [{ maxIslandSize: 1.5 }, "maxIslandSize must be an integer ≥ 1"],
  ])("refuses options %o", (options, message) => {
    expect(() => findSmallIslands(keysOf(["1"]), options)).toThrow(message);
    expect(() => mergeSmallIslands(keysOf(["1"]), palette, options)).toThrow(message);
  });

  it("refuses a bad grid with the grid check's message", () => {
    expect(() => findSmallIslands({ cols: 2, rows: 2, cells: new Uint16Array(3) })).toThrow(
      "Grid cells length 3 does not equal cols*rows (4).",
    );
  });

  it("yields every 65,536 cells while finding, once found, and every 2,048 islands while merging", () => {
    expect(drain(findIslands({ cols: 256, rows: 512, cells: new Uint16Array(256 * 512).fill(1) })).yields).toEqual([
      0.5,
    ]);
    const checker = {
      cols: 64,
      rows: 64,
      cells: Uint16Array.from({ length: 4096 }, (_, i) => 1 + ((i + Math.floor(i / 64)) % 2)),
    };
    expect(drain(mergeIslands(checker, palette)).yields).toEqual([0, 0.5]);
  });
});
