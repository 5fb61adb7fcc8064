import type { Pattern } from "../../document";
import {
  INSTRUCTION_LANGUAGE_KEY,
  INSTRUCTION_LANGUAGES,
  languageInfo,
  languageLocale,
  nonDefaultRegion,
  readInstructionLanguage,
  type InstructionLanguage,
} from "../../instructions";
import { printMessages } from "../wording/format";
import type { PrintTranslate } from "../wording/wording";
import { PRINT_DOC_TRANSLATIONS } from "./translations";

/** The language a printed document is written in, apart from the interface's. A further region only; the default one is never named. */
export interface PrintLanguageChoice {
  readonly lang: InstructionLanguage;
  readonly region?: string;
}

export const ENGLISH_CHOICE: PrintLanguageChoice = Object.freeze({ lang: "en" });

/**
 * The chart's document language from its instruction-language record: a
 * record whose language is not one of the seven counts as absent (English),
 * and a region is kept only when it is a further region of that language.
 */
export function readPrintLanguageChoice(chart: Pick<Pattern, "extensions">): PrintLanguageChoice {
  return readInstructionLanguage(chart.extensions[INSTRUCTION_LANGUAGE_KEY]) ?? ENGLISH_CHOICE;
}

/** Whether the choice's language has print texts in this build (English always has). */
export function hasPrintTranslation(lang: InstructionLanguage, translations = PRINT_DOC_TRANSLATIONS): boolean {
  return lang === "en" || translations[lang] !== undefined;
}

/** The merged texts of the chosen language and region, or undefined for English and a language without a table. */
export function printTranslationStrings(
  choice: PrintLanguageChoice,
  translations = PRINT_DOC_TRANSLATIONS,
): Readonly<Record<string, string>> | undefined {
  const table = translations[choice.lang];
  if (!table) return undefined;
  const overrides = nonDefaultRegion(choice.lang, choice.region) ? table.regions?.[choice.region as string] : undefined;
  return overrides ? { ...table.strings, ...overrides } : table.strings;
}

/** The locale a document in the chosen language formats its numbers in; English follows the interface's. */
export function printLocale(choice: PrintLanguageChoice, interfaceLocale: string): string {
  return choice.lang === "en" ? interfaceLocale : languageLocale(choice.lang, choice.region);
}

/** The language's native name, with the chosen (else the default) region's label in parentheses when it has regions. */
export function printLanguageLabel(choice: PrintLanguageChoice): string {
  const info = languageInfo(choice.lang);
  const region = info.regions.find((r) => r.id === choice.region) ?? info.regions[0];
  return region ? `${info.nativeName} (${region.label})` : info.nativeName;
}

/**
 * The translator of the chosen language: a key its texts hold is formatted
 * from them in the document's locale, any other key by `translate`
 * (English) with the same values. Fallback is per key and only ever to
 * English. Without a table the English translator is returned unchanged.
 */
export function makePrintTranslator(
  translate: PrintTranslate,
  choice: PrintLanguageChoice,
  translations = PRINT_DOC_TRANSLATIONS,
): PrintTranslate {
  const strings = printTranslationStrings(choice, translations);
  if (!strings) return translate;
  const translated = printMessages(strings, printLocale(choice, "en-US"));
  return (key, values) =>
    Object.prototype.hasOwnProperty.call(strings, key) ? translated(key, values) : translate(key, values);
}

/** The seven document languages in order, each with whether this build can print in it. */
export const PRINT_LANGUAGES: readonly {
  readonly lang: InstructionLanguage;
  readonly nativeName: string;
  readonly preview: boolean;
  readonly available: boolean;
}[] = INSTRUCTION_LANGUAGES.map((lang) => {
  const info = languageInfo(lang);
  return {
    lang,
    nativeName: info.nativeName,
    preview: info.status === "preview",
    available: hasPrintTranslation(lang),
  };
});
