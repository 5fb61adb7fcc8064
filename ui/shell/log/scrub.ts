import { CHART_FILE_EXT } from "../text";

/** What the scrubber knows about this machine. */
export interface ScrubContext {
  /** The user's home folder as the services gave it, or null. */
  readonly homeDir: string | null;
}

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/**
 * The home folder with any run of slashes or backslashes between its parts:
 * both slash forms, and the doubled backslashes of a path inside a JSON
 * string in a log field.
 */
function homePattern(homeDir: string | null): RegExp | null {
  if (homeDir === null || homeDir.length <= 3) return null;
  const parts = homeDir.split(/[\\/]+/);
  while (parts.length > 1 && parts[parts.length - 1] === "") parts.pop();
  if (parts.every((part) => part === "")) return null;
  return new RegExp(parts.map(escapeRegExp).join("[\\\\/]+"), "gi");
}

const B64 = "[A-Za-z0-9_-]";

// Each step is [pattern, replacement]; they run in this order.
const FIXED_STEPS: readonly (readonly [RegExp, string])[] = [
  // Windows user folders.
  [/\b[A-Za-z]:[\\/]+Users[\\/]+[^\\/:*?"<>|\r\n]+/gi, "~"],
  // Unix home folders, after a start, space, quote, bracket, "=" or ":".
  [/(^|[\s"'(=:])\/(?:Users|home)\/[^/\s"')]+/g, "$1~"],
  // Organisation cloud folders ("OneDrive - Company Name").
  [/OneDrive\s*-\s*[^\\/\r\n"']+/gi, "OneDrive"],
  // Network shares, first as a log field's JSON string holds them (every
  // backslash doubled), then as written.
  [/\\\\\\\\[^\\\s]+\\\\[^\\\s]+/g, "\\\\\\\\<server>\\\\<share>"],
  [/\\\\[^\\\s]+\\[^\\\s]+/g, "\\\\<server>\\<share>"],
  // Chart file names.
  [new RegExp(`[^\\\\/\\r\\n"':*?<>|]+\\.${CHART_FILE_EXT}\\b`, "gi"), `<chart>.${CHART_FILE_EXT}`],
  // E-mail addresses.
  [/[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/g, "<email>"],
  // Token-like words: a signed web token (its first part is Base64 of `{"`,
  // whose third character depends on the next byte: I to L), a long
  // URL-safe Base64 run (a whole word of those characters, "-" included),
  // or a long hexadecimal run.
  [new RegExp(`(?<!${B64})(?:ey[I-L]${B64}{3,}\\.${B64}{6,}\\.${B64}{6,}|${B64}{40,})(?!${B64})`, "g"), "<secret>"],
  [/\b[0-9a-fA-F]{32,}\b/g, "<secret>"],
];

const COLOR_STEPS: readonly (readonly [RegExp, string])[] = [
  [/#(?:[0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3,4})\b/g, "<color>"],
  [/\b(?:rgba?|hsla?)\(\s*[^()]{1,60}\)/gi, "<color>"],
];

let lastHome: { readonly homeDir: string | null; readonly pattern: RegExp | null } = { homeDir: null, pattern: null };

/** Every line of a page has the same home folder: its pattern is built once. */
function homePatternOf(homeDir: string | null): RegExp | null {
  if (lastHome.homeDir !== homeDir) lastHome = { homeDir, pattern: homePattern(homeDir) };
  return lastHome.pattern;
}

/**
 * Removes personal details from a text: home and user folders, cloud
 * folders, network shares, chart file names, e-mail addresses and token-like
 * strings. Problem reports use this; the log adds colours (`scrubLogLine`).
 */
export function scrubText(text: string, context: ScrubContext): string {
  let out = text;
  const home = homePatternOf(context.homeDir);
  if (home) out = out.replace(home, "~");
  for (const [pattern, replacement] of FIXED_STEPS) out = out.replace(pattern, replacement);
  return out;
}

/** `scrubText`, then colour values: what every log line passes before it is kept. */
export function scrubLogLine(line: string, context: ScrubContext): string {
  let out = scrubText(line, context);
  for (const [pattern, replacement] of COLOR_STEPS) out = out.replace(pattern, replacement);
  return out;
}
