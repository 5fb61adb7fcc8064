// One fuzzing thread: takes chunks of input numbers, damages a seed for
// each (the same number always gives the same input), reads it and reports
// crashes. Before each input it writes the input's number and start time
// into the shared slot, so the pool can tell a hang and name its input.
// pdf.js's worker code, in this thread.
import "pdfjs-dist/legacy/build/pdf.worker.mjs";
import { getHeapStatistics } from "node:v8";
import { parentPort, workerData } from "node:worker_threads";
import { inputFor } from "./inputs";
import { READERS } from "./readers";

export interface Chunk {
  readonly reader: number;
  readonly from: number;
  readonly to: number;
}
export type WorkerReport =
  | { readonly kind: "crash"; readonly reader: number; readonly input: number; readonly message: string }
  | {
      readonly kind: "done";
      readonly chunk: Chunk;
      readonly accepted: number;
      readonly peakBytes: number;
      readonly ms: number;
      /** The chunk's slowest input and how long it took to read. */
      readonly slowest: { readonly input: number; readonly ms: number };
    };

const slot = new Float64Array(workerData.slot as SharedArrayBuffer);
const seeds = await Promise.all(READERS.map((reader) => reader.seeds()));
// Each reader reads its seeds once before the clock runs: the first read
// loads the reader's own modules (pdf.js alone takes seconds).
for (const [index, reader] of READERS.entries()) {
  for (const seed of seeds[index]!) {
    try {
      await reader.read(seed.slice()); // pdf.js takes its input's buffer away
    } catch {
      // a seed the reader refuses still loads its modules; the inputs tell the rest
    }
  }
}
const heap = () => {
  const stats = getHeapStatistics() as ReturnType<typeof getHeapStatistics> & { external_memory?: number };
  return stats.used_heap_size + (stats.external_memory ?? 0);
};

let current: Chunk | undefined;
// pdf.js rejects its own background page fetches with its parse faults,
// unawaited (a page logs them, Node would end the thread): a refusal of the
// reader at work is no crash, anything else is one.
process.on("unhandledRejection", (reason) => {
  if (!current || READERS[current.reader]!.isRefusal(reason)) return;
  const message = reason instanceof Error ? `${reason.name}: ${reason.message}\n${reason.stack}` : String(reason);
  parentPort!.postMessage({ kind: "crash", reader: current.reader, input: slot[0]!, message } satisfies WorkerReport);
});

parentPort!.on("message", async (chunk: Chunk) => {
  current = chunk;
  const reader = READERS[chunk.reader]!;
  let accepted = 0;
  let peakBytes = heap();
  const began = performance.now();
  let slowest = { input: chunk.from, ms: 0 };
  for (let input = chunk.from; input < chunk.to; input++) {
    const bytes = inputFor(seeds[chunk.reader]!, chunk.reader, input);
    slot[0] = input;
    slot[1] = Date.now();
    const readFrom = performance.now();
    try {
      await reader.read(bytes);
      accepted++;
    } catch (error) {
      if (!reader.isRefusal(error)) {
        const message = error instanceof Error ? `${error.name}: ${error.message}\n${error.stack}` : String(error);
        parentPort!.postMessage({ kind: "crash", reader: chunk.reader, input, message } satisfies WorkerReport);
      }
    }
    const took = performance.now() - readFrom;
    if (took > slowest.ms) slowest = { input, ms: took };
    if ((input & 31) === 0) peakBytes = Math.max(peakBytes, heap(), reader.peakBytes?.() ?? 0);
  }
  peakBytes = Math.max(peakBytes, reader.peakBytes?.() ?? 0);
  slot[1] = 0;
  parentPort!.postMessage({
    kind: "done",
    chunk,
    accepted,
    peakBytes,
    ms: performance.now() - began,
    slowest,
  } satisfies WorkerReport);
});
