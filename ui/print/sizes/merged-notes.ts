// The notes of the pieces of several sizes printed once: every line under
// the pieces and sizes that have it, leaving out what the document already
// prints and the drafted mirror notes; and the abbreviations and notes of
// their written rows, united over pieces and combined over sizes.
import type { Pattern } from "../../document";
import { englishGarmentWording } from "../../garments";
import {
  colorLabels,
  enWording,
  graphNotes,
  instructionsText,
  normalizeInstructionFormat,
  type InstructionResult,
} from "../../instructions";
import { field, recordOf } from "../garment/pieces";
import type { PrintTranslate } from "../wording/wording";
import { sizeListText } from "./blocks";
import { combineSizeTexts } from "./combined-text";
import { stripeBand, withStripes, type SizeRowsInput } from "./multi-size-rows";

/** The drafted notes that only say a piece is the mirror image of another. */
export function mirrorNotes(): ReadonlySet<string> {
  const text = englishGarmentWording.text;
  return new Set([text("note.mirror"), text("note.womensMirror")]);
}

const textField = (record: Readonly<Record<string, unknown>>, key: string): string => {
  const value = field(record, key);
  return typeof value === "string" ? value : "";
};

/** Where a chart's notes print: a garment piece's name and sizes, else the chart's title. */
function noteScope(chart: Pattern, sizeLabels: readonly string[] | undefined): string {
  const record = recordOf(chart);
  if (!record) return chart.meta.title;
  const sizes = sizeLabels ? sizeListText(sizeLabels) : textField(record, "size");
  return `${textField(record, "pieceName")} · ${sizes}`;
}

/**
 * The charts' note lines not yet printed, each once, grouped under the
 * scopes that have it (scopes joined by " · "), groups apart by an empty line.
 */
export function mergePieceNotes(charts: readonly Pattern[], printed: string, sizeLabels?: readonly string[]): string {
  const mirror = mirrorNotes();
  const owners = new Map<string, string[]>();
  for (const chart of charts) {
    const scope = noteScope(chart, sizeLabels);
    for (const raw of chart.meta.notes.split(/\r\n|\r|\n/)) {
      const line = raw.trim();
      if (line === "" || printed.includes(line) || mirror.has(line)) continue;
      const scopes = owners.get(line) ?? [];
      if (!scopes.includes(scope)) scopes.push(scope);
      owners.set(line, scopes);
    }
  }
  const groups = new Map<string, string[]>();
  for (const [line, scopes] of owners) {
    const heading = scopes.join(" · ");
    groups.set(heading, [...(groups.get(heading) ?? []), line]);
  }
  return [...groups].map(([heading, lines]) => [heading, ...lines].join("\n")).join("\n\n");
}

/** One piece of one size for the merged abbreviations and notes: its rows, its print input, "piece · size". */
export interface AbbreviationsAndNotesEntry {
  readonly result: InstructionResult;
  readonly input: SizeRowsInput;
  readonly scope: string;
}

interface HeadingBlock {
  readonly heading: string;
  readonly lines: readonly string[];
  readonly notes: boolean;
  readonly scope: string;
}

const NO_TITLE = { showTitle: false, showNotes: true };
const ESSENTIALS = { ...NO_TITLE, header: "detailed", showColorKey: false, yarnKey: "none" };

/** The text an entry contributes: the notes printed with its chart, or its written rows' text. */
function entryText(entry: AbbreviationsAndNotesEntry, fromCharts: boolean, headings: readonly [string, string]) {
  const wording = entry.input.algorithmWording ?? enWording();
  const own = entry.input.instructionFormat ?? entry.input.pattern.instructions.format;
  const format = normalizeInstructionFormat(own, wording).format;
  const result = withStripes(
    entry.result,
    stripeBand(entry.result, colorLabels(entry.result, format.colorLabel, wording)),
  );
  if (!fromCharts) {
    const essentials = entry.input.includeMakingEssentials === true;
    return instructionsText(
      result,
      { ...format, ...(essentials ? ESSENTIALS : NO_TITLE) },
      {
        wording,
        includeMakingEssentials: essentials,
      },
    );
  }
  const lines = graphNotes(result, format, { wording });
  const at = lines.findIndex((line) => line.trim() === headings[0]);
  const before = at < 0 ? lines : lines.slice(0, at);
  const after = at < 0 ? [] : ["", ...lines.slice(at)];
  return [`${headings[1]}\n${before.join("\n")}`, ...after].join("\n");
}

/** The entry's heading blocks: text cut at empty lines, each block that opens with a heading form. */
function headingBlocks(text: string, scope: string, headings: readonly [string, string]): HeadingBlock[] {
  const mirror = mirrorNotes();
  const blocks: HeadingBlock[] = [];
  for (const block of text.split(/\n[ \t]*\n/)) {
    const [first, ...rest] = block.split("\n");
    const kind = headings.indexOf(first.trim());
    if (kind < 0 || rest.length === 0) continue;
    const lines = rest.map((line) => line.trim()).filter((line) => line !== "" && !mirror.has(line.replace(/^- /, "")));
    blocks.push({ heading: first.trim(), lines, notes: kind === 1, scope });
  }
  return blocks;
}

const pieceOf = (scope: string) => (scope.includes(" · ") ? scope.slice(0, scope.lastIndexOf(" · ")) : scope);
const sizeOf = (scope: string) => (scope.includes(" · ") ? scope.slice(scope.lastIndexOf(" · ") + 3) : scope);

/**
 * The abbreviations and notes of the pieces of several sizes printed once:
 * each abbreviations heading with its lines united, the notes every piece
 * has once under the notes heading, then each piece's own notes combined
 * over its sizes. Every line taken goes into `printed` as its heading, a
 * line break and the line. `fromCharts`: the written rows are not printed,
 * so the notes are those printed with a chart.
 */
export function mergeAbbreviationsAndNotes(
  entries: readonly AbbreviationsAndNotesEntry[],
  printed: Set<string>,
  fromCharts: boolean,
  translate?: PrintTranslate,
  sizeCount?: number,
): string {
  const blocks = entries.flatMap((entry) => {
    const wording = entry.input.algorithmWording ?? enWording();
    const suffix = wording.headingSuffix ?? ":";
    const headings = [wording.abbreviationsHeading + suffix, wording.notesHeading + suffix] as const;
    return headingBlocks(entryText(entry, fromCharts, headings), entry.scope, headings);
  });
  for (const block of blocks) for (const line of block.lines) printed.add(`${block.heading}\n${line}`);

  const abbreviations = new Map<string, string[]>();
  for (const block of blocks.filter((b) => !b.notes)) {
    const united = abbreviations.get(block.heading) ?? [];
    for (const line of block.lines) if (!united.includes(line)) united.push(line);
    abbreviations.set(block.heading, united);
  }
  const notes = blocks.filter((b) => b.notes);
  const common = notes.length > 0 ? notes[0].lines.filter((line) => notes.every((b) => b.lines.includes(line))) : [];
  const out = [...abbreviations].map(([heading, lines]) => [heading, ...lines].join("\n"));
  if (common.length > 0) out.push([notes[0].heading, ...common].join("\n"));
  const pieces = new Map<string, HeadingBlock[]>();
  for (const block of notes) pieces.set(pieceOf(block.scope), [...(pieces.get(pieceOf(block.scope)) ?? []), block]);
  for (const [piece, own] of pieces) {
    const rest = own.map((b) => ({ size: sizeOf(b.scope), lines: b.lines.filter((line) => !common.includes(line)) }));
    const text = translate
      ? combineSizeTexts(
          [...new Set(rest.map((r) => r.size))].map((size) => ({
            size,
            text: rest
              .filter((r) => r.size === size)
              .flatMap((r) => r.lines)
              .join("\n"),
          })),
          translate,
          { forceSizeBlocks: sizeCount !== undefined && own.length !== sizeCount },
        ).text
      : rest.map((r) => r.lines.join("\n")).join("\n");
    if (text.trim() !== "") out.push(`${piece}\n${text}`);
  }
  return out.join("\n\n");
}
