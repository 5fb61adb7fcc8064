// A garment's colours: the maker's choice per colour section, or the
// section's fallback, or its default. Resolved once per garment, so that one
// colour has the same palette key in every piece.
import type { Rgb } from "../../base/vocabulary";
import { parseHex, rgbToHex, type PaletteEntry, type PaletteKey, type YarnInfo } from "../../document";
import { letterLabel } from "../../instructions";
import { DraftError, type GarmentSection } from "../framework";

/** The maker's colour for a section. The hex has six or three digits, "#" and surrounding blanks allowed. */
export interface GarmentColorChoice {
  readonly name: string;
  readonly hex: string;
  readonly yarn?: YarnInfo;
}

export type GarmentColorChoices = Readonly<Record<string, GarmentColorChoice>>;

export interface GarmentColor {
  /** 1, 2, 3 … in order of first use. */
  readonly key: number;
  readonly name: string;
  readonly hex: string;
  readonly rgb: Rgb;
  /** The sections using it, in section order. */
  readonly sections: readonly string[];
  readonly yarn?: YarnInfo;
}

export interface GarmentColors {
  readonly colors: readonly GarmentColor[];
  readonly keyOfSection: Readonly<Record<string, number>>;
}

function choiceFor(choices: GarmentColorChoices, id: string): GarmentColorChoice | undefined {
  return Object.hasOwn(choices, id) ? choices[id] : undefined;
}

/**
 * The colour of one section: the maker's choice, else its fallback's colour (a section already visited on
 * this lookup is not followed again, so a cycle ends at the first default), else its default.
 */
export function sectionColor(
  id: string,
  sections: readonly GarmentSection[],
  choices: GarmentColorChoices,
  visited: ReadonlySet<string> = new Set(),
): GarmentColorChoice {
  const chosen = choiceFor(choices, id);
  if (chosen) return chosen;
  const section = sections.find((s) => s.id === id);
  if (section?.fallback != null && !visited.has(id)) {
    try {
      return sectionColor(section.fallback, sections, choices, new Set([...visited, id]));
    } catch (error) {
      if (!(error instanceof DraftError)) throw error;
    }
  }
  if (section?.default) return section.default;
  throw new DraftError("noColor", `Section "${id}" has no colour.`, [id]);
}

const identityOf = (color: GarmentColorChoice, hex: string) =>
  [hex, color.name, color.yarn?.lineId, color.yarn?.colorCode, color.yarn?.brand, color.yarn?.line]
    .map((part) => part ?? "")
    .join("|");

/**
 * Every section's colour, one key per distinct colour: the same hex, name and yarn line share a key, the
 * first section to use a colour giving it the next key. A hex that is not one is a range error.
 */
export function resolveSectionColors(sections: readonly GarmentSection[], choices: GarmentColorChoices): GarmentColors {
  const colors: { key: number; name: string; hex: string; rgb: Rgb; sections: string[]; yarn?: YarnInfo }[] = [];
  const byIdentity = new Map<string, (typeof colors)[number]>();
  const keyOfSection: Record<string, number> = Object.create(null);
  for (const section of sections) {
    const choice = sectionColor(section.id, sections, choices);
    const rgb = parseHex(choice.hex);
    const identity = identityOf(choice, rgbToHex(rgb));
    let color = byIdentity.get(identity);
    if (!color) {
      color = {
        key: colors.length + 1,
        name: choice.name,
        hex: rgbToHex(rgb),
        rgb,
        sections: [],
        ...(choice.yarn && { yarn: { ...choice.yarn } }),
      };
      colors.push(color);
      byIdentity.set(identity, color);
    }
    color.sections.push(section.id);
    keyOfSection[section.id] = color.key;
  }
  return { colors, keyOfSection };
}

/** One palette entry per colour, in the order given, lettered from "A". */
export function paletteFromColors(colors: readonly GarmentColor[]): PaletteEntry[] {
  return colors.map((color, order) => ({
    key: color.key as PaletteKey,
    name: color.name,
    nameAuto: false,
    abbrev: letterLabel(order),
    rgb: { ...color.rgb },
    symbolId: "",
    order,
    ...(color.yarn && { yarn: { ...color.yarn } }),
  }));
}
