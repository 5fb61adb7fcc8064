// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ranSettings, type Point } from "../../../photo";
import { stubElementBoxes, stubPointerEvents } from "../../../editor/testing/jsdom";
import { testCore } from "../../../shell/tabs/testing/core";
import { WHOLE_CROP } from "../settings/crop";
import { backToRectangle, closeOutline, moveCross, runCrop, startFreehand } from "./freehand";
import { LassoView } from "./LassoView";
import { withMatchShape } from "./shape";
import { initialSettings, planFor, type PhotoSettings } from "../settings/state";
import { chooseCrop, cropChoice, rotated } from "../settings/crop-choice";
import { runSettings } from "../settings/run";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";

const c2c = { kindId: "c2c", weight: 4 };
const triangle: readonly Point[] = [
  [0.2, 0.2],
  [0.6, 0.25],
  [0.4, 0.7],
];
const drawn = (s: PhotoSettings): PhotoSettings => ({ ...startFreehand(s), lasso: triangle });
const near = (actual: object, expected: object) =>
  Object.entries(expected).forEach(([k, v]) =>
    expect((actual as Record<string, number>)[k]).toBeCloseTo(v as number, 6),
  );

describe("the freehand outline's rules", () => {
  it("lets go of the kept shape and a free size, and uses the whole picture until an outline is closed", () => {
    const shaped = withMatchShape({ ...initialSettings(c2c), size: { kind: "preset", id: "queen" } }, true, 400, 200);
    const s = startFreehand(shaped);
    expect(s).toMatchObject({ freehand: true, matchShape: false, lasso: null });
    expect([runCrop(s), cropChoice(s)]).toEqual([WHOLE_CROP, "part"]);
    expect(startFreehand({ ...s, size: { kind: "custom", cols: 50, rows: 20, free: true } }).size).toEqual({
      kind: "custom",
      cols: 50,
    });
  });

  it("crops the run to the outline's bounds, sizes the chart by them and keeps the rounded outline", () => {
    const s = { ...drawn(initialSettings(c2c)), size: { kind: "custom" as const, cols: 40 } };
    near(runCrop(s), { x: 0.2, y: 0.2, width: 0.4, height: 0.5 });
    const plan = planFor(s, 100, 100);
    expect([plan.cols, plan.rows]).toEqual([40, 50]);
    const run = runSettings(s, plan);
    expect(run.lasso).toEqual(triangle);
    expect(ranSettings(run).lasso).toEqual(triangle);
    expect(runSettings({ ...s, freehand: false }, plan).lasso).toBeNull();
  });

  it("turns the outline with the picture", () => {
    expect(rotated(drawn(initialSettings(c2c)), 100, 100).lasso).toEqual([
      [0.8, 0.2],
      [0.75, 0.6],
      [0.30000000000000004, 0.4],
    ]);
  });

  it.each<[string, PhotoSettings, object]>([
    ["with an outline: the frame around it", drawn(initialSettings(c2c)), { x: 0.2, y: 0.2, width: 0.4, height: 0.5 }],
    // The default preset, a 50 × 60 in throw, gives the part frame its shape.
    [
      "without one, from the whole picture: the part frame",
      startFreehand(initialSettings(c2c)),
      { x: 1 / 12, y: 0, width: 5 / 6, height: 1 },
    ],
    [
      "without one, from a frame: that frame",
      startFreehand({ ...initialSettings(c2c), crop: { x: 0.3, y: 0.3, width: 0.2, height: 0.2 } }),
      { x: 0.3, y: 0.3, width: 0.2, height: 0.2 },
    ],
  ])("Back to rectangle %s", (_case, s, crop) => {
    const back = backToRectangle(s, 100, 100);
    expect(back.freehand).toBe(false);
    near(back.crop, crop);
  });

  it("ends with either crop choice", () => {
    expect(chooseCrop(drawn(initialSettings(c2c)), "all", 100, 100)).toMatchObject({
      freehand: false,
      crop: WHOLE_CROP,
    });
  });

  it.each<[string, readonly Point[], boolean]>([
    ["three points spread apart", triangle, true],
    ["two points", triangle.slice(0, 2), false],
    [
      "three points on a line",
      [
        [0.1, 0.1],
        [0.5, 0.5],
        [0.9, 0.9],
      ],
      false,
    ],
    [
      "a long drag, smoothed",
      Array.from({ length: 40 }, (_, i) => [0.5 + 0.3 * Math.cos(i / 6.4), 0.5 + 0.3 * Math.sin(i / 6.4)] as Point),
      true,
    ],
  ])("closing %s: taken %s", (_case, points, taken) => {
    const closed = closeOutline(points);
    expect(closed !== null).toBe(taken);
    if (closed && points.length > 24) expect(closed).not.toEqual(points);
  });

  it("moves the keyboard's cross within the picture", () => {
    expect(moveCross([0.5, 0.5], "ArrowLeft", false)).toEqual([0.49, 0.5]);
    expect(moveCross([0.98, 0.5], "ArrowRight", true)).toEqual([1, 0.5]);
    expect(moveCross([0.5, 0.5], "a", false)).toBeNull();
  });
});

describe("drawing the outline", () => {
  let announced: string[];
  beforeEach(() => {
    stubPointerEvents();
    stubElementBoxes(100);
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  function draw() {
    const { wrap, core } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    announced = [];
    vi.spyOn(core.overlays, "announce").mockImplementation((text: string) => void announced.push(text));
    const onOutline = vi.fn();
    render(wrap(<LassoView outline={null} interactive onOutline={onOutline} />));
    return { surface: screen.getByRole("application", { name: "Freehand outline" }), onOutline };
  }
  const click = (surface: Element, x: number, y: number) => {
    fireEvent.pointerDown(surface, { button: 0, clientX: x, clientY: y, pointerId: 1 });
    fireEvent.pointerUp(surface, { button: 0, clientX: x, clientY: y, pointerId: 1 });
  };

  it("adds a point a press and closes at the first point", () => {
    const { surface, onOutline } = draw();
    click(surface, 20, 20);
    click(surface, 60, 25);
    click(surface, 40, 70);
    expect(announced).toEqual(["Points so far: 1.", "Points so far: 2.", "Points so far: 3."]);
    fireEvent.pointerDown(surface, { button: 0, clientX: 25, clientY: 28, pointerId: 1 });
    expect(onOutline).toHaveBeenCalledWith(triangle);
    expect(announced.at(-1)).toBe("Outline closed. Everything outside it becomes background.");
  });

  it("closes a drag when it is let go, and refuses one that encloses nothing", () => {
    const { surface, onOutline } = draw();
    fireEvent.pointerDown(surface, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    for (const [x, y] of [
      [12, 10],
      [50, 10],
      [50, 50],
      [10, 50],
    ])
      fireEvent.pointerMove(surface, { clientX: x, clientY: y, pointerId: 1 });
    fireEvent.pointerUp(surface, { clientX: 10, clientY: 50, pointerId: 1 });
    expect(onOutline.mock.calls[0][0]).toEqual([
      [0.1, 0.1],
      [0.5, 0.1],
      [0.5, 0.5],
      [0.1, 0.5],
    ]);

    fireEvent.pointerDown(surface, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerMove(surface, { clientX: 40, clientY: 40, pointerId: 1 });
    fireEvent.pointerUp(surface, { clientX: 40, clientY: 40, pointerId: 1 });
    expect(onOutline).toHaveBeenCalledTimes(1);
    expect(announced.at(-1)).toBe("Add at least three points, spread apart, first.");
  });

  it("draws from the keyboard: the cross, Space, Backspace, Enter", () => {
    const { surface, onOutline } = draw();
    const keys = (...names: string[]) =>
      names.forEach((key) => fireEvent.keyDown(surface, { key, shiftKey: key === "ArrowLeft" }));
    keys("ArrowUp", " ", "ArrowLeft", "ArrowLeft", " ", "Enter");
    expect(onOutline).not.toHaveBeenCalled();
    expect(announced.at(-1)).toBe("Add at least three points, spread apart, first.");
    keys("ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", " ", " ", "Backspace");
    expect(announced.slice(-3)).toEqual(["Points so far: 3.", "Points so far: 4.", "Points so far: 3."]);
    keys("Enter");
    expect(onOutline.mock.calls[0][0].map((p: Point) => p.map((v) => Math.round(v * 100)))).toEqual([
      [50, 49],
      [40, 49],
      [40, 54],
    ]);
  });
});
