import { rowLineHelpers } from "../lines/row-line";
import type { InstructionResult } from "../model/types";
import { buildAbbreviationGlossary } from "../terms/glossary";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { makingNotes } from "./making";
import { termsOf } from "./summary";

/**
 * The notes printed beside a chart given without written rows: the making
 * notes for graph use, then for each piece its heading, foundation and the
 * shaping of each row by number (no colours), the finish, and the
 * abbreviations these lines use. Empty lines are dropped.
 */
export function graphNotes(
  result: InstructionResult,
  formatValue?: unknown,
  options: { readonly wording?: InstructionWording } = {},
): string[] {
  const wording = options.wording ?? enWording();
  const terms = termsOf(result, wording);
  const lines = makingNotes(result, wording, { includeMakingEssentials: true, graphOnly: true });
  const helpers = rowLineHelpers(result, formatValue, { wording });
  const pieces = result.header.pieces ?? [];
  const knit = result.header.kind === "knit";
  for (const piece of pieces) {
    if (pieces.length > 1) lines.push(helpers.pieceHeading(piece));
    lines.push(helpers.pieceLead(piece) ?? "");
    for (let index = piece.rowStart; index <= piece.rowEnd; index++) {
      const row = result.rows[index];
      const parts = helpers.parts(row);
      const gaps = (row.gaps ?? []).map((gap) => {
        const worked = row.runs.slice(0, gap.at).reduce((t, run) => t + run.count, 0);
        return wording.graphGap(worked, knit ? wording.knitGapBindOff(gap.count) : wording.gapChain(gap.count, terms));
      });
      const said = [
        parts.summary,
        ...parts.before.map((p) => p.text),
        ...gaps,
        ...parts.after.map((p) => p.text),
        parts.end,
      ].filter(Boolean);
      if (said.length > 0) lines.push(`${wording.graphRowNote(row.number, false)} ${said.join(" ")}`);
    }
  }
  if (result.rows.length > 0) {
    if (knit) lines.push(wording.knitFinish);
    else if (result.header.kind === "rows" || result.header.kind === "c2c") lines.push(wording.crochetFinish);
  }
  const used = buildAbbreviationGlossary(lines.join("\n"), wording.abbreviationGlossary(terms), wording.locale);
  if (used.length > 0)
    lines.push(
      wording.abbreviationsHeading + wording.headingSuffix,
      ...used.map((entry) => wording.abbreviationLine(entry.abbr, entry.meaning)),
    );
  return lines.filter((line) => line.trim() !== "");
}
