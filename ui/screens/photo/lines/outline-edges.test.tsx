// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../../base/services/errors";
import type { AiGroup, AiMask } from "../../../base/services/types";
import { LINES_PICTURE_SIDE, useOutlineEdges, type OutlineEdgesOptions } from "./outline-edges";

afterEach(cleanup);

const PICTURE = { width: 2, height: 1, data: new Uint8ClampedArray(8) };
const EDGES: AiMask = { width: 2, height: 1, data: new Uint8Array([0, 200]) };

function setUp(outcome: () => Promise<AiMask>) {
  const ai = {
    claim: () => ({ release: async () => {} }),
    selectPrepare: vi.fn(),
    selectMask: vi.fn(),
    outline: vi.fn(() => ({ job: 7, done: outcome() })),
    upscale: vi.fn(),
    removeObject: vi.fn(),
    cancel: vi.fn(),
  } satisfies AiGroup;
  const engine = { picture: vi.fn(async () => PICTURE), setEdgeMask: vi.fn() };
  const hook = renderHook((more: Partial<OutlineEdgesOptions>) =>
    useOutlineEdges({ ai, engine, wanted: true, sourceReady: true, rotation: 0, sourceKey: "a", ...more }),
  );
  return { ai, engine, hook };
}

describe("useOutlineEdges", () => {
  it("finds the lines once per picture and hands them to the engine from id 1", async () => {
    const { ai, engine, hook } = setUp(async () => EDGES);
    await waitFor(() => expect(hook.result.current.status).toBe("ready"));
    expect(engine.picture).toHaveBeenCalledWith(0, LINES_PICTURE_SIDE);
    expect(engine.setEdgeMask).toHaveBeenCalledWith(1, EDGES);
    expect(hook.result.current.edgeMaskId).toBe(1);
    hook.rerender({ wanted: false });
    hook.rerender({ wanted: true });
    expect(hook.result.current.status).toBe("ready");
    expect(ai.outline).toHaveBeenCalledTimes(1);
    hook.rerender({ rotation: 1 });
    expect(hook.result.current.edgeMaskId).toBe(0);
    await waitFor(() => expect(hook.result.current.edgeMaskId).toBe(2));
  });

  it.each([
    ["cancelled", "off"],
    ["failed", "unavailable"],
  ] as const)("a run ending %s leaves the lines %s", async (kind, status) => {
    const { hook } = setUp(async () => {
      throw new AiToolError(kind, kind);
    });
    await waitFor(() => expect(hook.result.current.status).toBe(status));
  });

  it("shows itself slow after 300 ms, and Stop cancels its job", async () => {
    vi.useFakeTimers();
    try {
      const { ai, hook } = setUp(() => new Promise<AiMask>(() => {}));
      await act(async () => {
        await vi.advanceTimersByTimeAsync(299);
      });
      expect(hook.result.current.slow).toBe(false);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1);
      });
      expect(hook.result.current.slow).toBe(true);
      hook.result.current.stop();
      expect(ai.cancel).toHaveBeenCalledWith(7);
    } finally {
      vi.useRealTimers();
    }
  });
});
