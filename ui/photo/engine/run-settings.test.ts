import { describe, expect, it } from "vitest";
import { paint, solid } from "../testing/pictures";
import { MODES } from "../testing/engines";
import { ranSettings, type EngineRunSettings, type PhotoImportSettings } from "./run-settings";

const BASE: EngineRunSettings = { craft: "c2c", cols: 10, rows: 8 };
const OUTLINE = [
  [0.1, 0.1],
  [0.9, 0.1],
  [0.5, 0.9],
] as const;

describe("what a run ran", () => {
  it.each<[string, Partial<EngineRunSettings>, Partial<PhotoImportSettings>]>([
    [
      "the conversion's defaults for what was not asked",
      {},
      {
        brightness: 0,
        contrast: 0,
        rotation: 0,
        crop: { x: 0, y: 0, width: 1, height: 1 },
        maxColors: 12,
        mode: "photo",
        dither: false,
        ditherStrength: 1,
      },
    ],
    [
      "the conversion's defaults for the background and clean-up",
      {},
      { removeBackground: false, backgroundTolerance: 10, cleanup: 1 },
    ],
    [
      "brightness and contrast at their limits",
      { brightness: 150, contrast: -250 },
      { brightness: 100, contrast: -100 },
    ],
    ["a turn as its quarter", { rotation: 5 }, { rotation: 1 }],
    [
      "a crop hanging out of the picture moved in",
      { crop: { x: 0.8, y: -0.2, width: 0.5, height: 0.5 } },
      { crop: { x: 0.5, y: 0, width: 0.5, height: 0.5 } },
    ],
    [
      "a dither strength past the whole error as the whole error",
      { dither: true, ditherStrength: 1.5 },
      { dither: true, ditherStrength: 1 },
    ],
    [
      "no dithering or stray-patch clean-up in pixel art",
      { mode: "pixelArt", dither: true, cleanup: 2 },
      { dither: false, cleanup: 0 },
    ],
    [
      "a portrait with its background softened",
      { portrait: { detail: 30, softenBackground: true } },
      { portrait: { detail: 30, background: "soften" } },
    ],
    [
      "a portrait on a plain colour",
      { portrait: { detail: 100 }, removeBackground: true },
      { portrait: { detail: 100, background: "plain" } },
    ],
    [
      "a portrait's detail within 0..100",
      { portrait: { detail: 140 } },
      { portrait: { detail: 100, background: "keep" } },
    ],
  ])("%s", (_case, asked, ran) => {
    expect(ranSettings({ ...BASE, ...asked })).toMatchObject(ran);
  });

  it("keeps the portrait record after the tone, as charts store it, and none outside portraits", () => {
    expect(Object.keys(ranSettings({ ...BASE, portrait: { detail: 55 } })).slice(0, 5)).toEqual([
      "version",
      "brightness",
      "contrast",
      "portrait",
      "rotation",
    ]);
    expect("portrait" in ranSettings(BASE)).toBe(false);
  });

  it.each<[string, Partial<EngineRunSettings>, readonly (keyof PhotoImportSettings)[]]>([
    ["a place covering the whole chart is no letterbox", { place: { col: 0, row: 0, cols: 10, rows: 8 } }, []],
    ["a letterbox and its fit", { place: { col: 2, row: 0, cols: 6, rows: 8 }, fit: "keep" }, ["place", "fit"]],
    [
      "an outline too small to cut by",
      {
        lasso: [
          [0.1, 0.1],
          [0.11, 0.1],
          [0.1, 0.11],
        ],
      },
      [],
    ],
    [
      "an outline and the fill of what it cut away",
      { lasso: OUTLINE, backgroundFill: { r: 1, g: 2, b: 3 } },
      ["backgroundFill", "lasso"],
    ],
    ["a fill colour with nothing removed", { backgroundFill: { r: 1, g: 2, b: 3 } }, []],
  ])("records only what was used: %s", (_case, asked, present) => {
    const ran = ranSettings({ ...BASE, ...asked });
    expect((["place", "fit", "backgroundFill", "lasso"] as const).filter((key) => key in ran)).toEqual(present);
  });
});

describe.each(MODES)("the photo engine in %s mode", (_mode, makeEngine) => {
  it("answers a run with what it ran", async () => {
    const engine = makeEngine();
    await engine.load(paint(solid(8, 8, [240, 240, 240, 255]), 2, 2, 4, 4, [20, 20, 20, 255]));
    const asked: EngineRunSettings = { ...BASE, brightness: -180, rotation: -1, fit: "stretch" };
    const result = await engine.run(asked).done;
    expect(result!.ran).toEqual(ranSettings(asked));
    expect(result!.ran).toMatchObject({ brightness: -100, rotation: 3, fit: "stretch" });
    engine.dispose();
  });
});
