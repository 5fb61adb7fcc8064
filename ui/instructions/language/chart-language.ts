import { setExtensionsCommand, type DocumentCommand, type Pattern } from "../../document";
import { isInstructionLanguage, nonDefaultRegion, type InstructionLanguage } from "./languages";

/** The extension record naming a chart's instruction language. */
export const INSTRUCTION_LANGUAGE_KEY = "marrowlace.instructions";

export interface InstructionLanguageExtension {
  readonly lang: InstructionLanguage;
  /** A further region of the language; the default region is never stored. */
  readonly region?: string;
}

/** The stored record when it reads, else null. A region that is unknown or the default one is dropped. */
export function readInstructionLanguage(stored: unknown): InstructionLanguageExtension | null {
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return null;
  const { lang, region } = stored as { lang?: unknown; region?: unknown };
  if (!isInstructionLanguage(lang)) return null;
  return nonDefaultRegion(lang, region) ? { lang, region: region as string } : { lang };
}

/** The language of the application locale's first subtag when it is an instruction language, else English. */
export function defaultInstructionLanguage(locale: string): InstructionLanguageExtension {
  const first = locale.split(/[-_]/)[0].toLowerCase();
  return { lang: isInstructionLanguage(first) ? first : "en" };
}

export function effectiveInstructionLanguage(
  chart: Pick<Pattern, "extensions">,
  locale: string,
): InstructionLanguageExtension {
  return readInstructionLanguage(chart.extensions[INSTRUCTION_LANGUAGE_KEY]) ?? defaultInstructionLanguage(locale);
}

/**
 * Sets the chart's instruction language as one undoable step. An unreadable
 * value means English; other fields of the stored record are kept, its
 * region is replaced. Setting what is already stored changes nothing.
 */
export function setInstructionLanguage(value: unknown, label: string): DocumentCommand {
  const chosen = readInstructionLanguage(value) ?? { lang: "en" };
  return setExtensionsCommand("setInstructionLanguage", label, (pattern) => {
    const stored = pattern.extensions[INSTRUCTION_LANGUAGE_KEY];
    const kept =
      typeof stored === "object" && stored !== null && !Array.isArray(stored)
        ? { ...(stored as Record<string, unknown>) }
        : {};
    delete kept.region;
    const next = { ...kept, ...chosen };
    return JSON.stringify(next) === JSON.stringify(stored) ? {} : { [INSTRUCTION_LANGUAGE_KEY]: next };
  });
}
