// The live preview: conversions run in the photo engine while the settings
// change. Runs are debounced so a dragged slider does not queue them, only
// the newest run's answer is taken, and a settings change cancels the run
// that is waiting.
import type { EngineRunResult, EngineRunSettings, PhotoEngine } from "../../photo";
import { previewKey } from "./state";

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
  ) {}

  /**
   * Asks for a preview of these settings; nothing happens when they are the
   * ones already asked for. `key` stands for the settings and the picture
   * they run on (the engine's picture changes when pictures are combined).
   */
  request(settings: EngineRunSettings, recommend: boolean, key = previewKey(settings)): void {
    if (this.closed || key === this.wantedKey) return;
    this.wantedKey = key;
    this.abandon();
    this.set({ ...this.state, updating: true });
    const start = () => {
      this.timer = null;
      this.start(settings, key, recommend);
    };
    if (this.started) this.timer = this.timers.set(start, PREVIEW_DEBOUNCE_MS);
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
  }

  private start(settings: EngineRunSettings, key: string, recommend: boolean): void {
    const { job, done } = this.engine.run(settings, { recommend });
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
