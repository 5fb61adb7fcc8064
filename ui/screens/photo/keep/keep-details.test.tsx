// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_KEEP_SETTINGS, keepDetailsRecord, protectedFingerprint } from "../../../photo";
import type { DetectedFace, FaceGroup, FaceTensors } from "../../../base/services/types";
import { keepDetailsConfig } from "./keep-config";
import {
  KEEP_UNDO_STEPS,
  protectMaskSize,
  useKeepDetails,
  type KeepDetailsOptions,
  type KeepEvent,
} from "./keep-details";
import { initialSettings } from "../settings/state";
import { runSettings } from "../settings/run";
import { deferred } from "../testing/deferred";

afterEach(cleanup);

const INPUT: FaceTensors = { runs: [], tensors: new Float32Array(0), width: 200, height: 100 };
/** A face in the middle of the 200 × 100 picture, its eyes 20 pixels apart. */
const FACE: DetectedFace = {
  score: 0.9,
  box: [80, 30, 120, 70],
  keypoints: [
    [90, 45],
    [110, 45],
    [100, 55],
    [100, 62],
    [82, 48],
    [118, 48],
  ],
};

function fakeFinder() {
  const answers: ReturnType<typeof deferred<DetectedFace[]>>[] = [];
  const finder = {
    find: vi.fn(() => {
      answers.push(deferred<DetectedFace[]>());
      return answers[answers.length - 1].promise;
    }),
    release: vi.fn(async () => {}),
  } satisfies FaceGroup;
  return { finder, answers };
}

function setUp(finder: FaceGroup | null, props: Partial<KeepDetailsOptions> = {}) {
  const engine = { faceInput: vi.fn(async () => INPUT), setProtect: vi.fn() };
  const events: KeepEvent[] = [];
  const hook = renderHook((more: Partial<KeepDetailsOptions>) =>
    useKeepDetails({
      engine,
      finder,
      config: keepDetailsConfig(undefined),
      wanted: true,
      sourceReady: true,
      rotation: 0,
      sourceKey: "a",
      pictureWidth: 200,
      pictureHeight: 100,
      defaultOn: false,
      onEvent: (e) => events.push(e),
      ...props,
      ...more,
    }),
  );
  return { engine, events, hook };
}

/** One stroke of `dabs` dabs in a row, `radius` mask pixels each. */
function stroke(hook: ReturnType<typeof setUp>["hook"], dabs: number, mode: "protect" | "erase" = "protect", y = 20) {
  act(() =>
    hook.result.current.paint(
      Array.from({ length: dabs }, (_, i) => [10 + i, y] as const),
      4,
      mode,
    ),
  );
  act(() => hook.result.current.endStroke());
}

describe("keeping details", () => {
  it("finds a face, turns itself on and protects the face with its eyes", async () => {
    const { finder, answers } = fakeFinder();
    const { engine, events, hook } = setUp(finder);
    await waitFor(() => expect(hook.result.current.status).toBe("looking"));
    expect(engine.faceInput).toHaveBeenCalledWith(0, expect.objectContaining({ minFacePercent: 1.5 }));
    await waitFor(() => expect(finder.find).toHaveBeenCalledWith(INPUT, { minFacePercent: 1.5 }));
    expect(hook.result.current.on).toBe(false);
    await act(async () => answers[0].resolve([FACE]));

    const state = hook.result.current;
    expect(state).toMatchObject({ status: "found", on: true, simplify: 2 });
    expect(state.faces).toEqual([
      {
        score: 0.9,
        box: [0.4, 0.3, 0.6, 0.7],
        eyes: [
          [0.45, 0.45],
          [0.55, 0.45],
        ],
      },
    ]);
    expect(events).toEqual([{ kind: "found", faces: 1, ms: expect.any(Number) }]);
    expect(state.protectedShare).toBeGreaterThan(0.02);
    const [id, mask, eyes] = engine.setProtect.mock.calls.at(-1)!;
    expect(id).toBe(state.protectId);
    expect([mask.width, mask.height]).toEqual([512, 256]);
    expect(eyes).toHaveLength(2);
  });

  it("drops the answer for a picture no longer shown and looks again", async () => {
    const { finder, answers } = fakeFinder();
    const { events, hook } = setUp(finder);
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(1));
    hook.rerender({ sourceKey: "b" });
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(2));
    await act(async () => answers[0].resolve([FACE]));
    expect(hook.result.current).toMatchObject({ status: "looking", faces: [] });
    await act(async () => answers[1].resolve([]));
    expect(hook.result.current).toMatchObject({ status: "none", on: false });
    expect(events).toEqual([{ kind: "none", faces: 0, ms: expect.any(Number) }]);
  });

  it("leaves keep details off once the user said so", async () => {
    const { finder, answers } = fakeFinder();
    const { hook } = setUp(finder);
    act(() => hook.result.current.setOn(false));
    await waitFor(() => expect(finder.find).toHaveBeenCalled());
    await act(async () => answers[0].resolve([FACE]));
    expect(hook.result.current).toMatchObject({ status: "found", on: false });
  });

  it.each([
    ["without a face service", null, {}],
    ["with face detection switched off", "finder", { config: keepDetailsConfig({ faceDetection: false }) }],
    ["when the detector fails", "failing", {}],
  ] as const)("is unavailable %s, and painting still works", async (_, kind, props) => {
    const finder =
      kind === null
        ? null
        : kind === "finder"
          ? fakeFinder().finder
          : { find: vi.fn(async () => Promise.reject(new Error("no model"))), release: vi.fn(async () => {}) };
    const { events, hook, engine } = setUp(finder, props);
    await waitFor(() => expect(hook.result.current.status).toBe("unavailable"));
    expect(events).toEqual([{ kind: "unavailable" }]);
    if (kind === "finder") expect(finder!.find).not.toHaveBeenCalled();
    stroke(hook, 3);
    expect(hook.result.current.strokes).toHaveLength(3);
    expect(hook.result.current.protectedShare).toBeGreaterThan(0);
    expect(engine.setProtect.mock.calls.at(-1)![0]).toBe(hook.result.current.protectId);
  });

  it("waits for the source and for being wanted", async () => {
    const { finder } = fakeFinder();
    const { hook } = setUp(finder, { sourceReady: false });
    hook.rerender({ sourceReady: true, wanted: false });
    expect(hook.result.current.status).toBe("off");
    expect(finder.find).not.toHaveBeenCalled();
    hook.rerender({ sourceReady: true, wanted: true });
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(1));
  });
});

describe("protect strokes", () => {
  it("paints at once, then keeps the stroke's dabs less repeats", () => {
    const { hook } = setUp(null);
    const before = hook.result.current.liveVersion;
    act(() =>
      hook.result.current.paint(
        [
          [100, 50],
          [100, 50],
          [104, 50],
        ],
        5,
        "protect",
      ),
    );
    expect(hook.result.current.liveVersion).toBe(before + 1);
    expect(hook.result.current.drawMask.data[50 * 512 + 100]).toBe(255);
    expect(hook.result.current.strokes).toEqual([]);
    act(() => hook.result.current.endStroke());
    expect(hook.result.current.strokes).toEqual([
      { x: 100 / 512, y: 50 / 256, r: 5 / 512, mode: "protect" },
      { x: 104 / 512, y: 50 / 256, r: 5 / 512, mode: "protect" },
    ]);
  });

  it("keeps the last 40 steps; a stroke that changes nothing is a step; undo and redo swap whole lists", () => {
    const { hook } = setUp(null);
    for (let i = 0; i < KEEP_UNDO_STEPS + 1; i++) stroke(hook, 1, "protect", 10 + i);
    // Erasing where nothing is protected changes no pixel.
    stroke(hook, 1, "erase", 200);
    let undone = 0;
    while (hook.result.current.canUndo) {
      act(() => hook.result.current.undo());
      undone++;
    }
    expect(undone).toBe(KEEP_UNDO_STEPS);
    expect(hook.result.current.strokes).toHaveLength(2);
    act(() => hook.result.current.redo());
    expect(hook.result.current.strokes).toHaveLength(3);
    stroke(hook, 1);
    expect(hook.result.current.canRedo).toBe(false);
  });

  it("are cleared by a turn and kept for another picture of the same turn", async () => {
    const { hook } = setUp(null, { defaultOn: true });
    act(() => hook.result.current.setOn(false));
    stroke(hook, 2);
    hook.rerender({ sourceKey: "b" });
    expect(hook.result.current.strokes).toHaveLength(2);
    hook.rerender({ sourceKey: "b", rotation: 1, pictureWidth: 100, pictureHeight: 200 });
    expect(hook.result.current).toMatchObject({ strokes: [], canUndo: false, on: true });
    expect([hook.result.current.drawMask.width, hook.result.current.drawMask.height]).toEqual([256, 512]);
  });
});

describe("the protection mask's size", () => {
  it.each([
    [200, 100, 512, 256],
    [100, 200, 256, 512],
    [3000, 1, 512, 1],
    [512, 512, 512, 512],
  ])("%i × %i gives %i × %i", (w, h, mw, mh) => {
    expect(protectMaskSize(w, h)).toEqual({ width: mw, height: mh });
  });
});

describe("a run and a chart with keep details", () => {
  const plan = { cols: 4, rows: 2 } as Parameters<typeof runSettings>[1];
  const keep = { id: 3, simplify: 2, settings: DEFAULT_KEEP_SETTINGS };

  it.each([
    ["on its own", {}, { keepDetailsId: 3, keepSimplify: 2 }],
    [
      "with the background removed by colour",
      { background: { subjectMaskId: null } },
      { keepDetailsId: 3, keepSimplify: 0 },
    ],
    [
      "with the background removed by subject",
      { background: { subjectMaskId: 7 } },
      { keepDetailsId: 3, keepSimplify: 0 },
    ],
  ])("sends the protection %s", (_, picture, expected) => {
    const s = initialSettings({ kindId: "c2c", weight: 4 });
    expect(runSettings(s, plan, { ...picture, keep })).toMatchObject({
      ...expected,
      keepSettings: DEFAULT_KEEP_SETTINGS,
    });
    expect(runSettings(s, plan, picture)).not.toHaveProperty("keepDetailsId");
  });

  it("fingerprints the protected cells where the picture landed in the chart", () => {
    // The left half of the picture protected; the picture letterboxed into columns 1..2 of a 4 × 2 chart.
    const protection = { width: 4, height: 2, data: Uint8Array.from([255, 255, 0, 0, 255, 255, 0, 0]) };
    const cells = Uint16Array.from([0, 5, 6, 0, 0, 5, 6, 0]);
    const strokes = Array.from({ length: 4001 }, (_, i) => ({
      x: i / 12345.678,
      y: 0.123456,
      r: 0.02,
      mode: "protect",
    }));
    const face = {
      score: 1,
      box: [0.123456, 0.2, 0.4, 0.6] as const,
      eyes: [
        [0.2, 0.3],
        [0.3, 0.3],
      ] as const,
    };
    const record = keepDetailsRecord(
      { cells, cols: 4, rows: 2 },
      { crop: { x: 0, y: 0, width: 1, height: 1 }, place: { col: 1, row: 0, cols: 2, rows: 2 } },
      protection,
      { faces: [face], strokes, simplify: 2, aspect: 2 / 3 },
    );
    expect(record.check).toBe(protectedFingerprint(cells, Uint8Array.from([0, 1, 0, 0, 0, 1, 0, 0])));
    expect(record.check).not.toBe(protectedFingerprint(cells, Uint8Array.from([1, 1, 0, 0, 1, 1, 0, 0])));
    expect(record).toMatchObject({ simplify: 2, aspect: 0.6667, faces: [{ box: [0.1235, 0.2, 0.4, 0.6] }] });
    expect(record.faces[0]).not.toHaveProperty("score");
    expect(record.strokes).toHaveLength(4000);
    expect(record.strokes[0]).toEqual({ x: 0.0001, y: 0.1235, r: 0.02, mode: "protect" });
  });
});
