import { describe, expect, it } from "vitest";
import { autocorrelation, autocorrelationNear, detrend, findPeak, phaseOf, refineHarmonics, skewness } from "./profile";
import { cellsInSwatch, gaugeFromCounts, scaleFromCard, scaleFromPoints, swatchYardsPerCell } from "./scale";
import { DEFAULT_GAUGE_SETTINGS, gaugeSettings } from "./settings";

const sine = (n: number, period: number, phase = 0): number[] =>
  Array.from({ length: n }, (_, i) => Math.cos((2 * Math.PI * (i - phase)) / period));

describe("the profile tools", () => {
  it("answers all zeros for a flat profile and 1 at lag 0 otherwise", () => {
    expect([...autocorrelation(new Array(40).fill(7), 10)]).toEqual(new Array(11).fill(0));
    expect(autocorrelation(sine(40, 8), 10)[0]).toBeCloseTo(1, 12);
    expect(autocorrelation([1, 2, 3], 50)).toHaveLength(2);
  });

  it("gives the same values near a few long lags as the whole run, and none elsewhere or past the end", () => {
    const profile = sine(200, 9.3).map((v, i) => v + ((i * 7919) % 13) / 20);
    const full = autocorrelation(profile, 198);
    const near = autocorrelationNear(profile, [9, 150, 199]);
    for (const k of [7, 11, 148, 152, 197, 198]) expect(near[k]).toBeCloseTo(full[k], 12);
    for (const k of [6, 12, 147, 153, 199, 201]) expect(near[k]).toBe(-Infinity);
    expect([...autocorrelationNear(new Array(40).fill(7), [10])].slice(8, 13)).toEqual([0, 0, 0, 0, 0]);
  });

  it("finds a pure sine's period between samples and its phase at the darkest marks", () => {
    const profile = sine(300, 10.4, 3);
    const ac = autocorrelation(profile, 60);
    const peak = findPeak(ac, 3, 48, 0.8)!;
    expect(peak.lag).toBeGreaterThan(10);
    expect(peak.lag).toBeLessThan(10.9);
    expect(peak.strength).toBeGreaterThan(0.9);
    // The cosine is lowest half a period after its top at 3.
    expect(phaseOf(profile, 10.4)).toBeCloseTo(3 + 5.2, 0);
    expect(phaseOf(profile, 10.4, true)).toBeCloseTo(3, 0);
  });

  it("sharpens a slightly wrong period with its harmonics", () => {
    const profile = sine(600, 12.3);
    const ac = autocorrelation(profile, 360);
    expect(Math.abs(refineHarmonics(ac, 12, 12, 600) - 12.3)).toBeLessThan(0.02);
    // A harmonic past 60 % of the profile is not looked at.
    expect(refineHarmonics(ac, 12, 12, 40)).toBe(12);
  });

  it("has no peak where the highest local maximum is at most 0.05, and takes the first reaching the share", () => {
    expect(findPeak([1, 0, 0.05, 0, 0.04, 0], 1, 5, 0.8)).toBeNull();
    const peak = findPeak([1, 0.1, 0.5, 0.1, 0.6, 0.1, 0.2], 1, 6, 0.8)!;
    expect(peak.lag).toBeCloseTo(2, 9);
    expect(findPeak([1, 0.1, 0.5, 0.1, 0.7, 0.1], 1, 5, 0.8)!.lag).toBeCloseTo(4, 9);
  });

  it("gives thin dark ticks a strongly negative skewness and light ones a positive one; flat gives 0", () => {
    const ticks = Array.from({ length: 200 }, (_, i) => (i % 10 === 0 ? 40 : 230));
    expect(skewness(ticks)).toBeLessThan(-2);
    expect(skewness(ticks.map((v) => 255 - v))).toBeGreaterThan(2);
    expect(skewness(new Array(20).fill(3))).toBe(0);
  });

  it("detrends by the moving mean, so a ramp keeps only its ends' bend", () => {
    const out = detrend(
      Array.from({ length: 20 }, (_, i) => 2 * i),
      4,
    );
    expect(out[10]).toBeCloseTo(0, 12);
    expect(out[0]).toBeCloseTo(-2, 12);
  });
});

describe("the gauge settings and arithmetic", () => {
  it("takes each setting on its own: a bad value falls back to its default, the others stay", () => {
    expect(gaugeSettings(undefined)).toEqual(DEFAULT_GAUGE_SETTINGS);
    expect(
      gaugeSettings({ minRulerStrength: 1.5, tiltPercent: 12, minCountStrength: Number.NaN, suggestCounts: "no" }),
    ).toEqual({ ...DEFAULT_GAUGE_SETTINGS, tiltPercent: 12 });
    expect(gaugeSettings({ smallSwatchIn: 0, suggestCounts: false })).toEqual({
      ...DEFAULT_GAUGE_SETTINGS,
      smallSwatchIn: 0,
      suggestCounts: false,
    });
  });

  it.each([
    ["10 cm over 590.55 pixels", 590.55, 10, "cm", 5.9055],
    ["4 in over 406.4 pixels", 406.4, 4, "in", 4],
    ["no distance", 100, 0, "cm", null],
    ["points on each other", 0, 4, "in", null],
  ] as const)("scales from two ruler points: %s", (_, pixels, distance, unit, want) => {
    const got = scaleFromPoints({ x: 5, y: 5 }, { x: 5 + pixels, y: 5 }, distance, unit);
    if (want === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(want, 9);
  });

  it("scales from a card's corners whichever side comes first, with its aspect error", () => {
    const card = (w: number, h: number) =>
      [
        { x: 0, y: 0 },
        { x: w, y: 0 },
        { x: w, y: h },
        { x: 0, y: h },
      ] as const;
    expect(scaleFromCard(card(856, 539.8))!.pxPerMm).toBeCloseTo(10, 9);
    expect(scaleFromCard(card(539.8, 856))!.aspectError).toBeCloseTo(0, 9);
    expect(scaleFromCard(card(856, 539.8 * 0.9))!.aspectError).toBeCloseTo(1 / 0.9 - 1, 9);
    expect(scaleFromCard(card(856, 0))).toBeNull();
  });

  it("gives the gauge per 10 cm and per 4 inches, and nothing for a zero input", () => {
    const gauge = gaugeFromCounts({ pxPerMm: 4, stitches: 20, stitchSpan: 400, rows: 30, rowSpan: 500 })!;
    expect(gauge.stitchesPer10cm).toBeCloseTo(20, 9);
    expect(gauge.rowsPer10cm).toBeCloseTo(24, 9);
    expect(gauge.stitchesPer4in).toBeCloseTo(20.32, 9);
    expect(gaugeFromCounts({ pxPerMm: 4, stitches: 20, stitchSpan: 400, rows: 0, rowSpan: 500 })).toBeNull();
  });

  it("counts the chart cells a swatch holds and the yards each takes", () => {
    const swatch = { widthIn: 4, heightIn: 4, stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 2, cellRows: 2 };
    expect(cellsInSwatch(swatch)).toBe(72);
    expect(swatchYardsPerCell(swatch, { yarnUsed: 36, unit: "yards" })).toBeCloseTo(0.5, 12);
    expect(swatchYardsPerCell({ ...swatch, widthIn: 0 }, { yarnUsed: 36, unit: "yards" })).toBeNull();
  });
});
