import type { RawKey } from "./catalog";

/**
 * The English catalogue's literal strings. Kept apart from its messages so
 * that the format presets can read their defaults without the sentences.
 */
export const EN_RAW: Readonly<Record<RawKey, string>> = {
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
};
