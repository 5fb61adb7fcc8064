import type { Translate } from "../text";

interface Parsed {
  readonly core: readonly number[];
  readonly pre: readonly string[];
}

const BUILD_PART = /\+[0-9A-Za-z.-]+$/;

function parse(version: string): Parsed | null {
  const match = /^v?(\d+(?:\.\d+)*)(?:-([0-9A-Za-z.-]+))?$/.exec(version.trim().replace(BUILD_PART, ""));
  if (!match) return null;
  return { core: (match[1] ?? "").split(".").map(Number), pre: match[2] ? match[2].split(".") : [] };
}

function comparePre(a: readonly string[], b: readonly string[]): number {
  if (a.length === 0 || b.length === 0) return b.length - a.length;
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    const x = a[i];
    const y = b[i];
    if (x === undefined || y === undefined) return x === undefined ? -1 : 1;
    const nx = /^\d+$/.test(x) ? Number(x) : null;
    const ny = /^\d+$/.test(y) ? Number(y) : null;
    if (nx !== null && ny !== null && nx !== ny) return nx - ny;
    if ((nx === null) !== (ny === null)) return nx === null ? 1 : -1;
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}

/** Whether `running` comes before `minimum` (numbers part by part, a pre-release before its release); false when either cannot be read. */
export function isVersionBelow(running: string, minimum: string): boolean {
  const a = parse(running);
  const b = parse(minimum);
  if (!a || !b) return false;
  for (let i = 0; i < Math.max(a.core.length, b.core.length); i++) {
    const diff = (a.core[i] ?? 0) - (b.core[i] ?? 0);
    if (diff !== 0) return diff < 0;
  }
  return comparePre(a.pre, b.pre) < 0;
}

/** A version as people read it: trimmed, without its build part; "-beta.N" and "-rc.N" spelled out. */
export function versionLabel(version: string, t: Translate): string {
  const plain = version.trim().replace(BUILD_PART, "");
  const match = /^(\d+\.\d+\.\d+)-(beta|rc)\.(\d+)$/.exec(plain);
  if (!match) return plain;
  const [, core = "", kind, number = ""] = match;
  const key = kind === "beta" ? "version.label.beta" : "version.label.rc";
  return t(key, { version: core, number: String(Number(number)) });
}
