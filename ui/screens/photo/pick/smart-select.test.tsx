// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../../base/services/errors";
import type { AiGroup, AiMask, AiPrompt } from "../../../base/services/types";
import { START_HISTORY, currentPrompt, startedOver, undone, withBox, withClick } from "./pick-history";
import { FIRST_PICK_MASK_ID, PICK_PICTURE_SIDE, useSmartSelect, type SmartSelectOptions } from "./smart-select";
import { deferred } from "../testing/deferred";
import { initialSettings, type PhotoSettings } from "../settings/state";
import { useThingPicker } from "./thing-picker";

afterEach(cleanup);

const PICTURE = { width: 4, height: 2, data: new Uint8ClampedArray(32) };
const maskOf = (value: number): AiMask => ({ width: 4, height: 2, data: new Uint8Array(8).fill(value) });

/** An AI client whose prepares the test settles and whose masks answer from `answerMask`. */
function fakeAi(answerMask: (picture: number, prompt: AiPrompt) => Promise<{ mask: AiMask; score: number }>) {
  const prepares: ReturnType<typeof deferred<void>>[] = [];
  const ai = {
    claim: () => ({ release: async () => {} }),
    selectPrepare: vi.fn(() => {
      prepares.push(deferred<void>());
      return { job: prepares.length, done: prepares[prepares.length - 1].promise };
    }),
    selectMask: vi.fn(answerMask),
    outline: vi.fn(),
    upscale: vi.fn(),
    removeObject: vi.fn(),
    cancel: vi.fn(),
  } satisfies AiGroup;
  return { ai, prepares };
}

function setUp(ai: AiGroup | null, props: Partial<SmartSelectOptions> = {}) {
  const engine = { picture: vi.fn(async () => PICTURE), setSubjectMask: vi.fn() };
  const hook = renderHook((more: Partial<SmartSelectOptions>) =>
    useSmartSelect({
      ai,
      engine,
      wanted: true,
      sourceReady: true,
      rotation: 0,
      sourceKey: "a",
      toWorker: true,
      ...props,
      ...more,
    }),
  );
  return { engine, hook };
}

describe("the prompt history", () => {
  it("keeps the newest 31 points; a box does not count against them", () => {
    let history = START_HISTORY;
    for (let i = 0; i < 32; i++) history = withClick(history, i, 0, true);
    history = withBox(history, [0, 0, 5, 5]);
    const prompt = currentPrompt(history);
    expect(prompt.points.map((p) => p.x)).toEqual(Array.from({ length: 31 }, (_, i) => i + 1));
    expect(prompt.rect).toEqual([0, 0, 5, 5]);
  });

  it("starts over only from a prompt that has something, and Undo brings it back", () => {
    expect(startedOver(START_HISTORY)).toBe(START_HISTORY);
    const picked = withClick(START_HISTORY, 1, 1, true);
    const over = startedOver(picked);
    expect(currentPrompt(over)).toEqual({ points: [] });
    expect(currentPrompt(undone(over))).toBe(currentPrompt(picked));
  });
});

describe("useSmartSelect", () => {
  it("prepares once, masks the newest prompt, hands the mask to the engine and drops the id it replaces", async () => {
    const { ai, prepares } = fakeAi(async (_, prompt) => ({ mask: maskOf(prompt.points.length * 200), score: 1 }));
    const { engine, hook } = setUp(ai);
    await waitFor(() => expect(ai.selectPrepare).toHaveBeenCalledWith(PICTURE));
    expect(engine.picture).toHaveBeenCalledWith(0, PICK_PICTURE_SIDE);
    expect(hook.result.current.status).toBe("preparing");
    await act(async () => prepares[0].resolve());
    expect(hook.result.current).toMatchObject({ status: "ready", size: { width: 4, height: 2 }, mask: null });

    act(() => hook.result.current.click(1, 1, true));
    await waitFor(() => expect(hook.result.current.mask?.data[0]).toBe(200));
    const { maskId } = hook.result.current;
    expect(maskId).toBeGreaterThan(FIRST_PICK_MASK_ID);
    expect(engine.setSubjectMask).toHaveBeenLastCalledWith(maskId, hook.result.current.mask);
    expect(hook.result.current).toMatchObject({ clicks: 1, crop: { x: 0, y: 0, width: 1, height: 1 } });

    act(() => hook.result.current.startOver());
    await waitFor(() => expect(hook.result.current.mask).toBeNull());
    expect(engine.setSubjectMask).toHaveBeenCalledWith(maskId, null);
    act(() => hook.result.current.undo());
    await waitFor(() => expect(hook.result.current.mask?.data[0]).toBe(200));

    hook.rerender({ wanted: false });
    hook.rerender({ wanted: true });
    expect(hook.result.current.status).toBe("ready");
    expect(ai.selectPrepare).toHaveBeenCalledTimes(1);
  });

  it("prepares again once when a mask answer is invalid, then gives up as unavailable", async () => {
    const { ai, prepares } = fakeAi(async () => {
      throw new AiToolError("invalid", "no such picture");
    });
    const { hook } = setUp(ai);
    await waitFor(() => expect(prepares).toHaveLength(1));
    await act(async () => prepares[0].resolve());
    act(() => hook.result.current.click(1, 1, true));
    await waitFor(() => expect(prepares).toHaveLength(2));
    await act(async () => prepares[1].resolve());
    await waitFor(() => expect(hook.result.current.status).toBe("unavailable"));
    expect(ai.selectMask).toHaveBeenCalledTimes(2);
    expect(ai.selectPrepare).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["cancelled", "off"],
    ["unavailable", "unavailable"],
  ] as const)("a prepare ending %s leaves the picker %s", async (kind, status) => {
    const { ai, prepares } = fakeAi(async () => ({ mask: maskOf(0), score: 0 }));
    const { hook } = setUp(ai);
    await waitFor(() => expect(prepares).toHaveLength(1));
    await act(async () => prepares[0].reject(new AiToolError(kind, kind)));
    expect(hook.result.current.status).toBe(status);
  });

  it("is unavailable without the AI client and cancels a prepare when the picture changes", async () => {
    expect(setUp(null).hook.result.current.status).toBe("unavailable");
    const { ai, prepares } = fakeAi(async () => ({ mask: maskOf(0), score: 0 }));
    const { hook } = setUp(ai);
    await waitFor(() => expect(prepares).toHaveLength(1));
    hook.rerender({ rotation: 1 });
    expect(ai.cancel).toHaveBeenCalledWith(1);
    await waitFor(() => expect(prepares).toHaveLength(2));
  });

  it("runs one hover request at a time, the positions meanwhile collapsing into the newest", async () => {
    const answers: ReturnType<typeof deferred<{ mask: AiMask; score: number }>>[] = [];
    const { ai, prepares } = fakeAi(() => {
      answers.push(deferred());
      return answers[answers.length - 1].promise;
    });
    const { hook } = setUp(ai);
    await waitFor(() => expect(prepares).toHaveLength(1));
    await act(async () => prepares[0].resolve());
    act(() => {
      for (let x = 0; x < 100; x++) hook.result.current.hoverAt(x, 1);
    });
    expect(ai.selectMask).toHaveBeenCalledTimes(1);
    await act(async () => answers[0].resolve({ mask: maskOf(255), score: 1 }));
    expect(ai.selectMask).toHaveBeenCalledTimes(2);
    expect(ai.selectMask.mock.calls[1][1]).toEqual({ points: [{ x: 99, y: 1, keep: true }] });
    act(() => hook.result.current.hoverOff());
    await act(async () => answers[1].resolve({ mask: maskOf(255), score: 1 }));
    expect(hook.result.current.hover).toBeNull();
  });
});

describe("Just one thing", () => {
  it("falls back to the whole picture when its model cannot be had, so removing the background works again", async () => {
    const { ai, prepares } = fakeAi(async () => ({ mask: maskOf(0), score: 0 }));
    const engine = { picture: vi.fn(async () => PICTURE), setSubjectMask: vi.fn() };
    const start = {
      ...initialSettings({ kindId: "c2c", weight: 4 }),
      removeBackground: true,
      smartSelect: true,
    };
    const hook = renderHook(() => {
      const [settings, onSettings] = useState<PhotoSettings>(start);
      const thing = useThingPicker({
        ai,
        offered: true,
        engine,
        settings,
        onSettings,
        sourceReady: true,
        sourceKey: "a",
      });
      return { settings, thing };
    });
    await waitFor(() => expect(prepares).toHaveLength(1));
    await act(async () => prepares[0].reject(new AiToolError("unavailable", "no model")));
    await waitFor(() => expect(hook.result.current.settings.smartSelect).toBe(false));
    expect(hook.result.current.thing?.pick.status).toBe("unavailable");
    expect(hook.result.current.settings.removeBackground).toBe(true);
  });
});
