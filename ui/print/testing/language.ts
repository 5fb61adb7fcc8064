import type { Pattern } from "../../document";
import { ENGLISH_CHOICE } from "../languages/languages";
import { printLanguagePack, type PrintLanguagePack } from "../languages/pack";
import { translatePrintEnglish } from "../wording/default-wording";

/** The chart's English words, numbers in `locale`. */
export const englishPack = (pattern: Pattern, locale = "en-US"): PrintLanguagePack =>
  printLanguagePack(translatePrintEnglish, locale, pattern, ENGLISH_CHOICE);
