import { BUILTIN_FONT_ASSETS } from "./assets";
import { FONT_CHOICES, FONT_MEASURED, type FontChoice, type FontMeasured } from "./tables";

/** One built-in font: its choice and measured fields merged. */
export type FontRegistryEntry = FontChoice & FontMeasured;

/**
 * Merges the choice table with the measured table (measured fields first,
 * choice fields over them). A chosen font without a measured entry or
 * without its files is a fault of the build: it throws, naming the id.
 */
export function buildFontRegistry(
  choices: readonly FontChoice[],
  measured: Readonly<Record<string, FontMeasured>>,
  assets: Readonly<Record<string, unknown>>,
): FontRegistryEntry[] {
  return choices.map((choice) => {
    const entry = Object.prototype.hasOwnProperty.call(measured, choice.id) ? measured[choice.id] : undefined;
    if (!entry) throw new Error(`The built-in font ${choice.id} has no measured entry.`);
    if (!Object.prototype.hasOwnProperty.call(assets, choice.id))
      throw new Error(`The built-in font ${choice.id} has no font files.`);
    return { ...entry, ...choice };
  });
}

let registry: { list: FontRegistryEntry[]; byId: Map<string, FontRegistryEntry> } | undefined;

function builtins(): { list: FontRegistryEntry[]; byId: Map<string, FontRegistryEntry> } {
  if (!registry) {
    const list = buildFontRegistry(FONT_CHOICES, FONT_MEASURED, BUILTIN_FONT_ASSETS);
    registry = { list, byId: new Map(list.map((e) => [e.id, e])) };
  }
  return registry;
}

/** Every built-in font, in the registry's order. */
export const builtinFonts = (): readonly FontRegistryEntry[] => builtins().list;

/** The built-in font of this id, or undefined. */
export const builtinFont = (id: string): FontRegistryEntry | undefined => builtins().byId.get(id);

/** The asset paths of a built-in font's files, or undefined. */
export const builtinFontAssets = (id: string): { readonly regular: string; readonly bold?: string } | undefined =>
  Object.prototype.hasOwnProperty.call(BUILTIN_FONT_ASSETS, id) ? BUILTIN_FONT_ASSETS[id] : undefined;
