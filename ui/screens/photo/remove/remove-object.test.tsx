// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../../base/services/errors";
import type { AiGroup, AiMask } from "../../../base/services/types";
import { REMOVAL_PICTURE_SIDE, type PictureMask, type RgbaPicture } from "../../../photo";
import { PATCH_DISPLAY_SIDE, useRemoveObject, type RemoveObjectOptions } from "./remove-object";
import { deferred } from "../testing/deferred";

afterEach(cleanup);

const GREY = [128, 128, 128, 255] as const;
const RED = [255, 0, 0, 255] as const;

function solid(width: number, height: number, color: readonly number[] = GREY): RgbaPicture {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i++) data.set(color, i * 4);
  return { width, height, data };
}

const PICTURE: [number, number] = [400, 300];

/** A filled crop: the picture's size in red. */
const redLike = async (picture: RgbaPicture) => solid(picture.width, picture.height, RED);

function setUp(options: { ai?: AiGroup | null; useModel?: boolean } = {}) {
  const engine = {
    picture: vi.fn(async (rotation: number) =>
      rotation % 2 ? solid(PICTURE[1], PICTURE[0]) : solid(PICTURE[0], PICTURE[1]),
    ),
    inpaint: vi.fn((picture: RgbaPicture, _mask: PictureMask) => redLike(picture)),
    patch: vi.fn(async () => solid(2, 2)),
  };
  const onDisplay = vi.fn();
  const hook = renderHook((more: Partial<RemoveObjectOptions>) =>
    useRemoveObject({
      ai: options.ai ?? null,
      engine,
      open: true,
      useModel: options.useModel ?? true,
      rotation: 0,
      sourceReady: true,
      sourceKey: "a",
      edges: "none",
      onDisplay,
      ...more,
    }),
  );
  return { engine, hook, onDisplay };
}

function fakeAi(remove: (picture: RgbaPicture, mask: AiMask) => Promise<RgbaPicture>) {
  return {
    claim: () => ({ release: async () => {} }),
    selectPrepare: vi.fn(),
    selectMask: vi.fn(),
    outline: vi.fn(),
    upscale: vi.fn(),
    removeObject: vi.fn((picture: RgbaPicture, mask: AiMask) => ({ job: 7, done: remove(picture, mask) })),
    cancel: vi.fn(),
  } satisfies AiGroup;
}

/** Paints a dab at (x, y) and lets go. */
async function stroke(hook: ReturnType<typeof setUp>["hook"], x = 200, y = 150) {
  await waitFor(() => expect(hook.result.current.size).not.toBeNull());
  act(() => hook.result.current.paint([[x, y]], 3));
  act(() => hook.result.current.endStroke());
}

describe("useRemoveObject", () => {
  it("paints on the grid of the working picture and fills the crop by the model, patching the engine", async () => {
    const ai = fakeAi(redLike);
    const { engine, hook, onDisplay } = setUp({ ai });
    await waitFor(() => expect(hook.result.current.size).toEqual({ width: 400, height: 300 }));
    expect(engine.picture).toHaveBeenCalledWith(0, REMOVAL_PICTURE_SIDE);
    await stroke(hook);
    await waitFor(() => expect(hook.result.current.count).toBe(1));
    const [sent, mask] = ai.removeObject.mock.calls[0];
    expect([sent.width, sent.height, mask.width, mask.height]).toEqual([200, 200, 200, 200]);
    expect(engine.inpaint).not.toHaveBeenCalled();
    const [rotation, x, y, pixels, side] = engine.patch.mock.calls[0] as unknown as [
      number,
      number,
      number,
      RgbaPicture,
      number,
    ];
    expect([rotation, x, y, side]).toEqual([0, 100, 50, PATCH_DISPLAY_SIDE]);
    expect(pixels.data.subarray(0, 4)).toEqual(new Uint8ClampedArray(GREY));
    expect(pixels.data.subarray((100 * 200 + 100) * 4, (100 * 200 + 101) * 4)).toEqual(new Uint8ClampedArray(RED));
    await waitFor(() => expect(onDisplay).toHaveBeenCalled());
    const { current } = hook.result;
    expect([current.version, current.failed, current.filling, current.drawMask, current.canUndo]).toEqual([
      1,
      false,
      false,
      null,
      true,
    ]);
  });

  it.each([
    ["painting nothing", (h: ReturnType<typeof setUp>["hook"]) => act(() => h.result.current.endStroke())],
    ["a stroke outside the picture", (h: ReturnType<typeof setUp>["hook"]) => stroke(h, -50, -50)],
  ])("%s fills nothing", async (_, go) => {
    const { engine, hook } = setUp();
    await waitFor(() => expect(hook.result.current.size).not.toBeNull());
    await go(hook);
    expect(engine.inpaint).not.toHaveBeenCalled();
    expect(hook.result.current.filling).toBe(false);
  });

  it.each([
    ["with the model switched off", null, false],
    ["without the AI tools", null, true],
    ["when the model is unavailable", new AiToolError("unavailable", "remove.onnx is missing"), true],
  ])("fills by the engine's inpainting %s, and says nothing", async (_, failure, useModel) => {
    const ai = fakeAi(async () => Promise.reject(failure));
    const { engine, hook } = setUp({ ai: failure || useModel === false ? ai : null, useModel });
    await stroke(hook);
    await waitFor(() => expect(hook.result.current.count).toBe(1));
    expect(engine.inpaint).toHaveBeenCalledTimes(1);
    expect(ai.removeObject).toHaveBeenCalledTimes(failure ? 1 : 0);
    expect(hook.result.current.failed).toBe(false);
  });

  it.each([
    ["a failure", new AiToolError("failed", "the model broke"), true],
    ["a result of another size", null, true],
    ["a cancel", new AiToolError("cancelled", "cancelled"), false],
  ])("after %s the picture and history are as they were", async (_, failure, told) => {
    const ai = fakeAi(async () => (failure ? Promise.reject(failure) : solid(3, 3, RED)));
    const { engine, hook } = setUp({ ai });
    await stroke(hook);
    await waitFor(() => expect(hook.result.current.filling).toBe(false));
    const { current } = hook.result;
    expect([current.failed, current.count, current.version, current.drawMask]).toEqual([told, 0, 0, null]);
    expect(engine.patch).not.toHaveBeenCalled();
    expect(engine.inpaint).not.toHaveBeenCalled();
  });

  it("shows slow after 300 ms and Stop cancels the model's job", async () => {
    const answer = deferred<RgbaPicture>();
    const ai = fakeAi(() => answer.promise);
    const { hook } = setUp({ ai });
    await stroke(hook);
    expect([hook.result.current.filling, hook.result.current.stoppable]).toEqual([true, true]);
    await waitFor(() => expect(hook.result.current.slow).toBe(true));
    act(() => hook.result.current.stop());
    expect(ai.cancel).toHaveBeenCalledWith(7);
    await act(async () => answer.reject(new AiToolError("cancelled", "cancelled")));
    expect([hook.result.current.filling, hook.result.current.slow, hook.result.current.failed]).toEqual([
      false,
      false,
      false,
    ]);
  });

  it("undoes and redoes in place, and after a turn fetches the picture again and patches in the entry's turn", async () => {
    const { engine, hook } = setUp();
    await stroke(hook);
    await waitFor(() => expect(hook.result.current.count).toBe(1));
    const [, , , after] = engine.patch.mock.calls[0] as unknown as [number, number, number, RgbaPicture];
    act(() => hook.result.current.undo());
    expect(engine.patch).toHaveBeenLastCalledWith(
      0,
      100,
      50,
      expect.objectContaining({ data: solid(200, 200).data }),
      PATCH_DISPLAY_SIDE,
    );
    expect([hook.result.current.count, hook.result.current.canRedo, hook.result.current.last]).toEqual([0, true, null]);
    act(() => hook.result.current.redo());
    expect(engine.patch).toHaveBeenLastCalledWith(0, 100, 50, after, PATCH_DISPLAY_SIDE);
    expect(engine.picture).toHaveBeenCalledTimes(1);

    hook.rerender({ rotation: 1 });
    await waitFor(() => expect(hook.result.current.size).toEqual({ width: 300, height: 400 }));
    expect(engine.picture).toHaveBeenCalledTimes(2);
    act(() => hook.result.current.undo());
    expect(engine.patch).toHaveBeenLastCalledWith(0, 100, 50, expect.anything(), PATCH_DISPLAY_SIDE);
    await waitFor(() => expect(engine.picture).toHaveBeenCalledTimes(3));
    expect(engine.picture).toHaveBeenLastCalledWith(1, REMOVAL_PICTURE_SIDE);
    expect(hook.result.current.version).toBe(4);
  });

  it("a Smart Select mask fills the cells it covers; a new source forgets the removals", async () => {
    const { engine, hook } = setUp();
    await waitFor(() => expect(hook.result.current.size).not.toBeNull());
    const mask = { width: 4, height: 3, data: Uint8Array.from([0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0]) };
    act(() => hook.result.current.removeMask(mask));
    await waitFor(() => expect(hook.result.current.count).toBe(1));
    const [, sentMask] = engine.inpaint.mock.calls[0];
    // cells 100..199 × 100..199, widened by one pixel, with a margin of 101
    expect([sentMask.width, sentMask.height]).toEqual([302, 300]);
    hook.rerender({ sourceKey: "b" });
    await waitFor(() => expect(hook.result.current.count).toBe(0));
    expect(hook.result.current.canRedo).toBe(false);
  });
});
