import type { InstructionLanguage } from "../../instructions";

/** One language's print texts: the plain texts, and per further region the keys whose texts differ there. */
export interface PrintTranslation {
  readonly _meta: { readonly language: InstructionLanguage; readonly status: "preview" };
  readonly strings: Readonly<Record<string, string>>;
  readonly regions?: Readonly<Record<string, Readonly<Record<string, string>>>>;
}

/**
 * The print texts of the languages other than English, keyed by language
 * code. English has no entry: its texts are `PRINT_TEXT_EN`. Only
 * real translations belong here; a language without one prints in English.
 */
export const PRINT_DOC_TRANSLATIONS: Readonly<Partial<Record<InstructionLanguage, PrintTranslation>>> = Object.freeze(
  {},
);
