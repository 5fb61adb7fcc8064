import type { ListenFailure } from "./types";

const FAILURE_WORDS: readonly ListenFailure[] = [
  "micDenied",
  "noMic",
  "speechDenied",
  "languageMissing",
  "notOffline",
  "reinstall",
  "unavailable",
];

/** Only these exact strings are failure words; anything else an engine throws counts as `unavailable`. */
export const isListenFailure = (value: unknown): value is ListenFailure =>
  typeof value === "string" && (FAILURE_WORDS as readonly string[]).includes(value);

export const asListenFailure = (value: unknown): ListenFailure => (isListenFailure(value) ? value : "unavailable");
