import type { CellPoint, ObjectDraft } from "../raster/types";
import type { ObjectContext, ObjectSpec } from "../library/specs";
import type { ObjectReply, ObjectRequest, WorkerContext } from "./protocol";
import { effectsOn } from "../effects/types";
import { rasterizeObject } from "./rasterize";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface ObjectsWorker {
  onmessage: ((event: MessageEvent<ObjectReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: ObjectRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

/** Jobs costing this much or more go to the worker. */
export const WORKER_COST = 20_000;

function startModuleWorker(): ObjectsWorker {
  return new Worker(new URL("../../workers/objects.worker.ts", import.meta.url), {
    type: "module",
    name: "objects",
  }) as unknown as ObjectsWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * What a job costs: a border the area it frames (the selection's when it
 * goes around one, else the chart's); a motif 0; outline text 0 (an outline
 * font cannot cross to the worker), and text drawn with effects 0 too (the
 * effects function cannot cross, and a draft without them would show the
 * text plainly); other text its UTF-16 length × n², n being `sizeRows` when
 * above 0, else 12 × `scale`.
 */
export function objectCost(spec: ObjectSpec, ctx: ObjectContext): number {
  if (spec.kind === "border") {
    const area = spec.target === "selection" && ctx.selection ? ctx.selection : ctx;
    return area.cols * area.rows;
  }
  if (spec.kind === "motif") return 0;
  if (ctx.outline || (ctx.effects && effectsOn(spec.effects))) return 0;
  const n = spec.sizeRows > 0 ? spec.sizeRows : 12 * spec.scale;
  return spec.text.length * n * n;
}

export interface ObjectRasterizer {
  /** Rasterizes now or later and calls `done` with the draft; supersedes any waiting request. */
  request<S extends ObjectSpec>(spec: S, ctx: ObjectContext, done: (draft: ObjectDraft<S>) => void): void;
  /** Always on the calling thread. */
  now<S extends ObjectSpec>(spec: S, ctx: ObjectContext): ObjectDraft<S>;
  /** Forgets the waiting request and ends the worker. */
  dispose(): void;
}

/**
 * The editor's object rasterizer: small jobs at once on the calling thread,
 * large ones in the objects worker, and only the newest request answered.
 * A worker that fails (or cannot start) is not used again: its waiting
 * request is forgotten and later requests run on the calling thread.
 */
export function createObjectRasterizer(
  options: { readonly createWorker?: (() => ObjectsWorker) | undefined } = {},
): ObjectRasterizer {
  let create = "createWorker" in options ? options.createWorker : platformWorker;
  let worker: ObjectsWorker | undefined;
  let nextId = 1;
  let latest: ObjectSpec | undefined;
  let waiting: { id: number; anchor: CellPoint; done: (draft: ObjectDraft<ObjectSpec>) => void } | undefined;

  const fail = (from: ObjectsWorker) => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    waiting = undefined;
    create = undefined;
  };
  const start = (): ObjectsWorker | undefined => {
    if (worker || !create) return worker;
    try {
      const started = create();
      started.onmessage = (event) => {
        const reply = event.data;
        if (!waiting || reply.id !== waiting.id || !latest) return;
        const { anchor, done } = waiting;
        waiting = undefined;
        done({
          spec: latest,
          col: reply.col,
          row: reply.row,
          anchor,
          stamp: { cols: reply.cols, rows: reply.rows, cells: reply.cells },
          missing: reply.missing,
          ...(reply.lettersAt ? { lettersAt: reply.lettersAt } : {}),
          ...(reply.warning ? { warning: reply.warning } : {}),
        });
      };
      started.onerror = () => fail(started);
      worker = started;
    } catch {
      create = undefined;
    }
    return worker;
  };
  const now = <S extends ObjectSpec>(spec: S, ctx: ObjectContext): ObjectDraft<S> => rasterizeObject(spec, ctx);

  return {
    now,
    request(spec, ctx, done) {
      latest = spec;
      const target = objectCost(spec, ctx) >= WORKER_COST ? start() : undefined;
      if (!target) {
        waiting = undefined;
        done(now(spec, ctx));
        return;
      }
      const id = nextId++;
      const { outline: _outline, effects: _effects, keep: _keep, ...sent } = ctx;
      waiting = { id, anchor: ctx.anchor, done: done as (draft: ObjectDraft<ObjectSpec>) => void };
      target.postMessage({ id, spec, ctx: sent satisfies WorkerContext });
    },
    dispose() {
      waiting = undefined;
      worker?.terminate();
      worker = undefined;
    },
  };
}
