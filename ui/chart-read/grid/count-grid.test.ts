import { describe, expect, it } from "vitest";
import { readChartPicture, type ChartRead, type ChartReadDiagnostics } from "..";
import { heavyLines } from "./heavy";
import { drawSynthetic, syntheticColumnLine, syntheticRowLine, type SyntheticChart } from "../testing/synthetic";

const read = (chart: SyntheticChart, options: Parameters<typeof readChartPicture>[3] = {}): ChartRead => {
  const p = drawSynthetic(chart);
  return readChartPicture(p.data, p.width, p.height, { source: "flat", ...options });
};

/** The largest distance of a mesh point from the true crossing, in cells. */
function worstMeshError(result: ChartRead, chart: SyntheticChart): number {
  let worst = 0;
  const { cols, rows, mesh } = result.grid;
  for (let r = 0; r <= rows; r++)
    for (let c = 0; c <= cols; c++) {
      const i = (r * (cols + 1) + c) * 2;
      const x = syntheticColumnLine(chart, c);
      worst = Math.max(worst, Math.hypot(mesh[i] - x, mesh[i + 1] - syntheticRowLine(chart, r, x)));
    }
  return worst / chart.cell;
}

// Cells with an uneven sprinkling of grey so that fills do not repeat with the cell pitch.
const sprinkled = (r: number, c: number) => ((c * 7 + r * 13) % 11 < 3 ? 170 : 255);

const base: SyntheticChart = {
  cols: 40,
  rows: 30,
  cell: 16,
  margin: 30,
  thin: 120,
  heavy: 0,
  heavyEvery: 10,
  fill: sprinkled,
};

describe("grid counting", () => {
  it("fits a fixed 40 x 30 exactly with size confidence 1, whatever the lines suggest", () => {
    const chart = { ...base, cols: 20, rows: 15, cell: 24 };
    const r = read(chart, { grid: { cols: 40, rows: 30 } });
    expect([r.grid.cols, r.grid.rows, r.grid.sizeConfidence]).toEqual([40, 30, 1]);
  });

  it.each<[string, SyntheticChart, number]>([
    ["comb, heavy lines and repeat length agree", base, 1],
    ["thin lines nearly as strong as the heavy ones", { ...base, cell: 22, thin: 60 }, 1],
    [
      "lines all alike: comb and repeat length, no heavy lattice",
      { ...base, thin: 0, heavyEvery: 0, heavyHalf: 0.7 },
      2 / 3,
    ],
  ])("size confidence with %s", (_name, chart, confidence) => {
    const r = read(chart);
    expect([r.grid.cols, r.grid.rows]).toEqual([40, 30]);
    expect(r.grid.sizeConfidence).toBeCloseTo(confidence, 9);
    expect(worstMeshError(r, chart)).toBeLessThan(0.1);
  });

  it("counts 10 cells per heavy interval when only every tenth line shows", () => {
    const chart: SyntheticChart = { ...base, thin: 255, fill: undefined };
    const diagnostics: ChartReadDiagnostics = {};
    const r = read(chart, { diagnostics });
    expect([r.grid.cols, r.grid.rows]).toEqual([40, 30]);
    expect(diagnostics.count?.x).toMatchObject({ comb: 4, settledBy: "heavy" });
    expect(worstMeshError(r, chart)).toBeLessThan(0.25);
  });

  // Light falling off down the page leaves some heavy lines well below the
  // strongest; with the thin lines faint, the comb takes the heavy lines' pitch.
  it.each<[string, SyntheticChart]>([
    ["40% less light at the bottom", { ...base, cols: 50, rows: 60, cell: 14, thin: 235, shade: 0.4 }],
    ["30% less light, bigger cells", { ...base, cols: 50, rows: 60, cell: 16, thin: 240, shade: 0.3 }],
  ])("counts the cells between heavy lines of uneven strength: %s", (_name, chart) => {
    const diagnostics: ChartReadDiagnostics = {};
    const r = read(chart, { diagnostics });
    expect([r.grid.cols, r.grid.rows]).toEqual([50, 60]);
    expect(diagnostics.count?.y).toMatchObject({ comb: 6, settledBy: "heavy" });
    expect(worstMeshError(r, chart)).toBeLessThan(0.15);
  });

  it("follows lines that bow by a few pixels", () => {
    const chart: SyntheticChart = { ...base, cell: 20, bow: 3 };
    const r = read(chart);
    expect([r.grid.cols, r.grid.rows]).toEqual([40, 30]);
    expect(worstMeshError(r, chart)).toBeLessThan(0.15);
  });
});

describe("heavy lines", () => {
  /** Eight bands of a dark profile over 0..300 with outer lines at 50 and 250 and peaks at `at`. */
  const profile = (at: number[]) =>
    Array.from({ length: 8 }, () => {
      const p = new Float32Array(300);
      for (const a of at) {
        p[a] = 100;
        p[a - 1] = p[a + 1] = 40;
      }
      return p;
    });

  it.each([
    ["2% from the outer line is not heavy", [54, 150], [150]],
    ["just over 2% is", [55, 150], [55, 150]],
    ["2% from the far outer line is not heavy", [150, 246], [150]],
  ])("%s", (_name, at, expected) => {
    expect(heavyLines(profile(at), 50, 250)).toEqual(expected);
  });

  it("needs a line in at least 40% of the bands", () => {
    const bands = profile([150]);
    bands.slice(0, 5).forEach((b) => b.fill(0));
    expect(heavyLines(bands, 50, 250)).toEqual([]);
  });
});
