// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../../base/services/errors";
import type { AiGroup } from "../../../base/services/types";
import type { ConversionResult, PhotoEngine, PictureAnalysis, RgbaPicture } from "../../../photo";
import type { OpenedPhoto } from "../kit/picture";
import { SHARPEN_PICTURE_SIDE, useSharpen, useSharpenComparison, type SharpenState } from "./sharpen";

afterEach(cleanup);

const picture = (side: number, value = 9): RgbaPicture => ({
  width: side,
  height: side,
  data: new Uint8ClampedArray(side * side * 4).fill(value),
});
const ANALYSIS = { distinctColors: 2 } as PictureAnalysis;

function setUp(upscale: (picture: RgbaPicture) => Promise<RgbaPicture>, enginePicture = picture(4)) {
  const engine = {
    load: vi.fn(async (p: RgbaPicture) => ({ distinctColors: p.width }) as PictureAnalysis),
    picture: vi.fn(async () => enginePicture),
  };
  const ai = {
    claim: () => ({ release: async () => {} }),
    selectPrepare: vi.fn(),
    selectMask: vi.fn(),
    outline: vi.fn(),
    upscale: vi.fn((p: RgbaPicture) => ({ job: 3, done: upscale(p) })),
    removeObject: vi.fn(),
    cancel: vi.fn(),
  } satisfies AiGroup;
  const opened = {
    engine: engine as unknown as PhotoEngine,
    width: 4,
    height: 4,
    display: null,
    big: false,
    analysis: ANALYSIS,
    embroidery: null,
    small: picture(4),
  } satisfies OpenedPhoto;
  const onPhoto = vi.fn();
  const onLog = vi.fn();
  const hook = renderHook(() => useSharpen({ ai, offered: true, opened, onPhoto, onLog }));
  return { engine, ai, opened, onPhoto, onLog, hook };
}

describe("sharpening small artwork", () => {
  it("makes the upscaled picture the photo, and undo brings the small-artwork copy back with its analysis", async () => {
    const { engine, ai, opened, onPhoto, onLog, hook } = setUp(async () => picture(16));
    act(() => hook.result.current!.run());
    expect(hook.result.current!.state).toBe("working");
    await waitFor(() => expect(hook.result.current!.state).toBe("done"));
    expect(engine.picture).toHaveBeenCalledWith(0, SHARPEN_PICTURE_SIDE);
    expect(hook.result.current!.to).toEqual({ w: 16, h: 16 });
    expect(onPhoto).toHaveBeenLastCalledWith(
      expect.objectContaining({ width: 16, height: 16, analysis: { distinctColors: 16 } }),
    );
    expect(onLog).toHaveBeenCalledWith(4, 16);

    // done: a second run waits for undo
    act(() => hook.result.current!.run());
    expect(ai.upscale).toHaveBeenCalledTimes(1);

    act(() => hook.result.current!.undo());
    await waitFor(() => expect(hook.result.current!.state).toBe("idle"));
    expect(onPhoto).toHaveBeenLastCalledWith(opened);
    expect(engine.load).toHaveBeenLastCalledWith(opened.small, 1);
    expect(hook.result.current!.to).toBeNull();
  });

  it("runs once while working, and Stop cancels quietly", async () => {
    let fail!: (error: unknown) => void;
    const { ai, onPhoto, hook } = setUp(() => new Promise((_, reject) => (fail = reject)));
    act(() => hook.result.current!.run());
    await waitFor(() => expect(ai.upscale).toHaveBeenCalledTimes(1));
    act(() => hook.result.current!.run());
    await waitFor(() => expect(hook.result.current!.slow).toBe(true));
    act(() => hook.result.current!.stop());
    expect(ai.cancel).toHaveBeenCalledWith(3);
    await act(async () => fail(new AiToolError("cancelled", "cancelled")));
    const { state, failed, slow } = hook.result.current!;
    expect([state, failed, slow, ai.upscale.mock.calls.length]).toEqual(["idle", false, false, 1]);
    expect(onPhoto).not.toHaveBeenCalled();
  });

  it("a failure leaves the picture as it was and says so", async () => {
    const { onPhoto, engine, hook } = setUp(async () => Promise.reject(new AiToolError("failed", "broken")));
    act(() => hook.result.current!.run());
    await waitFor(() => expect(hook.result.current!.failed).toBe(true));
    expect(hook.result.current!.state).toBe("idle");
    expect(onPhoto).not.toHaveBeenCalled();
    expect(engine.load).not.toHaveBeenCalled();
  });

  it("undo loads the picture before when it was no longer the small-artwork copy", async () => {
    const edited = picture(4, 200);
    const { onPhoto, engine, hook } = setUp(async () => picture(16), edited);
    act(() => hook.result.current!.run());
    await waitFor(() => expect(hook.result.current!.state).toBe("done"));
    act(() => hook.result.current!.undo());
    await waitFor(() => expect(hook.result.current!.state).toBe("idle"));
    expect(engine.load).toHaveBeenLastCalledWith(edited, 1);
    expect(onPhoto).toHaveBeenLastCalledWith(expect.objectContaining({ width: 4, analysis: { distinctColors: 4 } }));
  });
});

describe("the chart before sharpening beside the one after", () => {
  const chart = (cols: number, rows = cols) => ({ cols, rows }) as ConversionResult;
  const before = chart(40);

  it.each([
    ["a newer chart of the same size", chart(40), before],
    ["a newer chart of another size", chart(40, 30), null],
    ["the old chart still shown", before, null],
    ["no chart", null, null],
  ])("once done, with %s, compares with %o", (_, after, expected) => {
    const hook = renderHook(({ state, shown }) => useSharpenComparison(state, shown), {
      initialProps: { state: "idle" as SharpenState, shown: before as ConversionResult | null },
    });
    hook.rerender({ state: "working", shown: before });
    expect(hook.result.current).toBeNull();
    hook.rerender({ state: "done", shown: after });
    expect(hook.result.current).toBe(expected);
  });

  it("forgets the chart before once undone, so a later run compares with its own", () => {
    const hook = renderHook(({ state, shown }) => useSharpenComparison(state, shown), {
      initialProps: { state: "working" as SharpenState, shown: before as ConversionResult | null },
    });
    const sharpened = chart(40);
    hook.rerender({ state: "done", shown: sharpened });
    expect(hook.result.current).toBe(before);
    hook.rerender({ state: "idle", shown: before });
    expect(hook.result.current).toBeNull();
    const later = chart(40);
    hook.rerender({ state: "working", shown: later });
    hook.rerender({ state: "done", shown: sharpened });
    expect(hook.result.current).toBe(later);
  });
});
