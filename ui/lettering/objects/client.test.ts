import { describe, expect, it } from "vitest";
import { builtinOutline } from "../testing/pictures";
import type { ObjectDraft, RasterContext } from "../raster/types";
import { FakeObjectsWorker } from "../testing/objects-worker";
import { createObjectRasterizer, objectCost } from "./client";
import { defaultTextSpec } from "./rasterize";

const EMPTY = { cols: 0, rows: 0, cells: new Uint16Array(0) };
const CHART: RasterContext = { cols: 3000, rows: 200, anchor: { col: 1, row: 1 }, selection: null };
const words = (length: number, sizeRows: number) =>
  defaultTextSpec({ text: "AB".repeat(length / 2), key: 1, sizeRows });

function setUp() {
  const workers: FakeObjectsWorker[] = [];
  const client = createObjectRasterizer({ createWorker: () => workers[workers.push(new FakeObjectsWorker()) - 1]! });
  const drafts: ObjectDraft[] = [];
  return { workers, client, drafts, done: (d: ObjectDraft) => drafts.push(d) };
}

describe("the object rasterizer client", () => {
  it.each([
    [100, 14, 19_600, "thread"],
    [100, 15, 22_500, "worker"],
  ])("runs %s characters at %s rows (cost %s) on the %s", (length, size, cost, where) => {
    const { workers, client, drafts, done } = setUp();
    const spec = words(length, size);
    expect(objectCost(spec, CHART)).toBe(cost);
    client.request(spec, CHART, done);
    expect([workers.length > 0 ? "worker" : "thread", drafts.length]).toEqual([where, where === "thread" ? 1 : 0]);
  });

  it("costs a border the area it frames and a motif nothing", () => {
    const border = { kind: "border", borderId: "vq.sawtooth", key: 1, accentKey: null, margin: 1, fit: "pad" } as const;
    const selection = { col: 0, row: 0, cols: 10, rows: 5 };
    expect([
      objectCost({ ...border, target: "chart" }, { ...CHART, selection }),
      objectCost({ ...border, target: "selection" }, { ...CHART, selection }),
      objectCost({ ...border, target: "selection" }, CHART),
      objectCost({ kind: "motif", itemId: "vq.motif.heart" }, CHART),
    ]).toEqual([600_000, 50, 600_000, 0]);
  });

  it("costs text without a size by 12 × its scale, and outline text and text with effects nothing", () => {
    expect(objectCost(defaultTextSpec({ text: "ABCD", sizeRows: 0, scale: 2 }), CHART)).toBe(4 * 24 * 24);
    const outline = { ...CHART, outline: builtinOutline("google:archivoblack") };
    expect(objectCost(words(400, 200), outline)).toBe(0);
    // Effects are drawn by a function that can't cross to the worker: such text stays here, effects and all.
    const shadowed = {
      ...words(400, 200),
      effects: { shadow: { enabled: true, key: 2, direction: "se" as const, distance: 1, soft: false } },
    };
    expect(objectCost(shadowed, { ...CHART, effects: () => ({ stamp: EMPTY, dx: 0, dy: 0 }) })).toBe(0);
    expect(objectCost(shadowed, CHART)).toBe(400 * 200 * 200);
    const { workers, client, drafts, done } = setUp();
    client.request(words(40, 12), outline, done);
    expect([workers.length, drafts.length]).toEqual([0, 1]);
  });

  it("answers only the newest request, with the worker's stamp equal to the thread's", () => {
    const { workers, client, drafts, done } = setUp();
    const first = words(100, 15);
    const last = words(120, 16);
    client.request(first, CHART, done);
    client.request(last, { ...CHART, anchor: { col: 5, row: 3 } }, done);
    const worker = workers[0]!;
    expect(worker.sent.map((m) => m.id)).toEqual([1, 2]);
    expect("outline" in worker.sent[0]!.ctx).toBe(false);
    worker.answer(0);
    expect(drafts).toEqual([]);
    worker.answer(1);
    worker.answer(1);
    const onThread = client.now(last, { ...CHART, anchor: { col: 5, row: 3 } });
    expect(drafts).toHaveLength(1);
    const { exact: _e, threshold: _t, ...same } = onThread;
    expect(drafts[0]).toEqual(same);
    expect(drafts[0]!.exact).toBeUndefined();
  });

  it("forgets a waiting request when a small one runs at once", () => {
    const { workers, client, drafts, done } = setUp();
    client.request(words(100, 15), CHART, done);
    client.request(words(2, 7), CHART, done);
    workers[0]!.answer(0);
    expect(drafts.map((d) => d.spec.text)).toEqual(["AB"]);
  });

  it("after a worker error drops the waiting request and answers later ones on the calling thread", () => {
    const { workers, client, drafts, done } = setUp();
    client.request(words(100, 15), CHART, done);
    workers[0]!.onerror?.(new Event("error"));
    expect(workers[0]!.ended).toBe(true);
    client.request(words(100, 15), CHART, done);
    expect([workers.length, drafts.length]).toEqual([1, 1]);
  });

  it("runs on the calling thread when the worker cannot start", () => {
    const client = createObjectRasterizer({
      createWorker: () => {
        throw new Error("no workers here");
      },
    });
    const drafts: ObjectDraft[] = [];
    client.request(words(100, 15), CHART, (d) => drafts.push(d));
    expect(drafts).toHaveLength(1);
  });
});
