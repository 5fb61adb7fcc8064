import { resolveInstructionFormat, type InstructionFormat } from "../format/format";
import type { InstructionResult } from "../model/types";
import { selectTerms, type StitchTerms } from "../terms/stitch-terms";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { colorLabels, escapeMarkdown } from "./labels";

export interface RenderOptions {
  readonly wording?: InstructionWording;
  /** Labels and separators escaped for Markdown. */
  readonly markdown?: boolean;
  /** Set by documents that carry the making notes. */
  readonly includeMakingEssentials?: boolean;
  /** Every colour label, piece name and tag printed as one placeholder character, so they cannot count as abbreviations. */
  readonly maskNames?: boolean;
}

/** What colour labels, piece names and tags become when names are masked. */
const NAME_PLACEHOLDER = "\u00a4";

/** What every line of one result is rendered with; made once per result. */
export interface RenderContext {
  readonly result: InstructionResult;
  readonly format: InstructionFormat;
  readonly wording: InstructionWording;
  readonly terms: StitchTerms;
  /** Palette key → printed label (escaped for Markdown). */
  readonly labels: ReadonlyMap<number, string>;
  readonly markdown: boolean;
  readonly essentials: boolean;
  /** Text as printed: escaped for Markdown when the flag is set. */
  readonly text: (value: string) => string;
  /** A colour label, piece name or tag as printed. */
  readonly name: (value: string) => string;
}

export function renderContext(
  result: InstructionResult,
  formatValue: unknown,
  options: RenderOptions = {},
): RenderContext {
  const wording = options.wording ?? enWording();
  const format = resolveInstructionFormat(result, formatValue, wording);
  const markdown = options.markdown === true;
  const text = (value: string) => (markdown ? escapeMarkdown(value) : value);
  const name = (value: string) => (options.maskNames ? NAME_PLACEHOLDER : text(value));
  const labels = new Map(
    [...colorLabels(result, format.colorLabel, wording)].map(([key, label]) => [key, name(label)]),
  );
  const termsLabel = result.header.settings.terms;
  return {
    result,
    format,
    wording,
    terms: termsLabel ? wording.termsFor(termsLabel) : selectTerms(termsLabel),
    labels,
    markdown,
    essentials: options.includeMakingEssentials === true,
    text,
    name,
  };
}
