import type { Pattern } from "../../document";
import { enWording, type InstructionWording } from "../../instructions";
import { buildLanguageInfo } from "../info/language-info";
import type { PrintLanguageInfo } from "../info/info";
import { buildPrintWording, type PrintTranslate, type PrintWording } from "../wording/wording";
import {
  hasPrintTranslation,
  makePrintTranslator,
  printLanguageLabel,
  printLocale,
  type PrintLanguageChoice,
} from "./languages";

/** One chart's words in its document language: the locale, the print wording, the info's words and the written rows' wording. */
export interface PrintLanguagePack {
  readonly locale: string;
  readonly wording: PrintWording;
  readonly info: PrintLanguageInfo;
  readonly algorithmWording: InstructionWording;
}

/**
 * The words one chart prints in. English (and a language this build has no
 * texts for) reads `translate`, the English translator, with numbers in the
 * interface's `locale`. Another language reads its own texts, falling back
 * to English key by key, in its own locale; its terms tags name the
 * language instead, and its kicker leaves out the stitch terms. The
 * written rows are worded in English: no other instruction wording exists
 * yet. Callers keep the pack per chart.
 */
export function printLanguagePack(
  translate: PrintTranslate,
  locale: string,
  pattern: Pattern,
  choice: PrintLanguageChoice,
): PrintLanguagePack {
  if (choice.lang === "en" || !hasPrintTranslation(choice.lang)) {
    return {
      locale,
      wording: buildPrintWording(translate, locale, pattern),
      info: buildLanguageInfo(translate, pattern, locale),
      algorithmWording: enWording(),
    };
  }
  const documentLocale = printLocale(choice, locale);
  const t = makePrintTranslator(translate, choice);
  const label = printLanguageLabel(choice);
  const info = buildLanguageInfo(t, pattern, documentLocale);
  return {
    locale: documentLocale,
    wording: Object.freeze({ ...buildPrintWording(t, documentLocale, pattern), termsTag: () => label }),
    info: {
      ...info,
      kicker: t("print.doc.kicker", { craft: t(`craft.${pattern.craft}.short`) }),
      instructionsTag: info.instructionsTag !== "" ? label : "",
    },
    algorithmWording: enWording(),
  };
}
