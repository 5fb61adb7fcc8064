// The band pool on node threads, for the benchmark's fresh processes and
// its checks: the program's pool, each band worker a thread running
// band-thread (bundled beside the caller, or its source through tsx).
import { availableParallelism } from "node:os";
import { Worker } from "node:worker_threads";
import { BandPool, type BandAnswer, type BandPort } from "../engine/band-pool";

function threadPort(script: string | URL, execArgv: string[]): BandPort {
  const thread = new Worker(script, { execArgv });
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
export const bandThreads = (): number => Math.min(8, availableParallelism() - 1);

/** A pool of `size` band threads running `script` (with `execArgv`, e.g. tsx's loader for the source). */
export const threadPool = (script: string | URL, size = bandThreads(), execArgv: string[] = []): BandPool =>
  new BandPool(() => threadPort(script, execArgv), size);
