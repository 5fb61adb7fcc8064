// The live preview: conversions run in the photo engine while the settings
// change. Runs are debounced so a dragged slider does not queue them, only
// the newest run's answer is taken, and a settings change cancels the run
// that is waiting. The first run may have been started before the screen
// could ask for it; the screen's first request takes it over when it asks
// for the same.
import type { EngineRunResult, EngineRunSettings, PhotoEngine } from "../../../photo";
import { previewKey } from "../settings/run";

/** Quiet time after a change before the next run starts (the first run starts at once). */
export const PREVIEW_DEBOUNCE_MS = 150;

export interface PreviewState {
  /** The latest chart (with the settings the engine ran) and the key of the settings asked for. */
  readonly chart: EngineRunResult | null;
  readonly chartKey: string | null;
  /** A run is waiting or working. */
  readonly updating: boolean;
  /** The latest run failed; cleared when a later run succeeds. */
  readonly failed: boolean;
  /** The recommended colour count of the latest run that asked for one. */
  readonly recommended?: number;
}

/** The picture a preview runs on: the combined picture's plan key (empty while one picture is shown) and its size. */
export const pictureKeyOf = (combinedKey: string, width: number, height: number): string =>
  `${combinedKey}|${width}x${height}`;

/** A preview request's key: the run, the picture it runs on and the count of edits written into that picture. */
export const requestKey = (settings: EngineRunSettings, pictureKey: string, edits: number): string =>
  `${previewKey(settings)}#${pictureKey}|e${edits}`;

/** A preview run started ahead of the screen's first request, with the key and recommendation it was started for. */
export interface EarlyPreview {
  readonly key: string;
  readonly recommend: boolean;
  readonly job: number;
  readonly done: Promise<EngineRunResult | undefined>;
}

/** Starts the run the screen is expected to ask for first. */
export function startEarlyPreview(
  engine: Pick<PhotoEngine, "run">,
  settings: EngineRunSettings,
  recommend: boolean,
  key = previewKey(settings),
): EarlyPreview {
  return { key, recommend, ...engine.run(settings, { recommend }) };
}

export const NO_PREVIEW: PreviewState = { chart: null, chartKey: null, updating: false, failed: false };

/** The preview is current when it was made with these settings and nothing newer is on its way. */
export const isCurrent = (state: PreviewState, key: string): boolean =>
  state.chart !== null && state.chartKey === key && !state.updating;

type Timers = { set(run: () => void, ms: number): unknown; clear(handle: unknown): void };
const REAL_TIMERS: Timers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

export class PreviewRunner {
  private state: PreviewState = NO_PREVIEW;
  private wantedKey: string | null = null;
  private timer: unknown = null;
  private job: number | null = null;
  private started = false;
  private closed = false;

  constructor(
    private readonly engine: Pick<PhotoEngine, "run" | "cancel">,
    private readonly onChange: (state: PreviewState) => void,
    private readonly timers: Timers = REAL_TIMERS,
    /** A run started for the first request; another first request cancels it. */
    private early: EarlyPreview | null = null,
  ) {}

  /**
   * Asks for a preview of these settings; nothing happens when they are the
   * ones already asked for. `key` stands for the settings and the picture
   * they run on (the engine's picture changes when pictures are combined).
   */
  request(settings: EngineRunSettings, recommend: boolean, key = previewKey(settings)): void {
    if (this.closed || key === this.wantedKey) return;
    this.wantedKey = key;
    // Any request ends the early run, unless it is the run this one asks for.
    const taken = this.early?.key === key && this.early.recommend === recommend ? this.early : null;
    if (taken) this.early = null;
    this.abandon();
    this.set({ ...this.state, updating: true });
    const start = () => {
      this.timer = null;
      this.start(settings, key, recommend);
    };
    if (taken) {
      this.started = true;
      this.follow(taken.job, taken.done, key, recommend);
    } else if (this.started) this.timer = this.timers.set(start, PREVIEW_DEBOUNCE_MS);
    else {
      this.started = true;
      start();
    }
  }

  /** Stops delivering; a waiting run is cancelled. */
  dispose(): void {
    this.abandon();
    this.closed = true;
  }

  private abandon(): void {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
    if (this.job !== null) this.engine.cancel(this.job);
    this.job = null;
    if (this.early) this.engine.cancel(this.early.job);
    this.early = null;
  }

  private start(settings: EngineRunSettings, key: string, recommend: boolean): void {
    const { job, done } = this.engine.run(settings, { recommend });
    this.follow(job, done, key, recommend);
  }

  /** Takes the answer of that job, unless a newer request replaced it or the runner was disposed. */
  private follow(job: number, done: Promise<EngineRunResult | undefined>, key: string, recommend: boolean): void {
    this.job = job;
    done.then(
      (chart) => {
        if (this.closed || this.job !== job || !chart) return;
        this.job = null;
        const recommended =
          recommend && chart.recommendedColors !== undefined ? chart.recommendedColors : this.state.recommended;
        this.set({ chart, chartKey: key, updating: false, failed: false, recommended });
      },
      () => {
        if (this.closed || this.job !== job) return;
        this.job = null;
        this.set({ ...this.state, updating: false, failed: true });
      },
    );
  }

  private set(state: PreviewState): void {
    this.state = state;
    this.onChange(state);
  }
}
