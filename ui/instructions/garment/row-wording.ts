// The garment row wording tables, the one lookup every garment sentence
// goes through, and the stitch words its placeholders name.
import type { StitchKind, StitchVocabulary } from "../terms/stitch-terms";
import { GARMENT_ROW_TEXTS_UK, GARMENT_ROW_TEXTS_US } from "./row-texts";

export type GarmentRowKey = keyof typeof GARMENT_ROW_TEXTS_US;

/** A flat table: key → English text with {name} placeholders. */
export type GarmentRowWording = Readonly<Record<string, string>>;

export const GARMENT_ROW_WORDING_US: GarmentRowWording = Object.freeze({ ...GARMENT_ROW_TEXTS_US });
export const GARMENT_ROW_WORDING_UK: GarmentRowWording = Object.freeze({
  ...GARMENT_ROW_TEXTS_US,
  ...GARMENT_ROW_TEXTS_UK,
});

export type GarmentParams = Readonly<Record<string, string | number>>;

const own = (record: object, key: string) => Object.prototype.hasOwnProperty.call(record, key);

/** A sentence split at its placeholders: literal text, and the names of the placeholders between. */
type Part = string | { readonly name: string };

const compiled = new WeakMap<GarmentRowWording, Map<string, readonly Part[]>>();

/** The parts of the sentence under `key`, split once per table; undefined for a key the table lacks. */
function partsOf(table: GarmentRowWording, key: string): readonly Part[] | undefined {
  if (!own(table, key)) return undefined;
  let sentences = compiled.get(table);
  if (!sentences) compiled.set(table, (sentences = new Map()));
  let parts = sentences.get(key);
  if (!parts) {
    parts = table[key].split(/\{([A-Za-z0-9]+)\}/).map((piece, i) => (i % 2 ? { name: piece } : piece));
    sentences.set(key, parts);
  }
  return parts;
}

/**
 * The text of `key` with every placeholder that names a parameter filled
 * in, from `params` or else from `more`; other placeholders stay as they
 * are. A key the table lacks (its own keys only) gives the key itself.
 */
export function text(
  table: GarmentRowWording,
  key: string,
  params: GarmentParams = {},
  more: GarmentParams = {},
): string {
  const parts = partsOf(table, key);
  if (!parts) return key;
  let out = "";
  for (const part of parts) {
    if (typeof part === "string") out += part;
    else if (own(params, part.name)) out += String(params[part.name]);
    else if (own(more, part.name)) out += String(more[part.name]);
    else out += `{${part.name}}`;
  }
  return out;
}

/** The stitch words garment sentences name: the row stitch, chain and slip stitch as the terms write them. */
export type StitchPlaceholders = {
  readonly sc: string;
  readonly Sc: string;
  readonly scName: string;
  readonly sc2tog: string;
  readonly fsc: string;
  readonly ch: string;
  readonly Ch: string;
  readonly slst: string;
  readonly Slst: string;
};

const capital = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

/** The placeholders for `stitch` (single crochet by default) in a vocabulary: with UK terms "sc" prints as "dc". */
export function stitchPlaceholders(terms: StitchVocabulary, stitch: StitchKind = "sc"): StitchPlaceholders {
  const abbr = terms.abbr[stitch];
  return {
    sc: abbr,
    Sc: capital(abbr),
    scName: terms.name[stitch],
    sc2tog: `${abbr}2tog`,
    fsc: `f${abbr}`,
    ch: terms.abbr.ch,
    Ch: capital(terms.abbr.ch),
    slst: terms.abbr.slSt,
    Slst: capital(terms.abbr.slSt),
  };
}
