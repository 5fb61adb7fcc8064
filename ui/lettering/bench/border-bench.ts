// Border drafts around a 2000 × 2000 chart: drawn by the objects worker's
// handler on a worker thread while the calling thread's longest task is
// watched, and drawn on the calling thread itself (the yardstick: what the
// interface would be blocked for without the worker).
import { Worker } from "node:worker_threads";
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { watchThread } from "../../bench-support/thread-probe";
import type { BorderSpec, ObjectContext } from "../library/specs";
import type { ObjectReply } from "../objects/protocol";
import { rasterizeObject } from "../objects/rasterize";

const RUNS = Number(process.env.BORDER_BENCH_RUNS ?? 15);
const SIDE = 2000;
const CTX: ObjectContext = { cols: SIDE, rows: SIDE, anchor: { col: 0, row: 0 }, selection: null };
const spec = (borderId: string): BorderSpec => ({
  kind: "border",
  borderId,
  key: 1,
  accentKey: 2,
  margin: 1,
  fit: "pad",
  target: "chart",
});

const worker = new Worker(new URL("./border-worker.mjs", import.meta.url));
let nextId = 1;
function inWorker(s: BorderSpec): Promise<ObjectReply> {
  const id = nextId++;
  return new Promise((resolve) => {
    const answer = (reply: ObjectReply) => {
      if (reply.id !== id) return;
      worker.off("message", answer);
      resolve(reply);
    };
    worker.on("message", answer);
    worker.postMessage({ id, spec: s, ctx: CTX });
  });
}

for (const id of ["vq.sawtooth", "vq.vine-and-leaf"]) {
  const s = spec(id);
  await inWorker(s); // the worker's module and first draw warmed up
  rasterizeObject(s, CTX);
  const round: number[] = [];
  const longest: number[] = [];
  const here: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const stop = watchThread();
    round.push(await timeMs(() => inWorker(s)));
    longest.push(stop());
    here.push(await timeMs(() => rasterizeObject(s, CTX)));
  }
  const name = `border ${id} around ${SIDE} × ${SIDE}`;
  summary(`${name}, worker round trip`, "ms", round);
  const blocked = summary(`${name}, calling thread's longest task meanwhile (target 16)`, "ms", longest);
  const inline = summary(`${name}, drawn on the calling thread`, "ms", here);
  vsYardstick(`${name}, longest task`, blocked, inline);
}
await worker.terminate();
