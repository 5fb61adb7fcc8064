// The band pool on node threads, for the benchmark's checks of the banded
// passes: the program's pool, each band worker a thread running
// band-thread, bundled by the caller.
import { availableParallelism } from "node:os";
import { Worker } from "node:worker_threads";
import { BandPool, type BandAnswer, type BandPort } from "../engine/band-pool";

function threadPort(script: string | URL): BandPort {
  const thread = new Worker(script);
  return {
    post: (message, transfer) => thread.postMessage(message, transfer as ArrayBuffer[]),
    listen: (onAnswer, onFail) => {
      thread.on("message", (answer: BandAnswer) => onAnswer(answer));
      thread.on("error", (error) => onFail(error.message));
    },
    end: () => void thread.terminate(),
  };
}

/** As many band threads as the program's engine worker starts on this machine: one fewer than the cores, at most 8. */
const bandThreads = (): number => Math.min(8, availableParallelism() - 1);

/** A pool of `size` band threads running `script` (band-thread bundled). */
export const threadPool = (script: string | URL, size = bandThreads()): BandPool =>
  new BandPool(() => threadPort(script), size);
