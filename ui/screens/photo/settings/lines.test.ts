import { describe, expect, it } from "vitest";
import { createPhotoEngine } from "../../../photo";
import { customColor, detailSent, resolveLineBackground, resolveLineColor } from "./lines";
import { initialSettings, linesFellBack, linesInEffect, planFor, withChartKind } from "./state";
import { backgroundInEffect, runSettings } from "./run";

const c2c = { kindId: "c2c", weight: 4 };

describe("line options", () => {
  it.each([
    [1, 0],
    [10, 1],
    [6, 5 / 9],
  ])("sends detail %i as %f", (detail, sent) => {
    expect(detailSent(detail)).toBeCloseTo(sent, 12);
  });

  it.each([
    ["1a2b3c", "navy", "#1A2B3C"],
    ["#abc", "navy", "#AABBCC"],
    ["  #A0B0C0 ", "rust", "#A0B0C0"],
    ["not a colour", "rust", "rust"],
    ["12345", "#1A2B3C", "#1A2B3C"],
  ])("a custom colour typed as %j (was %s) is stored as %s", (typed, previous, stored) => {
    expect(customColor(typed, previous)).toBe(stored);
  });

  it.each([
    ["#1A2B3C", { r: 26, g: 43, b: 60 }],
    ["1a2b3c", { r: 26, g: 43, b: 60 }],
    ["rust", { r: 166, g: 66, b: 40 }],
    ["rose", { r: 192, g: 110, b: 120 }],
    ["charcoal", { r: 31, g: 45, b: 82 }],
    ["toString", { r: 31, g: 45, b: 82 }],
  ])("the line colour %s resolves to %o", (id, rgb) => {
    expect(resolveLineColor(id)).toEqual(rgb);
  });

  it.each([
    ["grey", { r: 196, g: 197, b: 194 }],
    ["charcoal", { r: 241, g: 233, b: 214 }],
    ["#fff", { r: 255, g: 255, b: 255 }],
  ])("the background %s resolves to %o", (id, rgb) => {
    expect(resolveLineBackground(id)).toEqual(rgb);
  });
});

describe("the chart kind", () => {
  it("goes back to full colour with the note when the lines are unavailable, until a kind is chosen", () => {
    const lines = withChartKind(initialSettings(c2c), "lines");
    const fell = linesFellBack(lines);
    expect(fell).toMatchObject({ chartKind: "full", linesUnavailable: true });
    expect(linesFellBack(fell)).toBe(fell);
    expect(withChartKind(fell, "full").linesUnavailable).toBe(false);
    expect(withChartKind(fell, "lines")).toMatchObject({ chartKind: "lines", linesUnavailable: false });
  });

  it.each([
    ["lines, offered", "lines", true, false, true],
    ["lines, not offered", "lines", false, false, false],
    ["lines in pixel art", "lines", true, true, false],
    ["full colour", "full", true, false, false],
  ] as const)("%s: lines mode %s", (_case, chartKind, offered, pixelArt, expected) => {
    expect(linesInEffect({ ...initialSettings(c2c), chartKind, pixelArt }, offered)).toBe(expected);
  });
});

describe("a line drawing's run", () => {
  const base = {
    ...initialSettings(c2c),
    size: { kind: "custom" as const, cols: 40 },
    chartKind: "lines" as const,
    brightness: 12,
    dither: true,
    lines: {
      thickness: 2 as const,
      color: "rust",
      behind: "color" as const,
      background: "#fff",
      detail: 10,
      edge: true,
      clean: false,
      gaps: true,
    },
  };
  const place = { col: 0, row: 5, cols: 40, rows: 20 };

  it("sends two colours, the resolved colours and the edge map, with nothing placed, enlarged or tidied", () => {
    const run = runSettings(base, planFor(base, 400, 200), { place, preEnlarge: true, lines: { edgeMaskId: 3 } });
    expect(run).toMatchObject({
      craft: "c2c",
      cols: 40,
      brightness: 12,
      maxColors: 2,
      mode: "lines",
      dither: false,
      ditherStrength: 1,
      removeBackground: false,
      backgroundFill: { r: 255, g: 255, b: 255 },
      cleanup: 0,
      catalog: null,
      edgeMaskId: 3,
      lines: {
        edges: null,
        color: { r: 166, g: 66, b: 40 },
        thickness: 2,
        detail: 1,
        cleanTiny: false,
        closeGaps: true,
        subjectEdge: false,
      },
    });
    expect(run).not.toHaveProperty("place");
    expect(run).not.toHaveProperty("preEnlarge");
    expect(run).not.toHaveProperty("backgroundMethod");
  });

  it("draws only the picked thing, with its edge when asked, and nothing behind when so chosen", () => {
    const s = { ...base, smartSelect: true, lines: { ...base.lines, behind: "nothing" as const } };
    const background = backgroundInEffect(s, false, null, 1_000_001);
    const run = runSettings(s, planFor(s, 400, 200), { background, lines: { edgeMaskId: 0 } });
    expect(run).toMatchObject({
      removeBackground: true,
      backgroundMethod: "subject",
      subjectMaskId: 1_000_001,
      picked: true,
      lines: { subjectEdge: true },
    });
    expect(run).not.toHaveProperty("backgroundFill");
    const noEdge = { ...s, lines: { ...s.lines, edge: false } };
    expect(
      runSettings(noEdge, planFor(noEdge, 400, 200), { background, lines: { edgeMaskId: 0 } }).lines,
    ).toMatchObject({ subjectEdge: false });
  });

  it("records the lines the chart was drawn with", async () => {
    const engine = createPhotoEngine();
    const data = new Uint8ClampedArray(8 * 8 * 4).fill(255);
    await engine.load({ width: 8, height: 8, data }, 1);
    engine.setEdgeMask(1, { width: 8, height: 8, data: new Uint8Array(64).map((_, i) => (i % 8 === 3 ? 255 : 0)) });
    const s = { ...base, size: { kind: "custom" as const, cols: 8 } };
    const answer = (await engine.run(runSettings(s, planFor(s, 8, 8), { lines: { edgeMaskId: 1 } })).done)!;
    const { ran } = answer;
    expect(ran.lines).toEqual({
      thickness: 2,
      detail: 1,
      cleanTiny: false,
      closeGaps: true,
      subjectEdge: false,
      color: { r: 166, g: 66, b: 40 },
    });
    expect(ran).toMatchObject({ mode: "lines", maxColors: 2, backgroundFill: { r: 255, g: 255, b: 255 } });
    expect(answer.colors.map((c) => c.rgb)).toEqual([
      { r: 166, g: 66, b: 40 },
      { r: 255, g: 255, b: 255 },
    ]);
    engine.dispose();
  });
});
