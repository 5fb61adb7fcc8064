import type { FontProbe } from "./probe";
import type { FontProbeReply, FontProbeRequest } from "./protocol";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface FontWorker {
  onmessage: ((event: MessageEvent<FontProbeReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: FontProbeRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

export const FONT_WORKER_STOPPED = "the font worker stopped";

function startModuleWorker(): FontWorker {
  return new Worker(new URL("../../workers/fonts.worker.ts", import.meta.url), {
    type: "module",
    name: "fonts",
  }) as unknown as FontWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/** How long one check may take in the worker before the worker is ended and the font refused. */
export const FONT_CHECK_DEADLINE_MS = 15_000;

interface Check {
  readonly bytes: Uint8Array;
  readonly maxBytes: number;
  readonly resolve: (probe: FontProbe) => void;
  readonly reject: (error: Error) => void;
}

/**
 * Checks untrusted font files in the font worker, one at a time, each
 * answered by its request id. A check still running after the deadline
 * ends the worker and refuses that font as unreadable; the next check
 * starts a new worker. When the worker fails the running check is rejected
 * and the next check starts a new worker. Only a platform without workers
 * checks on the calling thread.
 */
export function createFontProbe(
  options: {
    readonly createWorker?: (() => FontWorker) | undefined;
    readonly deadlineMs?: number;
  } = {},
): (bytes: Uint8Array, maxBytes: number) => Promise<FontProbe> {
  const create = "createWorker" in options ? options.createWorker : platformWorker;
  const deadlineMs = options.deadlineMs ?? FONT_CHECK_DEADLINE_MS;
  let worker: FontWorker | undefined;
  let nextId = 1;
  const queue: Check[] = [];
  let running: { readonly id: number; readonly check: Check; readonly timer: ReturnType<typeof setTimeout> } | null =
    null;

  const finish = (): Check | null => {
    if (!running) return null;
    clearTimeout(running.timer);
    const { check } = running;
    running = null;
    return check;
  };
  const stop = (from: FontWorker, outcome: (check: Check) => void) => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    const check = finish();
    if (check) outcome(check);
    next();
  };
  const start = (): FontWorker => {
    const started = create!();
    started.onmessage = (event) => {
      const reply = event.data;
      if (!running || reply?.id !== running.id) return;
      const check = finish()!;
      if ("probe" in reply) check.resolve(reply.probe);
      else check.reject(new Error(reply.error));
      next();
    };
    started.onerror = () => stop(started, (check) => check.reject(new Error(FONT_WORKER_STOPPED)));
    return started;
  };
  const next = () => {
    if (running) return;
    const check = queue.shift();
    if (!check) return;
    let current: FontWorker;
    try {
      current = worker ??= start();
    } catch {
      check.reject(new Error(FONT_WORKER_STOPPED));
      next();
      return;
    }
    const id = nextId++;
    const timer = setTimeout(
      () => stop(current, (late) => late.resolve({ ok: false, reason: "unreadable" })),
      deadlineMs,
    );
    running = { id, check, timer };
    const copy = check.bytes.slice();
    current.postMessage({ id, bytes: copy, maxBytes: check.maxBytes }, [copy.buffer]);
  };

  return (bytes, maxBytes) => {
    // Without workers the check runs here, its parser loaded with the first check.
    if (!create) return import("./probe").then(({ probeFontFile }) => probeFontFile(bytes, maxBytes));
    return new Promise<FontProbe>((resolve, reject) => {
      queue.push({ bytes, maxBytes, resolve, reject });
      next();
    });
  };
}
