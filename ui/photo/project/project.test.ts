import { describe, expect, it } from "vitest";
import { PROJECT_KINDS, kindRuns, projectKind } from "./kinds";
import { SIZE_PRESETS, projectGauge, type PhotoProject } from "./sizes";
import { planChartSize, type ChartSizeChoice } from "./plan";
import { checkCellCount, checkFinishedLength } from "./size-field";
import { newChartPattern } from "./new-chart";

describe("project kinds", () => {
  it("come in menu order, each with its craft and glyph", () => {
    expect(
      PROJECT_KINDS.map((k) => [
        k.id,
        k.craft,
        "squares" in k.glyph ? k.glyph.squares.join("/") : k.glyph.bars.map((b) => (b ? "on" : "off")).join(" "),
      ]),
    ).toEqual([
      ["c2c", "c2c", "....#/...##/..###/.####/#####"],
      ["graphghan", "graphghan", "#####/#.#.#/#####/#.#.#/#####"],
      ["tapestry", "tapestry", "#.##./.##.#/#.#.#/##.#./.#.##"],
      ["mosaic", "mosaicOverlay", "on off on off"],
      ["mosaicInset", "mosaicInset", "on on off off"],
      ["filet", "filet", "#####/#...#/#.#.#/#...#/#####"],
      ["tunisian", "tunisian", "#.#.#/#.#.#/#.#.#/#.#.#/#####"],
      ["grannyPixel", "grannyPixel", "##.##/##.##/...../##.##/##.##"],
      ["stranded", "knitStranded", "#.#.#/.#.#./#####/.#.#./#.#.#"],
      ["intarsia", "knitIntarsia", "##.../##.../###../..###/...##"],
      ["crossStitch", "crossStitch", "#...#/.#.#./..#../.#.#./#...#"],
      ["diamondPainting", "diamondPainting", "..#../.###./#####/.###./..#.."],
      ["beadLoom", "beadLoom", ".###./...../.###./...../.###."],
      ["beadPeyote", "beadPeyote", "#####/#.#.#/.#.#./#####/#.#.#"],
      ["beadBrick", "beadBrick", "##.##/#.##./##.##/#.##./##.##"],
      ["weaving", "weaving", "#.#.#/#.#.#/#####/#.#.#/#.#.#"],
    ]);
    expect(projectKind("crossStitch").titleKey).toBe("start.tile.crossStitch.title");
  });

  it("read an unknown id as the first kind", () => {
    expect(projectKind("macrame").id).toBe("c2c");
  });

  it.each([
    ["crochet", [["c2c", "graphghan", "tapestry", "mosaic", "mosaicInset", "filet", "tunisian"]]],
    ["knit", [["stranded", "intarsia"]]],
    ["crossStitch", [["aida14", "aida16", "aida18", "aida11", "evenweave28"]]],
    [
      "blank",
      [
        ["c2c", "graphghan", "tapestry", "mosaic", "mosaicInset", "filet", "tunisian", "grannyPixel"],
        ["stranded", "intarsia"],
        ["crossStitch", "diamondPainting", "beadLoom", "beadPeyote", "beadBrick", "weaving"],
      ],
    ],
  ] as const)("the %s way in lists its kinds in runs", (start, runs) => {
    expect(kindRuns(start).map((run) => run.kinds.map((k) => k.id))).toEqual(runs);
  });

  it("lists the fabrics with their counts, all of them cross stitch", () => {
    const fabrics = kindRuns("crossStitch")[0].kinds;
    expect(fabrics.map((k) => [k.id, k.fabricCount, k.craft])).toEqual([
      ["aida14", 14, "crossStitch"],
      ["aida16", 16, "crossStitch"],
      ["aida18", 18, "crossStitch"],
      ["aida11", 11, "crossStitch"],
      ["evenweave28", 14, "crossStitch"],
    ]);
  });
});

const cellsOf = (project: PhotoProject, id: string) => {
  const plan = planChartSize({ project, size: { kind: "preset", id }, shapeLocked: true, imageW: 1, imageH: 1 });
  return [plan.cols, plan.rows];
};

describe("size presets", () => {
  // One project per size group at the default weight; the expected cells are the
  // preset's inches times the gauge's cells per inch, rounded.
  const perGroup: Record<keyof typeof SIZE_PRESETS, [PhotoProject, Record<string, [number, number]>]> = {
    crochet: [
      { kindId: "c2c", weight: 4 },
      { baby: [41, 50], throw: [69, 83], twin: [91, 124], queen: [124, 124] },
    ],
    knit: [
      { kindId: "stranded", weight: 4 },
      { baby: [135, 216], throw: [225, 360], scarf: [36, 360] },
    ],
    crossStitch: [
      { kindId: "crossStitch", weight: 4 },
      { card: [70, 98], hoop: [84, 84], frame: [112, 140], bigFrame: [154, 196] },
    ],
    diamondPainting: [
      { kindId: "diamondPainting", weight: 4 },
      { coaster: [41, 41], card: [51, 71], small: [81, 102], medium: [122, 163], large: [163, 203] },
    ],
    bead: [
      { kindId: "beadLoom", weight: 4 },
      { band: [15, 111], cuff: [29, 111], strap: [20, 572], panel: [59, 64] },
    ],
    weaving: [
      { kindId: "weaving", weight: 4 },
      { coaster: [32, 32], mug: [40, 56], placemat: [96, 144], runner: [112, 288], wall: [160, 240] },
    ],
  };

  it.each(Object.keys(SIZE_PRESETS) as (keyof typeof SIZE_PRESETS)[])(
    "of the %s group give their cells for the gauge",
    (group) => {
      const [project, expected] = perGroup[group];
      expect(Object.fromEntries(SIZE_PRESETS[group].presets.map((p) => [p.id, cellsOf(project, p.id)]))).toEqual(
        expected,
      );
    },
  );

  it.each([
    ["a finer fabric", { kindId: "crossStitch", weight: 4, fabricCount: 18 }, "frame", [144, 180]],
    ["a jumbo knitting yarn", { kindId: "stranded", weight: 7 }, "throw", [75, 120]],
    ["a super bulky crochet yarn", { kindId: "c2c", weight: 6 }, "throw", [44, 53]],
    ["a drill craft, whatever the weight", { kindId: "diamondPainting", weight: 0 }, "small", [81, 102]],
  ] as const)("follow %s", (_, project, id, cells) => {
    expect(cellsOf(project, id)).toEqual(cells);
  });

  it("give no gauge to cross stitch and scale both counts of a yarn craft", () => {
    expect(projectGauge({ kindId: "crossStitch", weight: 2 })).toBeUndefined();
    expect(projectGauge({ kindId: "graphghan", weight: 2 })).toMatchObject({
      stitchesPer4in: 16 * 1.44,
      rowsPer4in: 18 * 1.44,
    });
  });
});

describe("the size plan", () => {
  const c2c: PhotoProject = { kindId: "c2c", weight: 4 };
  it.each<[string, ChartSizeChoice | undefined, boolean, [number, number], boolean]>([
    ["no size falls back to the group's default preset", undefined, true, [69, 83], false],
    ["a linked custom width follows the picture's shape", { kind: "custom", cols: 50 }, false, [50, 25], false],
    ["linked rows lead", { kind: "custom", cols: 1, rows: 30, lead: "rows" }, false, [60, 30], false],
    ["a free custom size keeps both sides", { kind: "custom", cols: 7, rows: 9, free: true }, false, [7, 9], false],
  ])("%s", (_, size, shapeLocked, cells, capped) => {
    const plan = planChartSize({ project: c2c, size, shapeLocked, imageW: 200, imageH: 100 });
    expect([plan.cols, plan.rows, plan.capped]).toEqual([...cells, capped]);
  });

  it("caps pixel art at the chart limits, keeping the shape", () => {
    const plan = planChartSize({
      project: c2c,
      shapeLocked: false,
      imageW: 3000,
      imageH: 2000,
      pixelArt: true,
      pixelScale: 1,
    });
    expect(plan).toMatchObject({ cols: 2000, rows: 1333, wantCols: 3000, wantRows: 2000, capped: true });
  });

  it("gives the finished size of the cells it plans", () => {
    const plan = planChartSize({
      project: { kindId: "crossStitch", weight: 4 },
      size: { kind: "preset", id: "card" },
      shapeLocked: true,
      imageW: 1,
      imageH: 1,
    });
    expect([plan.widthIn, plan.heightIn, plan.cellWidthIn]).toEqual([5, 7, 1 / 14]);
  });
});

describe("size fields", () => {
  it.each([
    ["120", { ok: true, value: 120 }],
    [" 7 ", { ok: true, value: 7 }],
    ["12,5", { ok: false, error: "notNumber" }],
    ["abc", { ok: false, error: "notNumber" }],
    ["-3", { ok: false, error: "notNumber" }],
    ["", { ok: false, error: "notNumber" }],
    ["0", { ok: false, error: "min" }],
    ["2000", { ok: true, value: 2000 }],
    ["2001", { ok: false, error: "max" }],
  ])("a cell count of %j", (text, answer) => {
    expect(checkCellCount(text)).toEqual(answer);
  });

  it.each([
    ["12,5", { ok: true, value: 12.5 }],
    ["12.5", { ok: true, value: 12.5 }],
    ["8", { ok: true, value: 8 }],
    ["12,55", { ok: false, error: "notNumber" }],
    ["1,2,3", { ok: false, error: "notNumber" }],
    ["abc", { ok: false, error: "notNumber" }],
    ["0", { ok: false, error: "min" }],
    ["0,0", { ok: false, error: "min" }],
  ])("a finished length of %j", (text, answer) => {
    expect(checkFinishedLength(text)).toEqual(answer);
  });
});

describe("a new chart", () => {
  it.each([
    [
      "cross stitch starts empty on its fabric, numbered from the top",
      { kindId: "crossStitch", weight: 4, fabricCount: 16 },
      0,
      "topDown",
    ],
    ["a yarn craft starts in its first colour, numbered from the bottom", { kindId: "c2c", weight: 4 }, 1, "bottomUp"],
  ] as const)("%s", (_, project, cell, numbering) => {
    const pattern = newChartPattern({ project, cols: 12, rows: 9, title: "Chart 1", units: "metric", terms: "UK" });
    expect([pattern.grid.cols, pattern.grid.rows, pattern.cells.length]).toEqual([12, 9, 108]);
    expect(new Set(pattern.cells)).toEqual(new Set([cell]));
    expect(pattern.instructions).toMatchObject({ terms: "UK", rowNumbering: numbering });
    expect(pattern.units).toBe("metric");
    if (project.kindId === "crossStitch") expect(pattern.fabric?.count).toBe(16);
  });

  it("keeps the gauge of its yarn weight", () => {
    const pattern = newChartPattern({
      project: { kindId: "stranded", weight: 7 },
      cols: 10,
      rows: 10,
      title: "",
      units: "imperial",
      terms: "US",
    });
    expect(pattern.gauge).toMatchObject({ stitchesPer4in: 6, rowsPer4in: 8 });
    expect(pattern.instructions.knitConstruction).toBe("flat");
  });
});
