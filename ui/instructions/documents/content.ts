// What a written pattern holds besides its rows: header lines, colour and
// yarn keys, the abbreviations it uses and the finishing sentence.
import { resolveInstructionFormat, type InstructionFormat } from "../format/format";
import { garmentContext, type GarmentContext } from "../garment/context";
import { bustSchedule } from "../garment/constructions/bust";
import { garmentGlossary, garmentHeader, garmentNotes } from "../garment/header";
import { garmentRows } from "../garment/rows";
import { renderContext } from "../lines/context";
import { rowLineHelpers, type RowLineHelpers } from "../lines/row-line";
import type { ColorKeyEntry, InstructionResult } from "../model/types";
import { colourworkNotes, makingNotes } from "../notes/making";
import { plainSummary, termsOf } from "../notes/summary";
import { buildAbbreviationGlossary, type AbbreviationEntry } from "../terms/glossary";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";

export interface DocumentOptions {
  readonly wording?: InstructionWording;
  /** Carry the making notes (stitch recipes, colour changing, finishing). */
  readonly includeMakingEssentials?: boolean;
  /** Every row of a garment piece on a line of its own, none folded into a range or a repeat. */
  readonly unfoldRows?: boolean;
}

/**
 * The header paragraphs under the format's `header` choice. A garment
 * piece's default and detailed headers are its garment header (in
 * `garment`'s words when given, say with its labels masked), with the
 * colour changing and the bust schedule when the making essentials are in.
 */
export function headerLines(
  result: InstructionResult,
  format: InstructionFormat,
  wording: InstructionWording,
  essentials: boolean,
  garment = result.header.garment && garmentContext(renderContext(result, format, { wording })),
): string[] {
  switch (format.header) {
    case "none":
      return [];
    case "custom": {
      const lines = format.headerText.split("\n");
      while (lines.length > 0 && lines[lines.length - 1].trim() === "") lines.pop();
      return lines;
    }
  }
  if (garment)
    return [
      ...garmentHeader(garment),
      ...(essentials ? [...colourworkNotes(result, wording), ...bustSchedule(garment)] : []),
    ];
  switch (format.header) {
    case "default":
      return essentials
        ? makingNotes(result, wording, { includeMakingEssentials: true })
        : plainSummary(result, wording);
    case "detailed":
      return makingNotes(result, wording, { includeMakingEssentials: essentials });
  }
}

function keyCount(result: InstructionResult, entry: ColorKeyEntry, wording: InstructionWording): string {
  const { kind, cellStitches, cellRows } = result.header;
  const worked = entry.cells * cellStitches * cellRows;
  switch (kind) {
    case "c2c":
      return wording.countTiles(entry.cells);
    case "rows":
      return wording.countBlocks(entry.cells);
    case "filet":
    case "weaving":
    case "granny":
      return wording.countSquares(entry.cells);
    case "knit":
      return wording.countKnitStitches(worked);
    case "beads":
    case "peyote":
    case "brick":
      return wording.countBeads(worked);
    case "tunisian":
      return wording.countWorkedStitches(worked);
  }
}

/** The heading of the colour key: a garment piece's own, else the wording's. */
export const colorsHeading = (helpers: RowLineHelpers) =>
  helpers.garment ? helpers.garment.say("colors.heading") : helpers.wording.colorsHeading;

/** One key line per colour key entry; filet has none. */
export function colorKeyLines(
  result: InstructionResult,
  helpers: RowLineHelpers,
): { label: string; name: string; line: string }[] {
  if (result.header.kind === "filet") return [];
  const { context: ctx, wording, format } = helpers;
  return result.header.colorKey.map((entry) => {
    const label = ctx.labels.get(entry.key) ?? ctx.name(entry.label);
    const name = ctx.name(entry.name);
    const detail = format.keyShowsYarn ? ctx.text(entry.detail) : "";
    return { label, name, line: wording.keyLine({ label, name, detail, count: keyCount(result, entry, wording) }) };
  });
}

/** Yarn key lines for the colours that have a yarn; filet has none. */
export function yarnKeyLines(result: InstructionResult, helpers: RowLineHelpers): string[] {
  if (result.header.kind === "filet") return [];
  const { context: ctx, wording, format } = helpers;
  const withLabel = format.colorLabel === "letter" || format.colorLabel === "code";
  return result.header.colorKey
    .filter((entry) => entry.key !== 0 && !entry.missing)
    .map((entry) => {
      const { brand, line, colorName, code } = entry.yarn;
      const brandLine = wording.yarnBrandLine(brand, line);
      const nameLabel = ctx.name(entry.nameLabel);
      let fields: string[];
      if (colorName && colorName.toLowerCase() !== entry.name.toLowerCase()) {
        fields = [
          nameLabel,
          ...(brandLine ? [brandLine] : []),
          code ? wording.colorNameCode(colorName, code) : colorName,
        ];
      } else if (brandLine) {
        fields = [nameLabel, code ? wording.colorNameCode(brandLine, code) : brandLine];
      } else {
        fields = [code ? wording.colorNameCode(nameLabel, code) : nameLabel];
      }
      return wording.yarnKeyLine(
        withLabel ? (ctx.labels.get(entry.key) ?? entry.letter) : null,
        fields.map((field) => ctx.text(field)),
      );
    });
}

/**
 * The abbreviations a document uses: the document rendered once more as
 * plain text with every colour label, piece name and tag masked, matched
 * against the stitch glossary. A document without a header has none.
 */
export function usedAbbreviations(
  result: InstructionResult,
  formatValue: unknown,
  options: DocumentOptions = {},
): AbbreviationEntry[] {
  const wording = options.wording ?? enWording();
  const format = resolveInstructionFormat(result, formatValue, wording);
  if (format.header === "none") return [];
  const helpers = rowLineHelpers(result, formatValue, {
    wording,
    includeMakingEssentials: options.includeMakingEssentials,
    maskNames: true,
  });
  const lines: string[] = [];
  const garment = helpers.garment;
  if (format.header === "default" || format.header === "detailed")
    lines.push(...headerLines(result, format, wording, options.includeMakingEssentials === true, garment));
  const terms = wording.abbreviationGlossary(termsOf(result, wording));
  if (garment) {
    lines.push(...garmentNotes(garment), ...garmentRowLines(garment, options.unfoldRows === true));
    return buildAbbreviationGlossary(lines.join("\n"), [...terms, ...garmentGlossary(garment)], wording.locale);
  }
  const start = helpers.peyoteStartLine();
  if (start) lines.push(start);
  result.rows.forEach((row, index) => {
    const piece = helpers.pieceStartingAt(index);
    if (piece) lines.push(helpers.pieceHeading(piece), helpers.pieceLead(piece) ?? "");
    lines.push(helpers.line(row), helpers.returnPass(row) ?? "", helpers.note(row) ?? "");
  });
  return buildAbbreviationGlossary(lines.join("\n"), terms, wording.locale);
}

/** A garment piece's rows as printed lines: headings, leads, and each row after its prefix. */
export const garmentRowLines = (garment: GarmentContext, unfold = false) =>
  garmentRows(garment, unfold).map((item) => (item.prefix ?? "") + item.text);

/** The closing sentence of a document with making essentials and rows; none for a garment piece. */
export function finishingSentence(
  result: InstructionResult,
  wording: InstructionWording,
  essentials: boolean,
): string | null {
  if (!essentials || result.rows.length === 0 || result.header.garment) return null;
  if (result.header.kind === "knit") return wording.knitFinish;
  return result.header.kind === "rows" || result.header.kind === "c2c" ? wording.crochetFinish : null;
}
