import { describe, expect, it } from "vitest";
import { BUILT_IN_PORTRAIT_COLORS, PORTRAIT_ENTRY, ranSettings, type EngineRunSettings } from "../../../photo";
import {
  changedCount,
  followKindColors,
  portraitReset,
  portraitStepEnabled,
  sizeValid,
  stepperItem,
  withBackgroundChoice,
  withPortrait,
} from "./portrait";
import { changedPixels, CHANGED_INK } from "../preview/preview-draw";
import { goToStep, initialSettings, nextStep, planFor, withColors, type PhotoStep } from "./state";
import { runSettings } from "./run";

const entry = () =>
  initialSettings(PORTRAIT_ENTRY.project, PORTRAIT_ENTRY.size, undefined, true, BUILT_IN_PORTRAIT_COLORS);
const at = (step: PhotoStep, visited: readonly PhotoStep[]) => ({ ...entry(), step, visited });

describe("a portrait's steps", () => {
  it("go crop, prepare, size, colours, preview; the stepper shows colours as the chart step", () => {
    let s = entry();
    const order: (PhotoStep | undefined)[] = [s.step];
    for (let next = nextStep(s); next; next = nextStep(s)) {
      s = goToStep(s, next);
      order.push(next);
    }
    expect(order).toEqual(["crop", "prepare", "size", "colors", "preview"]);
    expect(nextStep({ ...initialSettings({ kindId: "c2c", weight: 4 }), step: "size" })).toBe("colors");
    expect(["crop", "colors", "preview"].map((step) => stepperItem(step as PhotoStep))).toEqual([
      "crop",
      "size",
      "preview",
    ]);
  });

  it.each<[string, PhotoStep, readonly PhotoStep[], boolean, Record<string, boolean>]>([
    ["the next one only while the screen can go on", "crop", ["crop"], true, { prepare: true, size: false }],
    ["not the next one while it cannot", "crop", ["crop"], false, { prepare: false, preview: false }],
    ["any step at or before the current one", "colors", ["crop", "colors"], false, { prepare: true, size: true }],
    [
      "a visited step past the current one",
      "crop",
      ["crop", "prepare", "size", "colors", "preview"],
      false,
      { preview: true },
    ],
    ["not a step two ahead", "prepare", ["crop", "prepare"], true, { size: true, preview: false }],
  ])("the stepper enables %s", (_name, step, visited, canProceed, expected) => {
    for (const [item, enabled] of Object.entries(expected))
      expect(portraitStepEnabled(item as PhotoStep, at(step, visited), canProceed), item).toBe(enabled);
  });

  it("show the photo on the crop step and the stitch preview on the others, whichever was chosen before", () => {
    let s = entry();
    expect(s.portrait?.pane).toBe("photo");
    const panes: string[] = [];
    for (const step of ["prepare", "size", "crop", "preview"] as const) {
      s = goToStep(withPortrait(s, { pane: step === "crop" ? "chart" : "photo" }), step);
      panes.push(`${step} ${s.portrait?.pane}`);
    }
    expect(panes).toEqual(["prepare chart", "size chart", "crop photo", "preview chart"]);
    // The same step again keeps the pane the user chose.
    expect(goToStep(withPortrait(s, { pane: "photo" }), "preview").portrait?.pane).toBe("photo");
  });

  it.each([
    [{ kind: "preset", id: "throw" } as const, true],
    [{ kind: "custom", cols: 80 } as const, true],
    [{ kind: "custom", cols: 80, rows: 100, free: true } as const, true],
    [{ kind: "custom", cols: 0 } as const, false],
    [{ kind: "custom", cols: 80, rows: Number.NaN, free: true } as const, false],
    [{ kind: "custom", cols: 12.5 } as const, false],
  ])("a size of %j can be worked from: %s", (size, valid) => {
    expect(sizeValid(size)).toBe(valid);
  });
});

describe("a portrait's settings", () => {
  it("start as a graphghan 80 columns wide in 18 colours, detail 55, the background kept", () => {
    const s = entry();
    expect(s.project.kindId).toBe("graphghan");
    expect(planFor(s, 400, 500).cols).toBe(80);
    expect(s.colors).toBe(18);
    expect(s.portrait).toMatchObject({ detail: 55, background: "keep", section: "background", showChanged: false });
    expect(initialSettings(PORTRAIT_ENTRY.project).portrait).toBeNull();
  });

  it("follow the kind's colour count (c2c 14, else 18) until the slider moves", () => {
    const s = entry();
    const kind = (from: typeof s, kindId: string) =>
      followKindColors(from, { ...from, project: { ...from.project, kindId } });
    const c2c = kind(s, "c2c");
    expect(c2c.colors).toBe(14);
    expect(kind(c2c, "tapestry").colors).toBe(18);
    const moved = withColors(c2c, 9);
    expect(kind(moved, "graphghan").colors).toBe(9);
    // The plain photo screen has no such rule.
    const plain = initialSettings({ kindId: "graphghan", weight: 4 });
    expect(kind(plain, "c2c").colors).toBe(plain.colors);
  });

  it.each([
    ["keep", false],
    ["soften", false],
    ["plain", true],
  ] as const)("the background choice %s removes the background: %s", (choice, removed) => {
    const s = withBackgroundChoice({ ...entry(), removeBackground: !removed }, choice);
    expect(s.portrait?.background).toBe(choice);
    expect(s.removeBackground).toBe(removed);
    expect(s.backgroundBecomes).toBe("color");
  });

  it("Reset photo takes the light to 0, the detail to 100 and keeps the background; the made chart records 100", () => {
    const worked = withPortrait(withBackgroundChoice({ ...entry(), brightness: 20, contrast: -15 }, "plain"), {
      detail: 30,
    });
    const reset = portraitReset(worked);
    expect(reset).toMatchObject({ brightness: 0, contrast: 0, removeBackground: false });
    expect(reset.portrait).toMatchObject({ detail: 100, background: "keep" });
    const run = runSettings(reset, planFor(reset, 400, 500));
    expect(ranSettings(run as EngineRunSettings).portrait).toEqual({ detail: 100, background: "keep" });
  });
});

describe("a portrait run", () => {
  const run = (change: (s: ReturnType<typeof entry>) => ReturnType<typeof entry>, picture = {}) => {
    const s = change(entry());
    return runSettings(s, planFor(s, 400, 500), picture);
  };

  it.each<[string, (s: ReturnType<typeof entry>) => ReturnType<typeof entry>, object, object]>([
    ["on the crop step: no comparison", (s) => s, {}, { detail: 55, fallbackProtection: true, compare: false }],
    ["on Prepare: compared", (s) => goToStep(s, "prepare"), {}, { compare: true, showChanged: false }],
    [
      "on Preview with changed stitches shown",
      (s) => withPortrait(goToStep(s, "preview"), { showChanged: true }),
      {},
      { compare: true, showChanged: true },
    ],
    [
      "changed stitches stay off the other steps",
      (s) => withPortrait(goToStep(s, "size"), { showChanged: true }),
      {},
      { showChanged: false },
    ],
    [
      "softened around the subject mask",
      (s) => withBackgroundChoice(s, "soften"),
      { portrait: { subjectMaskId: 7, painted: false } },
      { softenBackground: true, subjectMaskId: 7 },
    ],
    [
      "with painted protection: no fallback",
      (s) => s,
      { portrait: { subjectMaskId: null, painted: true } },
      { fallbackProtection: false },
    ],
  ])("%s", (_name, change, picture, expected) => {
    expect(run(change, picture).portrait).toMatchObject(expected);
  });

  it("sends no simplify level with keep details, and the plain photo screen sends no portrait", () => {
    const keep = { id: 3, simplify: 2, settings: {} as never };
    expect(run((s) => s, { keep }).keepSimplify).toBe(0);
    const plain = initialSettings({ kindId: "graphghan", weight: 4 });
    const sent = runSettings(plain, planFor(plain, 400, 500), { keep });
    expect(sent.keepSimplify).toBe(2);
    expect(sent.portrait).toBeUndefined();
  });
});

describe("changed stitches", () => {
  const chart = {
    cols: 3,
    rows: 1,
    cells: Uint16Array.from([1, 2, 0]),
    colors: [
      { rgb: { r: 0, g: 100, b: 255 }, background: false },
      { rgb: { r: 200, g: 0, b: 0 }, background: false },
    ],
  } as never;

  it("are counted from the changed map's set bytes; no map, no count", () => {
    expect(changedCount(Uint8Array.from([0, 255, 255, 0]))).toBe(2);
    expect(changedCount(new Uint8Array(5))).toBe(0);
    expect(changedCount(undefined)).toBeNull();
  });

  it.each([
    ["in ink", true, [CHANGED_INK.r, CHANGED_INK.g, CHANGED_INK.b, 255]],
    ["in their own colour, to be outlined", false, [200, 0, 0, 255]],
  ])("are drawn %s, the others softened towards white, empty cells left empty", (_case, ink, changedPixel) => {
    const px = Array.from(changedPixels(chart, Uint8Array.from([0, 255, 255]), 0, 1, ink));
    expect(px.slice(0, 4)).toEqual([166, 201, 255, 255]);
    expect(px.slice(4, 8)).toEqual(changedPixel);
    expect(px.slice(8, 12)).toEqual([0, 0, 0, 0]);
  });
});
