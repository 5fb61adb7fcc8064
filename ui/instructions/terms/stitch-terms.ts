/** The internal stitch identifiers; only a wording turns them into words. */
export const STITCH_KINDS = [
  "ch",
  "slSt",
  "sc",
  "hdc",
  "dc",
  "tr",
  "dtr",
  "tss",
  "knit",
  "purl",
  "bead",
  "pick",
] as const;
export type StitchKind = (typeof STITCH_KINDS)[number];

/** The crochet kinds whose words differ between the US and UK conventions. */
export const CROCHET_KINDS = ["ch", "slSt", "sc", "hdc", "dc", "tr", "dtr"] as const satisfies readonly StitchKind[];

export type TermsLabel = "US" | "UK";

/** One stitch vocabulary: abbreviations and names by kind, and the other stitch words. */
export interface StitchVocabulary {
  readonly abbr: Readonly<Record<StitchKind, string>>;
  readonly name: Readonly<Record<StitchKind, string>>;
  readonly skip: string;
  readonly yarnOver: string;
  readonly yarnOverAbbr: string;
  readonly gauge: string;
}

/** A vocabulary stamped with the convention it stands for. */
export interface StitchTerms extends StitchVocabulary {
  readonly terms: TermsLabel;
}

const SHARED_ABBR = { ch: "ch", slSt: "sl st", tss: "Tss", knit: "K", purl: "P", bead: "bead", pick: "pick" } as const;
const SHARED_NAME = {
  ch: "chain",
  slSt: "slip stitch",
  tss: "Tunisian simple stitch",
  knit: "knit",
  purl: "purl",
  bead: "bead",
  pick: "pick",
} as const;

export const US_TERMS: StitchTerms = {
  terms: "US",
  abbr: { ...SHARED_ABBR, sc: "sc", hdc: "hdc", dc: "dc", tr: "tr", dtr: "dtr" },
  name: {
    ...SHARED_NAME,
    sc: "single crochet",
    hdc: "half double crochet",
    dc: "double crochet",
    tr: "treble crochet",
    dtr: "double treble crochet",
  },
  skip: "skip",
  yarnOver: "yarn over",
  yarnOverAbbr: "yo",
  gauge: "gauge",
};

export const UK_TERMS: StitchTerms = {
  terms: "UK",
  abbr: { ...SHARED_ABBR, sc: "dc", hdc: "htr", dc: "tr", tr: "dtr", dtr: "trtr" },
  name: {
    ...SHARED_NAME,
    sc: "double crochet",
    hdc: "half treble crochet",
    dc: "treble crochet",
    tr: "double treble crochet",
    dtr: "triple treble crochet",
  },
  skip: "miss",
  yarnOver: "yarn round hook",
  yarnOverAbbr: "yrh",
  gauge: "tension",
};

/** The UK record for "UK", the US record for anything else. */
export function selectTerms(terms: unknown): StitchTerms {
  return terms === "UK" ? UK_TERMS : US_TERMS;
}
