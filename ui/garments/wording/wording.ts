import { GARMENT_WORDING_TABLE } from "./table";

/** Values for a text's placeholders, by placeholder name. */
export type GarmentWordingParams = Readonly<Record<string, string | number>>;

/** Where every word of garment drafting comes from. */
export interface GarmentWording {
  /**
   * The text of `key`, or `key` itself when the table has no such entry. With
   * `params`, each placeholder "{name}" whose name is a key of `params` is
   * replaced by that value as text; the others stay as written.
   */
  text(key: string, params?: GarmentWordingParams): string;
}

const PLACEHOLDER = /\{(\w+)\}/g;

/**
 * A wording over `table`. Only own properties count, both of the table and of
 * the params, so "constructor" or "toString" never find an inherited member;
 * placeholders are replaced in one pass, so a value holding "{x}" stays as it is.
 */
export function garmentWordingOver(table: Readonly<Record<string, string>>): GarmentWording {
  return {
    text(key, params) {
      if (!Object.hasOwn(table, key)) return key;
      const text = table[key];
      if (params === undefined) return text;
      return text.replace(PLACEHOLDER, (placeholder, name: string) =>
        Object.hasOwn(params, name) ? String(params[name]) : placeholder,
      );
    },
  };
}

/** The English garment wording, the only language garment drafting speaks. */
export const englishGarmentWording: GarmentWording = garmentWordingOver(GARMENT_WORDING_TABLE);
