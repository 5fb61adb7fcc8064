import { describe, expect, it } from "vitest";
import { ranSettings, type EngineRunSettings } from "../../../photo";
import { WHOLE_CROP } from "./crop";
import { goToStep, initialSettings, planFor, withColors, withRecommendation } from "./state";
import { chooseCrop, rotated } from "./crop-choice";
import { backgroundInEffect, runSettings } from "./run";

const c2c = { kindId: "c2c", weight: 4 };
const crop = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });

describe("the screen's settings", () => {
  it("marks steps visited and a turn uses the whole turned picture", () => {
    let s = initialSettings(c2c);
    expect(s.visited).toEqual(["crop"]);
    s = goToStep(goToStep(goToStep(s, "colors"), "crop"), "colors");
    expect(s.visited).toEqual(["crop", "colors"]);
    s = { ...s, crop: crop(0.1, 0.1, 0.5, 0.5) };
    const turned = [1, 2, 3, 4].map(() => (s = rotated(s, 400, 200)));
    expect(turned.map((t) => t.rotation)).toEqual([1, 2, 3, 0]);
    expect(turned.every((t) => t.crop === WHOLE_CROP)).toBe(true);
  });

  it("makes a free custom size linked when the crop is chosen again", () => {
    const s = { ...initialSettings(c2c), size: { kind: "custom" as const, cols: 80, rows: 20, free: true } };
    expect(chooseCrop(s, "part", 400, 200)).toMatchObject({
      size: { kind: "custom", cols: 80 },
      crop: crop(0.1, 0.1, 0.8, 0.8),
    });
    expect(chooseCrop(s, "part", 400, 200).size).not.toHaveProperty("free");
  });

  it("keeps the colours the user set when a recommendation arrives, and takes it otherwise (within 2..40)", () => {
    const s = initialSettings(c2c);
    expect(withRecommendation(s, 7).colors).toBe(7);
    expect(withRecommendation(s, 1).colors).toBe(2);
    expect(withRecommendation(s, 64).colors).toBe(40);
    expect(withRecommendation(withColors(s, 20), 7).colors).toBe(20);
    expect(withColors(s, 99).colors).toBe(40);
  });

  it("starts an embroidery design at the count it is sewn in, which a recommendation does not replace", () => {
    const s = initialSettings(c2c, undefined, 5);
    expect(s.colors).toBe(5);
    expect(withRecommendation(s, 12).colors).toBe(5);
    expect(withColors(s, 9).colors).toBe(9);
  });

  it("plans the chart on the turned, cropped picture: 80 columns of a 400 × 200 picture", () => {
    const s = { ...initialSettings(c2c), size: { kind: "custom" as const, cols: 80 } };
    expect(planFor(s, 400, 200)).toMatchObject({ cols: 80, rows: 40 });
    expect(planFor(rotated(s, 400, 200), 400, 200)).toMatchObject({ cols: 80, rows: 160 });
    expect(planFor({ ...s, crop: crop(0, 0, 0.5, 1) }, 400, 200)).toMatchObject({ cols: 80, rows: 80 });
  });

  it("runs the conversion the controls describe and keeps it as the chart's settings in the stored order", () => {
    const s = {
      ...initialSettings(c2c),
      size: { kind: "custom" as const, cols: 80 },
      brightness: 10,
      tidy: false,
      dither: true,
      ditherStrength: 40,
      crop: crop(0.12345, 0, 0.5, 1),
    };
    const run = runSettings(s, planFor(s, 400, 200));
    expect(run).toMatchObject({
      craft: "c2c",
      cols: 80,
      rows: 80,
      maxColors: 12,
      cleanup: 0,
      dither: true,
      ditherStrength: 0.4,
      brightness: 10,
      mode: "photo",
    });
    const stored = ranSettings(run);
    expect(Object.keys(stored)).toEqual([
      "version",
      "brightness",
      "contrast",
      "rotation",
      "crop",
      "cols",
      "rows",
      "maxColors",
      "mode",
      "dither",
      "ditherStrength",
      "removeBackground",
      "backgroundTolerance",
      "cleanup",
    ]);
    expect(stored.crop).toEqual({ x: 0.1235, y: 0, width: 0.5, height: 1 });
  });
});

describe("background removal in the run", () => {
  const on = { ...initialSettings(c2c), removeBackground: true };
  it.each<[string, ReturnType<typeof initialSettings>, boolean, number | null, Partial<EngineRunSettings>]>([
    ["off", initialSettings(c2c), false, 4, { removeBackground: false }],
    [
      "by subject, with its mask",
      on,
      false,
      4,
      { removeBackground: true, backgroundMethod: "subject", subjectMaskId: 4 },
    ],
    ["by subject, still looking: not yet", on, false, null, { removeBackground: false }],
    [
      "by colour after the subject failed",
      { ...on, backgroundMethod: "color", subjectFallback: true },
      false,
      null,
      { removeBackground: true, backgroundMethod: "color" },
    ],
    ["a see-through picture: nothing to remove", on, true, 4, { removeBackground: false }],
    ["pixel art: never", { ...on, pixelArt: true }, false, 4, { removeBackground: false }],
  ])("%s", (_case, s, seeThrough, maskId, expected) => {
    const run = runSettings(s, planFor(s, 400, 200), { background: backgroundInEffect(s, seeThrough, maskId) });
    expect(run).toMatchObject(expected);
    if (!run.removeBackground) expect(run.backgroundMethod).toBeUndefined();
  });

  it("does not start by subject for an embroidery design", () => {
    expect(initialSettings(c2c, undefined, 6, false).backgroundMethod).toBe("color");
  });
});
