// Every wording key the cards and records name, for the screens' catalogue
// to be held to.
import { RIGHT_SLEEVE } from "./geometry";
import { SCREEN_RECORDS } from "./records";

/** The texts under `pm.garment.` + a record's key. */
export const SCREEN_TEXT_SUFFIXES = [
  "name",
  "review",
  "noun",
  "fit",
  "fitEase",
  "fitNote",
  "sizeFit",
  "bodyHelp",
  "sleeveHelp",
  "ribsNote",
  "buyToo",
] as const;

function wordingKeys(): readonly string[] {
  const keys = new Set<string>();
  for (const record of SCREEN_RECORDS) {
    for (const suffix of SCREEN_TEXT_SUFFIXES) keys.add(`pm.garment.${record.key}.${suffix}`);
    for (const part of record.parts) keys.add(`pm.part.${part.id}`);
    if (record.rightSleevePart) keys.add(`pm.part.${RIGHT_SLEEVE}`);
    for (const number of record.numbers) keys.add(`pm.shapes.${number.shapes}`);
    for (const row of record.finRows) keys.add(`pm.finish.${row.label}`);
    for (const adjust of record.adjusts) keys.add(`pm.length.${adjust.label}`);
    for (const key of Object.values(record.fitWords ?? {})) keys.add(key);
  }
  return Object.freeze([...keys].sort());
}

/** The wording keys the records use, sorted. */
export const SCREEN_WORDING_KEYS: readonly string[] = wordingKeys();
