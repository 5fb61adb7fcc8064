import type { InstructionLanguage } from "../language/languages";
import { createMessageFormatter } from "../message/format";
import { joinList, limitedList } from "../terms/english";
import { termsAbbreviations, type AbbreviationEntry } from "../terms/glossary";
import type { StitchTerms, StitchVocabulary, TermsLabel } from "../terms/stitch-terms";
import type { MessageKey, RawKey } from "./catalog";
import type { ArgValue, WordingContext } from "./context";
import { craftMembers } from "./members-crafts";
import { layoutMembers } from "./members-layout";
import { lineMembers } from "./members-lines";
import { noteMembers } from "./members-notes";
import { pieceMembers } from "./members-pieces";

/** The words of one language (and region) a wording is made from. */
export interface WordingSource {
  readonly language: InstructionLanguage;
  readonly region: string | null;
  readonly locale: string;
  readonly messages: Readonly<Record<MessageKey, string>>;
  readonly raw: Readonly<Record<RawKey, string>>;
  readonly abbreviations: Readonly<Record<string, string>>;
  readonly termsFor: (label: TermsLabel) => StitchTerms;
  /** Every vocabulary the language writes, for naming a stitch by its abbreviation. */
  readonly vocabularies: readonly StitchVocabulary[];
}

const FOUNDATION_KINDS = ["sc", "hdc", "dc", "tr"] as const;

function contextOf(source: WordingSource): WordingContext {
  const formatter = createMessageFormatter(source.locale);
  const message = (key: MessageKey, args: Readonly<Record<string, ArgValue>> = {}) => {
    const values: Record<string, string | number> = {};
    for (const [name, value] of Object.entries(args))
      values[name] = typeof value === "boolean" ? (value ? "yes" : "no") : value;
    return formatter.format(source.messages[key], values);
  };
  const raw = (key: RawKey) => source.raw[key];
  const listFormat = new Intl.ListFormat(source.locale, { type: "conjunction" });
  return {
    locale: source.locale,
    message: message as WordingContext["message"],
    raw,
    joinNames: (items) =>
      raw("listConjunction")
        ? joinList(items, raw("rowListSeparator"), raw("listConjunction"))
        : listFormat.format(items),
    rowList: (rows) => limitedList(rows, raw("rowListSeparator"), (hidden) => message("rowListMore", { n: hidden })),
    stitchName: (abbr) => {
      for (const vocabulary of source.vocabularies) {
        for (const [kind, text] of Object.entries(vocabulary.abbr)) {
          if (text === abbr) return vocabulary.name[kind as keyof StitchVocabulary["name"]];
        }
      }
      return abbr;
    },
    termsFor: source.termsFor,
  };
}

/**
 * A wording: every sentence a writer, renderer or note can print, made
 * from one language's messages. Texts without arguments are members
 * holding the text; the others are functions of what the caller knows
 * (identifiers, counts, stitch vocabulary), which fill in the words.
 */
export function buildWording(source: WordingSource) {
  const ctx = contextOf(source);
  const cardinal = new Intl.PluralRules(source.locale);
  const lines = lineMembers(ctx);
  const layout = layoutMembers(ctx);
  const blockSpace = new Set([lines.filetBlockAbbr, lines.filetSpaceAbbr]);
  return {
    language: source.language,
    region: source.region,
    locale: source.locale,
    ...lines,
    ...noteMembers(ctx),
    ...craftMembers(ctx),
    ...layout,
    ...pieceMembers(ctx),
    /** `one` when the locale's cardinal category of n is "one", else `other`. */
    plural: (n: number, one: string, other: string) => (cardinal.select(n) === "one" ? one : other),
    /** Every abbreviation a written pattern in these terms can use, with its meaning. */
    abbreviationGlossary: (terms: StitchTerms): AbbreviationEntry[] => [
      ...termsAbbreviations(terms),
      ...FOUNDATION_KINDS.map((kind) => ({
        abbr: `f${terms.abbr[kind]}`,
        meaning: layout.foundationStitch(terms.name[kind]),
      })),
      ...Object.entries(source.abbreviations).map(([abbr, meaning]) =>
        blockSpace.has(abbr) ? { abbr, meaning, afterDigit: true } : { abbr, meaning },
      ),
    ],
    headingSuffix: source.raw.headingSuffix,
    summarySeparator: source.raw.summarySeparator,
    thenSeparator: source.raw.thenSeparator,
    rowPrefixDefault: source.raw.rowPrefixDefault,
    rowPrefixBraced: source.raw.rowPrefixBraced,
    endMarkerBraced: source.raw.endMarkerBraced,
    runSeparatorDefault: source.raw.runSeparatorDefault,
    /** Yarn brand and line joined by a space, empty parts dropped. */
    yarnBrandLine: (brand: string, line: string) => [brand.trim(), line.trim()].filter(Boolean).join(" "),
    /** The stitch vocabulary of a convention in this language. */
    termsFor: source.termsFor,
  };
}

export type InstructionWording = ReturnType<typeof buildWording>;
