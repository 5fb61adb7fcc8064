import type { ArtOptions, ArtResult, ArtTarget, RgbaPicture } from "../../photo";
import { artDefaults } from "../../photo/art/defaults";
import { GraphicImportError } from "../import/errors";
import { sanitiseSvg } from "../import/sanitise";
import type { ClipArtConvertReply, ClipArtRequest } from "./protocol";

/** The part of a worker the converter uses; a browser `Worker` is one. */
export interface ClipArtWorker {
  onmessage: ((event: MessageEvent<ClipArtConvertReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: ClipArtRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

export const CLIPART_WORKER_UNAVAILABLE = "Clip art worker unavailable.";
export const CLIPART_CONVERSION_FAILED = "Clip art conversion failed.";
export const CLIPART_CONVERTER_CLOSED = "Clip art converter closed.";

/** How long posting requests may hold the thread in one turn. */
const POST_BUDGET_MS = 8;

/** What a cached result stands for beside the conversion's own settings: the drawing and its style. */
export interface ClipArtCacheKey {
  readonly item: string;
  readonly style: string;
}

/**
 * The cache key: the drawing and style, the width and colour limit, the
 * craft and cell aspect (the same width gives other rows on another craft's
 * cells) and the target palette's keys and colours.
 */
export function clipArtCacheKey(key: ClipArtCacheKey, target: ArtTarget, options: ArtOptions): string {
  const aspect = target.cellAspect ?? artDefaults(target.craft, target.gauge).cellAspect;
  const palette = (target.palette ?? []).map((e) => `${e.key}:${e.rgb.r},${e.rgb.g},${e.rgb.b}`).join(";");
  return JSON.stringify([key.item, key.style, options.width, options.maxColors, target.craft, aspect, palette]);
}

function startModuleWorker(): ClipArtWorker {
  return new Worker(new URL("../../workers/clipart.worker.ts", import.meta.url), {
    type: "module",
    name: "clipart",
  }) as unknown as ClipArtWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

export interface ClipArtConverterOptions {
  /** Starts the worker; absent: the platform's, where there is one. */
  readonly createWorker?: (() => ClipArtWorker) | undefined;
  /** Fail rather than convert on the calling thread. */
  readonly requireWorker?: boolean;
}

type Answer = ArtResult | RgbaPicture | string;
type Waiting = { resolve: (answer: Answer) => void; reject: (e: Error) => void };

/**
 * Drawings converted into cells through the clip-art worker, results kept
 * by their cache key for the converter's life, and users' SVG drawings
 * sanitised there. Without a worker, or when a message cannot be sent, the
 * work runs on the calling thread unless a worker is required. A worker
 * error rejects every waiting request and the next request starts a new
 * worker.
 */
export class ClipArtConverter {
  private readonly create: (() => ClipArtWorker) | undefined;
  private worker: ClipArtWorker | undefined;
  private nextId = 1;
  private readonly waiting = new Map<number, Waiting>();
  private readonly cache = new Map<string, Promise<ArtResult>>();
  /** Requests waiting for a later turn to be posted, in order. */
  private readonly outbox: (() => void)[] = [];
  /** Milliseconds spent posting in this turn of the thread. */
  private spent = 0;

  constructor(private readonly options: ClipArtConverterOptions = {}) {
    this.create = "createWorker" in options ? options.createWorker : platformWorker;
  }

  convert(picture: RgbaPicture, target: ArtTarget, options: ArtOptions, key: ClipArtCacheKey): Promise<ArtResult> {
    const cacheKey = clipArtCacheKey(key, target, options);
    const cached = this.cache.get(cacheKey);
    if (cached) return cached;
    const pending = this.convertOnce(picture, target, options);
    this.cache.set(cacheKey, pending);
    // A failure is not kept: the next request tries again.
    pending.catch(() => {
      if (this.cache.get(cacheKey) === pending) this.cache.delete(cacheKey);
    });
    return pending;
  }

  clearCache(): void {
    this.cache.clear();
  }

  dispose(): void {
    this.cache.clear();
    this.stop(new Error(CLIPART_CONVERTER_CLOSED));
  }

  /** The SVG text rebuilt by the sanitiser; rejects with its `GraphicImportError`. */
  sanitise(svg: string): Promise<string> {
    return this.run(
      () => ({ request: { sanitise: svg }, transfer: [] }),
      () => sanitiseSvg(svg),
    ) as Promise<string>;
  }

  /**
   * The SVG text rebuilt by the sanitiser and drawn in the worker with its
   * longer side at `side` pixels; the rebuilt text instead when the worker
   * cannot draw it (or there is no worker), for the caller to rasterise as
   * an image. Rejects with the sanitiser's `GraphicImportError`.
   */
  picture(svg: string, side: number): Promise<RgbaPicture | string> {
    return this.run(
      () => ({ request: { picture: svg, side }, transfer: [] }),
      () => sanitiseSvg(svg),
    ) as Promise<RgbaPicture | string>;
  }

  private convertOnce(picture: RgbaPicture, target: ArtTarget, options: ArtOptions): Promise<ArtResult> {
    // The picture is copied when its turn to be posted comes, not when it is asked for.
    const message = () => {
      const data = picture.data.slice();
      return { request: { image: { ...picture, data }, target, options }, transfer: [data.buffer] };
    };
    // On this thread the conversion is loaded when first needed: it is the photo engine's, which the start does without.
    const onThread = () =>
      import("../../photo/art/convert-art").then(({ convertArtSync }) => convertArtSync(picture, target, options));
    return this.run(message, onThread) as Promise<ArtResult>;
  }

  private run(
    message: () => { request: Omit<ClipArtRequest, "id">; transfer: Transferable[] },
    onThread: () => Answer | Promise<Answer>,
  ): Promise<Answer> {
    const local = () => new Promise<Answer>((resolve) => resolve(onThread()));
    if (!this.create)
      return this.options.requireWorker ? Promise.reject(new Error(CLIPART_WORKER_UNAVAILABLE)) : local();
    return new Promise<Answer>((resolve, reject) => {
      const id = this.nextId++;
      this.waiting.set(id, { resolve, reject });
      this.send(() => {
        if (!this.waiting.has(id)) return;
        try {
          this.worker ??= this.start(this.create!);
          const { request, transfer } = message();
          this.worker.postMessage({ id, ...request } as ClipArtRequest, transfer);
        } catch {
          this.waiting.delete(id);
          if (this.options.requireWorker) reject(new Error(CLIPART_WORKER_UNAVAILABLE));
          else local().then(resolve, reject);
        }
      });
    });
  }

  /**
   * Posts a request now, unless posting has already taken `POST_BUDGET_MS`
   * of this turn of the thread: then it waits, in order, for a later turn.
   * Each post copies its picture, so many drawings asked for at once (the
   * first cards "As blocks") are posted over several short turns instead of
   * one long one.
   */
  private send(post: () => void): void {
    if (this.outbox.length > 0 || this.spent >= POST_BUDGET_MS) {
      this.outbox.push(post);
      if (this.outbox.length === 1) setTimeout(() => this.drain(), 0);
      return;
    }
    this.timed(post);
  }

  private timed(post: () => void): void {
    if (this.spent === 0) queueMicrotask(() => (this.spent = 0));
    const start = performance.now();
    post();
    this.spent += Math.max(performance.now() - start, Number.MIN_VALUE);
  }

  private drain(): void {
    this.spent = 0;
    while (this.outbox.length > 0 && this.spent < POST_BUDGET_MS) this.timed(this.outbox.shift()!);
    if (this.outbox.length > 0) setTimeout(() => this.drain(), 0);
  }

  private start(create: () => ClipArtWorker): ClipArtWorker {
    const worker = create();
    worker.onmessage = (event) => {
      const reply = event.data;
      const waiting = this.waiting.get(reply?.id);
      if (!waiting) return;
      this.waiting.delete(reply.id);
      if ("result" in reply) waiting.resolve(reply.result);
      else if ("svg" in reply) waiting.resolve(reply.svg);
      else if ("picture" in reply) waiting.resolve(reply.picture);
      else waiting.reject(reply.kind ? new GraphicImportError(reply.kind) : new Error(reply.error));
    };
    worker.onerror = () => {
      if (worker === this.worker) this.stop(new Error(CLIPART_CONVERSION_FAILED));
    };
    return worker;
  }

  private stop(error: Error): void {
    this.worker?.terminate();
    this.worker = undefined;
    const lost = [...this.waiting.values()];
    this.waiting.clear();
    for (const w of lost) w.reject(error);
  }
}
