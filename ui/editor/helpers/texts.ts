import type { Craft } from "../../base/vocabulary";
import { craftTool } from "../../document";

/** The text catalogue: a key and its placeholder values to the text in the user's language. */
export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

/** The craft's word for one cell ("stitch", "bead", "drill" …). */
export function cellNoun(t: Translate, craft: Craft): string {
  return t(`noun.cell.${craft}`);
}

/** The craft's word for cells in general. */
export function cellsNoun(t: Translate, craft: Craft): string {
  return t(`noun.cellsPlural.${craft}`);
}

/** A number of the craft's cells, with the catalogue's plural rules ("1 stitch", "3 beads"). */
export function cellsCount(t: Translate, craft: Craft, count: number): string {
  return t(`noun.cells.${craft}`, { count });
}

/** The craft's tool ("needle", "hook", "pen" …). */
export function craftToolNoun(t: Translate, craft: Craft): string {
  return t(`chart.tool.${craftTool(craft)}`);
}

/** A shortcut as the command tables write it; `mod` is the platform's command key. */
export interface ShortcutChord {
  readonly key: string;
  readonly mod?: boolean;
  readonly alt?: boolean;
  readonly shift?: boolean;
}

function keyLabel(key: string): string {
  return [...key].length === 1 ? key.toUpperCase() : key;
}

/** The chord as menus and tooltips show it, with the catalogue's modifier names. */
export function shortcutText(t: Translate, chord: ShortcutChord): string {
  const parts: string[] = [];
  if (chord.mod) parts.push(t("key.mod.windows"));
  if (chord.alt) parts.push(t("key.alt.windows"));
  if (chord.shift) parts.push(t("key.shift"));
  parts.push(keyLabel(chord.key));
  return parts.join("+");
}

/** The chord in the form of `aria-keyshortcuts`; nothing for no chord. */
export function shortcutAria(chord: ShortcutChord | undefined): string | undefined {
  if (!chord) return undefined;
  const parts: string[] = [];
  if (chord.mod) parts.push("Control");
  if (chord.alt) parts.push("Alt");
  if (chord.shift) parts.push("Shift");
  parts.push(chord.key === " " ? "Space" : keyLabel(chord.key));
  return parts.join("+");
}
