import { GENERAL_ABBREVIATIONS } from "../terms/glossary";
import { US_TERMS } from "../terms/stitch-terms";
import type { LanguageCatalog } from "./catalog";
import { EN_MESSAGES } from "./en-messages";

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
  raw: {
    rowPrefixDefault: "{R} {n}{q}: ",
    rowPrefixBraced: "{R} {n} :",
    endMarkerBraced: ",END",
    runSeparatorDefault: ", ",
    summarySeparator: " · ",
    headingSuffix: ":",
    qualifierSeparator: ", ",
    fieldSeparator: ", ",
    rowListSeparator: ", ",
    listConjunction: " and ",
    thenSeparator: ", then ",
    "arrow.rightToLeft": "←",
    "arrow.leftToRight": "→",
    "arrow.upLeft": "↖",
    "arrow.upRight": "↗",
    "arrow.downLeft": "↙",
    "arrow.downRight": "↘",
    "arrow.bottomToTop": "↑",
    "arrow.topToBottom": "↓",
    "arrow.towardsFold": "↓↑",
    "arrow.awayFromFold": "↑↓",
  },
  messages: EN_MESSAGES,
  abbreviations: GENERAL_ABBREVIATIONS,
};
