import { CONSTRUCTION_LABELS_EN } from "../../base/construction-labels";
import type { TextTable } from "./tables";

export { CONSTRUCTION_LABELS_EN };

/** Looks up a construction label in a language (a tag such as "de-AT"). */
export type ConstructionLabel = (key: string, languageTag: string) => string;

/**
 * The label lookup over the printed-pattern translations, keyed by primary
 * language subtag ("de", "fr", ...). Any other language takes the English
 * labels; a key the chosen table lacks answers the key itself.
 */
export function createConstructionLabels(translations: Readonly<Record<string, TextTable>>): ConstructionLabel {
  return (key, languageTag) => {
    const primary = languageTag.split("-")[0];
    const table = Object.prototype.hasOwnProperty.call(translations, primary)
      ? translations[primary]
      : CONSTRUCTION_LABELS_EN;
    return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : key;
  };
}
