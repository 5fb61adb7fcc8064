import type { FontMeasureFacts, MeasureFont } from "../index";
import { KeptFile, type FontStoreStorage } from "./kept-file";

export const FONT_MEASURES_FILE = "fonts/measures.json";
/** How many fonts' facts the file remembers (the most recently learned ones). */
export const MAX_MEASURED_FONTS = 5000;
/** How long after the first unsaved result the file is written. */
export const MEASURES_SAVE_DELAY_MS = 1500;
const MAX_KEY = 300;

export type FontBytesLoader = () => Promise<Uint8Array | null>;

export interface MeasureTimers {
  setTimeout(run: () => void, ms: number): unknown;
}

const parseMeasures = (value: unknown): Map<string, FontMeasureFacts> | undefined => {
  if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
  const { v, fonts } = value as Record<string, unknown>;
  if (v !== 1 || !fonts || typeof fonts !== "object" || Array.isArray(fonts)) return undefined;
  const out = new Map<string, FontMeasureFacts>();
  for (const [key, entry] of Object.entries(fonts as Record<string, unknown>)) {
    if (key.length > MAX_KEY || !entry || typeof entry !== "object") continue;
    const { m, p } = entry as Record<string, unknown>;
    if (m !== null && !Number.isInteger(m)) continue;
    out.set(key, { minRows: m as number | null, pixel: p === 1 });
  }
  return out;
};

/**
 * The readable minimum of every font that is not built in, measured once per
 * computer in the background and kept in `fonts/measures.json` (local data).
 * Keys are measured one at a time, the most recently requested first.
 */
export class FontMeasures {
  private readonly file: KeptFile;
  /** Facts in the order they were learned (a Map keeps insertion order). */
  private readonly facts = new Map<string, FontMeasureFacts>();
  private readonly failed = new Set<string>();
  private readonly queue: { key: string; load: FontBytesLoader }[] = [];
  private readonly listeners = new Set<() => void>();
  private revision = 0;
  private loading: Promise<void> | undefined;
  private running = false;
  private saveScheduled = false;

  constructor(
    storage: FontStoreStorage,
    private readonly measure: MeasureFont,
    private readonly reportError: (error: unknown) => void,
    private readonly timers: MeasureTimers = { setTimeout: (run, ms) => setTimeout(run, ms) },
  ) {
    this.file = new KeptFile(storage, "local", FONT_MEASURES_FILE);
  }

  /** Reads the file once (later calls share the first read); facts already known are kept. */
  load(): Promise<void> {
    this.loading ??= this.file.read(parseMeasures).then(
      (stored) => {
        for (const [key, facts] of stored ?? []) if (!this.facts.has(key)) this.facts.set(key, facts);
        this.changed();
      },
      (error: unknown) => this.reportError(error),
    );
    return this.loading;
  }

  get(key: string): FontMeasureFacts | undefined {
    return this.facts.get(key);
  }

  /** Whether measuring this key failed during this run. */
  unreadable(key: string): boolean {
    return this.failed.has(key);
  }

  /** Queues a key unless it is measured or failed; asking again moves it to the front. */
  request(key: string, load: FontBytesLoader): void {
    if (this.facts.has(key) || this.failed.has(key)) return;
    const at = this.queue.findIndex((q) => q.key === key);
    if (at >= 0) this.queue.splice(at, 1);
    this.queue.push({ key, load });
    void this.run();
  }

  /** Stores facts measured elsewhere. */
  remember(key: string, facts: FontMeasureFacts): void {
    this.learn(key, facts);
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getRevision = (): number => this.revision;

  /** Settles when the file's writes so far have settled. */
  idle(): Promise<void> {
    return this.file.idle();
  }

  private async run(): Promise<void> {
    if (this.running) return;
    this.running = true;
    try {
      await this.load();
      for (let next = this.queue.pop(); next; next = this.queue.pop()) await this.measureOne(next.key, next.load);
    } finally {
      this.running = false;
    }
  }

  private async measureOne(key: string, load: FontBytesLoader): Promise<void> {
    if (this.facts.has(key)) return;
    try {
      const bytes = await load();
      if (!bytes) {
        this.failed.add(key);
        this.changed();
        return;
      }
      this.learn(key, await this.measure(bytes));
    } catch (error) {
      this.failed.add(key);
      this.reportError(error);
      this.changed();
    }
  }

  private learn(key: string, facts: FontMeasureFacts): void {
    this.facts.delete(key);
    this.facts.set(key, facts);
    this.changed();
    if (this.saveScheduled) return;
    this.saveScheduled = true;
    this.timers.setTimeout(() => {
      this.saveScheduled = false;
      this.save();
    }, MEASURES_SAVE_DELAY_MS);
  }

  private save(): void {
    const fonts: Record<string, { m: number | null; p: 0 | 1 }> = {};
    for (const [key, facts] of [...this.facts].slice(-MAX_MEASURED_FONTS))
      fonts[key] = { m: facts.minRows, p: facts.pixel ? 1 : 0 };
    this.file.write(JSON.stringify({ v: 1, fonts })).catch((error: unknown) => this.reportError(error));
  }

  private changed(): void {
    this.revision++;
    for (const listener of this.listeners) listener();
  }
}
