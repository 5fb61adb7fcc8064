import type { TextTable } from "./tables";

/** Edge labels of garment pieces, drawn on charts and printed in patterns. */
export const CONSTRUCTION_LABELS_EN: TextTable = Object.freeze({
  "construction.edge.crown": "Crown",
  "construction.start.crown": "Start here — crown",
  "construction.edge.neck": "Neck",
  "construction.start.neck": "Start here — neck",
  "construction.edge.brim": "Brim",
  "construction.start.brim": "Start here — brim",
  "construction.edge.hem": "Hem",
  "construction.start.hem": "Start here — hem",
  "construction.edge.attach": "Attach edge",
  "construction.start.attach": "Start here — attach edge",
  "construction.edge.free": "Free edge",
  "construction.start.free": "Start here — free edge",
  "construction.edge.start": "Start",
  "construction.start.start": "Start here",
  "construction.edge.end": "End",
  "construction.start.end": "Start here — end",
  "construction.fold": "Fold here — visible face",
  "construction.visible": "Visible face",
});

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
