import type { GarmentContext } from "../garment/context";
import { garmentColorLines, garmentNotes } from "../garment/header";
import { garmentRows } from "../garment/rows";
import { escapeMarkdown } from "../lines/labels";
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

/**
 * The pattern as Markdown: the same content as the plain text, with
 * headings, lists and escaped labels; a garment piece's notes under their
 * heading and its garment rows as list items between its headings and leads.
 */
export function instructionsMarkdown(
  result: InstructionResult,
  formatValue?: unknown,
  options: DocumentOptions = {},
): string {
  const wording = options.wording ?? enWording();
  const essentials = options.includeMakingEssentials === true;
  const helpers = rowLineHelpers(result, formatValue, { wording, includeMakingEssentials: essentials, markdown: true });
  const { format } = helpers;
  const out: string[] = [];
  let before = false;
  const section = (heading: string, items: readonly string[]) => {
    out.push(`## ${heading}`, "", ...items.map((item) => `- ${item}`), "");
    before = true;
  };

  if (format.showTitle && result.header.title) {
    out.push(`# ${escapeMarkdown(result.header.title)}`, "");
    before = true;
  }
  const header = headerLines(result, format, wording, essentials);
  if (header.length > 0) {
    if (format.header === "custom") out.push(...header.map((line) => (line ? `${escapeMarkdown(line)}  ` : "")));
    else if (format.header === "detailed")
      out.push(`*${escapeMarkdown(header[0])}*`, "", ...header.slice(1).map((line) => `- ${escapeMarkdown(line)}`));
    else out.push(...header.map((line) => `- ${escapeMarkdown(line)}`));
    out.push("");
    before = true;
  }
  const yarn = format.yarnKey === "key" ? yarnKeyLines(result, helpers) : [];
  if (yarn.length > 0) section(wording.yarnHeading, yarn);
  const garment = helpers.garment;
  const key = !format.showColorKey
    ? []
    : garment
      ? garmentColorLines(garment, true)
      : colorKeyLines(result, helpers).map(({ label, name, line }) =>
          label === name ? line.replace(name, `**${name}**`) : line.replace(label, `**${label}**`),
        );
  if (key.length > 0) section(colorsHeading(helpers), key);
  const abbreviations = usedAbbreviations(result, formatValue, options);
  if (abbreviations.length > 0) {
    section(
      wording.abbreviationsHeading,
      abbreviations.map((entry) =>
        wording.abbreviationLine(`**${escapeMarkdown(entry.abbr)}**`, escapeMarkdown(entry.meaning)),
      ),
    );
  }
  const notes = garment && format.showNotes ? garmentNotes(garment) : [];
  if (notes.length > 0) section(wording.notesHeading, notes);
  if (before || format.showColorKey) out.push(`## ${wording.rowsHeading}`, "");
  const garmentPart = (context: GarmentContext) => {
    for (const item of garmentRows(context, options.unfoldRows === true)) {
      const paragraph = item.kind !== "row";
      if (paragraph && out.length > 0 && out[out.length - 1] !== "") out.push("");
      if (item.kind === "heading") out.push(`### ${item.text}`, "");
      else if (item.kind === "lead") out.push(item.text, "");
      else out.push(`- **${context.escape((item.prefix ?? "").trimEnd())}** ${item.text}`);
    }
  };
  const rowsPart = () => {
    const start = helpers.peyoteStartLine();
    if (start) out.push(`- ${start}`);
    result.rows.forEach((row, index) => {
      const piece = helpers.pieceStartingAt(index);
      if (piece) {
        out.push("", `### ${helpers.pieceHeading(piece)}`, "");
        const lead = helpers.pieceLead(piece);
        if (lead) out.push(lead, "");
      }
      out.push(`- **${helpers.prefix(row).trimEnd()}** ${helpers.body(row)}`);
      const back = helpers.returnPass(row);
      if (back) out.push(`- ${back}`);
      const note = helpers.note(row);
      if (note) out.push(`  - *${note}*`);
    });
  };
  if (garment) garmentPart(garment);
  else rowsPart();
  const finish = finishingSentence(result, wording, essentials);
  if (finish) out.push("", finish);
  if (format.showNotes && result.warnings.length > 0)
    out.push("", `## ${wording.notesHeading}`, "", ...result.warnings.map((w) => `- ${escapeMarkdown(w.message)}`));
  return out.join("\n") + "\n";
}
