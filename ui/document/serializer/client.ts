import type { ArchiveReadResult } from "../archive/read";
import { SerializeError } from "./errors";
import type { SerializerMessage, SerializerReply } from "./protocol";
import {
  deserializeChart,
  serializeChart,
  type SerializeRequest,
  type SerializeResult,
  type ThumbnailRenderer,
} from "./serialize";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface SerializerWorker {
  onmessage: ((event: MessageEvent<SerializerReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: SerializerMessage, transfer?: Transferable[]): void;
  terminate(): void;
}

export interface SerializerClientOptions {
  /**
   * Starts the worker; undefined means the platform has none, so every job
   * runs on the calling thread. The default loads the `serialize.worker` asset.
   */
  readonly createWorker?: (() => SerializerWorker) | undefined;
  /** Draws thumbnails for jobs run on the calling thread (the worker brings its own). */
  readonly renderThumbnail?: ThumbnailRenderer;
  /** How long the worker may sit without a job before it is ended (default `WORKER_IDLE_MS`). */
  readonly idleMs?: number;
}

/**
 * A worker with no job for this long is ended; the next job starts a new
 * one. Writing a large chart leaves tens of megabytes of garbage in the
 * worker's heap (the chart text, its UTF-8 bytes, the deflate buffers, the
 * thumbnail's canvases), and an idle worker allocates nothing, so its
 * collector never runs and the web process keeps that memory for as long as
 * the worker lives. Ending the worker gives it back; starting one costs a
 * module load, small beside any write that leaves that much behind.
 */
export const WORKER_IDLE_MS = 5_000;

export interface SerializerClient {
  /**
   * Writes the chart as it is at the call: the record is copied once before
   * this returns (posting it to the worker is that copy, its cells copied
   * here and handed over; on the calling thread it is cloned), so callers
   * hand in the live record and may change it at once. A job the worker dropped (it failed after the job was
   * posted) runs here on the record as it is by then.
   */
  serialize(request: SerializeRequest): Promise<SerializeResult>;
  deserialize(bytes: Uint8Array): Promise<ArchiveReadResult>;
  /** Ends the worker; a later job starts a new one. */
  dispose(): void;
}

type Job =
  | { readonly kind: "serialize"; readonly request: SerializeRequest }
  | { readonly kind: "deserialize"; readonly bytes: Uint8Array };

interface Waiting {
  readonly job: Job;
  readonly resolve: (value: never) => void;
  readonly reject: (error: unknown) => void;
}

function startModuleWorker(): SerializerWorker {
  return new Worker(new URL("../../workers/serialize.worker.ts", import.meta.url), {
    type: "module",
    name: "serialize",
  }) as unknown as SerializerWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * The message that posts a job, and the buffers it hands over. A chart's
 * cells, most of its record, go as a copy made here whose buffer moves to
 * the worker: cloned with the message they would be copied twice, into
 * the message and out of it again.
 */
function posting(id: number, job: Job): { message: SerializerMessage; transfer: Transferable[] } {
  if (job.kind === "deserialize") return { message: { id, ...job }, transfer: [] };
  const { request } = job;
  const cells = request.pattern.cells.slice();
  return {
    message: { id, kind: "serialize", request: { ...request, pattern: { ...request.pattern, cells } } },
    transfer: [cells.buffer],
  };
}

/** The job with its own copy of the chart record, for a run on this thread that starts later. */
function detached(job: Job): Job {
  return job.kind === "serialize"
    ? { kind: "serialize", request: { ...job.request, pattern: structuredClone(job.request.pattern) } }
    : job;
}

async function runHere(
  job: Job,
  renderThumbnail: ThumbnailRenderer | undefined,
): Promise<SerializeResult | ArchiveReadResult> {
  return job.kind === "serialize" ? serializeChart(job.request, { renderThumbnail }) : deserializeChart(job.bytes);
}

/**
 * Hides the serialize worker behind two calls. Whenever the worker cannot be
 * had (no workers, it failed to start or to load, a message could not be
 * posted) the very same functions run on the calling thread, so saving and
 * opening work everywhere and give the same bytes.
 */
export function createSerializerClient(options: SerializerClientOptions = {}): SerializerClient {
  const createWorker = "createWorker" in options ? options.createWorker : platformWorker;
  let here = createWorker === undefined;
  let worker: SerializerWorker | undefined;
  const idleMs = options.idleMs ?? WORKER_IDLE_MS;
  let nextId = 1;
  const waiting = new Map<number, Waiting>();
  let idleTimer: ReturnType<typeof setTimeout> | undefined;

  const stopIdleTimer = () => {
    clearTimeout(idleTimer);
    idleTimer = undefined;
  };

  /** Ends the worker once it has had no job for `idleMs`. */
  const endWhenIdle = () => {
    stopIdleTimer();
    const idle = worker;
    if (!idle || waiting.size > 0) return;
    idleTimer = setTimeout(() => {
      idleTimer = undefined;
      worker = undefined;
      idle.terminate();
    }, idleMs);
  };

  const settleHere = (entry: Waiting) => {
    queueMicrotask(() => {
      runHere(entry.job, options.renderThumbnail).then((result) => entry.resolve(result as never), entry.reject);
    });
  };

  const giveUpWorker = () => {
    stopIdleTimer();
    worker?.terminate();
    worker = undefined;
    here = true;
    const jobs = [...waiting.values()];
    waiting.clear();
    jobs.forEach(settleHere);
  };

  const onReply = (event: MessageEvent<SerializerReply>) => {
    const reply = event.data;
    const entry = waiting.get(reply?.id);
    if (!entry) return;
    waiting.delete(reply.id);
    endWhenIdle();
    if (reply.error) entry.reject(new SerializeError(reply.error.code, reply.error.message));
    else entry.resolve(reply.result as never);
  };

  const ensureWorker = (): SerializerWorker | undefined => {
    if (here || !createWorker) return undefined;
    if (worker) return worker;
    try {
      const started = createWorker();
      started.onmessage = onReply;
      started.onerror = () => {
        if (worker === started) giveUpWorker();
      };
      worker = started;
      return worker;
    } catch {
      here = true;
      return undefined;
    }
  };

  const submit = <T>(job: Job): Promise<T> =>
    new Promise<T>((resolve, reject) => {
      const entry: Waiting = { job, resolve: resolve as (value: never) => void, reject };
      const target = ensureWorker();
      if (!target) {
        settleHere({ ...entry, job: detached(job) });
        return;
      }
      stopIdleTimer();
      const id = nextId++;
      waiting.set(id, entry);
      try {
        const { message, transfer } = posting(id, job);
        target.postMessage(message, transfer);
      } catch {
        waiting.delete(id);
        settleHere({ ...entry, job: detached(job) });
      }
    });

  return {
    serialize: (request) => submit<SerializeResult>({ kind: "serialize", request }),
    deserialize: (bytes) => submit<ArchiveReadResult>({ kind: "deserialize", bytes }),
    dispose() {
      stopIdleTimer();
      const ended = worker;
      worker = undefined;
      ended?.terminate();
      // Jobs that were waiting on the ended worker still finish, here.
      const jobs = [...waiting.values()];
      waiting.clear();
      jobs.forEach(settleHere);
    },
  };
}
