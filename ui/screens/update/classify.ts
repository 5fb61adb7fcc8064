export type FailureCategory =
  | "notInstalled"
  | "busy"
  | "signature"
  | "disk"
  | "offline"
  | "interrupted"
  | "install"
  | "other";
export type UpdateOperation = "check" | "install";

export const FAILURE_CATEGORIES: readonly FailureCategory[] = [
  "notInstalled",
  "busy",
  "signature",
  "disk",
  "offline",
  "interrupted",
  "install",
  "other",
];

// Tried in order; the first that matches wins. The native updater rejects
// with plain texts, so the words are all there is to go by. A signature
// that is not valid base64 names no signature ("Invalid symbol 33, offset
// 4.", "Invalid padding", "Invalid input length: 5"), and libcurl's host
// and connection failures say "Could not resolve host" or "Couldn't
// connect": these count as what they are. The system's package
// installation answers first: a package it did not take ("downloaded, not
// installed", with the verified file's path) and another installation
// holding its lock leave the running program as it was.
const PATTERNS: readonly (readonly [FailureCategory, RegExp])[] = [
  ["notInstalled", /downloaded, not installed/],
  ["busy", /another installation holds the package system's lock/],
  [
    "signature",
    /signature|verify|verification|minisign|checksum|invalid (?:last )?symbol \d+, offset|invalid padding|invalid input length/,
  ],
  ["disk", /enospc|disk.*(full|space)|not enough.*space|no space left/],
  [
    "offline",
    /offline|dns|network.*unreachable|no internet|not connected|failed to connect|connection refused|could not resolve|couldn't resolve|couldn't connect/,
  ],
  ["interrupted", /interrupted|timed? ?out|timeout|connection reset|download/],
];
const INSTALL = /install|restart|relaunch|permission|access denied/;
const STATUS = /(?:^|\s)([45]\d\d)(?=\s|$)/;

function failureText(failure: unknown): string {
  const message =
    typeof failure === "object" && failure !== null && "message" in failure
      ? (failure as { message: unknown }).message
      : failure;
  return String(message);
}

export interface ClassifiedFailure {
  readonly category: FailureCategory;
  /** The operation, "/", the category and " HTTP <status>" when the text names one. */
  readonly diagnostic: string;
  /** The verified package the system did not install, as the text names it ("at path \"…\"", backslashes doubled). */
  readonly packagePath: string | null;
}

/** The categories after which the program runs on as it was: nothing was installed and nothing shut down. */
export const KEEPS_RUNNING: readonly FailureCategory[] = ["notInstalled", "busy"];

const AT_PATH = /at path "(.*)"$/s;

/** Sorts a native rejection into what the user can act on; `afterQuit` when the quit preparation had succeeded. */
export function classifyUpdateFailure(
  failure: unknown,
  operation: UpdateOperation,
  afterQuit = false,
): ClassifiedFailure {
  const original = failureText(failure);
  const text = original.toLowerCase();
  const found = PATTERNS.find(([, pattern]) => pattern.test(text))?.[0];
  const category = found ?? (afterQuit || INSTALL.test(text) ? "install" : "other");
  const status = STATUS.exec(text)?.[1];
  const path = category === "notInstalled" ? (AT_PATH.exec(original)?.[1] ?? null) : null;
  return {
    category,
    diagnostic: `${operation}/${category}${status ? ` HTTP ${status}` : ""}`,
    packagePath: path === null ? null : path.replaceAll("\\\\", "\\"),
  };
}
