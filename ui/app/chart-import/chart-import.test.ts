import { describe, expect, it, vi } from "vitest";
import { ChartDocument, readBackstitch, readFractional, type PcStitchChart } from "../../document/index";
import { fixedPatBytes, yarnChartBytes } from "../../document/chart-files/testing";
import { createTranslator } from "../../shell/text/index";
import { managerHarness } from "../manager/testing";
import { pcStitchToPattern, yarnChartToPattern } from "./convert";
import { createChartImportFlow, type ChartImportPorts } from "./flow";
import { ChartFileError, chartImportProblemText } from "./problems";
import { classifyChartFile, readChartForImport } from "./read";
import { CHART_IMPORT_STRINGS_EN } from "./texts-en";

const t = createTranslator(CHART_IMPORT_STRINGS_EN);
const RED = { r: 200, g: 30, b: 35 };
const BLUE = { r: 40, g: 90, b: 200 };

/** A 2 × 2 chart record as the reader gives it, with every cell empty. */
function chart(over: Partial<PcStitchChart> = {}): PcStitchChart {
  return {
    layout: "lengthPrefixed",
    cols: 2,
    rows: 2,
    countX: 14,
    fabricColor: { r: 255, g: 255, b: 255 },
    palette: [
      { brandCode: "DMC", brand: "DMC", code: "321", name: "Red", rgb: RED },
      { brandCode: "DMC", brand: "DMC", code: "820", name: "Blue", rgb: BLUE },
    ],
    runs: [{ at: 0, length: 4, index: 0, type: 255 }],
    fractional: [],
    backstitch: [],
    notes: "",
    title: "",
    designer: "",
    copyright: "",
    warnings: [],
    skippedSections: [],
    ...over,
  };
}

describe("pcStitchToPattern", () => {
  it.each<[string, PcStitchChart["fractional"], number, [number, number] | null, string[]]>([
    [
      "two halves filling a square become one whole stitch",
      [
        { col: 0, row: 0, corner: 31, index: 1 },
        { col: 0, row: 0, corner: 34, index: 1 },
      ],
      1,
      null,
      ["partStitchesMerged"],
    ],
    [
      "halves on the two diagonals stay halves (slots 0 and 1)",
      [
        { col: 0, row: 0, corner: 31, index: 1 },
        { col: 0, row: 0, corner: 32, index: 1 },
      ],
      0,
      [1, 1],
      [],
    ],
    [
      "a bottom-left half lands on slot 0 and is counted as the unrecorded side",
      [{ col: 0, row: 0, corner: 33, index: 1 }],
      0,
      [1, 0],
      ["halfStitchSide"],
    ],
    [
      "two colours on one diagonal keep the last",
      [
        { col: 0, row: 0, corner: 31, index: 1 },
        { col: 0, row: 0, corner: 34, index: 2 },
      ],
      0,
      [0, 2],
      ["halfStitchSide", "partStitchDropped"],
    ],
  ])("%s", (_name, fractional, cell, halves, warnings) => {
    const { pattern, warnings: got } = pcStitchToPattern(chart({ fractional }));
    expect(pattern.cells[0]).toBe(cell);
    expect(readFractional(pattern).get(0)?.halves ?? null).toEqual(halves);
    expect(got.map((w) => w.kind)).toEqual(warnings);
  });

  it("stores an outline line top end first and the same line once", () => {
    const line = { x0: 3, y0: 1, x1: 1, y1: 1, index: 1 };
    const { pattern, backstitchLines } = pcStitchToPattern(chart({ backstitch: [line, line] }));
    expect(backstitchLines).toBe(1);
    expect(readBackstitch(pattern).lines()).toEqual([{ x0: 1, y0: 1, x1: 3, y1: 1, key: 1 }]);
  });

  it.each([0, 500, 14.5])("gives a chart of count %s fabric count 14", (countX) => {
    expect(pcStitchToPattern(chart({ countX })).pattern.fabric?.count).toBe(14);
  });

  it("keeps only the threads in use, lettered in order, and names them by name, code or number", () => {
    const palette = Array.from({ length: 10 }, (_, i) => ({
      brandCode: "",
      brand: "",
      code: i === 3 ? "310" : "",
      name: "",
      rgb: { r: i, g: i, b: i },
    }));
    const runs = [1, 2, 3, 4, 5, 6, 7].map((index, i) => ({ at: i, length: 1, index, type: 1 }));
    const result = pcStitchToPattern(
      chart({ cols: 4, rows: 2, palette, runs: [...runs, { at: 7, length: 1, index: 0, type: 255 }] }),
    );
    expect(result.unusedColorsDropped).toBe(3);
    expect(result.pattern.palette.map((e) => [e.key, e.abbrev])).toEqual("ABCDEFG".split("").map((a, i) => [i + 1, a]));
    expect(result.pattern.palette.slice(2, 4).map((e) => e.name)).toEqual(["Colour 3", "310"]);
    // Cells run down the columns: cell number 1 is column 0, row 1.
    expect([...result.pattern.cells]).toEqual([1, 3, 5, 7, 2, 4, 6, 0]);
  });
});

describe("yarnChartToPattern", () => {
  it("splits a two-word code into line and colour code and keeps other codes whole", () => {
    const { pattern } = yarnChartToPattern({
      cols: 2,
      rows: 1,
      title: "",
      palette: [
        { code: "A12 345", name: "Poppy", rgb: RED },
        { code: "B1 2 3", name: "", rgb: BLUE },
      ],
      cells: Uint8Array.of(1, 2),
      warnings: [],
      skippedSections: [],
    });
    expect(pattern.craft).toBe("graphghan");
    expect(pattern.palette.map((e) => [e.name, e.yarn])).toEqual([
      ["Poppy", { line: "A12", colorCode: "345", colorName: "Poppy" }],
      ["B1 2 3", { colorCode: "B1 2 3" }],
    ]);
  });
});

const PAT = fixedPatBytes({
  cols: 3,
  rows: 2,
  notes: "Two strands.",
  version: "9",
  threads: [
    { rgb: RED, code: "321", name: "Red" },
    { rgb: BLUE, code: "820", name: "Blue" },
    { rgb: BLUE, code: "000", name: "Unused" },
  ],
  runs: [
    [3, 1, 1],
    [3, 2, 1],
  ],
});

describe("readChartForImport", () => {
  it("opens on a blank chart whose one undo step is the import", () => {
    const imported = readChartForImport(PAT, "Roses.pat", t, "metric");
    const doc = new ChartDocument(imported.pattern);
    doc.execute(imported.command);
    expect(doc.pattern.palette.map((e) => e.name)).toEqual(["Red", "Blue"]);
    expect(doc.pattern.palette.every((e) => e.symbolId !== "")).toBe(true);
    expect([...doc.pattern.cells]).toEqual([1, 1, 2, 1, 2, 2]);
    expect(doc.pattern.meta.notes).toBe("Two strands.");
    doc.undo();
    expect(doc.pattern.palette.map((e) => e.name)).toEqual(["White", "Black"]);
    expect([...doc.pattern.cells].every((c) => c === 0)).toBe(true);
    expect(doc.pattern.meta.title).toBe("Roses");
    expect(imported.report).toMatchObject({
      fileName: "Roses.pat",
      cols: 3,
      rows: 2,
      colors: 2,
      unusedColorsDropped: 1,
      notes: true,
      carriesCredits: true,
      fabricCount: 14,
    });
    expect(imported.report.cautions.map((c) => c.key)).toEqual(["unfamiliar"]);
  });

  it("names a yarn chart by its title and reports it as carrying no credits", () => {
    const bytes = yarnChartBytes({
      cols: 2,
      rows: 1,
      title: "Stripes",
      colors: [{ rgb: RED }],
      cells: [1, 1],
      declared: 0,
    });
    const { report, pattern, baseName } = readChartForImport(bytes, " .chart", t, "imperial");
    expect([pattern.meta.title, baseName, report.carriesCredits, report.fabricCount]).toEqual([
      "Stripes",
      "Imported chart",
      false,
      undefined,
    ]);
    expect(report.cautions).toEqual([
      {
        key: "unfamiliar",
        detail: "The header declares 0 colours; the file has room for 1. The file's own length was believed.",
      },
    ]);
  });

  const photoshop = Uint8Array.of(0x38, 0x42, 0x50, 0x54, 0, 1);
  const scrambled = new TextEncoder().encode("Ursa Version 2 ...");
  it.each<[string, Uint8Array, string, string]>([
    ["a Photoshop pattern library", photoshop, "photoshopPattern", "That's an Adobe Photoshop pattern library"],
    ["a scrambled chart", scrambled, "lockedChartFile", "That file is locked by the program that wrote it"],
    ["unrelated bytes", new TextEncoder().encode("hello"), "notAChartFile", "That isn't a chart file we can read."],
    [
      "a chart with an impossible grid",
      fixedPatBytes({ cols: 0, rows: 1, threads: [], runs: [] }),
      "badGrid",
      "That file says its chart is a size",
    ],
    [
      "a chart whose stitches do not add up",
      fixedPatBytes({ cols: 2, rows: 1, threads: [], runs: [[1, 0, 255]] }),
      "damaged",
      "We couldn't verify the chart's stitches and colors: The stitch grid",
    ],
  ])("refuses %s with its own message", (_name, bytes, problem, text) => {
    let error: unknown;
    try {
      readChartForImport(bytes, "x.pat", t, "metric");
    } catch (e) {
      error = e;
    }
    expect((error as ChartFileError).problem).toBe(problem);
    expect(chartImportProblemText(t, error)).toContain(text);
  });

  it("classifies in order: chart, yarn chart, scrambled, Photoshop, unknown", () => {
    expect(
      [PAT, yarnChartBytes({ cols: 1, rows: 1, colors: [], cells: [0] }), scrambled, photoshop, new Uint8Array(3)].map(
        classifyChartFile,
      ),
    ).toEqual(["chart", "yarnChart", "scrambledChart", "photoshopPattern", "unknown"]);
  });
});

describe("the import flow", () => {
  function flowHarness(bytes: Uint8Array, size = bytes.length) {
    const h = managerHarness();
    const shown = { report: vi.fn(), problem: vi.fn() };
    const ports: ChartImportPorts = {
      files: {
        pickFile: async () => ({ path: "/home/me/Roses.pat", name: "Roses.pat" }),
        stat: async () => ({ size, mtimeMs: 1 }),
        read: async () => bytes,
      },
      documents: h.manager,
      t,
      log: { info: vi.fn(), warn: vi.fn(), error: vi.fn() },
      units: () => "metric",
      showReport: shown.report,
      showProblem: shown.problem,
      toast: vi.fn(),
    };
    return { h, shown, ports, run: createChartImportFlow(ports) };
  }

  it("opens a new tab with the import as its first undo step and shows the report", async () => {
    const { h, shown, run } = flowHarness(PAT);
    await run();
    const tab = h.manager.activeChart!;
    expect(tab.notesSourcePath).toBe("/home/me/Roses.pat");
    expect(tab.doc!.pattern.grid).toMatchObject({ cols: 3, rows: 2 });
    expect(shown.report).toHaveBeenCalledWith(expect.objectContaining({ fileName: "Roses.pat", colors: 2 }));
    tab.doc!.undo();
    expect(tab.doc!.pattern.palette.map((e) => e.name)).toEqual(["White", "Black"]);
  });

  it("refuses a file over the limit by its size before reading it", async () => {
    const { shown, ports, run } = flowHarness(PAT, 40_000_000);
    const read = vi.spyOn(ports.files, "read");
    await run();
    expect(read).not.toHaveBeenCalled();
    expect(shown.problem).toHaveBeenCalledWith(
      "That file is too big to open. The limit is 32 MB, and a real chart is usually well under one.",
    );
  });

  it.each(["Rose.dst", "Rose.PES", "Rose.hus"])(
    "hands the design %s, picked or given, to the photo screen without reading it as a chart",
    async (name) => {
      const { shown, ports } = flowHarness(PAT);
      const openDesign = vi.fn(async () => undefined);
      const read = vi.spyOn(ports.files, "read");
      const run = createChartImportFlow({ ...ports, openDesign });
      await run({ path: `/home/me/${name}`, name });
      ports.files.pickFile = async () => ({ path: `/home/me/${name}`, name });
      await run();
      expect(openDesign.mock.calls).toEqual([
        [{ path: `/home/me/${name}`, name }],
        [{ path: `/home/me/${name}`, name }],
      ]);
      expect([read.mock.calls.length, shown.problem.mock.calls.length]).toEqual([0, 0]);
    },
  );

  it("runs one import at a time", async () => {
    const { h, run } = flowHarness(PAT);
    await Promise.all([run(), run()]);
    expect(h.manager.getSnapshot().tabs.filter((tab) => tab.kind === "chart")).toHaveLength(1);
  });
});
