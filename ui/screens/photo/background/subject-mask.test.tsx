// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { RgbaPicture } from "../../../photo";
import { SubjectFinderError } from "../../../base/services/errors";
import type { SubjectGroup, SubjectMaskResult } from "../../../base/services/types";
import {
  backgroundColorOf,
  SUBJECT_PICTURE_SIDE,
  TOUCH_UP_UNDO_STEPS,
  useSubjectMask,
  type SubjectEvent,
  type SubjectMaskOptions,
} from "./subject-mask";
import { deferred } from "../testing/deferred";

afterEach(cleanup);

const PICTURE: RgbaPicture = { width: 4, height: 1, data: new Uint8ClampedArray(16) };

function mask(values: readonly number[]): SubjectMaskResult["mask"] {
  return { width: values.length, height: 1, data: Uint8Array.from(values) };
}

/** A finder whose answers the test gives, job by job. */
function fakeFinder() {
  const answers: ReturnType<typeof deferred<SubjectMaskResult>>[] = [];
  const finder = {
    find: vi.fn(() => {
      answers.push(deferred<SubjectMaskResult>());
      return { job: answers.length, done: answers[answers.length - 1].promise };
    }),
    cancel: vi.fn(async () => {}),
    release: vi.fn(async () => {}),
  } satisfies SubjectGroup;
  return { finder, answers };
}

function setUp(finder: SubjectGroup | null, wanted = true) {
  const engine = { subjectInput: vi.fn(async () => PICTURE), setSubjectMask: vi.fn() };
  const events: SubjectEvent[] = [];
  const hook = renderHook((props: Partial<SubjectMaskOptions>) =>
    useSubjectMask({ engine, finder, wanted, rotation: 0, onEvent: (e) => events.push(e), ...props }),
  );
  return { engine, events, hook };
}

describe("the subject mask", () => {
  it("asks the finder for the turned picture and hands its mask to the engine", async () => {
    const { finder, answers } = fakeFinder();
    const { engine, events, hook } = setUp(finder);
    expect(hook.result.current).toMatchObject({ status: "working", maskId: null });
    await waitFor(() => expect(finder.find).toHaveBeenCalledWith(PICTURE));
    expect(engine.subjectInput).toHaveBeenCalledWith(0, SUBJECT_PICTURE_SIDE);
    const found = mask([0, 255, 255, 0]);
    await act(async () => answers[0].resolve({ mask: found, rawMin: 0, rawMax: 0.9 }));
    expect(hook.result.current).toMatchObject({ status: "ready", maskId: 1, mask: found });
    expect(engine.setSubjectMask).toHaveBeenCalledWith(1, found);
    expect(events).toEqual([{ kind: "found", ms: expect.any(Number) }]);

    // A quarter turn looks again; the earlier mask is withdrawn.
    hook.rerender({ rotation: 1 });
    expect(hook.result.current.status).toBe("working");
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(2));
    await act(async () => answers[1].resolve({ mask: found, rawMin: 0, rawMax: 0.9 }));
    expect(engine.setSubjectMask.mock.calls.slice(1)).toEqual([
      [1, null],
      [2, found],
    ]);
  });

  it.each([
    ["a weak answer", mask([0, 255, 255, 0]), 0.4],
    ["a mask that covers almost nothing", mask([0, 0, 0, 0]), 0.9],
  ])("keeps the whole picture for %s", async (_, weak, rawMax) => {
    const { finder, answers } = fakeFinder();
    const { engine, events, hook } = setUp(finder);
    await waitFor(() => expect(finder.find).toHaveBeenCalled());
    await act(async () => answers[0].resolve({ mask: weak, rawMin: 0, rawMax }));
    expect(hook.result.current.status).toBe("none");
    expect(engine.setSubjectMask).toHaveBeenCalledWith(1, mask([255, 255, 255, 255]));
    expect(events[0].kind).toBe("none");
  });

  it("falls back when the host cannot find subjects, and ignores a cancelled job", async () => {
    const { finder, answers } = fakeFinder();
    const { engine, events, hook } = setUp(finder);
    await waitFor(() => expect(finder.find).toHaveBeenCalled());
    await act(async () => answers[0].reject(new SubjectFinderError("cancelled", "cancelled")));
    expect(hook.result.current.status).toBe("working");
    expect(events).toEqual([]);

    hook.rerender({ rotation: 2 });
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(2));
    await act(async () => answers[1].reject(new SubjectFinderError("unavailable", "u2netp.onnx is missing")));
    expect(hook.result.current).toMatchObject({ status: "fallback", maskId: null });
    expect(events).toEqual([{ kind: "fallback", reason: "u2netp.onnx is missing" }]);
    expect(engine.setSubjectMask).not.toHaveBeenCalled();

    // Removal went over to colour; asking for the subject again looks again.
    hook.rerender({ rotation: 2, wanted: false });
    hook.rerender({ rotation: 2, wanted: true });
    expect(hook.result.current.status).toBe("working");
    await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(3));
  });

  it("cancels the job of a picture no longer shown and drops its answer", async () => {
    const { finder, answers } = fakeFinder();
    const { engine, hook } = setUp(finder);
    await waitFor(() => expect(finder.find).toHaveBeenCalled());
    hook.rerender({ wanted: false });
    expect(finder.cancel).toHaveBeenCalledWith(1);
    expect(hook.result.current.status).toBe("off");
    await act(async () => answers[0].resolve({ mask: mask([255, 255, 255, 255]), rawMin: 0, rawMax: 1 }));
    expect(engine.setSubjectMask).not.toHaveBeenCalled();
  });

  it("falls back at once without a finder, and asks nothing while not wanted or before the picture is ready", () => {
    const absent = setUp(null);
    expect(absent.hook.result.current.status).toBe("fallback");
    expect(absent.events).toEqual([{ kind: "fallback", reason: "no subject finder here" }]);

    const { finder } = fakeFinder();
    const idle = setUp(finder, false);
    expect(idle.hook.result.current).toMatchObject({ status: "off", maskId: null });
    // Wanted before the engine holds the picture: waiting, nothing asked yet.
    idle.hook.rerender({ wanted: true, sourceReady: false });
    expect(idle.hook.result.current.status).toBe("working");
    expect(idle.engine.subjectInput).not.toHaveBeenCalled();
  });

  describe("touch-ups", () => {
    /** A found subject on a 4 x 1 picture: the middle two pixels. */
    async function found() {
      const { finder, answers } = fakeFinder();
      const set = setUp(finder);
      await waitFor(() => expect(finder.find).toHaveBeenCalled());
      await act(async () => answers[0].resolve({ mask: mask([0, 255, 255, 0]), rawMin: 0, rawMax: 0.9 }));
      return { ...set, finder, answers };
    }
    const stroke = (hook: Awaited<ReturnType<typeof found>>["hook"], x: number, mode: "keep" | "remove") =>
      act(() => {
        hook.result.current.paint([[x + 0.5, 0.5]], 0.5, mode);
        hook.result.current.endStroke();
      });

    it("sends each finished stroke as a new mask, withdrawing the one before, and undoes it", async () => {
      const { engine, hook } = await found();
      act(() => hook.result.current.paint([[0.5, 0.5]], 0.5, "keep"));
      // The stroke in progress shows in the drawn mask before the engine hears of it.
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 255, 255, 0]);
      expect(engine.setSubjectMask).toHaveBeenCalledTimes(1);
      act(() => hook.result.current.endStroke());
      expect(hook.result.current).toMatchObject({ maskId: 2, edited: true, canUndo: true, canRedo: false });
      expect(engine.setSubjectMask.mock.calls.slice(1)).toEqual([
        [1, null],
        [2, mask([255, 255, 255, 0])],
      ]);

      await stroke(hook, 1, "remove");
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 0, 255, 0]);
      act(() => hook.result.current.undo());
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 255, 255, 0]);
      act(() => hook.result.current.redo());
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 0, 255, 0]);

      // Start over is a step too: the finder's mask comes back, and undo brings the touch-ups back.
      act(() => hook.result.current.startOver());
      expect(hook.result.current).toMatchObject({ edited: false, canUndo: true });
      expect(engine.setSubjectMask).toHaveBeenLastCalledWith(hook.result.current.maskId, mask([0, 255, 255, 0]));
      act(() => hook.result.current.undo());
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 0, 255, 0]);
    });

    it("keeps the last thirty steps, counting strokes that changed nothing", async () => {
      const { hook } = await found();
      for (let i = 0; i <= TOUCH_UP_UNDO_STEPS; i++) await stroke(hook, 1, "keep");
      let steps = 0;
      while (hook.result.current.canUndo) {
        act(() => hook.result.current.undo());
        steps++;
      }
      expect(steps).toBe(TOUCH_UP_UNDO_STEPS);
      // The oldest step was dropped: undoing all of them still leaves the first stroke.
      expect(hook.result.current.edited).toBe(true);
    });

    it("keeps the touch-ups over the new answer for the same photo once something was removed from it", async () => {
      const { finder, answers } = fakeFinder();
      const { hook } = setUp(finder);
      hook.rerender({ sourceKey: "photo|e0", photoKey: "photo" });
      await waitFor(() => expect(finder.find).toHaveBeenCalled());
      const last = () => answers[answers.length - 1];
      await act(async () => last().resolve({ mask: mask([0, 255, 255, 0]), rawMin: 0, rawMax: 0.9 }));
      await stroke(hook, 0, "keep");
      hook.rerender({ sourceKey: "photo|e1", photoKey: "photo" });
      const asked = answers.length;
      await waitFor(() => expect(answers.length).toBe(asked + 1));
      // The removal let the finder see the subject wider: the keep stroke stays on top of it.
      await act(async () => last().resolve({ mask: mask([0, 0, 255, 255]), rawMin: 0, rawMax: 0.9 }));
      expect(hook.result.current).toMatchObject({ status: "ready", edited: true, canUndo: true });
      expect([...hook.result.current.drawMask!.data]).toEqual([255, 0, 255, 255]);
    });

    it("drops the touch-ups with a new answer", async () => {
      const { hook, finder, answers } = await found();
      await stroke(hook, 0, "keep");
      hook.rerender({ rotation: 1 });
      expect(hook.result.current).toMatchObject({ drawMask: null, canUndo: false, edited: false });
      await waitFor(() => expect(finder.find).toHaveBeenCalledTimes(2));
      await act(async () => answers[1].resolve({ mask: mask([0, 255, 255, 0]), rawMin: 0, rawMax: 0.9 }));
      expect(hook.result.current).toMatchObject({ status: "ready", edited: false, canUndo: false });
      expect([...hook.result.current.drawMask!.data]).toEqual([0, 255, 255, 0]);
    });
  });

  it.each([
    ["the opaque pixels outside the subject", [10, 20, 30, 255, 30, 40, 50, 255], [0, 0], { r: 20, g: 30, b: 40 }],
    ["none but see-through ones", [10, 20, 30, 0, 30, 40, 50, 100], [0, 0], null],
    ["none outside the subject", [10, 20, 30, 255, 30, 40, 50, 255], [200, 128], null],
  ])("takes the photo's background colour from %s", (_, pixels, values, colour) => {
    const picture = { width: 2, height: 1, data: Uint8ClampedArray.from(pixels) };
    expect(backgroundColorOf(picture, mask(values))).toEqual(colour);
  });
});
