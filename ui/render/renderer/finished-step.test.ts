import { describe, expect, it } from "vitest";
import { chart, fakeScheduler, settle, setup } from "../testing/renderer-harness";
import type { RendererOptions } from "./state";

/** A crochet chart in the finished look, at `zoom` CSS pixels a cell. */
function finishedSetup(zoom: number, over: Partial<RendererOptions> = {}) {
  const source = { ...chart(120, 120), craft: "graphghan" as const };
  return setup({ source, mode: "virtual", display: { finishedLook: true }, ...over }, zoom);
}

describe("ChartRenderer finished look", () => {
  it("shows the reduced picture far out, the old tiles scaled just after a zoom, then the new tiles", () => {
    const far = finishedSetup(4);
    settle(far);
    expect(far.frames.at(-1)?.level).toBe("overview");
    expect(far.frames.at(-1)?.tilesPending).toBe(0);

    const t = finishedSetup(20);
    settle(t);
    const settled = t.frames.at(-1)!;
    expect([settled.level, settled.tilesPending]).toEqual(["tiles", 0]);
    expect(settled.tilesDrawn).toBeGreaterThan(4);

    t.renderer.zoomAt(1.25, 400, 300);
    t.fake.runFrames();
    const scaled = t.frames.at(-1)!;
    expect([scaled.level, scaled.tilesRendered]).toEqual(["scaled", 0]);
    // a timer brings the real tiles once the zoom has settled
    expect(t.fake.frames.size).toBe(0);
    expect(t.fake.timers.size).toBe(1);
    t.fake.advance(200);
    settle(t);
    const after = t.frames.at(-1)!;
    expect([after.level, after.tilesPending]).toEqual(["tiles", 0]);
  });

  it("makes one tile in a frame whose budget has run out and asks for the next frame at once", () => {
    const fake = fakeScheduler();
    // every reading of the clock moves it on, so the budget is spent after the first tile
    const t = finishedSetup(20, { scheduler: { ...fake.scheduler, now: () => (fake.clock.t += 20) } });
    t.renderer.requestRender();
    // the first frames may only build the stitch masks; each one pending asks for the next at once
    for (let i = 0; i < 50 && !(t.frames.at(-1)?.tilesRendered ?? 0); i++) {
      expect(fake.runFrames()).toBe(1);
      expect(t.frames.at(-1)!.tilesPending).toBeGreaterThan(0);
      expect(fake.timers.size).toBe(0);
    }
    expect(t.frames.at(-1)!.tilesRendered).toBe(1);
    expect(fake.frames.size).toBe(1);
  });

  it("repairs only the tile under an edited cell, in the frame of the edit", () => {
    const t = finishedSetup(20);
    settle(t);
    t.renderer.invalidate({ col: 5, row: 5, cols: 1, rows: 1 });
    t.fake.runFrames();
    const f = t.frames.at(-1)!;
    expect([f.level, f.tilesRepaired, f.tilesRendered, f.tilesPending]).toEqual(["tiles", 1, 0, 0]);
  });

  it("keeps its stitches for a new palette of the same cells, and starts over for new cells", () => {
    const t = finishedSetup(20);
    settle(t);
    const source = t.renderer.getSource();
    t.renderer.setSource({ ...source, palette: source.palette.map((e) => ({ ...e, rgb: { r: 9, g: 9, b: 9 } })) });
    t.fake.runFrames();
    const recoloured = t.frames.at(-1)!;
    expect(recoloured.tilesRendered).toBeGreaterThan(0);
    const held = t.renderer.memoryBytes();
    expect(held).toBeGreaterThan(0);
    t.renderer.setMode("blocks");
    t.fake.runFrames();
    // the finished look's canvases go with the mode that drew them
    expect(t.renderer.memoryBytes()).toBeLessThan(held);
  });

  it("fits the piece with its border inside the view", () => {
    const plain = finishedSetup(20, { viewport: undefined });
    plain.renderer.resize(800, 600, 1);
    const bordered = finishedSetup(20, {
      viewport: undefined,
      display: { finishedLook: true, finishedEdge: { kind: "border", rounds: 3, colour: { r: 0, g: 0, b: 0 } } },
    });
    bordered.renderer.resize(800, 600, 1);
    expect(bordered.renderer.getViewport().zoom).toBeLessThan(plain.renderer.getViewport().zoom);
  });
});
