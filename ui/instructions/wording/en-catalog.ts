import { GENERAL_ABBREVIATIONS } from "../terms/glossary";
import { US_TERMS } from "../terms/stitch-terms";
import type { LanguageCatalog } from "./catalog";
import { EN_MESSAGES } from "./en-messages";
import { EN_RAW } from "./en-raw";

const { terms: _label, ...US_VOCABULARY } = US_TERMS;

/** The English catalogue: the source every other language is checked against. */
export const EN_CATALOG: LanguageCatalog = {
  _meta: {
    language: "en",
    locale: "en-US",
    englishName: "English",
    nativeName: "English",
    status: "source",
    notes: "Stitch words in messages arrive as arguments in the chart's US or UK terms.",
  },
  terms: US_VOCABULARY,
  raw: EN_RAW,
  messages: EN_MESSAGES,
  abbreviations: GENERAL_ABBREVIATIONS,
};
