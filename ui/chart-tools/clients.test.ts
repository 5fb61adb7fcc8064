import { describe, expect, it, vi } from "vitest";
import {
  createCloseLinesPlanner,
  createColorChecker,
  createEnhancePlanner,
  createShadingPlanner,
  type ChartToolWorker,
} from "./clients";
import { SHADING_START_OPTIONS } from "./shading/types";
import type { PaletteEntry, PaletteKey } from "../document";
import type { CloseLinesRequest } from "./close-lines/types";
import {
  answerChartToolMessage,
  type ChartToolMessage,
  type ChartToolReply,
  type ColorCheckRequest,
  type EnhanceRequest,
} from "./protocol";
import { ENHANCE_PRESETS } from "./enhance/settings";
import { planEnhance } from "./enhance/planner";
import { placeAt } from "./enhance/place-table";

/** A worker on this thread that holds messages until the test lets them through, in any order. */
class HeldWorker implements ChartToolWorker {
  onmessage: ((event: MessageEvent<ChartToolReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  readonly posted: ChartToolMessage[] = [];
  terminated = false;

  postMessage(message: ChartToolMessage): void {
    this.posted.push(structuredClone(message));
  }
  terminate(): void {
    this.terminated = true;
  }
  /** Answers the n-th posted message as the real worker would. */
  answer(n: number): void {
    this.onmessage?.({ data: answerChartToolMessage(this.posted[n]).reply } as MessageEvent<ChartToolReply>);
  }
  reply(data: unknown): void {
    this.onmessage?.({ data } as MessageEvent<ChartToolReply>);
  }
  fail(): void {
    this.onerror?.(new Event("error"));
  }
}

const enhanceBody = (cols: number, rows: number): Omit<EnhanceRequest, "id"> => {
  const cells = new Uint16Array(cols * rows).fill(1);
  cells[cols + 1] = 2;
  return {
    cols,
    rows,
    cells,
    palette: [
      { key: 1, rgb: { r: 0, g: 0, b: 255 }, order: 0 },
      { key: 2, rgb: { r: 255, g: 0, b: 0 }, order: 1 },
    ],
    settings: ENHANCE_PRESETS.gentle,
    locked: null,
    scoped: false,
  };
};

const checkBody = (cols: number, rows: number, entries: number): Omit<ColorCheckRequest, "id"> => ({
  cols,
  rows,
  cells: Uint16Array.from({ length: cols * rows }, (_, i) => (i % 2) + 1),
  palette: Array.from({ length: entries }, (_, i) => ({
    key: i + 1,
    rgb: i % 2 ? { r: 60, g: 155, b: 40 } : { r: 255, g: 80, b: 40 },
    symbolId: "",
  })),
  settings: { minDeltaE: 10, minSharedEdges: 1 },
  dismissed: [],
});

describe("enhance planner client", () => {
  it.each([
    [19_999, 1, "here"],
    [20_000, 1, "worker"],
  ])("plans a chart of %i × %i cells %s", (cols, rows, where) => {
    const worker = new HeldWorker();
    const planner = createEnhancePlanner({ createWorker: () => worker });
    const done = vi.fn();
    planner.request(enhanceBody(cols, rows), done, () => undefined);
    expect(worker.posted.length).toBe(where === "worker" ? 1 : 0);
    expect(done).toHaveBeenCalledTimes(where === "here" ? 1 : 0);
  });

  it("delivers only the newest request's answer, even when the older answer arrives last", () => {
    const worker = new HeldWorker();
    const planner = createEnhancePlanner({ createWorker: () => worker });
    const first = vi.fn();
    const second = vi.fn();
    planner.request(enhanceBody(200, 100), first, () => undefined);
    planner.request(enhanceBody(200, 100), second, () => undefined);
    worker.answer(1);
    worker.answer(0);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    expect(second.mock.calls[0][0]).toMatchObject({ id: 2, cellsTidied: 1 });
  });

  it("fails a large request when no worker can be had, and tries again next time", () => {
    let attempts = 0;
    const planner = createEnhancePlanner({
      createWorker: () => {
        attempts++;
        throw new Error("no workers here");
      },
    });
    const error = vi.fn();
    planner.request(enhanceBody(200, 100), () => undefined, error);
    planner.request(enhanceBody(200, 100), () => undefined, error);
    expect(error).toHaveBeenCalledTimes(2);
    expect(attempts).toBe(2);
    expect(
      createEnhancePlanner({ createWorker: undefined }).request(enhanceBody(200, 100), () => undefined, error),
    ).toBeUndefined();
    expect(error).toHaveBeenCalledTimes(3);
  });

  it.each([
    ["a worker error", (w: HeldWorker) => w.fail()],
    ["an unreadable reply", (w: HeldWorker) => w.reply(null)],
  ])("ends the worker after %s, reports the pending request and starts a new worker next time", (_name, breakIt) => {
    const workers: HeldWorker[] = [];
    const planner = createEnhancePlanner({ createWorker: () => workers[workers.push(new HeldWorker()) - 1] });
    const error = vi.fn();
    planner.request(enhanceBody(200, 100), () => undefined, error);
    breakIt(workers[0]);
    expect(error).toHaveBeenCalledTimes(1);
    expect(workers[0].terminated).toBe(true);
    planner.request(enhanceBody(200, 100), () => undefined, error);
    expect(workers).toHaveLength(2);
  });

  it("reports a planner failure on the calling thread through onError", () => {
    const error = vi.fn();
    createEnhancePlanner({ createWorker: undefined }).request(
      { ...enhanceBody(10, 10), locked: new Uint8Array(3) },
      () => undefined,
      error,
    );
    expect(error).toHaveBeenCalledTimes(1);
  });
});

describe("colour checker client", () => {
  it.each([
    ["99 colours on 499 × 500", 499, 500, 99, true],
    ["100 colours on 499 × 500", 499, 500, 100, false],
    ["2 colours on 500 × 500", 500, 500, 2, false],
  ])("with %s answers at once: %s", (_name, cols, rows, entries, atOnce) => {
    const worker = new HeldWorker();
    const checker = createColorChecker({ createWorker: () => worker });
    const done = vi.fn();
    expect(checker.request(checkBody(cols, rows, entries), done)).toBe(atOnce);
    expect(done).toHaveBeenCalledTimes(atOnce ? 1 : 0);
    if (!atOnce) {
      worker.answer(0);
      expect(done).toHaveBeenCalledTimes(1);
    }
  });

  it("keeps the caller's cells readable after posting them to the worker", () => {
    const checker = createColorChecker({ createWorker: () => new HeldWorker() });
    const body = checkBody(10, 10, 100);
    checker.request(body, () => undefined);
    expect(body.cells.length).toBe(100);
    expect(body.cells[1]).toBe(2);
  });

  it("drops the answer to a replaced check", () => {
    const worker = new HeldWorker();
    const checker = createColorChecker({ createWorker: () => worker });
    const first = vi.fn();
    const second = vi.fn();
    checker.request(checkBody(10, 10, 100), first);
    checker.request(checkBody(10, 10, 100), second);
    worker.answer(0);
    worker.answer(1);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
  });

  it("answers on the calling thread after its worker failed, for the pending check and every later one", () => {
    let started = 0;
    const worker = new HeldWorker();
    const checker = createColorChecker({
      createWorker: () => {
        started++;
        return worker;
      },
    });
    const pending = vi.fn();
    expect(checker.request(checkBody(600, 500, 2), pending)).toBe(false);
    worker.fail();
    expect(pending).toHaveBeenCalledTimes(1);
    expect(pending.mock.calls[0][0].result.pairs).toHaveLength(1);
    const later = vi.fn();
    expect(checker.request(checkBody(600, 500, 2), later)).toBe(true);
    expect(later).toHaveBeenCalledTimes(1);
    expect(started).toBe(1);
  });

  it("answers on the calling thread when the platform has no workers", () => {
    const done = vi.fn();
    expect(createColorChecker({ createWorker: undefined }).request(checkBody(600, 500, 2), done)).toBe(true);
    expect(done).toHaveBeenCalledTimes(1);
  });
});

const closeLinesBody = (cells: number): Omit<CloseLinesRequest, "id"> => ({
  cols: cells,
  rows: 1,
  cells: new Uint16Array(cells).fill(1),
  palette: [{ key: 1, rgb: { r: 0, g: 0, b: 0 } }],
  craft: "tapestry",
  outlineKey: 1,
  mode: "cells",
  mergeDarks: false,
  existingLines: [],
  frozen: new Uint8Array(cells),
});

describe("close lines planner client", () => {
  it.each([
    [19_999, "here"],
    [20_000, "worker"],
  ])("plans a chart of %i cells %s", (cells, where) => {
    const worker = new HeldWorker();
    const planner = createCloseLinesPlanner({ createWorker: () => worker });
    const done = vi.fn();
    planner.request(closeLinesBody(cells), done);
    expect(worker.posted.length).toBe(where === "worker" ? 1 : 0);
    expect(done).toHaveBeenCalledTimes(where === "here" ? 1 : 0);
  });

  it("ignores the reply of a cancelled request and of a replaced one", () => {
    const worker = new HeldWorker();
    const planner = createCloseLinesPlanner({ createWorker: () => worker });
    const done = vi.fn();
    planner.request(closeLinesBody(20_000), done);
    planner.cancel();
    worker.answer(0);
    planner.request(closeLinesBody(20_000), done);
    planner.request(closeLinesBody(20_000), done);
    worker.answer(1);
    expect(done).not.toHaveBeenCalled();
    worker.answer(2);
    expect(done).toHaveBeenCalledTimes(1);
    expect(done.mock.calls[0][0]).toMatchObject({ id: 3 });
  });

  it.each([
    ["a failing worker", (w: HeldWorker) => w.fail()],
    ["an unreadable reply", (w: HeldWorker) => w.reply({ id: 1 })],
  ])("answers the request in hand on this thread after %s", (_name, breakIt) => {
    const worker = new HeldWorker();
    const planner = createCloseLinesPlanner({ createWorker: () => worker });
    const done = vi.fn();
    planner.request(closeLinesBody(20_000), done);
    breakIt(worker);
    expect(worker.terminated).toBe(true);
    expect(done).toHaveBeenCalledTimes(1);
    expect(done.mock.calls[0][0]).toMatchObject({ id: 1, outlineKey: 1 });
  });

  it("answers here when the platform has no workers", () => {
    const done = vi.fn();
    createCloseLinesPlanner({ createWorker: undefined }).request(closeLinesBody(30_000), done);
    expect(done).toHaveBeenCalledTimes(1);
  });
});

const shadingBody = (cols: number, rows: number) => ({
  grid: {
    grid: { cols, rows },
    cells: new Uint16Array(cols * rows).fill(1),
    palette: [
      { key: 1 as PaletteKey, name: "Rose", abbrev: "A", rgb: { r: 200, g: 60, b: 90 }, symbolId: "", order: 0 },
    ] as PaletteEntry[],
  },
  selection: { col: 0, row: 0, cols, rows, mask: new Uint8Array(cols * rows).fill(1) },
  options: SHADING_START_OPTIONS,
});

describe("shading planner client", () => {
  it.each([
    [100, 199, 0],
    [100, 200, 1],
  ])("sends a %i × %i selection to the worker: %i message", async (cols, rows, posted) => {
    const worker = new HeldWorker();
    const planner = createShadingPlanner({ createWorker: () => worker });
    const body = shadingBody(cols, rows);
    const answer = planner.request(body);
    expect(worker.posted.length).toBe(posted);
    if (posted) worker.answer(0);
    expect(await answer).toMatchObject({ id: 1, result: { changes: expect.any(Array) } });
    expect(body.grid.cells.length).toBe(cols * rows);
  });

  it("answers a plan that fails with its message", async () => {
    const planner = createShadingPlanner({ createWorker: undefined });
    const reply = await planner.request({
      ...shadingBody(10, 10),
      options: { ...SHADING_START_OPTIONS, roundness: 0 },
    });
    expect(reply).toEqual({ id: 1, error: "Invalid Enhance lighting" });
  });

  it("rejects every request a failing worker held, and starts a new worker next time", async () => {
    const workers: HeldWorker[] = [];
    const planner = createShadingPlanner({ createWorker: () => workers[workers.push(new HeldWorker()) - 1]! });
    const first = planner.request(shadingBody(100, 200));
    const second = planner.request(shadingBody(100, 200));
    workers[0]!.fail();
    await expect(first).rejects.toThrow("Enhance worker failed");
    await expect(second).rejects.toThrow("Enhance worker failed");
    const third = planner.request(shadingBody(100, 200));
    expect(workers).toHaveLength(2);
    planner.dispose();
    await expect(third).rejects.toThrow("Enhance planner disposed");
    await expect(planner.request(shadingBody(10, 10))).rejects.toThrow("Enhance planner disposed");
  });
});

describe("enhance reply from the worker", () => {
  it("hands the places over as a flat table of typed arrays that reads back as planned", () => {
    const cols = 30;
    const band = "3".repeat(cols);
    const gaps = `1112${"1".repeat(20)}211111`;
    const cells = Uint16Array.from([...Array(5).fill(band), gaps, ...Array(5).fill(band)].join(""), Number);
    const palette = [
      { key: 1, rgb: { r: 30, g: 60, b: 200 }, order: 0 },
      { key: 2, rgb: { r: 40, g: 70, b: 190 }, order: 1 },
      { key: 3, rgb: { r: 250, g: 250, b: 250 }, order: 2 },
    ];
    const request: EnhanceRequest = {
      id: 1,
      cols,
      rows: 11,
      cells,
      palette,
      settings: ENHANCE_PRESETS.gentle,
      locked: null,
      scoped: false,
    };
    const planned = planEnhance({ ...request, grid: { cols, rows: 11, cells: cells.slice() } }).places;
    const { reply, transfer } = answerChartToolMessage({ tool: "enhance", request });
    if (!("indices" in reply)) throw new Error("not an enhance reply");
    const taken = structuredClone(reply, { transfer });
    // Every buffer was handed over, none copied.
    const sent = [
      reply.indices,
      reply.before,
      reply.after,
      reply.preview,
      ...Object.values(reply.places).filter((v) => ArrayBuffer.isView(v)),
    ];
    expect(sent.map((a) => a.byteLength)).toEqual(sent.map(() => 0));
    // Typed arrays only: a place object each would be built again on the thread that takes the reply in.
    expect(Object.values(taken.places).every((v) => typeof v === "number" || ArrayBuffer.isView(v))).toBe(true);
    expect(taken.places.count).toBe(2);
    expect(Array.from({ length: taken.places.count }, (_, n) => placeAt(taken.places, n))).toEqual(planned);
    expect(planned.map((p) => Array.from(p.cells))).toEqual([[5 * cols + 3], [5 * cols + 24]]);
  });
});
