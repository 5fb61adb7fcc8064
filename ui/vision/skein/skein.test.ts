import { describe, expect, it } from "vitest";
import { deltaE2000, rgbDeltaE, rgbToLab } from "../../document";
import type { Rgb } from "../../base/vocabulary";
import type { RgbaPicture } from "../../base/services/types";
import { createVisionDispatcher } from "../dispatcher";
import { VISION_OPERATIONS } from "../operations";
import type { SkeinReading, VisionReply, VisionSettings } from "../protocol";
import type { VisionState } from "../state";
import { renderSkein, type SkeinScene } from "../testing/skein-photos";
import { apply, linearToLab } from "./colour";
import type { SkeinAnalysis } from "./operations";
import { correctionMatrix, trimByLuminance } from "./reading";
import { random } from "../../document/testing/random";
import { skeinSettings } from "./settings";

const BLUE: Rgb = { r: 60, g: 120, b: 170 };
const RED: Rgb = { r: 150, g: 60, b: 60 };
/** 20 from RED with the lightness weighted down (kL 3). */
const RUST: Rgb = { r: 150, g: 95, b: 40 };

/** A dispatcher that can also hand over its skein analysis. */
function reader() {
  const dispatcher = createVisionDispatcher({
    ...VISION_OPERATIONS,
    skeinAnalysis: (_request: object, state: VisionState) => state.skein,
  });
  let rid = 0;
  const call = (op: string, fields: object = {}): VisionReply => dispatcher.handle({ rid: ++rid, op, ...fields });
  const reading = (op: string, fields: object = {}): SkeinReading => {
    const reply = call(op, fields);
    if (!reply.ok) throw new Error(reply.message);
    return reply.value as SkeinReading;
  };
  const analysis = () => (call("skeinAnalysis") as { value: SkeinAnalysis }).value;
  return { call, reading, analysis };
}

const scene = (more: Partial<SkeinScene> = {}): SkeinScene => ({ width: 640, height: 427, yarn: [BLUE], ...more });

function started(more: Partial<SkeinScene> = {}, fields: object = {}) {
  const r = reader();
  const first = r.reading("skeinStart", { image: renderSkein(scene(more)).picture, ...fields });
  return { ...r, first };
}

/** The paper's own colour taken through its correction matrix, as L*a*b*. */
function correctedPaper(analysis: SkeinAnalysis, mode: "full" | "whiteBalanceOnly", settings: VisionSettings = {}) {
  const paper = analysis.paper!;
  const matrix = correctionMatrix(paper, mode, skeinSettings(settings))!;
  return { paper, lab: linearToLab(apply(matrix, paper.linear)) };
}

describe("the skein reader's edge cases", () => {
  it("finds no paper in a photo without a bright flat area, and after a tap on the paper finds the yarn by itself", () => {
    const { first, reading } = started({ paperGrain: 0.11 });
    expect(first).toMatchObject({ paper: null, yarn: null, result: null, notes: ["noPaper", "noYarn"] });
    const tapped = reading("skeinTap", { which: "paper", x: 0.25, y: 0.3 });
    expect(tapped.paper?.source).toBe("tap");
    expect(tapped.yarn?.source).toBe("auto");
    expect(rgbDeltaE(tapped.result!.corrected, BLUE)).toBeLessThan(3);
    expect(tapped.notes).toEqual([]);
  });

  it("changes nothing for a yarn tap on the paper and says so", () => {
    const { first, reading } = started();
    expect(first.paper?.source).toBe("auto");
    expect(reading("skeinTap", { which: "yarn", x: 0.22, y: 0.2 })).toEqual({ ...first, tapIsPaper: true });
  });

  it("takes the yarn from a tap as the region of the tapped colour", () => {
    const { reading } = started({ yarn: [RED, BLUE] });
    const tapped = reading("skeinTap", { which: "yarn", x: 0.5, y: 0.5 });
    expect(tapped.yarn?.source).toBe("tap");
    expect(tapped.result?.correction).toBe("full");
    // A paper tapped afterwards leaves the tapped yarn alone.
    expect(reading("skeinTap", { which: "paper", x: 0.25, y: 0.3 }).yarn).toEqual(tapped.yarn);
  });

  it.each([
    [{}, 0],
    [{ brightenerAllowB: -2 }, -2],
  ])("corrects a blue paper (b* -5) towards the target white with %j", (settings, b) => {
    const { first, analysis } = started({ paper: { L: 92, a: 0, b: -5 } }, { settings });
    expect(first.notes).toEqual(["paperBlue"]);
    const { paper, lab } = correctedPaper(analysis(), "full", settings);
    expect(paper.lab.b).toBeCloseTo(-5, 0);
    for (const [got, want] of [
      [lab.L, 92],
      [lab.a, 0],
      [lab.b, b],
    ])
      expect(Math.abs(got - want)).toBeLessThan(1e-9);
  });

  it("reads two yarn colours 20 apart as variegated, the larger one as the colour", () => {
    expect(deltaE2000(rgbToLab(RED), rgbToLab(RUST), { kL: 3 })).toBeCloseTo(20, 0);
    const { result, notes } = started({ yarn: [RED, RUST], shares: [0.62, 0.38] }).first;
    expect(notes).toEqual(["variegated"]);
    expect(result?.variegated).toBe(true);
    const { colors, corrected } = result!;
    expect(corrected).toEqual(colors[0].rgb);
    expect(rgbDeltaE(corrected, RED)).toBeLessThan(3);
    expect(colors.map((c) => c.share)).toEqual(colors.map((c) => c.share).sort((a, b) => b - a));
    expect(colors.some((c) => rgbDeltaE(c.rgb, RUST) < 3)).toBe(true);
    // The same skein in one colour is not.
    expect(started({ yarn: [RED] }).first.result).toMatchObject({ variegated: false, colors: [{ share: 1 }] });
  });

  it("keeps the paper's lightness and removes only its tint with white balance only", () => {
    const { analysis, reading } = started({ light: "A" });
    const { paper, lab } = correctedPaper(analysis(), "whiteBalanceOnly");
    expect(paper.lab.b).toBeGreaterThan(20);
    expect(Math.abs(lab.L - paper.lab.L)).toBeLessThan(1e-9);
    expect(Math.hypot(lab.a, lab.b)).toBeLessThan(1e-9);
    const full = reading("skeinRead", {}).result!;
    const balanced = reading("skeinRead", { mode: "whiteBalanceOnly" }).result!;
    expect(balanced.correction).toBe("whiteBalanceOnly");
    expect(rgbToLab(balanced.corrected).L).toBeLessThan(rgbToLab(full.corrected).L);
    expect(rgbDeltaE(balanced.asPhotographed, full.asPhotographed)).toBe(0);
  });
});

describe("the notes", () => {
  it.each<[string, Partial<SkeinScene>, readonly string[], string]>([
    ["an overexposed white paper", { exposure: 1.6 }, ["paperBlown"], "none"],
    ["an overexposed paper under lamp light", { light: "A", exposure: 1.3 }, ["paperBlown"], "whiteBalanceOnly"],
    ["a paper in shadow", { shade: [44, 40] }, ["paperShadow"], "full"],
    ["a paper lit by two lights", { castAcross: "A" }, ["paperUneven"], "full"],
    [
      "a blue paper in shadow under a variegated skein",
      { shade: [44, 40], paper: { L: 92, a: 0, b: -8 }, yarn: [RED, RUST], shares: [0.62, 0.38] },
      ["paperShadow", "paperBlue", "variegated"],
      "full",
    ],
    ["a blown, uneven paper", { exposure: 1.4, castAcross: "A" }, ["paperBlown", "paperUneven"], "whiteBalanceOnly"],
  ])("%s: %j with correction %s", (_name, more, notes, correction) => {
    const { first } = started(more);
    expect(first.notes).toEqual(notes);
    expect(first.result?.correction).toBe(correction);
  });

  it("finds nothing in a picture smaller than a block, and still answers taps", () => {
    const { first, reading } = started({ width: 7, height: 7 });
    const nothing = { paper: null, yarn: null, result: null, notes: ["noPaper", "noYarn"] };
    expect(first).toEqual(nothing);
    expect(reading("skeinTap", { which: "paper", x: 0.5, y: 0.5 })).toEqual(nothing);
    expect(reading("skeinTap", { which: "yarn", x: 1, y: 0 })).toEqual(nothing);
  });
});

describe("the skein operations' requests", () => {
  const picture: RgbaPicture = renderSkein(scene({ width: 64, height: 48 })).picture;

  it.each([
    ["skeinTap", { which: "yarn", x: 0.5, y: 0.5 }, "No skein photo loaded."],
    ["skeinRead", {}, "No skein photo loaded."],
  ])("%s before a start fails", (op, fields, message) => {
    expect(reader().call(op, fields)).toMatchObject({ ok: false, message });
  });

  it.each([
    [{ which: "yarn", x: 1.5, y: 0.5 }, "A tap must lie on the photo: x and y from 0 to 1."],
    [{ which: "yarn", x: Number.NaN, y: 0.5 }, "A tap must lie on the photo: x and y from 0 to 1."],
    [{ which: "skein", x: 0.5, y: 0.5 }, 'A skein tap is on the "paper" or the "yarn", not "skein".'],
    [{ which: "yarn", x: 0.5, y: 0.5, mode: "vivid" }, 'Unknown skein mode "vivid".'],
  ])("a tap %j fails clearly", (fields, message) => {
    const r = reader();
    r.reading("skeinStart", { image: { ...picture, data: picture.data.slice() } });
    expect(r.call("skeinTap", fields)).toMatchObject({ ok: false, message });
  });

  it("takes each setting on its own, a bad one falling back to its default", () => {
    expect(
      skeinSettings({ paperTargetL: 80, trimPercent: 46, variegatedDeltaE: Number.NaN, brightenerB: "x", shadowL: 0 }),
    ).toEqual({ ...skeinSettings(undefined), paperTargetL: 80, shadowL: 0 });
    expect(skeinSettings(undefined)).toMatchObject({ trimPercent: 15, variegatedDeltaE: 15, brightenerB: -3 });
  });
});

describe("trimming by luminance", () => {
  /** The plain way: rank by luminance (ties by order), cut both ends, back in order. */
  function reference(pixels: Float64Array, percent: number): number[] {
    const n = pixels.length / 3;
    const lum = (i: number) => 0.2126729 * pixels[i * 3] + 0.7151522 * pixels[i * 3 + 1] + 0.072175 * pixels[i * 3 + 2];
    const ranked = Array.from({ length: n }, (_, i) => i).sort((a, b) => lum(a) - lum(b) || a - b);
    const cut = Math.min(Math.floor((n * percent) / 100), Math.floor((n - 1) / 2));
    return ranked
      .slice(cut, n - cut)
      .sort((a, b) => a - b)
      .flatMap((i) => [pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]]);
  }

  it.each([
    [1, 15],
    [2, 45],
    [3, 45],
    [7, 15],
    [40, 0],
    [41, 15],
    [500, 45],
  ])("keeps what ranking keeps for %i pixels trimmed by %i %%, ties and all", (n, percent) => {
    const rand = random(n * 100 + percent);
    // Few distinct colours, so most luminances tie.
    const colours = [0.1, 0.5, 0.5, 0.9].map((v, i) => [v, (v * (i + 1)) % 1, 0.3]);
    const pixels = Float64Array.from(Array.from({ length: n }, () => colours[Math.floor(rand() * 4)]).flat());
    expect(Array.from(trimByLuminance(pixels, percent))).toEqual(reference(pixels, percent));
  });
});
