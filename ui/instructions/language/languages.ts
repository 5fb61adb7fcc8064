export const INSTRUCTION_LANGUAGES = ["en", "es", "de", "fr", "nl", "pt", "it"] as const;
export type InstructionLanguage = (typeof INSTRUCTION_LANGUAGES)[number];

export interface LanguageRegion {
  readonly id: string;
  readonly label: string;
  readonly locale: string;
}

interface LanguageRecord {
  readonly locale: string;
  readonly englishName: string;
  readonly nativeName: string;
  readonly status: "source" | "preview";
  /** The region the catalogue is written for; never stored with a chart. */
  readonly defaultRegion?: LanguageRegion;
  /** Further regions, each overriding some of the catalogue's words. */
  readonly regions: readonly LanguageRegion[];
}

const LANGUAGES: Readonly<Record<InstructionLanguage, LanguageRecord>> = {
  en: { locale: "en-US", englishName: "English", nativeName: "English", status: "source", regions: [] },
  es: {
    locale: "es-ES",
    englishName: "Spanish",
    nativeName: "Español",
    status: "preview",
    defaultRegion: { id: "ES", label: "España", locale: "es-ES" },
    regions: [{ id: "419", label: "Latinoamérica", locale: "es-419" }],
  },
  de: { locale: "de-DE", englishName: "German", nativeName: "Deutsch", status: "preview", regions: [] },
  fr: { locale: "fr-FR", englishName: "French", nativeName: "Français", status: "preview", regions: [] },
  nl: { locale: "nl-NL", englishName: "Dutch", nativeName: "Nederlands", status: "preview", regions: [] },
  pt: {
    locale: "pt-BR",
    englishName: "Portuguese",
    nativeName: "Português",
    status: "preview",
    defaultRegion: { id: "BR", label: "Brasil", locale: "pt-BR" },
    regions: [{ id: "PT", label: "Portugal", locale: "pt-PT" }],
  },
  it: { locale: "it-IT", englishName: "Italian", nativeName: "Italiano", status: "preview", regions: [] },
};

export function isInstructionLanguage(value: unknown): value is InstructionLanguage {
  return typeof value === "string" && (INSTRUCTION_LANGUAGES as readonly string[]).includes(value);
}

export interface LanguageInfo extends Omit<LanguageRecord, "defaultRegion" | "regions"> {
  readonly id: InstructionLanguage;
  /** The default region first; empty for a language without regions. */
  readonly regions: readonly LanguageRegion[];
}

export function languageInfo(id: InstructionLanguage): LanguageInfo {
  const { defaultRegion, regions, ...names } = LANGUAGES[id];
  return { id, ...names, regions: defaultRegion ? [defaultRegion, ...regions] : [] };
}

/** A further region of the language (not its default one), or undefined. */
export function nonDefaultRegion(language: InstructionLanguage, region: unknown): LanguageRegion | undefined {
  return LANGUAGES[language].regions.find((r) => r.id === region);
}

/** The region's locale when the region is a further one of the language, else the language's own locale. */
export function languageLocale(language: InstructionLanguage, region?: string | null): string {
  return nonDefaultRegion(language, region)?.locale ?? LANGUAGES[language].locale;
}
