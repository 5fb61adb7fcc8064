// The dead-code check: an export nothing uses (no other file names it and its
// own file does not use it either), and a "not in this build" text of a window
// the boot's dialog table draws. Names are compared as words, so an export
// reached through an index's `export *` counts wherever it is used.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";

/**
 * Files whose exports need no user: tests and their helpers, benches and the
 * entry points the bundler or a worker loads by path.
 */
const EXEMPT = [
  /\.test\.tsx?$/,
  /(^|\/)testing(\/|\.tsx?$)/,
  /(^|\/)bench\//,
  /^bench-support\//,
  /^e2e\//,
  /^main\.tsx$/,
  /\.worker\.ts$/,
];

/** The "not in this build" texts the commands' tests read, which draw no dialog: their reasons need a text. */
export const TEST_DIALOG_REASONS: readonly string[] = [
  // The commands' test registry (shell/app-commands/testing.ts) draws no dialog kind unless a test asks for one.
  "print",
  "shopPictures",
  "buyerCopies",
  "checkLeak",
  "timelapse",
  "settings",
  "selectionMenu",
  "update",
  "about",
  "account",
  "report",
  "shortcuts",
  "pmCombine",
];

const DECLARED =
  /^export\s+(?:declare\s+)?(?:default\s+)?(?:async\s+)?(?:function\*?|const|let|class|interface|type|enum|abstract\s+class)\s+([A-Za-z_$][\w$]*)/gm;
const WORD = /[A-Za-z_$][\w$]*/g;

export interface UnusedReport {
  /** "file: name" of each export nothing uses. */
  readonly exports: string[];
  /** "key" of each missing text whose window the dialog table draws. */
  readonly staleTexts: string[];
}

/** The dialog kinds of the boot's table, read from its source. */
export function dialogKindsOf(bootDialogs: string): string[] {
  const start = bootDialogs.indexOf("    table = {");
  const body = bootDialogs.slice(start, bootDialogs.indexOf("\n    };", start));
  return [...body.matchAll(/^ {6}(\w+):/gm)].map(([, kind]) => kind);
}

/** Every source and script under the folders, by path relative to the first (the interface's folder). */
export function readCheckedTree(root: string, ...more: string[]): Map<string, string> {
  const files = new Map<string, string>();
  const checks = join(root, "checks");
  const walk = (folder: string) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      // The checks' own tests name what they plant.
      if (["node_modules", "dist"].includes(entry.name) || entry.name.startsWith(".") || path === checks) continue;
      if (entry.isDirectory()) walk(path);
      else if (/\.(tsx?|mjs|js)$/.test(entry.name)) files.set(relative(root, path), readFileSync(path, "utf8"));
    }
  };
  for (const folder of [root, ...more]) walk(folder);
  return files;
}

export function findUnused(files: Map<string, string>, dialogKinds: readonly string[]): UnusedReport {
  const users = new Map<string, number>();
  for (const text of files.values()) {
    for (const word of new Set(text.match(WORD))) users.set(word, (users.get(word) ?? 0) + 1);
  }
  const exports: string[] = [];
  for (const [file, text] of files) {
    if (!/\.tsx?$/.test(file) || EXEMPT.some((pattern) => pattern.test(file))) continue;
    for (const [, name] of text.matchAll(DECLARED)) {
      const own = text.match(new RegExp(`(?<![\\w$])${name.replace(/\$/g, "\\$")}(?![\\w$])`, "g"))?.length ?? 0;
      if (users.get(name) === 1 && own <= 1) exports.push(`${file}: ${name}`);
    }
  }
  const staleTexts: string[] = [];
  for (const text of files.values()) {
    for (const [, kind] of text.matchAll(/^\s*"shell\.missing\.(\w+)":/gm)) {
      if (dialogKinds.includes(kind) && !TEST_DIALOG_REASONS.includes(kind)) staleTexts.push(`shell.missing.${kind}`);
    }
  }
  return { exports: exports.sort(), staleTexts: staleTexts.sort() };
}
