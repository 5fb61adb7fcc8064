// The stash settings of the remote settings group and what a count owns.
import { ownValue } from "../amounts/numbers";
import type { StashCount } from "./entry";

export interface StashSettings {
  /** What "a bit left" counts as, in percent of a skein: above 0 and below 100. */
  readonly bitLeftPercent: number;
  /** The own-item form offers thread and beads. */
  readonly threadBeads: boolean;
}

export const DEFAULT_STASH_SETTINGS: StashSettings = { bitLeftPercent: 33, threadBeads: true };

/** The settings of the remote `stash` group; a missing or bad value takes its default. */
export function readStashSettings(group: unknown): StashSettings {
  const percent = ownValue(group, "bitLeftPercent");
  const threadBeads = ownValue(group, "threadBeads");
  return {
    bitLeftPercent:
      typeof percent === "number" && percent > 0 && percent < 100 ? percent : DEFAULT_STASH_SETTINGS.bitLeftPercent,
    threadBeads: typeof threadBeads === "boolean" ? threadBeads : DEFAULT_STASH_SETTINGS.threadBeads,
  };
}

/** Skeins a count owns: "bitLeft" is `bitLeftPercent` / 100 of a skein, a number of 0 or more itself. */
export function ownedSkeins(count: StashCount, settings: Pick<StashSettings, "bitLeftPercent">): number {
  if (count === "bitLeft") return settings.bitLeftPercent / 100;
  if (typeof count === "number" && Number.isFinite(count) && count >= 0) return count;
  throw new RangeError(
    `ownedSkeins: a count is "bitLeft" or a number ≥ 0 (got ${typeof count === "string" ? JSON.stringify(count) : String(count)}).`,
  );
}
