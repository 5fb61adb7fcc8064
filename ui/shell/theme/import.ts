import { isBuiltInTheme } from "./built-in";
import { isOpaqueThemeColor, isThemeColor } from "./color";
import {
  CUSTOM_THEME_ID,
  isGuardRailToken,
  isThemeToken,
  REQUIRED_TOKENS,
  type Theme,
  type ThemeColor,
  type ThemeToken,
} from "./tokens";

export type ThemeImportError =
  | "bad-json"
  | "not-an-object"
  | "bad-schema-version"
  | "newer-schema-version"
  | "bad-id"
  | "bad-name"
  | "bad-mode"
  | "missing-tokens"
  | "missing-required-token"
  | "bad-hex";

/** What the reader changed or set aside in an accepted document. */
export type ThemeImportNote =
  | { readonly code: "dropped-unknown-tokens"; readonly keys: readonly string[] }
  | { readonly code: "ignored-guardrail-tokens"; readonly keys: readonly string[] }
  | { readonly code: "reset-based-on"; readonly value: unknown }
  | { readonly code: "renamed-id"; readonly from: string; readonly to: string };

export type ThemeImportResult =
  | { readonly ok: true; readonly theme: Theme; readonly notes: readonly ThemeImportNote[] }
  | { readonly ok: false; readonly error: ThemeImportError; readonly detail?: string };

const MAX_NAME = 40;
const RENAME_BASE = 44;

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const fail = (error: ThemeImportError, detail?: string): ThemeImportResult =>
  detail === undefined ? { ok: false, error } : { ok: false, error, detail };

/** An id that is neither built in nor taken: the id, or its first 44 characters and "-2", "-3", ... */
function freeId(id: string, taken: readonly string[]): string {
  if (!isBuiltInTheme(id) && !taken.includes(id)) return id;
  const base = id.slice(0, RENAME_BASE);
  let n = 2;
  while (isBuiltInTheme(`${base}-${n}`) || taken.includes(`${base}-${n}`)) n++;
  return `${base}-${n}`;
}

/**
 * Reads a theme document (its text or the parsed value). Errors are
 * returned, never thrown. Tokens a custom theme may not set are set aside
 * with a note, and an id that clashes with a built-in or taken id is renamed.
 */
export function importThemeFile(value: unknown, takenIds: readonly string[] = []): ThemeImportResult {
  let doc = value;
  if (typeof value === "string") {
    try {
      doc = JSON.parse(value);
    } catch {
      return fail("bad-json");
    }
  }
  if (!isRecord(doc)) return fail("not-an-object");

  const version = doc.schemaVersion;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1) return fail("bad-schema-version");
  if (version > 1) return fail("newer-schema-version", String(version));
  const { id, name, mode, tokens } = doc;
  if (typeof id !== "string" || !CUSTOM_THEME_ID.test(id)) return fail("bad-id");
  if (typeof name !== "string" || name.trim() === "" || name.trim().length > MAX_NAME) return fail("bad-name");
  if (mode !== "light" && mode !== "dark") return fail("bad-mode");
  if (!isRecord(tokens)) return fail("missing-tokens");

  for (const token of REQUIRED_TOKENS) {
    if (!(token in tokens)) return fail("missing-required-token", token);
    if (!isOpaqueThemeColor(tokens[token])) return fail("bad-hex", token);
  }
  const kept: Partial<Record<ThemeToken, ThemeColor>> = {};
  const dropped: string[] = [];
  const ignored: string[] = [];
  for (const [key, color] of Object.entries(tokens)) {
    if (!isThemeToken(key)) dropped.push(key);
    else if (isGuardRailToken(key)) ignored.push(key);
    else if (!isThemeColor(color)) return fail("bad-hex", key);
    else kept[key] = color.toUpperCase();
  }

  const notes: ThemeImportNote[] = [];
  if (dropped.length > 0) notes.push({ code: "dropped-unknown-tokens", keys: dropped });
  if (ignored.length > 0) notes.push({ code: "ignored-guardrail-tokens", keys: ignored });

  let basedOn = doc.basedOn;
  if (typeof basedOn !== "string" || !isBuiltInTheme(basedOn)) {
    if (basedOn !== null && basedOn !== undefined) notes.push({ code: "reset-based-on", value: basedOn });
    basedOn = mode === "light" ? "linen" : "charcoal";
  }

  const finalId = freeId(id, takenIds);
  if (finalId !== id) notes.push({ code: "renamed-id", from: id, to: finalId });

  return {
    ok: true,
    theme: { schemaVersion: 1, id: finalId, name: name.trim(), basedOn: basedOn as string, mode, tokens: kept },
    notes,
  };
}
