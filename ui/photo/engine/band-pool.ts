/**
 * The band pool: a few band workers that run a photo conversion's pixel
 * passes side by side, started once the engine has converted a large
 * picture and ended with it. The cell rows are split into a few bands per
 * worker, and each worker takes the next band as soon as it is done with
 * one: dark parts of a picture cost the line detection several times what
 * light parts do, so equal shares of rows would leave most workers waiting
 * for the one with the dark rows. A picture whose pixels live in a
 * SharedArrayBuffer is shared with the workers as it is; otherwise each
 * band's rows are copied and handed over, and the workers hand the buffers
 * back once the pass is done, for the next pass's copies: filling megabytes
 * of fresh memory the first time costs several times the copy itself. The
 * pool answers the passes the conversion would work out itself
 * (`PixelPasses`), so the chart stays the same to the byte.
 */
import type { Rgb } from "../../base/vocabulary";
import {
  combineBands,
  forceBand,
  joinForced,
  passGrid,
  planBands,
  runBand,
  type BandJob,
  type BandKept,
  type BandPart,
  type PixelPasses,
} from "../convert/bands";
import type { PreparedCellsMemo } from "../convert/prepared-memo";
import { checkConversionSettings, type ConversionSettings } from "../convert/settings";
import { checkPicture } from "../picture/check";
import type { RgbaPicture } from "../types";

/**
 * A message to a band worker: a band to sample and tally (`first` for its
 * first band of a pass, which drops the bands it still holds), or the line
 * colour to force in the bands it holds.
 */
export type BandMessage =
  | { readonly type: "band"; readonly first: boolean; readonly job: BandJob }
  | { readonly type: "force"; readonly line: Rgb | null };

/** A band worker's answer, or the message of what failed in it. */
export type BandAnswer =
  | { readonly type: "part"; readonly part: BandPart }
  | {
      readonly type: "forced";
      /** Per band held, in the order the bands came: its line-forced flags, null when no line colour was given. */
      readonly forced: readonly (Uint8Array | null)[];
      /** Per band held, the buffer its copied rows came in, handed back; null for rows read from shared memory. */
      readonly rows: readonly (ArrayBuffer | null)[];
    }
  | { readonly type: "failed"; readonly message: string };

/** The pool's handle on one band worker, whatever kind of thread it is. */
export interface BandPort {
  post(message: BandMessage, transfer: Transferable[]): void;
  /** Sets what receives the worker's answers, and what hears that the worker itself failed. */
  listen(onAnswer: (answer: BandAnswer) => void, onFail: (message: string) => void): void;
  end(): void;
}

/** A band worker's side: answers each message, keeping the bands of the pass's `band` messages for its `force`. */
export function bandWorkerSide(): (message: BandMessage) => { answer: BandAnswer; transfer: Transferable[] } {
  let kept: BandKept[] = [];
  return (message) => {
    try {
      if (message.type === "band") {
        if (message.first) kept = [];
        const run = runBand(message.job);
        kept.push(run.kept);
        const { rgb, alpha, tally } = run.part;
        const transfer: Transferable[] = [rgb.buffer, alpha.buffer];
        if (tally) transfer.push(tally.counts.buffer, tally.thin.buffer, tally.sums.buffer, tally.totals.buffer);
        return { answer: { type: "part", part: run.part }, transfer };
      }
      const bands = kept;
      kept = [];
      if (bands.length === 0) throw new Error("No band to force.");
      const { line } = message;
      const forced = bands.map((band) => (line ? forceBand(band, line) : null));
      const rows = bands.map(({ job }) => {
        const { buffer } = job.pixels.data;
        return buffer instanceof ArrayBuffer ? buffer : null;
      });
      const transfer: Transferable[] = [...forced, ...rows].flatMap((b) =>
        b === null ? [] : [b instanceof Uint8Array ? b.buffer : b],
      );
      return { answer: { type: "forced", forced, rows }, transfer };
    } catch (error) {
      kept = [];
      return {
        answer: { type: "failed", message: error instanceof Error ? error.message : String(error) },
        transfer: [],
      };
    }
  };
}

const WARM_UP_SETTINGS: ConversionSettings = { craft: "crossStitch", cols: 40, rows: 40, maxColors: 8, mode: "photo" };

/** A light 320 × 320 picture crossed by dark lines, for the workers' and the engine's warm-up. */
export function warmUpPicture(): RgbaPicture {
  const side = 320;
  const data = new Uint8ClampedArray(side * side * 4);
  for (let y = 0; y < side; y++) {
    for (let x = 0; x < side; x++) {
      const at = (y * side + x) * 4;
      const line = x % 13 === 5 || y % 11 === 3;
      data[at] = line ? 20 : 120 + ((x * 7) & 63);
      data[at + 1] = line ? 20 : 150 + ((y * 5) & 63);
      data[at + 2] = line ? 30 : 110 + (((x + y) * 3) & 63);
      data[at + 3] = 255;
    }
  }
  return { width: side, height: side, data };
}

/** Fewest pixels in the crop for the pool to take a conversion's passes: measured, one thread is as quick up to about a megapixel. */
export const BAND_POOL_MIN_PIXELS = 1_500_000;

const sharedBuffers = typeof SharedArrayBuffer === "function";

/**
 * Bands a pass is split into per worker: enough for the workers that drew
 * light bands to take over the rest while one works through dark rows, few
 * enough that the rows each band reads twice around its edges stay a small
 * share.
 */
const BANDS_PER_WORKER = 3;

/** How long the buffers the workers handed back are kept after a pass, for the passes of the user's next changes. */
const SPARE_ROWS_KEEP_MS = 30_000;

export class BandPool {
  private ports: BandPort[] = [];
  private waiting: ({ resolve: (a: BandAnswer) => void; reject: (e: Error) => void } | null)[] = [];
  /** Passes run one after another: every worker holds one band at a time. */
  private queue: Promise<unknown> = Promise.resolve();
  private broken = false;
  /** Resolves once every worker has run the warm-up band; set when they start. */
  private warming: Promise<void> | null = null;
  private isWarm = false;
  /** Per band of the last pass, the buffer its rows were handed back in, to copy the next pass's band of that number into. */
  private spareRows: (ArrayBuffer | null)[] = [];
  private dropSpares: ReturnType<typeof setTimeout> | null = null;

  /** The workers start when first needed (`start`), so an engine that never meets a large picture starts none. */
  constructor(
    private readonly startPort: () => BandPort,
    private readonly count: number,
  ) {}

  /**
   * Starts the workers, once, each running a small warm-up band so that its
   * code is compiled before a picture's bands come: the engine calls it when
   * a large picture's first chart is out.
   */
  start(): void {
    if (this.ports.length > 0 || this.broken) return;
    this.ports = Array.from({ length: this.count }, this.startPort);
    this.waiting = this.ports.map(() => null);
    this.ports.forEach((port, i) =>
      port.listen(
        (answer) => this.settle(i, answer),
        (message) => {
          this.broken = true;
          this.settle(i, { type: "failed", message });
        },
      ),
    );
    const warming = this.queue.then(() => this.warmUp());
    this.warming = warming.then(
      () => {
        this.isWarm = true;
      },
      () => undefined,
    );
    this.queue = this.warming;
  }

  /** Whether the workers have started and run their warm-up: until then a conversion is quicker on its own thread. */
  get warm(): boolean {
    return this.isWarm && !this.broken;
  }

  /** Starts the workers and waits for their warm-up (a failed one leaves the pool failed). */
  async ready(): Promise<void> {
    this.start();
    await this.warming;
  }

  get size(): number {
    return this.count;
  }

  /** Whether a worker failed: the pool is then no longer used. */
  get failed(): boolean {
    return this.broken;
  }

  /** The pixel passes of a photo conversion of `picture` with these settings. */
  passes(picture: RgbaPicture, settings: ConversionSettings): Promise<PixelPasses> {
    this.start();
    const next = this.queue.then(() => this.run(picture, settings));
    this.queue = next.catch(() => undefined);
    return next;
  }

  end(): void {
    for (const port of this.ports) port.end();
    this.broken = true;
    this.keepSpareRows([]);
  }

  private settle(i: number, answer: BandAnswer): void {
    const waiting = this.waiting[i];
    this.waiting[i] = null;
    if (!waiting) return;
    if (answer.type === "failed") waiting.reject(new Error(answer.message));
    else waiting.resolve(answer);
  }

  /**
   * One message to every worker in `count`, their answers in order (`allOrFirstFailure`).
   */
  private askAll(count: number, message: (i: number) => [BandMessage, Transferable[]]): Promise<BandAnswer[]> {
    return allOrFirstFailure(Array.from({ length: count }, (_, i) => this.ask(i, ...message(i))));
  }

  private ask(i: number, message: BandMessage, transfer: Transferable[]): Promise<BandAnswer> {
    return new Promise((resolve, reject) => {
      if (this.broken) {
        reject(new Error("A band worker stopped."));
        return;
      }
      this.waiting[i] = { resolve, reject };
      this.ports[i].post(message, transfer);
    });
  }

  /** Every worker samples, tallies and forces one band of a small picture with dark lines. */
  private async warmUp(): Promise<void> {
    const picture = warmUpPicture();
    const grid = passGrid(picture.width, picture.height, WARM_UP_SETTINGS);
    const band = planBands(grid, 1)[0];
    const tone = { brightness: 0, contrast: 0 };
    await this.askAll(this.count, () => {
      const data = picture.data.slice();
      return [
        { type: "band", first: true, job: { grid, band, tone, pixels: { width: picture.width, top: 0, data } } },
        [data.buffer],
      ];
    });
    await this.askAll(this.count, () => [{ type: "force", line: { r: 20, g: 20, b: 30 } }, []]);
  }

  /**
   * Band `i`'s rows, `from` to `to` of the picture's bytes, copied into the
   * buffer band `i` of the last pass was handed back in when it is large
   * enough, else into a fresh one.
   */
  private bandCopy(i: number, data: Uint8Array | Uint8ClampedArray, from: number, to: number) {
    const spare = this.spareRows[i];
    this.spareRows[i] = null;
    if (!spare || spare.byteLength < to - from) return data.slice(from, to);
    const rows = new Uint8Array(spare, 0, to - from);
    rows.set(data.subarray(from, to));
    return rows;
  }

  /** Keeps the buffers the workers handed back, each by its band, until the next pass or for SPARE_ROWS_KEEP_MS. */
  private keepSpareRows(spares: (ArrayBuffer | null)[]): void {
    if (this.dropSpares !== null) clearTimeout(this.dropSpares);
    this.spareRows = spares;
    this.dropSpares = spares.some((b) => b)
      ? setTimeout(() => {
          this.spareRows = [];
          this.dropSpares = null;
        }, SPARE_ROWS_KEEP_MS)
      : null;
  }

  private async run(picture: RgbaPicture, settings: ConversionSettings): Promise<PixelPasses> {
    const grid = passGrid(picture.width, picture.height, settings);
    const bands = planBands(grid, this.count * BANDS_PER_WORKER);
    const shared = sharedBuffers && picture.data.buffer instanceof SharedArrayBuffer;
    const tone = { brightness: settings.brightness, contrast: settings.contrast };
    const { width } = picture;
    const parts: BandPart[] = [];
    // Per worker, the bands it took, in the order it took them.
    const taken: number[][] = this.ports.map(() => []);
    let next = 0;
    let stopped = false;
    const work = async (i: number) => {
      while (!stopped && next < bands.length) {
        const j = next++;
        const band = bands[j];
        const data = shared
          ? picture.data
          : this.bandCopy(j, picture.data, band.top * width * 4, band.bottom * width * 4);
        const job: BandJob = { grid, band, tone, pixels: { width, top: shared ? 0 : band.top, data } };
        const first = taken[i].length === 0;
        try {
          const answer = await this.ask(i, { type: "band", first, job }, shared ? [] : [data.buffer]);
          parts[j] = (answer as Extract<BandAnswer, { type: "part" }>).part;
          taken[i].push(j);
        } catch (error) {
          stopped = true;
          throw error;
        }
      }
    };
    await allOrFirstFailure(this.ports.map((_, i) => work(i)));
    const combined = combineBands(grid, parts);
    const holders = taken.flatMap((held, i) => (held.length > 0 ? [i] : []));
    const answers = (await allOrFirstFailure(
      holders.map((i) => this.ask(i, { type: "force", line: combined.line }, [])),
    )) as Extract<BandAnswer, { type: "forced" }>[];
    const forced: Uint8Array[] = [];
    const spares: (ArrayBuffer | null)[] = [];
    answers.forEach((answer, h) =>
      taken[holders[h]].forEach((j, k) => {
        forced[j] = answer.forced[k]!;
        spares[j] = answer.rows[k];
      }),
    );
    this.keepSpareRows(spares);
    const line = combined.line && { rgb: combined.line, forced: joinForced(grid, forced) };
    return { grid: combined.grid, line };
  }
}

/**
 * The values of all `answers` in order once every one has settled, or the
 * first failure among them: waiting for every answer before failing keeps
 * an answer of a failed pass from being taken for one of the next.
 */
async function allOrFirstFailure<T>(answers: readonly Promise<T>[]): Promise<T[]> {
  const settled = await Promise.allSettled(answers);
  const failure = settled.find((s) => s.status === "rejected");
  if (failure) throw (failure as PromiseRejectedResult).reason;
  return settled.map((s) => (s as PromiseFulfilledResult<T>).value);
}

/**
 * The pixel passes of a conversion worked out ahead by the pool, when it
 * pays: a photo conversion (not portrait, not lines) of a crop of at least
 * `BAND_POOL_MIN_PIXELS` whose prepared cells are not kept already, once the
 * pool's workers are warm (cold, they are slower than the engine's own
 * warm thread). Null otherwise, or when the pool failed; the conversion then
 * makes them itself.
 * Bad input is left for the conversion to refuse.
 */
export async function passesAhead(
  pool: BandPool | null,
  picture: RgbaPicture,
  settings: ConversionSettings,
  memo: PreparedCellsMemo | null,
  minPixels = BAND_POOL_MIN_PIXELS,
): Promise<PixelPasses | null> {
  if (!pool || !pool.warm || (settings.mode ?? "photo") !== "photo" || memo?.holds(picture, settings)) return null;
  try {
    checkPicture(picture);
    checkConversionSettings(settings);
  } catch {
    return null;
  }
  const { rect } = passGrid(picture.width, picture.height, settings);
  if (rect.width * rect.height < minPixels) return null;
  try {
    return await pool.passes(picture, settings);
  } catch {
    return null;
  }
}

/** A band worker running the `photo-band.worker` script, as the engine's worker starts its pool. */
export function startBandWorker(): BandPort {
  const worker = new Worker(new URL("../../workers/photo-band.worker.ts", import.meta.url), {
    type: "module",
    name: "photo-band",
  });
  return {
    post: (message, transfer) => worker.postMessage(message, transfer),
    listen: (onAnswer, onFail) => {
      worker.onmessage = (event: MessageEvent<BandAnswer>) => onAnswer(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        onFail(event.message || "The band worker stopped.");
      };
    },
    end: () => worker.terminate(),
  };
}
