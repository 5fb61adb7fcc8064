import type { PaletteEntry, Pattern } from "../../document";

export const COLORWAYS_KEY = "marrowlace.colorways";

export interface Colorway {
  readonly id: string;
  readonly name: string;
  /** By palette key as text: the colour fields that replace the entry's. */
  readonly colors: Readonly<Record<string, Partial<PaletteEntry>>>;
}

export interface PrintColorway {
  readonly colorway: Colorway;
  /** The chart with that colourway's palette. */
  readonly pattern: Pattern;
}

const COLOR_FIELDS = ["name", "nameAuto", "abbrev", "rgb", "variegated", "thread", "yarn", "printSymbolColor"] as const;

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

/** The stored colourways, or null when the chart has no usable record. */
function readColorways(pattern: Pattern): { activeId: string | null; colorways: Colorway[] } | null {
  const record = pattern.extensions[COLORWAYS_KEY];
  if (!isRecord(record) || !Array.isArray(record.colorways)) return null;
  const colorways: Colorway[] = [];
  for (const c of record.colorways) {
    if (!isRecord(c) || typeof c.id !== "string") continue;
    colorways.push({
      id: c.id,
      name: typeof c.name === "string" ? c.name : "",
      colors: isRecord(c.colors) ? (c.colors as Colorway["colors"]) : {},
    });
  }
  if (colorways.length === 0) return null;
  return { activeId: typeof record.activeId === "string" ? record.activeId : null, colorways };
}

/** The palette with a colourway's colour fields; a field the colourway lacks is removed from a listed entry. */
function withColorway(pattern: Pattern, colorway: Colorway): Pattern {
  const palette = pattern.palette.map((entry) => {
    const colors = colorway.colors[String(entry.key)];
    if (!isRecord(colors)) return entry;
    const next: Record<string, unknown> = { ...entry };
    for (const field of COLOR_FIELDS) {
      if (colors[field] === undefined) delete next[field];
      else next[field] = colors[field];
    }
    if (typeof next.name !== "string") next.name = "";
    if (typeof next.abbrev !== "string") next.abbrev = "";
    if (!isRecord(next.rgb)) next.rgb = entry.rgb;
    return next as unknown as PaletteEntry;
  });
  return { ...pattern, palette };
}

/**
 * The colourways to print: "all" gives every stored colourway in order (the
 * active one with the chart unchanged); another colourway's id gives that
 * one; anything else the active colourway. A chart without colourways has
 * one, "Original", with its own palette.
 */
export function expandColorways(pattern: Pattern, colorwayId: string): PrintColorway[] {
  const stored = readColorways(pattern);
  if (!stored) return [{ colorway: { id: "original", name: "Original", colors: {} }, pattern }];
  const active = stored.colorways.find((c) => c.id === stored.activeId) ?? stored.colorways[0];
  const expand = (c: Colorway): PrintColorway => ({
    colorway: c,
    pattern: c === active ? pattern : withColorway(pattern, c),
  });
  if (colorwayId === "all") return stored.colorways.map(expand);
  const chosen = stored.colorways.find((c) => c.id === colorwayId);
  return [expand(chosen ?? active)];
}
