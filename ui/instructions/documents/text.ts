import type { GarmentContext } from "../garment/context";
import { garmentColorLines, garmentNotes } from "../garment/header";
import { garmentRows, type GarmentRowItem } from "../garment/rows";
import { rowLineHelpers } from "../lines/row-line";
import type { InstructionResult } from "../model/types";
import { enWording } from "../wording/en-wording";
import {
  colorKeyLines,
  colorsHeading,
  finishingSentence,
  headerLines,
  usedAbbreviations,
  yarnKeyLines,
  type DocumentOptions,
} from "./content";

/** The text line of a row (or a piece lead) and the row indices it covers, `end` exclusive. */
export interface RowSpan {
  readonly line: number;
  readonly start: number;
  readonly end: number;
  readonly prefix: string;
}

export interface TextWithSpans {
  readonly text: string;
  readonly rowSpans: readonly RowSpan[];
  /** Line numbers of the piece headings. */
  readonly headingLines: readonly number[];
}

/**
 * The plain-text pattern: title, header, yarn key, colour key,
 * abbreviations, the rows with their piece headings (a garment piece: its
 * notes, then its garment rows), the finishing sentence and the notes,
 * with the lines each row is printed on. Line
 * numbers count physical lines, so a header line holding a line feed
 * counts as two.
 */
export function instructionsTextWithSpans(
  result: InstructionResult,
  formatValue?: unknown,
  options: DocumentOptions = {},
): TextWithSpans {
  const wording = options.wording ?? enWording();
  const essentials = options.includeMakingEssentials === true;
  const helpers = rowLineHelpers(result, formatValue, { wording, includeMakingEssentials: essentials });
  const { format } = helpers;
  const suffix = wording.headingSuffix;
  const lines: string[] = [];
  let physical = 0;
  const push = (line: string) => {
    lines.push(line);
    const at = physical;
    physical += line.split("\n").length;
    return at;
  };
  const rowSpans: RowSpan[] = [];
  const headingLines: number[] = [];

  if (format.showTitle && result.header.title) {
    push(result.header.title);
    push("");
  }
  const header = headerLines(result, format, wording, essentials, helpers.garment);
  if (header.length > 0) {
    header.forEach(push);
    push("");
  }
  const yarn = format.yarnKey === "key" ? yarnKeyLines(result, helpers) : [];
  if (yarn.length > 0) {
    push(wording.yarnHeading + suffix);
    yarn.forEach((line) => push(`  ${line}`));
    push("");
  }
  const garment = helpers.garment;
  const key = !format.showColorKey
    ? []
    : garment
      ? garmentColorLines(garment, false)
      : colorKeyLines(result, helpers).map((entry) => entry.line);
  if (key.length > 0) {
    push(colorsHeading(helpers) + suffix);
    key.forEach((line) => push(`  ${line}`));
    push("");
  }
  const abbreviations = usedAbbreviations(result, formatValue, options);
  if (abbreviations.length > 0) {
    push(wording.abbreviationsHeading + suffix);
    abbreviations.forEach((entry) => push(`  ${wording.abbreviationLine(entry.abbr, entry.meaning)}`));
    push("");
  }
  const garmentPart = (context: GarmentContext) => {
    const notes = format.showNotes ? garmentNotes(context) : [];
    if (notes.length > 0) {
      push(wording.notesHeading + suffix);
      notes.forEach((note) => push(`  - ${note}`));
      push("");
    }
    let previous: GarmentRowItem["kind"] | undefined;
    for (const item of garmentRows(context, options.unfoldRows === true)) {
      if (item.kind === "heading") {
        if (lines.length > 0 && lines[lines.length - 1] !== "") push("");
        headingLines.push(push(item.text));
      } else {
        if (item.kind === "row" && previous === "row" && format.blankLineBetweenRows) push("");
        const prefix = item.prefix ?? "";
        rowSpans.push({ line: push(prefix + item.text), start: item.rowSpan[0], end: item.rowSpan[1], prefix });
      }
      previous = item.kind;
    }
  };
  const rowsPart = () => {
    const start = helpers.peyoteStartLine();
    if (start) push(start);
    result.rows.forEach((row, index) => {
      const piece = helpers.pieceStartingAt(index);
      if (piece) {
        if (index > 0) push("");
        headingLines.push(push(helpers.pieceHeading(piece)));
        const lead = helpers.pieceLead(piece);
        if (lead) rowSpans.push({ line: push(lead), start: index, end: index + 1, prefix: "" });
      } else if (format.blankLineBetweenRows && (index > 0 || start)) {
        push("");
      }
      const prefix = helpers.prefix(row);
      rowSpans.push({ line: push(prefix + helpers.body(row)), start: index, end: index + 1, prefix });
      const back = helpers.returnPass(row);
      if (back) push(back);
      const note = helpers.note(row);
      if (note) push(`    ${note}`);
    });
  };
  if (garment) garmentPart(garment);
  else rowsPart();
  const finish = finishingSentence(result, wording, essentials);
  if (finish) {
    push("");
    push(finish);
  }
  if (format.showNotes && result.warnings.length > 0) {
    push("");
    push(wording.notesHeading + suffix);
    result.warnings.forEach((warning) => push(`  - ${warning.message}`));
  }
  return { text: lines.join("\n") + "\n", rowSpans, headingLines };
}

/** The plain-text pattern. */
export function instructionsText(
  result: InstructionResult,
  formatValue?: unknown,
  options: DocumentOptions = {},
): string {
  return instructionsTextWithSpans(result, formatValue, options).text;
}
