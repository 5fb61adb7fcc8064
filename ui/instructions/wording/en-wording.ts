import { selectTerms, UK_TERMS, US_TERMS } from "../terms/stitch-terms";
import { buildWording, type InstructionWording } from "./build";
import { EN_CATALOG } from "./en-catalog";

let built: InstructionWording | null = null;

/**
 * The English wording; its stitch words follow the chart's US or UK terms.
 * Built on first use: building formats every fixed sentence, which the
 * start screen never needs.
 */
export function enWording(): InstructionWording {
  built ??= buildWording({
    language: "en",
    region: null,
    locale: EN_CATALOG._meta.locale,
    messages: EN_CATALOG.messages,
    raw: EN_CATALOG.raw,
    abbreviations: EN_CATALOG.abbreviations,
    termsFor: selectTerms,
    vocabularies: [US_TERMS, UK_TERMS],
  });
  return built;
}
