import { CHART_FILE_EXT } from "../text";

/** What the scrubber knows about this machine. */
export interface ScrubContext {
  /** The user's home folder as the services gave it, or null. */
  readonly homeDir: string | null;
  /** The computer's name, where the services give it. */
  readonly hostName?: string | null;
}

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** The end of a path part: a slash of either kind, the end of the text, or a character no name holds. */
const PART_END = `(?=[\\\\/]|$|[\\s"'()<>|,;])`;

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
  // Only the whole folder: "/home/jo" is not the start of "/home/joan".
  return new RegExp(`${parts.map(escapeRegExp).join("[\\\\/]+")}${PART_END}`, "gi");
}

/** A path: a run of text that holds a slash of either kind. */
const PATH = /[^\s"'<>|]*[\\/][^\s"'<>|]*/g;

/** The user's name: the home folder's last part (too short a name would rub out common words). */
function userNameOf(homeDir: string | null): string | null {
  const last = homeDir
    ?.split(/[\\/]+/)
    .filter((part) => part !== "")
    .pop();
  return last !== undefined && last.length >= 3 && !/^[A-Za-z]:$/.test(last) ? last : null;
}

/** A name wherever it stands in a path, between characters a name does not run on through. */
function namePattern(name: string | null | undefined): RegExp | null {
  if (!name || name.length < 3) return null;
  return new RegExp(`(?<![A-Za-z0-9])${escapeRegExp(name)}(?![A-Za-z0-9])`, "gi");
}

const B64 = "[A-Za-z0-9_-]";

// Each step is [pattern, replacement]; they run in this order.
const FIXED_STEPS: readonly (readonly [RegExp, string])[] = [
  // Share links' keys: the part of a link after /s/ or /t/, and the keys themselves wherever they stand.
  [/(\/[st]\/)[^\s/?#"'<>]+/g, "$1<token>"],
  [/\bvqs1_[A-Za-z0-9_-]+/g, "<token>"],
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
  // Chart file names, only as far as the name goes: the whole last part of a
  // quoted path (names may hold blanks there), else the one word that ends in
  // the extension, never the words written before it.
  [
    new RegExp(`(?<=["'](?:[^"'\\r\\n]*[\\\\/])?)[^\\\\/\\r\\n"':*?<>|]+\\.${CHART_FILE_EXT}(?=["'])`, "gi"),
    `<chart>.${CHART_FILE_EXT}`,
  ],
  [new RegExp(`[^\\s\\\\/"':*?<>|]+\\.${CHART_FILE_EXT}\\b`, "gi"), `<chart>.${CHART_FILE_EXT}`],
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

interface MachinePatterns {
  readonly context: ScrubContext;
  readonly home: RegExp | null;
  /** The user's and the computer's names, as they stand in paths. */
  readonly names: readonly RegExp[];
}

let last: MachinePatterns | null = null;

/** Every line of a page has the same machine: its patterns are built once. */
function patternsOf(context: ScrubContext): MachinePatterns {
  if (last?.context.homeDir !== context.homeDir || last.context.hostName !== context.hostName) {
    const names = [namePattern(userNameOf(context.homeDir)), namePattern(context.hostName)];
    last = { context, home: homePattern(context.homeDir), names: names.filter((name) => name !== null) };
  }
  return last;
}

/**
 * Removes personal details from a text: home and user folders, the user's
 * and the computer's names in any other path, cloud folders, network
 * shares, chart file names, e-mail addresses, share links' keys and
 * token-like strings. Problem reports use this; the log adds colours
 * (`scrubLogLine`).
 */
export function scrubText(text: string, context: ScrubContext): string {
  let out = text;
  const { home, names } = patternsOf(context);
  if (home) out = out.replace(home, "~");
  for (const [pattern, replacement] of FIXED_STEPS) out = out.replace(pattern, replacement);
  if (names.length > 0) {
    out = out.replace(PATH, (path) => names.reduce((kept, name) => kept.replace(name, "<user>"), path));
  }
  return out;
}

/** `scrubText`, then colour values: what every log line passes before it is kept. */
export function scrubLogLine(line: string, context: ScrubContext): string {
  let out = scrubText(line, context);
  for (const [pattern, replacement] of COLOR_STEPS) out = out.replace(pattern, replacement);
  return out;
}
