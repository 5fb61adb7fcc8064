// The live renderer under test: a scheduler on a fake clock, a recording
// canvas, and a chart of three colours.
import "./image-data-stub";
import { RENDER_THEME_DEFAULTS } from "../source/theme";
import type { RenderSource } from "../source/types";
import { recordingContext, recordingFactory } from "./recording-context";
import type { AnyCanvas, FrameScheduler } from "../tiles/canvas";
import { createViewport } from "../viewport/viewport";
import { ChartRenderer } from "../renderer/chart-renderer";
import type { FrameStats, RendererOptions } from "../renderer/state";

/** A scheduler on a fake clock: frames run when the test says, timers when the clock passes them. */
export function fakeScheduler() {
  let nextHandle = 1;
  const frames = new Map<number, (time: number) => void>();
  const timers = new Map<number, { at: number; run: () => void }>();
  const clock = { t: 0 };
  const scheduler: FrameScheduler = {
    requestFrame: (cb) => {
      frames.set(nextHandle, cb);
      return nextHandle++;
    },
    cancelFrame: (h) => frames.delete(h),
    setTimer: (run, ms) => {
      timers.set(nextHandle, { at: clock.t + ms, run });
      return nextHandle++;
    },
    clearTimer: (h) => timers.delete(h),
    now: () => clock.t,
  };
  return {
    scheduler,
    clock,
    frames,
    timers,
    /** Runs the frames requested so far. */
    runFrames(): number {
      const due = [...frames.values()];
      frames.clear();
      due.forEach((cb) => cb(clock.t));
      return due.length;
    },
    /** Moves the clock, firing timers that come due. */
    advance(ms: number): void {
      clock.t += ms;
      for (const [h, t] of [...timers]) {
        if (t.at <= clock.t) {
          timers.delete(h);
          t.run();
        }
      }
    },
  };
}

export function chart(cols: number, rows: number, offset: "none" | "rows" = "none"): RenderSource {
  return {
    grid: { cols, rows, cellAspect: 1, ...(offset === "none" ? {} : { offset }) },
    cells: new Uint16Array(cols * rows).map((_, i) => 1 + (i % 3)),
    palette: [1, 2, 3].map((key) => ({
      key,
      rgb: { r: key * 60, g: 90, b: 200 - key * 40 },
      symbolId: "",
      abbrev: "",
    })),
  };
}

export function setup(over: Partial<RendererOptions> = {}, zoom = 20) {
  const fake = fakeScheduler();
  const { ctx, calls, named } = recordingContext();
  const canvas = { width: 800, height: 600, getContext: () => ctx } as unknown as AnyCanvas;
  const frames: FrameStats[] = [];
  const factory = recordingFactory();
  const renderer = new ChartRenderer({
    canvas,
    canvasFactory: factory,
    scheduler: fake.scheduler,
    source: chart(200, 200),
    theme: RENDER_THEME_DEFAULTS,
    viewport: createViewport(800, 600, 1, zoom),
    mode: "blocks",
    onFrame: (s) => frames.push({ ...s }),
    getClientRect: () => ({ left: 10, top: 20, width: 400, height: 300 }),
    ...over,
  });
  return { renderer, fake, frames, factory, canvas, calls, named };
}

/** Draws frames until no tile is pending (each frame at most `limit`). */
export function settle(t: ReturnType<typeof setup>, limit = 50): void {
  t.renderer.requestRender();
  for (let i = 0; i < limit && t.fake.runFrames() > 0; i++);
}
