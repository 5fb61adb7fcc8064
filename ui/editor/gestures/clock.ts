import type { GestureOptions } from "./types";

/** The options that replace the platform's clock and timers (tests run on a fake clock). */
export type ClockOptions = Pick<GestureOptions, "now" | "setTimer" | "clearTimer">;

export interface Clock {
  now(): number;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

const platformNow = (): number =>
  typeof performance !== "undefined" && typeof performance.now === "function" ? performance.now() : Date.now();

/** The options' clock and timers, or the platform's. */
export function defaultClock(options: ClockOptions): Clock {
  return {
    now: options.now ?? platformNow,
    setTimer: options.setTimer ?? ((callback, ms) => setTimeout(callback, ms)),
    clearTimer: options.clearTimer ?? ((handle) => clearTimeout(handle as ReturnType<typeof setTimeout>)),
  };
}
