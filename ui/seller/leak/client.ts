// Runs the leak check in a worker of its own with a deadline, so a hostile
// file can neither hold the interface nor run forever. Without workers the
// check runs on the calling thread.
import type { BuyerCopyLogEntry } from "../buyers/log";
import { checkLeakedCopy, isPdfFile, unreadableCheck, type CheckedCopy } from "./check";
import type { LeakCheckReply, LeakCheckRequest } from "./protocol";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface LeakCheckWorker {
  onmessage: ((event: MessageEvent<LeakCheckReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: LeakCheckRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

/** How long a check may run before its worker is ended. */
export const LEAK_CHECK_DEADLINE_MS = 30_000;

function startModuleWorker(): LeakCheckWorker {
  return new Worker(new URL("../../workers/leak-check.worker.ts", import.meta.url), {
    type: "module",
    name: "leak-check",
  }) as unknown as LeakCheckWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/** The answer when the check could not finish: the file counts as unreadable. */
const unfinished = (bytes: Uint8Array): CheckedCopy => unreadableCheck(isPdfFile(bytes) ? "pdf" : "picture");

export interface LeakCheckRunOptions {
  readonly createWorker?: (() => LeakCheckWorker) | undefined;
  readonly deadlineMs?: number;
}

/** Checks one file in a fresh worker, ended when it answers, fails or passes the deadline. */
export function runLeakCheck(
  bytes: Uint8Array,
  log: readonly BuyerCopyLogEntry[],
  options: LeakCheckRunOptions = {},
): Promise<CheckedCopy> {
  const create = "createWorker" in options ? options.createWorker : platformWorker;
  if (!create) return checkLeakedCopy(bytes, log);
  return new Promise((resolve) => {
    let worker: LeakCheckWorker;
    try {
      worker = create();
    } catch {
      resolve(unfinished(bytes));
      return;
    }
    const finish = (checked: CheckedCopy) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(checked);
    };
    const timer = setTimeout(() => finish(unfinished(bytes)), options.deadlineMs ?? LEAK_CHECK_DEADLINE_MS);
    worker.onmessage = (event) => finish("checked" in event.data ? event.data.checked : unfinished(bytes));
    worker.onerror = () => finish(unfinished(bytes));
    const copy = bytes.slice();
    worker.postMessage({ bytes: copy, log }, [copy.buffer]);
  });
}
