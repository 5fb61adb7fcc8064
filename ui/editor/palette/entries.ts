// Plain rules of palette entries: a new entry's letter, name and symbol, the
// letter check, colour uses and skein lengths. No controller, no views.
import type { Rgb } from "../../base/vocabulary";
import {
  countObjectUses,
  layersUsingKey,
  readLayers,
  type Pattern,
  type PaletteEntry,
  type PaletteEntryInput,
  type YarnInfo,
} from "../../document";
import { normalizeShadeCode } from "../../document/yarn-library";
import { letterLabel } from "../../instructions";
import { nameColor, type Translate } from "../../photo/import";
import { assignSymbols } from "../../render";

/** A palette entry not yet in the chart: the document gives it its key. */
export type NewColorEntry = PaletteEntryInput & { readonly order: number };

/** The first of "A" … "Z", "AA", "AB" … that no entry uses as its letter. */
export function nextAbbrev(palette: readonly PaletteEntry[]): string {
  const taken = new Set(palette.map((e) => e.abbrev.trim().toUpperCase()));
  for (let i = 0; ; i++) {
    const label = letterLabel(i);
    if (!taken.has(label)) return label;
  }
}

/**
 * A new colour for the palette: the given name (trimmed) or the automatic
 * one, the next free letter, a symbol no colour uses, and the next order.
 * The key passed to the symbol choice is one no entry holds.
 */
export function newColorEntry(t: Translate, pattern: Pattern, rgb: Rgb, name?: string, yarn?: YarnInfo): NewColorEntry {
  const palette = pattern.palette;
  const given = name?.trim() ?? "";
  const order = palette.reduce((max, e) => Math.max(max, e.order), -1) + 1;
  const freeKey = palette.reduce((max, e) => Math.max(max, e.key), 0) + 1;
  return {
    name:
      given !== ""
        ? given
        : nameColor(
            t,
            rgb,
            palette.map((e) => e.name),
          ),
    ...(given !== "" ? {} : { nameAuto: true }),
    abbrev: nextAbbrev(palette),
    rgb: { r: rgb.r, g: rgb.g, b: rgb.b },
    symbolId: assignSymbols(palette, freeKey, rgb, order),
    order,
    ...(yarn ? { yarn } : {}),
  };
}

/** A letter is 1 to 3 letters or digits of any script once trimmed. */
export function validAbbrev(text: string): boolean {
  return /^[\p{L}\p{N}]{1,3}$/u.test(text.trim());
}

/**
 * Every use of a colour: flattened cells, part stitches and backstitch lines,
 * and each layer that holds or draws it (hidden layers and text layers
 * included, which the flattened cells do not show).
 */
export function colorUses(pattern: Pattern, key: number): number {
  let count = countObjectUses(pattern, key);
  for (const cell of pattern.cells) if (cell === key) count++;
  const stack = readLayers(pattern);
  return stack ? count + layersUsingKey(stack, key).length : count;
}

const METRES_PER_YARD = 0.9144;

/** A skein length in yards as whole metres. */
export const yardsToMetres = (yards: number): number => Math.round(yards * METRES_PER_YARD);

/** A length typed in metres, stored in yards. */
export const metresToYards = (metres: number): number => metres / METRES_PER_YARD;

/** The palette position a dragged colour lands on: the slot (swatch index it goes before), less one when that slot lies after its own place. */
export function dropPosition(from: number, slot: number): number {
  return slot > from ? slot - 1 : slot;
}

/** The yarn fields whose change means the colour is no longer that library shade. */
const IDENTITY_FIELDS = ["brand", "line", "colorName", "colorCode"] as const;

/**
 * A colour's yarn record after one detail field changes: the field merged in,
 * the library link dropped when the yarn's identity changed, empty texts and
 * missing or non-finite numbers removed; an empty record is no record.
 */
export function yarnWithField(
  yarn: YarnInfo | undefined,
  field: keyof YarnInfo,
  value: string | number | undefined,
): YarnInfo | undefined {
  const next: Record<string, unknown> = { ...yarn, [field]: typeof value === "string" ? value.trim() : value };
  const before = (yarn as Record<string, unknown> | undefined)?.[field];
  const spelling = field === "colorCode" ? normalizeShadeCode : (v: unknown) => String(v ?? "").trim();
  if ((IDENTITY_FIELDS as readonly string[]).includes(field) && spelling(before) !== spelling(next[field]))
    delete next.lineId;
  for (const [name, v] of Object.entries(next)) {
    const none = (name === "yardsPerSkein" || name === "gramsPerSkein") && v === 0;
    if (v === undefined || v === "" || none || (typeof v === "number" && !Number.isFinite(v))) delete next[name];
  }
  return Object.keys(next).length === 0 ? undefined : (next as YarnInfo);
}
