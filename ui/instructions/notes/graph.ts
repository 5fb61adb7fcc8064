import type { GarmentContext } from "../garment/context";
import { garmentGlossary, garmentGraphHeader } from "../garment/header";
import { ownConstruction } from "../garment/info";
import { rowLineHelpers } from "../lines/row-line";
import { shapedParts } from "../lines/parts";
import { runText } from "../lines/run-text";
import type { InstructionResult, InstructionRow, RowShaping } from "../model/types";
import { capitalise } from "../spoken/wording";
import { buildAbbreviationGlossary } from "../terms/glossary";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { colourworkNotes, makingNotes } from "./making";
import { termsOf } from "./summary";

/** A garment row's increases and decreases at its ends as one sentence, or nothing. */
function garmentShaping(ctx: GarmentContext, shaping: RowShaping | undefined): string {
  if (!shaping) return "";
  const said: string[] = [];
  const put = (
    n: number,
    key: "graph.startIncrease" | "graph.startDecrease" | "graph.endIncrease" | "graph.endDecrease",
  ) => {
    if (n > 0) said.push(n === 1 ? ctx.say(`${key}One`) : ctx.say(key, { n }));
  };
  put(shaping.startInc, "graph.startIncrease");
  put(shaping.startDec, "graph.startDecrease");
  put(shaping.endInc, "graph.endIncrease");
  put(shaping.endDec, "graph.endDecrease");
  return said.length ? `${capitalise(said.join(", "))}.` : "";
}

/**
 * The notes printed beside a chart given without written rows: the making
 * notes for graph use (a garment piece: its graph header and how to change
 * colours), then for each piece its heading, foundation and the shaping of
 * each row by number (no colours), the finish, and the abbreviations these
 * lines use. Empty lines are dropped.
 */
export function graphNotes(
  result: InstructionResult,
  formatValue?: unknown,
  options: { readonly wording?: InstructionWording } = {},
): string[] {
  const wording = options.wording ?? enWording();
  const terms = termsOf(result, wording);
  const helpers = rowLineHelpers(result, formatValue, { wording });
  const garment = helpers.garment;
  const lines = garment
    ? [...garmentGraphHeader(garment), ...colourworkNotes(result, wording)]
    : makingNotes(result, wording, { includeMakingEssentials: true, graphOnly: true });
  const pieces = garment && ownConstruction(garment.garment) ? [] : (result.header.pieces ?? []);
  const knit = result.header.kind === "knit";
  const ctx = helpers.context;
  // A garment row's shaping is said in the garment's words, apart from its other parts.
  const partsOf = (row: InstructionRow) =>
    garment ? shapedParts(ctx, row, (run) => runText(ctx, run, row), { shaping: false }) : helpers.parts(row);
  let shaped = false;
  for (const piece of pieces) {
    if (pieces.length > 1) lines.push(helpers.pieceHeading(piece));
    lines.push(helpers.pieceLead(piece) ?? "");
    for (let index = piece.rowStart; index <= piece.rowEnd; index++) {
      const row = result.rows[index];
      const parts = partsOf(row);
      shaped ||= row.shaping !== undefined;
      const gaps = (row.gaps ?? []).map((gap) => {
        const worked = row.runs.slice(0, gap.at).reduce((t, run) => t + run.count, 0);
        return wording.graphGap(worked, knit ? wording.knitGapBindOff(gap.count) : wording.gapChain(gap.count, terms));
      });
      const said = [
        parts.summary,
        ...parts.before.map((p) => p.text),
        garment ? garmentShaping(garment, row.shaping) : "",
        ...gaps,
        ...parts.after.map((p) => p.text),
        parts.end,
      ].filter(Boolean);
      if (said.length > 0) lines.push(`${wording.graphRowNote(row.number, false)} ${said.join(" ")}`);
    }
  }
  if (garment) {
    if (shaped) lines.push(garment.say("graph.garmentShaping"));
    if (!garment.garment.bust?.passes) lines.push(garment.say("graph.finish"));
  } else if (result.rows.length > 0) {
    if (knit) lines.push(wording.knitFinish);
    else if (result.header.kind === "rows" || result.header.kind === "c2c") lines.push(wording.crochetFinish);
  }
  const glossary = [...wording.abbreviationGlossary(terms), ...(garment ? garmentGlossary(garment) : [])];
  const used = buildAbbreviationGlossary(lines.join("\n"), glossary, wording.locale);
  if (used.length > 0)
    lines.push(
      wording.abbreviationsHeading + wording.headingSuffix,
      ...used.map((entry) => wording.abbreviationLine(entry.abbr, entry.meaning)),
    );
  return lines.filter((line) => line.trim() !== "");
}
