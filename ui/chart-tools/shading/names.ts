/**
 * Readable names for the new shades: "Rose dark", "Rose light", numbered
 * when the name is taken ("Rose dark 2").
 */
import { rgbToLab, type PaletteEntry } from "../../document";
import type { ShadingResult } from "./types";

export type ShadingTranslate = (key: string, params: Readonly<Record<string, string | number>>) => string;

export function nameShadingEntries(result: ShadingResult, t: ShadingTranslate): ShadingResult {
  const palette = result.source.palette;
  const taken = new Set(palette.map((e) => e.name.trim().toLowerCase()));
  const renamed: PaletteEntry[] = result.newPaletteEntries.map((entry) => {
    const from = palette.find((c) => entry.name === `${c.name} ${entry.abbrev}`);
    if (!from) return entry;
    const color = from.name.trim();
    const lighter = rgbToLab(entry.rgb).L > rgbToLab(from.rgb).L;
    const base = t(lighter ? "shading.name.light" : "shading.name.dark", { color });
    let name = base;
    for (let count = 2; taken.has(name.trim().toLowerCase()); count++)
      name = t("shading.name.numbered", { name: base, count });
    taken.add(name.trim().toLowerCase());
    return { ...entry, name };
  });
  return { ...result, newPaletteEntries: renamed };
}
