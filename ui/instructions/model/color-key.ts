import { letterLabel } from "../../base/letters";
import type { InstructionSettings, PaletteEntry } from "../../document";
import type { InstructionWording } from "../wording/build";
import type { ColorKeyEntry, ColorKeyYarn, InstructionWarning } from "./types";

export interface ColorKey {
  readonly entries: readonly ColorKeyEntry[];
  /** Palette key → the label runs use. */
  readonly labels: ReadonlyMap<number, string>;
  readonly warnings: readonly InstructionWarning[];
}

const NO_YARN: ColorKeyYarn = { brand: "", line: "", colorName: "", code: "" };

const trimmed = (text: string | undefined) => (text ?? "").trim();
const withoutHash = (code: string | undefined) => trimmed(code).replace(/^#/, "");

function yarnDetail(entry: PaletteEntry, wording: InstructionWording): string {
  const yarn = entry.yarn;
  const brandLine = wording.yarnBrandLine(trimmed(yarn?.brand), trimmed(yarn?.line));
  const code = withoutHash(yarn?.colorCode);
  if (brandLine || code) return [brandLine, code && `#${code}`].filter(Boolean).join(" ");
  return [trimmed(entry.thread?.brand), trimmed(entry.thread?.code)].filter(Boolean).join(" ");
}

function yarnOf(entry: PaletteEntry): ColorKeyYarn {
  const { yarn, thread } = entry;
  const fromYarn = {
    brand: trimmed(yarn?.brand),
    line: trimmed(yarn?.line),
    colorName: trimmed(yarn?.colorName),
    code: withoutHash(yarn?.colorCode),
  };
  if (fromYarn.brand || fromYarn.line || fromYarn.colorName || fromYarn.code) return fromYarn;
  if (thread)
    return { brand: trimmed(thread.brand), line: "", colorName: trimmed(thread.name), code: trimmed(thread.code) };
  return NO_YARN;
}

/** Labels compared without case; a label already taken gets " (2)", " (3)" … */
class LabelSet {
  private readonly taken = new Set<string>();

  constructor(private readonly wording: InstructionWording) {}

  claim(label: string): string {
    let result = label;
    for (let n = 2; this.taken.has(result.toLowerCase()); n++) result = this.wording.dedupeLabel(label, n);
    this.taken.add(result.toLowerCase());
    return result;
  }
}

/**
 * The colour key of a chart: every palette colour the cells use (in
 * palette order), then keys the palette lacks, then blank cells. Each
 * colour gets a letter and a name label, both unique; `label` is the one
 * the chart's colour naming uses.
 */
export function buildColorKey(
  palette: readonly PaletteEntry[],
  counts: ReadonlyMap<number, number>,
  colorNaming: InstructionSettings["colorNaming"],
  wording: InstructionWording,
): ColorKey {
  const used = palette
    .filter((entry) => entry.key !== 0 && (counts.get(entry.key) ?? 0) > 0)
    .sort((a, b) => a.order - b.order || a.key - b.key);
  const reserved = new Set(used.map((entry) => trimmed(entry.abbrev).toUpperCase()).filter(Boolean));
  let nextLetter = 0;
  const assignLetter = () => {
    let letter = letterLabel(nextLetter++);
    while (reserved.has(letter)) letter = letterLabel(nextLetter++);
    reserved.add(letter);
    return letter;
  };

  const letters = new LabelSet(wording);
  const names = new LabelSet(wording);
  const byName = colorNaming === "names";
  const entries: ColorKeyEntry[] = [];
  const warnings: InstructionWarning[] = [];
  const claim = (letterBase: string, nameBase: string) => {
    const letter = letters.claim(letterBase);
    const nameLabel = names.claim(nameBase);
    const [base, made] = byName ? [nameBase, nameLabel] : [letterBase, letter];
    if (made !== base) warnings.push({ code: "duplicateLabel", message: wording.warnDuplicateLabel(base, made) });
    return { letter, nameLabel, label: byName ? nameLabel : letter };
  };

  for (const entry of used) {
    const abbrev = trimmed(entry.abbrev) || assignLetter();
    const labels = claim(abbrev, trimmed(entry.name) || abbrev);
    entries.push({
      key: entry.key,
      ...labels,
      name: trimmed(entry.name) || labels.nameLabel,
      detail: yarnDetail(entry, wording),
      yarn: yarnOf(entry),
      cells: counts.get(entry.key) ?? 0,
      missing: false,
    });
  }

  const inPalette = new Set(palette.map((entry) => entry.key as number));
  const unknown = [...counts.keys()]
    .filter((key) => key !== 0 && !inPalette.has(key) && (counts.get(key) ?? 0) > 0)
    .sort((a, b) => a - b);
  for (const key of unknown) {
    const labels = claim(`#${key}`, `#${key}`);
    entries.push({
      key,
      ...labels,
      name: labels.nameLabel,
      detail: "",
      yarn: NO_YARN,
      cells: counts.get(key)!,
      missing: true,
    });
    warnings.push({ code: "unknownKey", message: wording.warnUnknownKey(key) });
  }

  const blanks = counts.get(0) ?? 0;
  if (blanks > 0) {
    const blank = wording.blank;
    entries.push({
      key: 0,
      label: blank,
      letter: blank,
      nameLabel: blank,
      name: blank,
      detail: "",
      yarn: NO_YARN,
      cells: blanks,
      missing: false,
    });
  }
  if (used.length === 0 && unknown.length === 0) warnings.push({ code: "noColors", message: wording.warnNoColors });

  return { entries, labels: new Map(entries.map((entry) => [entry.key, entry.label])), warnings };
}
