import type { InstructionFormat } from "../format/format";
import type { ColorKeyEntry, InstructionResult } from "../model/types";
import type { InstructionWording } from "../wording/build";

/** Backslash before Markdown's special characters, and a leading "#" escaped. */
export function escapeMarkdown(text: string): string {
  return text.replace(/[\\`*_[\]|<>]/g, "\\$&").replace(/^#/, "\\#");
}

function yarnLabel(entry: ColorKeyEntry, style: "code" | "nameCode" | "full", wording: InstructionWording): string {
  const base = entry.name || entry.letter;
  const { code } = entry.yarn;
  if (entry.key === 0 || entry.missing) return base;
  if (style === "code") return code ? wording.colorCode(code) : base;
  if (style === "nameCode") return code ? wording.colorNameCode(base, code) : base;
  const brandLine = wording.yarnBrandLine(entry.yarn.brand, entry.yarn.line);
  const inside =
    brandLine && code ? wording.colorNameCode(brandLine, code) : brandLine || (code ? wording.colorCode(code) : "");
  return inside ? wording.colorFull(base, inside) : base;
}

/**
 * The label each colour key entry is printed with under a label style,
 * unique ignoring case. Filet prints its "block" and "space" entries.
 */
export function colorLabels(
  result: InstructionResult,
  style: InstructionFormat["colorLabel"],
  wording: InstructionWording,
): Map<number, string> {
  const labels = new Map<number, string>();
  const taken = new Set<string>();
  for (const entry of result.header.colorKey) {
    let label: string;
    if (result.header.kind === "filet") label = entry.label;
    else if (style === "letter") label = entry.letter;
    else if (style === "name") label = entry.nameLabel;
    else label = yarnLabel(entry, style, wording);
    let unique = label;
    for (let n = 2; taken.has(unique.toLowerCase()); n++) unique = wording.dedupeLabel(label, n);
    taken.add(unique.toLowerCase());
    labels.set(entry.key, unique);
  }
  return labels;
}
