import { FILET_BLOCK } from "../crochet/filet";
import { InstructionVerificationError } from "../errors";
import { garmentContext, type GarmentContext } from "../garment/context";
import { garmentRowSentence } from "../garment/rows";
import { renderContext } from "../lines/context";
import type { ColorKeyEntry, ColorRun, InstructionResult, InstructionRow } from "../model/types";
import { selectTerms, type StitchKind, type TermsLabel } from "../terms/stitch-terms";
import {
  capitalise,
  SPOKEN_SHAPING,
  SPOKEN_WORDING,
  type SpokenKind,
  type SpokenShaping,
  type SpokenUnit,
  type SpokenWording,
} from "./wording";

/** One row as read aloud: the heading (with lead and shaping sentences), one sentence per step, the closing sentences. */
export interface SpokenRow {
  /** The line word and number: "Row 4". */
  readonly line: string;
  readonly kind: SpokenKind;
  readonly number: number;
  readonly head: string;
  readonly steps: readonly string[];
  readonly tail: readonly string[];
}

export interface SpeakOptions {
  readonly wording?: SpokenWording;
  readonly shaping?: SpokenShaping;
  /** Colours by their names (the default) or their letters. */
  readonly colors?: "letters" | "names";
}

// Markup and formatting characters a synthesiser could read as commands or
// spell out, and the control characters no speech engine is given.
const NOT_SPOKEN = /[#_*{}[\]<>|\\~^`\u0000-\u001f\u007f]/g;

/** The text with markup characters and control characters made spaces, white space collapsed, trimmed. */
export function speechSafe(text: string): string {
  return text.replace(NOT_SPOKEN, " ").replace(/\s+/g, " ").trim();
}

/** Head, then steps, then tail, as the phrases are said. */
export function spokenUtterances(spoken: SpokenRow): string[] {
  return [spoken.head, ...spoken.steps, ...spoken.tail];
}

/**
 * The abbreviations of garment sentences and what they are said as, in the
 * order they are replaced, so "sl st" goes before "st": the row stitches
 * by their abbreviations in the chart's terms (with UK terms "dc" is the
 * double crochet of a UK pattern).
 */
function garmentWords(terms: TermsLabel, name: (kind: StitchKind) => string): readonly [string, string][] {
  const { abbr } = selectTerms(terms);
  return [
    [`${abbr.sc}2tog`, `${name("sc")} two together`],
    [`${abbr.dc}2tog`, `${name("dc")} two together`],
    [`f${abbr.sc}`, `foundation ${name("sc")}`],
    [`f${abbr.dc}`, `foundation ${name("dc")}`],
    ["BLO", "back loop only"],
    [abbr.slSt, "slip stitch"],
    [abbr.sc, name("sc")],
    [abbr.dc, name("dc")],
    [abbr.ch, "chain"],
    ["sts", "stitches"],
    ["st", "stitch"],
    ["RS", "right side"],
    ["WS", "wrong side"],
  ];
}

const escapePattern = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** Whole-word occurrences of an abbreviation; one in lower case also with a capital first letter. */
function occurrences(abbr: string): RegExp {
  const first = abbr.charAt(0);
  const head = first === first.toLowerCase() ? `[${first}${first.toUpperCase()}]` : first;
  return new RegExp(`\\b${head}${escapePattern(abbr.slice(1))}\\b`, "g");
}

/**
 * A garment row's written sentence as it is spoken: speech-safe, with every
 * abbreviation (whole words only) said in full in the chart's terms, with a
 * capital where the sentence starts with it.
 */
export function spokenGarmentText(text: string, terms: TermsLabel, wording: SpokenWording = SPOKEN_WORDING): string {
  let spoken = speechSafe(text);
  for (const [abbr, words] of garmentWords(terms, (kind) => wording.stitchName(kind, terms))) {
    spoken = spoken.replace(occurrences(abbr), (match) =>
      match.charAt(0) === abbr.charAt(0) ? words : capitalise(words),
    );
  }
  return spoken;
}

/** The garment wording of a result read aloud, made once per result; null when its rows are not garment rows. */
const garments = new WeakMap<InstructionResult, GarmentContext | null>();

function garmentOf(result: InstructionResult): GarmentContext | null {
  let garment = garments.get(result);
  if (garment === undefined) {
    garment = result.header.garment ? (garmentContext(renderContext(result, undefined)) ?? null) : null;
    garments.set(result, garment);
  }
  return garment;
}

function kindOf(result: InstructionResult, row: InstructionRow): SpokenKind {
  const kind = result.header.kind;
  if (kind === "c2c") return "diagonal";
  if (row.round) return "round";
  return kind === "weaving" ? "pick" : "row";
}

/** The words after the line: the phase of a diagonal; else side, column and direction as the craft names them. */
function qualifiers(result: InstructionResult, row: InstructionRow, wording: SpokenWording): string[] {
  const { kind, settings, sideToSide } = result.header;
  if (kind === "c2c") {
    const phase = row.phase ? wording.phase[row.phase] : "";
    return phase ? [phase] : [];
  }
  if (row.round) return [];
  const parts: string[] = [];
  if (row.side && kind !== "tunisian" && (kind === "knit" || settings.rowOrder === "alternating"))
    parts.push(wording.side[row.side]);
  if (sideToSide && row.chartCol !== undefined) parts.push(wording.column(row.chartCol + 1));
  if (kind !== "knit") parts.push(wording.direction[row.foldDirection ?? row.direction]);
  return parts;
}

/** How colours are said: by a speech-safe name, or "color" and the letter (or the key when nothing else is left). */
function colorSayer(result: InstructionResult, wording: SpokenWording, mode: "letters" | "names") {
  const entries = new Map<number, ColorKeyEntry>(result.header.colorKey.map((entry) => [entry.key, entry]));
  return (key: number): string => {
    const entry = entries.get(key);
    if (!entry) return wording.letter(String(key));
    const letter = speechSafe(entry.letter) || String(key);
    if (mode === "letters") return wording.letter(letter);
    const name = speechSafe(entry.nameLabel);
    return name && name !== letter ? name : wording.letter(letter);
  };
}

/**
 * The spoken form of one verified row. A row that was not proved against
 * the chart, or whose total is not the one expected, is never read: it
 * throws instead.
 */
export function speakRow(result: InstructionResult, row: InstructionRow, options: SpeakOptions = {}): SpokenRow {
  if ((row.verified as boolean) !== true || row.total !== row.expectedTotal) {
    throw new InstructionVerificationError("totalMismatch", row.number, "an unverified row is never read aloud", {
      expected: row.expectedTotal,
      actual: row.total,
    });
  }
  const wording = options.wording ?? SPOKEN_WORDING;
  const shaping = options.shaping ?? SPOKEN_SHAPING;
  const { header } = result;
  const knit = header.kind === "knit";
  const terms: TermsLabel = header.settings.terms === "UK" ? "UK" : "US";
  const color = colorSayer(result, wording, options.colors ?? "names");
  const pieces = header.pieces ?? [];
  const pieceName = (index: number) => speechSafe(pieces[index]?.name ?? "") || String(index + 1);

  const kind = kindOf(result, row);
  const line = wording.line(kind, row.number);
  const head = (parts: readonly string[]) => [wording.head(line, qualifiers(result, row, wording)), ...parts].join(" ");

  // A garment row is its one sentence, which says how it starts, shapes and ends.
  const garment = garmentOf(result);
  const index = garment ? result.rows.indexOf(row) : -1;
  if (garment && index >= 0) {
    const said = spokenGarmentText(garmentRowSentence(garment, index), terms, wording);
    return { line, kind, number: row.number, head: head([]), steps: [said], tail: [] };
  }

  const lead: string[] = [];
  const startRuns = header.peyote?.startRuns ?? [];
  if (header.kind === "peyote" && row.number === 1 && startRuns.length > 0)
    lead.push(wording.peyoteStart(row.direction), ...startRuns.map((run) => wording.run(run.count, color(run.key))));
  if (row.edgeBead) lead.push(wording.brickEdgeBead(row.edgeBead));
  const from = row.lead;
  if (from?.kind === "continue" && row.divide && row.piece !== undefined)
    lead.push(shaping.divideFirst(pieces[from.from]?.children.length ?? 0, pieceName(row.piece)));
  if (from?.kind === "join" && row.piece !== undefined) lead.push(shaping.joinPiece(pieceName(row.piece), from.skip));
  if (from?.kind === "merge")
    lead.push(
      shaping.mergePieces(
        from.parents.map(pieceName),
        from.bridges.reduce((sum, n) => sum + n, 0),
      ),
    );
  const shape = row.shaping;
  if (shape?.startDec) lead.push(shaping.startDec(shape.startDec));
  if (shape?.startInc) lead.push(shaping.startInc(shape.startInc));
  if (shape?.endInc) lead.push(shaping.endInc(shape.endInc));
  for (const gap of row.overGaps ?? []) lead.push(shaping.overGap(gap.count));

  const knitStitch = wording.stitchName(row.knitStitch ?? "knit", terms);
  const stepOf = (run: ColorRun): string => {
    if (header.kind === "filet")
      return wording.filetRun(run.key === FILET_BLOCK ? "block" : "space", run.count / header.cellStitches);
    if (run.key === 0) return wording.emptyRun(run.count);
    return knit ? wording.knitRun(knitStitch, run.count, color(run.key)) : wording.run(run.count, color(run.key));
  };
  const gapAt = new Map((row.gaps ?? []).map((gap) => [gap.at, gap.count]));
  const steps: string[] = [];
  row.runs.forEach((run, i) => {
    const gap = gapAt.get(i);
    if (gap) steps.push(shaping.gap(gap));
    steps.push(stepOf(run));
  });
  if (row.returnRuns && row.returnDirection) {
    const pass = row.returnRuns.map(stepOf);
    if (pass.length > 0) pass[0] = `${wording.returnPass(row.returnDirection)} ${pass[0]}`;
    steps.push(...pass);
  }

  const unit: SpokenUnit = knit ? "knitStitches" : header.unit;
  // A filet row counts its squares; its stitch total includes the closing stitch.
  const total = header.kind === "filet" ? header.chartCols : row.total;
  const tail = [wording.total(unit, total, wording.stitchName(header.stitch, terms))];
  if (row.cornerMarker) tail.push(wording.corner);
  if (shape?.endDec) tail.push(shaping.endDec(shape.endDec));
  if (row.divide) tail.push(shaping.divideStop(row.divide.leave));
  if (row.end === "fastenOff") tail.push(knit ? shaping.knitBindOff : shaping.fastenOff);
  if (row.end === "hold") tail.push(knit ? shaping.knitHold : shaping.hold);

  return { line, kind, number: row.number, head: head(lead), steps, tail };
}
