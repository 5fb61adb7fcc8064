import { describe, expect, it } from "vitest";
import { nextMacrotask } from "../../base/macrotask";
import { ChartImportError } from "../errors";
import { drawSynthetic } from "../testing/synthetic";
import type { ChartRead } from "../types";
import { createChartReadClient, WORKER_STOPPED, type ChartReadWorker } from "./client";
import type { ChartReadMessage, ChartReadReply } from "./protocol";
import { ChartReadRunner, type ChartReadRunnerOptions } from "./runner";

const chart = drawSynthetic({ cols: 12, rows: 9, cell: 20, margin: 40, thin: 110, heavyEvery: 5, heavy: 0 });
/** A blank page: a few steps of work, then "no grid found". */
/** Reads run in slices between other work: on a busy machine one takes well over a second. */
const UNTIL_READ = { timeout: 15_000 };

const blank = { width: 120, height: 90, data: new Uint8Array(120 * 90 * 4).fill(255) };

/** A worker that records what it is sent; the test answers for it. */
function fakeWorker() {
  const sent: ChartReadMessage[] = [];
  const worker: ChartReadWorker = {
    onmessage: null,
    onerror: null,
    postMessage: (m) => sent.push(m),
    terminate: () => undefined,
  };
  const reply = (r: ChartReadReply) => worker.onmessage?.({ data: r } as MessageEvent<ChartReadReply>);
  return { worker, sent, reply };
}

/** A worker whose other side is a runner on this thread, with replies delivered as a worker would. */
function runnerWorker(options: ChartReadRunnerOptions = {}) {
  const worker: ChartReadWorker = {
    onmessage: null,
    onerror: null,
    postMessage: (m) => void nextMacrotask().then(() => runner.handle(m)),
    terminate: () => undefined,
  };
  const runner = new ChartReadRunner((reply) => {
    void nextMacrotask().then(() => worker.onmessage?.({ data: reply } as MessageEvent<ChartReadReply>));
  }, options);
  return { worker, runner };
}

const outcome = (done: Promise<ChartRead>) =>
  done.then(
    (r) => `read ${r.grid.cols} x ${r.grid.rows}`,
    (e: Error) => (e instanceof ChartImportError ? `${e.kind}: ${e.message}` : `Error: ${e.message}`),
  );

describe("the chart read client", () => {
  it("settles a read by its own reply, ignores replies for other ids and maps error kinds", async () => {
    const { worker, sent, reply } = fakeWorker();
    const client = createChartReadClient({ createWorker: () => worker });
    expect(client.mode).toBe("worker");
    const progress: string[] = [];
    const a = client.read(blank.data, blank.width, blank.height, { source: "flat" }, (s, f) =>
      progress.push(`${s} ${f}`),
    );
    const b = client.read(blank.data, blank.width, blank.height);
    const c = client.read(blank.data, blank.width, blank.height);
    expect([a.job, b.job, c.job]).toEqual([1, 2, 3]);
    expect(sent[0]).toMatchObject({ kind: "read", id: 1, width: 120, height: 90, options: { source: "flat" } });
    // The worker gets a copy: the caller's bytes stay the caller's.
    expect(sent[0].kind === "read" && sent[0].rgba).not.toBe(blank.data);
    reply({ kind: "progress", id: 9, stage: "grid", fraction: 0.5 });
    reply({ kind: "error", id: 9, errorKind: "noGrid", message: "no grid found" });
    reply({ kind: "progress", id: 1, stage: "page", fraction: 0 });
    reply({ kind: "error", id: 1, errorKind: "noGrid", message: "no grid found" });
    reply({ kind: "error", id: 2, errorKind: "unexpected", message: "out of memory" });
    reply({ kind: "error", id: 2, errorKind: "noGrid", message: "a second answer" });
    expect(progress).toEqual(["page 0"]);
    expect(await outcome(a.done)).toBe("noGrid: no grid found");
    expect(await outcome(b.done)).toBe("invalid: out of memory");
    client.cancel(c.job);
    expect(await outcome(c.done)).toBe("cancelled: cancelled");
    expect(sent.at(-1)).toEqual({ kind: "cancel", id: 3 });
  });

  it("copies a large picture between other work, and sends nothing for a read cancelled meanwhile", async () => {
    const { worker, sent, reply } = fakeWorker();
    const client = createChartReadClient({ createWorker: () => worker });
    // Two slices' worth of bytes, each byte telling its place.
    const big = Uint8Array.from({ length: 1200 * 1000 * 4 }, (_, i) => (i * 7) & 0xff);
    const kept = client.read(big, 1200, 1000);
    const dropped = client.read(big, 1200, 1000);
    const droppedOutcome = outcome(dropped.done);
    client.cancel(dropped.job);
    expect(sent).toEqual([{ kind: "cancel", id: dropped.job }]);
    await expect.poll(() => sent.length).toBe(2);
    const { rgba, ...rest } = sent[1] as Extract<ChartReadMessage, { kind: "read" }>;
    expect(rest).toEqual({ kind: "read", id: kept.job, width: 1200, height: 1000, options: {} });
    expect(rgba === big || !Buffer.from(rgba.buffer).equals(Buffer.from(big.buffer))).toBe(false);
    reply({ kind: "error", id: kept.job, errorKind: "noGrid", message: "no grid found" });
    expect(await outcome(kept.done)).toBe("noGrid: no grid found");
    expect(await droppedOutcome).toBe("cancelled: cancelled");
    await nextMacrotask();
    expect(sent).toHaveLength(2);
  });

  it("rejects every waiting read when the worker fails, and starts a new worker for the next", async () => {
    const workers = [fakeWorker(), fakeWorker()];
    let started = 0;
    const client = createChartReadClient({ createWorker: () => workers[started++].worker });
    const reads = [1, 2].map(() => client.read(blank.data, blank.width, blank.height));
    workers[0].worker.onerror?.(new Event("error"));
    for (const r of reads) expect(await outcome(r.done)).toBe(`Error: ${WORKER_STOPPED}`);
    const next = client.read(blank.data, blank.width, blank.height);
    expect(started).toBe(2);
    workers[1].reply({ kind: "error", id: next.job, errorKind: "noGrid", message: "no grid found" });
    expect(await outcome(next.done)).toBe("noGrid: no grid found");
  });

  it.each<[string, Parameters<typeof createChartReadClient>[0]]>([
    ["forceLocal", { forceLocal: true, createWorker: () => fakeWorker().worker }],
    [
      "a factory that throws",
      {
        createWorker: () => {
          throw new Error("no workers here");
        },
      },
    ],
    ["a platform without workers", {}],
  ])("reads on this thread with %s", async (_name, options) => {
    const client = createChartReadClient(options);
    expect(client.mode).toBe("local");
    const stages = new Set<string>();
    const read = client.read(chart.data, chart.width, chart.height, { source: "flat" }, (s) => stages.add(s));
    expect(await outcome(read.done)).toBe("read 12 x 9");
    expect([...stages]).toEqual(["page", "grid", "cells", "key", "match"]);
    client.terminate();
    expect(await outcome(client.read(chart.data, chart.width, chart.height).done)).toBe("cancelled: cancelled");
  });
});

describe("the chart-read runner", () => {
  const run = (runner: ChartReadRunner, id: number, picture = chart) =>
    runner.handle({
      kind: "read",
      id,
      width: picture.width,
      height: picture.height,
      rgba: new Uint8Array(picture.data.buffer),
      options: { source: "flat" },
    });

  it("ends a queued read that was cancelled before it started without running it", async () => {
    const replies: ChartReadReply[] = [];
    const runner = new ChartReadRunner((r) => replies.push(r));
    run(runner, 1);
    run(runner, 2);
    runner.handle({ kind: "cancel", id: 2 });
    await expect.poll(() => replies.filter((r) => r.kind !== "progress").length, UNTIL_READ).toBe(2);
    expect(replies.filter((r) => r.id === 2)).toEqual([
      { kind: "error", id: 2, errorKind: "cancelled", message: "cancelled" },
    ]);
    expect(replies.find((r) => r.id === 1)?.kind).toBe("progress");
    expect(replies.filter((r) => r.id === 1).at(-1)?.kind).toBe("result");
    expect(runner.waitingCancels).toBe(0);
  });

  it("ends a running read within the slice after its cancel", async () => {
    const replies: ChartReadReply[] = [];
    let yields = 0;
    let yieldsAtCancel = -1;
    const runner: ChartReadRunner = new ChartReadRunner((r) => replies.push(r), {
      sliceMs: 0,
      yieldToEvents: async () => {
        yields++;
        await nextMacrotask();
        // The cancel arrives while the read is in its third slice.
        if (yields === 3) {
          runner.handle({ kind: "cancel", id: 1 });
          yieldsAtCancel = yields;
        }
      },
    });
    run(runner, 1);
    await expect.poll(() => replies.some((r) => r.kind !== "progress"), UNTIL_READ).toBe(true);
    expect(replies.at(-1)).toEqual({ kind: "error", id: 1, errorKind: "cancelled", message: "cancelled" });
    expect(yields).toBe(yieldsAtCancel);
    // A cancel for a read that has ended is not kept.
    runner.handle({ kind: "cancel", id: 1 });
    expect(runner.waitingCancels).toBe(0);
  });

  it("answers 200 reads with random cancels once each and keeps no cancel afterwards", async () => {
    const { worker, runner } = runnerWorker({ sliceMs: 0 });
    const client = createChartReadClient({ createWorker: () => worker });
    let seed = 7;
    const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x80000000;
    const reads = Array.from({ length: 200 }, () =>
      client.read(blank.data, blank.width, blank.height, { source: "flat" }),
    );
    const outcomes = reads.map((r) => outcome(r.done));
    for (let i = 0; i < 200; i++) {
      if (random() < 0.4) client.cancel(reads[Math.floor(random() * 200)].job);
      if (i % 10 === 0) await nextMacrotask();
    }
    const settled = await Promise.all(outcomes);
    expect(new Set(settled)).toEqual(new Set(["noGrid: no grid found", "cancelled: cancelled"]));
    await expect.poll(() => runner.waitingCancels, UNTIL_READ).toBe(0);
  });
});
