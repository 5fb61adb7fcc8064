import { packRgb } from "../color/convert";
import { setExtensionsCommand } from "../edits/extension-edit";
import type { DocumentCommand } from "../edits/types";
import { CoreError } from "../pattern/errors";
import type { Pattern } from "../pattern/types";

export const COLOR_CHECK_KEY = "marrowlace.colorCheck";

/** A colour pair the user accepted in the colour check, with the colours it had then. */
export interface DismissedPair {
  readonly a: number;
  readonly b: number;
  /** Packed colours of `a` and `b` when the pair was accepted. */
  readonly rgbA: number;
  readonly rgbB: number;
}

/** The key of an unordered pair of palette keys. */
export function colorPairKey(a: number, b: number): number {
  return Math.min(a, b) * 65536 + Math.max(a, b);
}

const isInt = (v: unknown, max: number): v is number =>
  Number.isInteger(v) && (v as number) >= 0 && (v as number) <= max;

/** The stored pairs that are well formed; empty for a missing or unreadable record. */
export function dismissedPairs(pattern: Pattern): DismissedPair[] {
  const record = pattern.extensions[COLOR_CHECK_KEY] as { version?: unknown; dismissed?: unknown } | undefined;
  if (!record || typeof record !== "object" || record.version !== 1 || !Array.isArray(record.dismissed)) return [];
  return record.dismissed.filter((p): p is DismissedPair => {
    if (!p || typeof p !== "object") return false;
    const { a, b, rgbA, rgbB } = p as Record<string, unknown>;
    return isInt(a, 65535) && isInt(b, 65535) && a !== b && isInt(rgbA, 0xffffff) && isInt(rgbB, 0xffffff);
  });
}

function isLive(pattern: Pattern, pair: DismissedPair): boolean {
  const a = pattern.palette.find((e) => e.key === pair.a);
  const b = pattern.palette.find((e) => e.key === pair.b);
  return !!a && !!b && packRgb(a.rgb) === pair.rgbA && packRgb(b.rgb) === pair.rgbB;
}

/** Pair keys of dismissed pairs whose colours are still the ones accepted; the colour check skips them. */
export function liveDismissedPairs(pattern: Pattern): Set<number> {
  return new Set(
    dismissedPairs(pattern)
      .filter((p) => isLive(pattern, p))
      .map((p) => colorPairKey(p.a, p.b)),
  );
}

function recordOf(pairs: readonly DismissedPair[]): unknown {
  return pairs.length === 0 ? undefined : { version: 1, dismissed: pairs };
}

/** Accepts a pair; stale entries (either colour changed since) are dropped on the way. */
export function dismissColorPair(a: number, b: number, label = "It's fine"): DocumentCommand {
  return setExtensionsCommand("dismissColorPair", label, (pattern) => {
    const entryA = pattern.palette.find((e) => e.key === a);
    const entryB = pattern.palette.find((e) => e.key === b);
    if (!entryA || !entryB || a === b) {
      throw new CoreError("UNKNOWN_PALETTE_KEY", `Cannot dismiss pair ${a}/${b}: not two palette colours.`, { a, b });
    }
    const [low, high] = a < b ? [entryA, entryB] : [entryB, entryA];
    const pairKey = colorPairKey(a, b);
    const kept = dismissedPairs(pattern).filter((p) => isLive(pattern, p) && colorPairKey(p.a, p.b) !== pairKey);
    const pair = { a: low.key, b: high.key, rgbA: packRgb(low.rgb), rgbB: packRgb(high.rgb) };
    return { [COLOR_CHECK_KEY]: recordOf([...kept, pair]) };
  });
}

/** Flags a dismissed pair again. */
export function restoreColorPair(a: number, b: number, label = "Check again"): DocumentCommand {
  return setExtensionsCommand("restoreColorPair", label, (pattern) => {
    const pairKey = colorPairKey(a, b);
    const stored = dismissedPairs(pattern);
    const kept = stored.filter((p) => colorPairKey(p.a, p.b) !== pairKey);
    return kept.length === stored.length ? {} : { [COLOR_CHECK_KEY]: recordOf(kept) };
  });
}
