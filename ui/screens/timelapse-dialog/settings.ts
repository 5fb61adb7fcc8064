// The `timelapse` settings group as the dialog uses it, and the small text
// forms of its numbers.
import { TIMELAPSE_DEFAULTS } from "../../video/timelapse";

export interface TimelapseSettings {
  readonly lengths: readonly number[];
  readonly fps: readonly number[];
  readonly defaultLength: number;
  readonly defaultFps: number;
  readonly holdSeconds: number;
  readonly endCardSeconds: number;
  readonly marrowlaceCardSeconds: number;
  readonly importRevealSeconds: number;
  readonly bitrate: number;
}

const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/** The list when it is a non-empty list of numbers each within lo..hi, else the fallback. */
function numberList(value: unknown, lo: number, hi: number, fallback: readonly number[]): readonly number[] {
  return Array.isArray(value) && value.length > 0 && value.every((v) => isNumber(v) && v >= lo && v <= hi)
    ? (value as number[])
    : fallback;
}

/** The remote value when the list holds it, else `preferred` when the list holds that, else the list's first. */
const chosen = (value: unknown, list: readonly number[], preferred: number): number =>
  isNumber(value) && list.includes(value) ? value : list.includes(preferred) ? preferred : list[0];

const seconds = (value: unknown): number => (isNumber(value) && value >= 0 && value <= 10 ? value : 1.5);

/** The group's values checked one by one; anything missing or out of range takes its default. */
export function normaliseTimelapseSettings(remote: unknown): TimelapseSettings {
  const r = (typeof remote === "object" && remote !== null ? remote : {}) as Record<string, unknown>;
  const d = TIMELAPSE_DEFAULTS;
  const lengths = numberList(r.lengths, 3, 120, d.lengths);
  const fps = numberList(r.fps, 12, 60, d.fps);
  return {
    lengths,
    fps,
    defaultLength: chosen(r.defaultLength, lengths, d.defaultLength),
    defaultFps: chosen(r.defaultFps, fps, d.defaultFps),
    holdSeconds: seconds(r.holdSeconds),
    endCardSeconds: seconds(r.endCardSeconds),
    marrowlaceCardSeconds: seconds(r.marrowlaceCardSeconds),
    importRevealSeconds: seconds(r.importRevealSeconds),
    bitrate: isNumber(r.bitrate) && r.bitrate >= 500_000 && r.bitrate <= 40_000_000 ? Math.round(r.bitrate) : d.bitrate,
  };
}

/** Seconds as minutes and two-digit seconds: 0:07, 1:30. */
export function clockText(totalSeconds: number): string {
  const whole = Math.max(0, Math.floor(totalSeconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

/** A file's size in megabytes to one decimal, at least 0.1. */
export const megabytesText = (bytes: number): string => Math.max(0.1, Math.round(bytes / 100_000) / 10).toFixed(1);
