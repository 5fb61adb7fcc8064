// A garment printed in several sizes as one pattern: the cover and
// materials of the largest size under a shared key, a sizing sheet with
// every size side by side, the notes, one set of charts per piece with each
// size's outline, and written rows that give every number for all sizes at
// once. Sizes whose rows cannot be verified or combined are left out and
// listed; they never stop the print.
import type { RgbaPicture } from "../../base/services/types";
import { noStitchOf, type PaletteEntry, type Pattern } from "../../document";
import {
  englishGarmentWording,
  finishedMeasurementList,
  labelFromKey,
  screenRecord,
  type PieceVerification,
} from "../../garments";
import {
  enWording,
  GARMENT_ROW_WORDING_UK,
  GARMENT_ROW_WORDING_US,
  assemblyText as patternMakerAssemblyText,
  type InstructionResult,
  type InstructionRow,
  type InstructionWording,
} from "../../instructions";
import { buildPrintDocument, documentLanguage } from "../builder/build-document";
import { buildGarmentDocuments, type GarmentBuilderInput } from "../garment/documents";
import {
  applyMaterialSymbols,
  assignMaterialSymbols,
  collectWrittenColorLabels,
  materialIdentity,
  notesWithQuantity,
  type MaterialSymbols,
} from "../garment/materials";
import type { SizeIssue } from "../garment/other-sizes";
import { field, pieceQuantity, recordOf } from "../garment/pieces";
import { assemblyText, garmentMeasurementsText, garmentSizeLabel, numberFormat } from "../garment/sheet";
import { buildPrintInfo } from "../info/info";
import { packSampleSheets } from "../pages/chart/sample-sheets";
import type { PrintDocument } from "../pages/document";
import { instructionsForPrint } from "../pages/written/for-print";
import { markBustSchedulePrinted } from "../pages/written/printed-notes";
import { refersToChart } from "../pages/written/refers-to-chart";
import { noSections, type PrintSections, type PrintSettings } from "../settings/print-settings";
import type { PrintTranslate } from "../wording/wording";
import {
  colourRowLabel,
  exclusionNote,
  numberDocuments,
  pieceNameOf,
  sameInstructions,
  sizeDisplayName,
  sizeListText,
  sizePieces,
  sizeYarnMap,
  textDocument,
  withCountedMaterialsLede,
  withMaterialsLedeSuffix,
  type SizeYarnValue,
} from "./blocks";
import { sizeChartKind, type SizedChart } from "./combined-charts";
import { rowWordsOf } from "./combined-groups";
import { combineSizeTexts } from "./combined-text";
import { verifyGradedPieces, type GradedSize, type GradingResult } from "./grading";
import { mergeAbbreviationsAndNotes, mergePieceNotes, type AbbreviationsAndNotesEntry } from "./merged-notes";
import { combineSizeInstructions, type MultiSizeInstructions } from "./multi-size-rows";
import {
  composeWithRestarts,
  sizeChartDocuments,
  termsDocument,
  wasteAllowances,
  yarnAmountRows,
  type SizeAttempt,
} from "./size-set-steps";
import { sizingSheetPage } from "./size-table";

const HEADING_MARK = "\u2063";
const CM_PER_INCH = 2.54;
const STRIP_ROWS = 10;

export interface GarmentSizesRequest {
  /** The saved piece charts: the designed size. */
  readonly saved: readonly Pattern[];
  /** Only these pieces are printed; without it, the whole garment. */
  readonly pieceIds?: readonly string[];
  readonly result: GradingResult;
  readonly inputFor: (chart: Pattern) => GarmentBuilderInput;
  readonly settings: PrintSettings;
  readonly title: string;
  readonly coverPicture?: RgbaPicture | null;
  readonly t: PrintTranslate;
  readonly locale: string;
  /** Called once with the sizes and exclusions finally printed. */
  readonly onResolved?: (result: GradingResult) => void;
}

/** The yarn weights by single crochet gauge, tried in this order; the ranges are inclusive. */
export const yarnSuggestion: readonly {
  readonly weight: number;
  readonly stitches: readonly [number, number];
  readonly hook: readonly [number, number];
}[] = [
  { weight: 6, stitches: [7, 9], hook: [9, 15] },
  { weight: 5, stitches: [8, 11], hook: [6.5, 9] },
  { weight: 4, stitches: [11, 14], hook: [5.5, 6.5] },
  { weight: 3, stitches: [12, 17], hook: [4.5, 5.5] },
  { weight: 2, stitches: [16, 20], hook: [3.5, 4.5] },
  { weight: 1, stitches: [21, 32], hook: [2.25, 3.5] },
];

/** The first weight whose gauge range holds the stitches per 4 in. */
export const suggestedYarn = (stitchesPer4in: number) =>
  yarnSuggestion.find(({ stitches: [low, high] }) => stitchesPer4in >= low && stitchesPer4in <= high);

const pieceIdOf = (chart: Pattern): string => String(field(recordOf(chart) ?? {}, "pieceId") ?? "");

const inEnglish = (wording: InstructionWording | undefined) => (wording?.language ?? "en") === "en";

/** The verified written result of a piece in a size; a bust companion's under the piece id and "_bust". */
export function pieceResult(size: GradedSize, id: string): InstructionResult | undefined {
  const own = size.instructions.find((v) => v.piece.id === id);
  if (own) return own.result;
  if (!id.endsWith("_bust")) return undefined;
  return size.instructions.find((v) => v.piece.id === id.slice(0, -"_bust".length))?.bust?.result;
}

const chartOf = (size: GradedSize, id: string): Pattern | undefined =>
  sizePieces(size).find((c) => pieceIdOf(c) === id);

/** Rows no mirror can be printed for: crochet plans, gaps, rounds and column-wise rows. */
const unmirrorable = (row: InstructionRow) =>
  row.crochet !== undefined ||
  (row.gaps?.length ?? 0) > 0 ||
  (row.overGaps?.length ?? 0) > 0 ||
  row.round === true ||
  row.chartCol !== undefined;

/** Each row's shaping as text, start and end swapped for the mirrored side, sorted. */
function shapingKeys(result: InstructionResult, swap: boolean): string[] {
  return result.rows
    .map((row) => {
      if (row.lead !== undefined || row.divide !== undefined) return `${row.number}|${row.total}|structural`;
      const s = row.shaping;
      const [startDec, endDec, startInc, endInc] = s ? [s.startDec, s.endDec, s.startInc, s.endInc] : [0, 0, 0, 0];
      const parts = swap ? [endDec, startDec, endInc, startInc] : [startDec, endDec, startInc, endInc];
      return `${row.number}|${row.total}|${parts.join(",")}`;
    })
    .sort();
}

/** What two pieces must share to be worked as mirror images. */
const workingOf = (chart: Pattern, result: InstructionResult) => {
  const g = result.header.garment;
  return JSON.stringify([
    chart.instructions.rowStitch ?? "sc",
    chart.instructions.workDirection ?? "rows",
    chart.instructions.rowOrder,
    g?.backLoopOnly,
    g?.backLoopFromRow,
    g?.instructionConstruction,
    g?.ribAttachment,
    g?.cardiganBand,
    g?.bust,
    result.rows.map((row) => [row.number, row.end ?? null]),
  ]);
};

function mirroredCells(mirror: Pattern, piece: Pattern): boolean {
  const { cols, rows } = piece.grid;
  const marksA = noStitchOf(mirror)?.mask;
  const marksB = noStitchOf(piece)?.mask;
  const idA = new Map(mirror.palette.map((e) => [e.key as number, materialIdentity(e)]));
  const idB = new Map(piece.palette.map((e) => [e.key as number, materialIdentity(e)]));
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      const a = r * cols + c;
      const b = r * cols + cols - 1 - c;
      const markA = (marksA?.[a] ?? 0) !== 0;
      if (markA !== ((marksB?.[b] ?? 0) !== 0)) return false;
      if (!markA && idA.get(mirror.cells[a]) !== idB.get(piece.cells[b])) return false;
    }
  return true;
}

/** The printed piece a piece is worked as the mirror image of in every size, or nothing. */
export function mirrorPlan(
  sizes: readonly GradedSize[],
  id: string,
  printed: readonly string[],
): { id: string; sections: boolean } | undefined {
  const first = sizes.find((size) => chartOf(size, id));
  const of = first?.patterns.pieces.find(({ piece }) => piece.id === id)?.piece.mirrorOf;
  if (!of || !printed.includes(of)) return undefined;
  let sections = false;
  for (const size of sizes) {
    const [mirror, piece] = [chartOf(size, id), chartOf(size, of)];
    const [a, b] = [pieceResult(size, id), pieceResult(size, of)];
    if (!mirror && !piece) continue;
    if (!mirror || !piece || !a || !b) return undefined;
    if (mirror.grid.cols !== piece.grid.cols || mirror.grid.rows !== piece.grid.rows) return undefined;
    if (a.rows.some(unmirrorable) || b.rows.some(unmirrorable)) return undefined;
    if (workingOf(mirror, a) !== workingOf(piece, b)) return undefined;
    if (!mirroredCells(mirror, piece)) return undefined;
    if (JSON.stringify(shapingKeys(a, true)) !== JSON.stringify(shapingKeys(b, false))) return undefined;
    if (a.rows.some((row) => row.divide !== undefined)) sections = true;
  }
  return { id: of, sections };
}

/** The finished measurements of every size, a row each, with ease rows where body fields are named. */
export function finishedRows(
  sizes: readonly GradedSize[],
  metric: boolean,
  translate: PrintTranslate,
  numbers: Intl.NumberFormat,
  unit: string,
): { rows: string[][] } {
  const lists = sizes.map((size) => finishedMeasurementList(size.draft));
  const meanings: string[] = [];
  for (const list of lists)
    for (const entry of list) if (!meanings.includes(entry.meaning)) meanings.push(entry.meaning);
  const length = (inches: number) => numbers.format(metric ? inches * CM_PER_INCH : inches);
  const rows: string[][] = [];
  for (const meaning of meanings) {
    const at = lists.findIndex((list) => list.some((entry) => entry.meaning === meaning));
    const entry = lists[at].find((e) => e.meaning === meaning)!;
    const listed = (sizes[at].draft.measurementFields ?? []).some((f) => f.field === entry.field);
    const key = entry.labelKey ?? `print.sizes.finished.${meaning}`;
    const label = listed && translate(key) !== key ? translate(key) : entry.label;
    const values = lists.map((list) => list.find((e) => e.meaning === meaning)?.value);
    rows.push([label, ...values.map((v) => (v === undefined ? "—" : length(v)))]);
    const named = lists.some((list) => (list.find((e) => e.meaning === meaning)?.bodyFields?.length ?? 0) > 0);
    if (!named) continue;
    const ease = sizes.map((size, i) => {
      const own = lists[i].find((e) => e.meaning === meaning);
      const body = own?.bodyFields
        ?.map((name) => size.bodyMeasurements[name])
        .find((v) => typeof v === "number" && Number.isFinite(v));
      return own?.value === undefined || body === undefined ? "—" : length(own.value - body);
    });
    rows.push([translate("print.sizes.ease", { measurement: label, unit }), ...ease]);
  }
  return { rows };
}

/** One colour of a piece's chart as the key names it. */
interface PieceColours {
  readonly name: string;
  readonly entries: readonly PaletteEntry[];
}

/** "Colors by piece": each piece's colours with their key letters, pieces of the same colours on one line. */
export function piecesColoursText(
  entries: readonly PieceColours[],
  documents: readonly PrintDocument[],
  translate: PrintTranslate,
): string {
  if (entries.length === 0) return "";
  const letterOf = (entry: PaletteEntry) => {
    const id = materialIdentity(entry);
    for (const doc of documents) {
      const row = doc.legend?.rows.find((r) => r.entry && materialIdentity(r.entry) === id);
      if (row) return row.letter;
    }
    return "";
  };
  const byColours = new Map<string, string[]>();
  for (const { name, entries: colours } of entries) {
    const text = colours.map((e) => [letterOf(e), e.name].filter((part) => part !== "").join(" ")).join(", ");
    byColours.set(text, [...(byColours.get(text) ?? []), name]);
  }
  return [
    translate("print.sizes.piecesColors"),
    ...[...byColours].map(([colors, pieces]) =>
      translate("print.sizes.pieceColors", { pieces: pieces.join(", "), colors }),
    ),
  ].join("\n");
}

const NUMBER = /[0-9]+(?:[.,][0-9]+)*(?: \([0-9]+(?:[.,][0-9]+)*(?:, [0-9]+(?:[.,][0-9]+)*)*\))?/g;
const comparable = (line: string) =>
  line
    .trim()
    .replace(/^[-•]\s*/, "")
    .replace(NUMBER, "#");

/** The notes without the lines another text printed: each block keeps its first line, and goes when nothing else is left. */
export function dropPrintedNoteLines(notes: string, printed: string): string {
  const seen = new Set(printed.split("\n").map(comparable));
  return notes
    .split(/\n\s*\n/)
    .map((block) => {
      const [head, ...rest] = block.split("\n");
      const kept = rest.filter((line) => !seen.has(comparable(line)));
      return kept.length > 0 ? [head, ...kept].join("\n") : "";
    })
    .filter((block) => block !== "")
    .join("\n\n");
}

/** The palette entries a chart works: the keys of every cell that is not a no-stitch cell, the empty cell included. */
function usedEntries(chart: Pattern): PaletteEntry[] {
  const marks = noStitchOf(chart)?.mask;
  const keys = new Set<number>();
  chart.cells.forEach((key, i) => {
    if ((marks?.[i] ?? 0) === 0) keys.add(key);
  });
  return chart.palette.filter((entry) => keys.has(entry.key));
}

/** The stitched cells of a chart: keyed and not no-stitch. */
const worked = (chart: Pattern) => {
  const marks = noStitchOf(chart)?.mask;
  let count = 0;
  chart.cells.forEach((key, i) => {
    if (key !== 0 && (marks?.[i] ?? 0) === 0) count++;
  });
  return count;
};

/**
 * The documents of a garment printed in its graded sizes, numbered as one
 * file. Exclusions leave sizes out and are listed; errors of the builder,
 * the sizing sheet and the combined charts propagate.
 */
export function composeGarmentSizes(request: GarmentSizesRequest): PrintDocument[] {
  const { documents, resolved } = composeWithRestarts<GradingResult, SizeIssue>((removed, written) =>
    composeOnce(request, removed, written),
  );
  request.onResolved?.(resolved);
  return documents;
}

function composeOnce(
  request: GarmentSizesRequest,
  removed: ReadonlySet<string>,
  written: SizeIssue[],
): SizeAttempt<GradingResult, SizeIssue> {
  const { t, locale } = request;
  const asked = request.pieceIds ? new Set(request.pieceIds) : undefined;
  const wanted = (chart: Pattern) => !asked || asked.has(pieceIdOf(chart));

  // Pieces.
  const saved = request.saved.filter(wanted);
  const graded = request.result.sizes.filter((size) => !removed.has(size.size));
  const gradingExcluded = [...request.result.excluded, ...written];
  const issueNote = (issues: readonly SizeIssue[]) =>
    exclusionNote(
      issues.map(({ size, pieceId, ...issue }) => {
        const name = pieceName(pieceId);
        return { ...issue, size: displayName(size ?? ""), ...(name !== undefined ? { pieceId: name } : {}) };
      }),
      t,
    );
  const card = () => {
    const id = request.result.sizes[0]?.draft.garmentId;
    const sizes = [...request.result.sizes, ...request.result.excluded].flatMap((s) => (s.size ? [s.size] : []));
    return id && screenRecord(id)?.sizeWords ? { sizeWords: sizes } : undefined;
  };
  const displayName = (size: string) => sizeDisplayName(t, card(), size);
  const pieceName = (id: string | undefined) => {
    if (id === undefined) return undefined;
    for (const size of request.result.sizes) {
      const chart = chartOf(size, id);
      if (chart) return pieceNameOf(chart);
    }
    return id;
  };

  // Inputs: construction text is always English.
  const inputs = new Map<Pattern, GarmentBuilderInput>();
  const inputOf = (chart: Pattern): GarmentBuilderInput => {
    let input = inputs.get(chart);
    if (!input) {
      const own = request.inputFor(chart);
      const language = own.language;
      input =
        language && !inEnglish(language.algorithmWording)
          ? { ...own, language: { ...language, algorithmWording: enWording() } }
          : own;
      inputs.set(chart, input);
    }
    return input;
  };
  const notesOnly = (text: string): PrintDocument[] =>
    saved.length > 0 && text !== ""
      ? numberDocuments([textDocument(inputOf(saved[0]), request.settings, request.title, text, false)])
      : [];
  if (saved.length === 0 || graded.length === 0) {
    return {
      documents: notesOnly(issueNote(gradingExcluded)),
      resolved: { sizes: graded, excluded: gradingExcluded },
    };
  }
  const foreign = !inEnglish(request.inputFor(saved[0]).language?.algorithmWording);
  const settings: PrintSettings = {
    ...request.settings,
    colorwayId: "active",
    sections: { ...request.settings.sections },
  };
  const firstInput = inputOf(saved[0]);
  const base: GarmentBuilderInput = foreign
    ? {
        ...firstInput,
        info: {
          ...firstInput.info,
          instructionsTag: t("print.sizes.constructionEnglish", { terms: saved[0].instructions.terms }),
        },
      }
    : firstInput;
  const making = base.includeMakingEssentials === true;

  // Verification, again from each size's charts.
  const excluded: SizeIssue[] = [...gradingExcluded];
  const verified: GradedSize[] = [];
  for (const size of graded) {
    let again: PieceVerification[];
    try {
      again = verifyGradedPieces(size.patterns.pieces);
    } catch (error) {
      excluded.push({ code: "verificationFailed", message: String(error), size: size.size });
      continue;
    }
    const regenerated = (id: string) => {
      const own = again.find((v) => v.piece.id === id);
      return own ? own.result : again.find((v) => `${v.piece.id}_bust` === id)?.bust?.result;
    };
    const failed = sizePieces(size)
      .filter(wanted)
      .map(pieceIdOf)
      .find((id) => {
        const [stored, fresh] = [pieceResult(size, id), regenerated(id)];
        return !stored || !fresh || !sameInstructions(stored, fresh);
      });
    if (failed !== undefined) {
      excluded.push({ code: "verificationFailed", message: "rows differ", pieceId: failed, size: size.size });
      continue;
    }
    verified.push(size);
  }
  const resolved: GradingResult = { sizes: verified, excluded };
  if (verified.length === 0) return { documents: notesOnly(issueNote(excluded)), resolved };

  const labelOf = (size: GradedSize) => garmentSizeLabel(t, card(), size.size);
  const printedOf = (size: GradedSize) => sizePieces(size).filter(wanted);
  const whole = !asked;

  // One size: the ordinary pattern of that size.
  if (request.result.sizes.length === 1) {
    const [size] = verified;
    const pieces = printedOf(size);
    const notes =
      making && pieces.length > 0
        ? [garmentMeasurementsText(size, pieces[0], t, locale, whole), issueNote(excluded)]
            .filter((b) => b !== "")
            .join("\n\n")
        : issueNote(excluded);
    return {
      documents: numberDocuments(
        buildGarmentDocuments({
          pieces,
          title: request.title,
          settings: request.settings,
          inputFor: inputOf,
          makingNotes: notes,
          coverPicture: request.coverPicture ?? null,
          coverSizeText: labelOf(size),
          coverSizeLabel: t("print.sizes.title"),
        }),
      ),
      resolved,
    };
  }

  const sections: { -readonly [K in keyof PrintSections]: PrintSections[K] } = settings.sections;
  // Instructions or charts.
  if (sections.instructions) {
    const writable = verified.every((size) =>
      printedOf(size).every((chart) => {
        try {
          const wording = inputOf(chart).language?.algorithmWording;
          return instructionsForPrint(chart, { section: true, ...(wording ? { wording } : {}) }).state === "included";
        } catch {
          return false;
        }
      }),
    );
    if (!writable) Object.assign(sections, { instructions: false, chart: true });
  }
  // Charts the notes refer to.
  const assemblyOf = (size: GradedSize) =>
    making ? assemblyText(size.patterns.assembly, saved[0].instructions.terms) : "";
  const chartsRequired =
    making &&
    sections.instructions &&
    (saved.some((chart) => refersToChart(chart.meta.notes)) ||
      (whole && verified.some((size) => refersToChart(assemblyOf(size)))));
  if (chartsRequired) sections.chart = true;

  // Printed pieces.
  const printedIds: string[] = [];
  for (const size of verified)
    for (const chart of printedOf(size)) if (!printedIds.includes(pieceIdOf(chart))) printedIds.push(pieceIdOf(chart));
  if (printedIds.length === 0) return { documents: [], resolved };

  // Combined written rows.
  const labels = verified.map(labelOf);
  const sizeOfLabel = new Map(verified.map((size, i) => [labels[i], size]));
  const combined = new Map<string, MultiSizeInstructions>();
  if (sections.instructions) {
    const restart: SizeIssue[] = [];
    for (const id of printedIds) {
      const having = verified.filter((size) => chartOf(size, id));
      const entries = having.map((size) => {
        const chart = chartOf(size, id)!;
        const input = inputOf(chart);
        const companion = `${id}_bust`;
        const stored = pieceResult(size, id)!;
        const bust = stored.header.garment?.bust;
        const scheduleElsewhere = printedIds.includes(companion) && bust !== undefined && !bust.passes;
        return {
          size: labelOf(size),
          result: markBustSchedulePrinted(stored, scheduleElsewhere),
          input: {
            pattern: chart,
            ...(input.language ? { algorithmWording: input.language.algorithmWording } : {}),
            includeMakingEssentials: input.includeMakingEssentials === true,
          },
          sewn: size.patterns.assembly.sewnPieceIds?.includes(id) === true,
        };
      });
      const rows = combineSizeInstructions(entries, t, {
        chartAvailable: sections.chart,
        headingMark: HEADING_MARK,
        forceSizeBlocks: having.length < verified.length,
      });
      for (const { size, reason } of rows.excluded)
        restart.push({ code: "verificationFailed", message: reason, pieceId: id, size: sizeOfLabel.get(size)!.size });
      combined.set(id, rows);
    }
    if (restart.length > 0) return { restart };
  }

  // Reference size, symbols.
  const combinedKey = t("print.sizes.combinedKey", { count: labels.length, sizes: sizeListText(labels) });
  const reference = [...verified].reverse().find((size) => printedOf(size).length > 0)!;
  const referenceLabel = labelOf(reference);
  const referenceCharts = printedOf(reference);
  const everyChart = verified.flatMap(printedOf);
  const symbols: MaterialSymbols = assignMaterialSymbols([...referenceCharts, ...everyChart], {
    uniqueKeyLetters: true,
  });

  // Abbreviations and notes.
  const noteEntries: AbbreviationsAndNotesEntry[] = verified.flatMap((size) =>
    printedOf(size).map((chart) => {
      const stored = pieceResult(size, pieceIdOf(chart))!;
      const noted = notesWithQuantity(chart);
      const result =
        noted.meta.notes !== chart.meta.notes && stored.header.garment
          ? {
              ...stored,
              header: { ...stored.header, garment: { ...stored.header.garment, notes: noted.meta.notes.split("\n") } },
            }
          : stored;
      const input = inputOf(chart);
      return {
        result,
        input: {
          pattern: chart,
          ...(input.language ? { algorithmWording: input.language.algorithmWording } : {}),
          includeMakingEssentials: input.includeMakingEssentials === true,
        },
        scope: `${pieceNameOf(chart)} · ${labelOf(size)}`,
      };
    }),
  );
  const printedLines = new Set<string>();
  const merged = mergeAbbreviationsAndNotes(noteEntries, printedLines, !sections.instructions, t, labels.length);

  // Written colour labels.
  const writtenLabels = sections.instructions ? keyWrittenLabels(noteEntries) : undefined;

  // Units.
  const metric = saved[0].units === "metric";
  const numbers = numberFormat(locale);
  const unit = t(metric ? "unit.cm" : "unit.in");

  // Yarn suggestion.
  const gauge = verified[0].draft.gauge;
  const suggestion =
    gauge && saved.every((chart) => (chart.instructions.rowStitch ?? "sc") === "sc")
      ? suggestedYarn(gauge.stitchesPer4in)
      : undefined;

  // Notions.
  const notions: { name: string; counts: number[] }[] = [];
  verified.forEach((size, i) => {
    for (const row of size.patterns.assembly.pieces) {
      if (row.pieceId !== undefined) continue;
      let item = notions.find((n) => n.name === row.name);
      if (!item) notions.push((item = { name: row.name, counts: verified.map(() => 0) }));
      item.counts[i] += row.qty;
    }
  });
  const notionItems = notions.map(({ name, counts }) => {
    const texts = counts.map((c) => numbers.format(c));
    const count = texts.every((c) => c === texts[0]) ? texts[0] : sizeListText(texts);
    return t("print.sizes.notionItem", { name, count });
  });
  const notionsText =
    notionItems.length > 0
      ? t("print.sizes.notions", { items: notionItems.join("; ") })
      : t("print.sizes.notions", { items: "" }).replace(/^;\s*/, "");

  const documents: PrintDocument[] = [];
  // Cover and materials.
  const coverInput = (chart: Pattern): GarmentBuilderInput => {
    const input = inputOf(chart);
    const language = documentLanguage(input);
    const info = { ...buildPrintInfo(chart, language), ...input.info };
    const stitched = referenceCharts.reduce((sum, c) => sum + worked(c), 0);
    const total = t(`noun.cells.${chart.craft}`, { count: stitched });
    let out: GarmentBuilderInput = {
      ...input,
      includeMakingEssentials: false,
      includeMaterialsEssentials: making,
      yarnAmounts: false,
      amountsWithheldNote: t("print.sizes.keyAmountsPerSize"),
      info: {
        ...input.info,
        totalText: t("print.sizes.coverTotal", { total, size: referenceLabel }),
        ...(suggestion && ["", englishGarmentWording.text("meta.hook")].includes(info.hookText.trim())
          ? { hookText: t("print.sizes.hookSuggestion", { range: `${suggestion.hook[0]}–${suggestion.hook[1]}` }) }
          : {}),
        ...(suggestion && info.yarnText.trim() === ""
          ? { yarnText: t("print.sizes.yarnSuggestion", { weight: t(`yarnWeight.${suggestion.weight}`) }) }
          : {}),
        ...(making && info.notionsText.trim() === "" ? { notionsText } : {}),
      },
    };
    if (suggestion && info.yarnText.trim() === "")
      out = withCountedMaterialsLede(out, "print.sizes.yarnLede", { weight: t(`yarnWeight.${suggestion.weight}`) }, t);
    return withMaterialsLedeSuffix(out, t("print.sizes.keyCountSize", { size: referenceLabel }));
  };
  const front = buildGarmentDocuments({
    pieces: referenceCharts,
    title: request.title,
    settings: { ...settings, sections: { ...noSections, cover: sections.cover, materials: sections.materials } },
    inputFor: coverInput,
    materialSymbols: symbols,
    uniqueKeyLetters: true,
    additionalKeyPatterns: everyChart,
    coverPicture: request.coverPicture ?? null,
    coverSizeText: sizeListText(labels),
    coverSizeLabel: t("print.sizes.title"),
    coverKeyText: combinedKey,
    ...(writtenLabels ? { writtenColorLabels: writtenLabels } : {}),
  });
  documents.push(...front);

  // Sizing sheet.
  documents.push(
    sizingSheet(request, base, verified, labels, { metric, numbers, unit }, sections, combinedKey, wanted, documents),
  );

  // Notes.
  const chartKinds = new Map<string, ReturnType<typeof sizeChartKind>>();
  for (const id of printedIds) {
    const having = verified.filter((size) => chartOf(size, id));
    chartKinds.set(
      id,
      sections.instructions
        ? sizeChartKind(having.map((size) => ({ pattern: chartOf(size, id)!, result: pieceResult(size, id)! })))
        : "design",
    );
  }
  const colourEntries = printedIds.flatMap((id) => {
    const groups = new Map<string, { entries: PaletteEntry[]; labels: string[] }>();
    verified.forEach((size, i) => {
      const chart = chartOf(size, id);
      if (!chart) return;
      const entries = usedEntries(chart);
      const key = JSON.stringify(entries.map(materialIdentity).sort());
      const group = groups.get(key) ?? { entries, labels: [] };
      group.labels.push(labels[i]);
      groups.set(key, group);
    });
    const name = pieceName(id)!;
    return [...groups.values()].map((g) => ({
      name: groups.size > 1 ? `${name} · ${g.labels.join(" / ")}` : name,
      entries: g.entries,
    }));
  });
  const ageLines = (verified[0].draft.measurementFields ?? [])
    .filter((entry) => entry.field === "age")
    .map((entry) => {
      const key = `pm.field.${entry.field}`;
      const label = t(key) !== key ? t(key) : labelFromKey(entry.field);
      return `${label}: ${sizeListText(verified.map((s) => numbers.format(s.bodyMeasurements[entry.field] ?? 0)))}`;
    })
    .join("\n");
  const designed = verified.find((size) => size.current) ?? verified[0];
  const designedNotes = sections.notes
    ? dropPrintedNoteLines(
        mergePieceNotes(
          printedOf(designed).map((chart) => (making ? notesWithQuantity(chart) : chart)),
          merged,
          labels,
        ),
        merged,
      )
    : "";
  const kinds = [...chartKinds.values()];
  const chartNotes = [
    sections.chart && kinds.includes("design") ? t("print.sizes.combinedCharts") : "",
    sections.chart && kinds.includes("strip") ? t("print.sizes.stripNote", { rows: STRIP_ROWS }) : "",
    sections.chart ? "" : t("print.sizes.combinedWritten"),
    chartsRequired ? t("print.exportChoice.requiredCharts") : "",
  ]
    .filter((line) => line !== "")
    .join("\n");
  const notesText = [
    piecesColoursText(colourEntries, documents, t),
    ageLines,
    sections.materials
      ? wasteAllowances(
          verified.map((size, i) => ({ title: size.size, label: labels[i], charts: printedOf(size) })),
          base,
          t,
        )
      : "",
    !sections.instructions && foreign ? t("print.sizes.constructionFallback") : "",
    merged,
    designedNotes,
    chartNotes,
    issueNote(excluded),
  ]
    .filter((block) => block.trim() !== "")
    .join("\n\n");
  if (notesText !== "") documents.push(textDocument(base, settings, request.title, notesText, false));

  // Charts.
  if (sections.chart) {
    const samples: PrintDocument[] = [];
    for (const id of printedIds) {
      const having = verified.filter((size) => chartOf(size, id));
      const sized: SizedChart[] = having.map((size) => {
        const placement = size.placements.find((p) => p.pieceId === id);
        return {
          pattern: applyMaterialSymbols(chartOf(size, id)!, symbols),
          label: labelOf(size),
          ...(placement ? { placement } : {}),
        };
      });
      const largest = chartOf(having[having.length - 1], id)!;
      const name = pieceNameOf(largest);
      const printed = sizeChartDocuments({
        sized,
        kind: chartKinds.get(id),
        name,
        stripName: t("print.sizes.stripTitle", { name }),
        largest,
        inputOf,
        settings,
        required: chartsRequired,
        t,
      });
      documents.push(...printed.charts);
      samples.push(...printed.samples);
    }
    if (samples.length > 0) documents.push(...packSampleSheets(samples, request.title));
  }

  // Assembly.
  const assemblyBlock =
    whole && (sections.instructions || (making && sections.notes))
      ? combinedAssembly(verified, labels, making, sections.instructions, saved[0].instructions.terms, t)
      : "";
  if (assemblyBlock !== "" && !sections.instructions)
    documents.push(textDocument(base, settings, t("print.sizes.assembly"), assemblyBlock, false));

  // Written instructions.
  if (sections.instructions) {
    const blocks: string[] = foreign ? [t("print.sizes.constructionFallback")] : [];
    for (const id of printedIds) {
      const having = verified.filter((size) => chartOf(size, id));
      const largest = chartOf(having[having.length - 1], id)!;
      const count = pieceQuantity(largest);
      const name = pieceNameOf(largest);
      const heading = HEADING_MARK + (count > 1 ? t("print.sizes.pieceMake", { name, count }) : name);
      const rows = combined.get(id)!;
      const mirror = mirrorPlan(verified, id, printedIds);
      const lines = mirror
        ? mirrorLines(rows, pieceName(mirror.id)!, mirror.sections, pieceResult(having[0], id)!, t)
        : [rows.colorText, rows.setupText, rows.bodyText];
      blocks.push([heading, ...lines.filter((part) => part.trim() !== "")].join("\n"));
    }
    if (assemblyBlock !== "") blocks.push(`${HEADING_MARK}${t("print.sizes.assembly")}\n${assemblyBlock}`);
    documents.push(textDocument(base, settings, request.title, blocks.join("\n\n"), true, true));
  }

  // Terms.
  if (sections.terms) documents.push(termsDocument(base, settings, saved[0], request.title));
  return { documents: numberDocuments(documents), resolved };
}

/**
 * The labels the combined rows give each material, for the key: only when
 * some label is not its material's palette name, or one label stands for
 * several materials; else the key's own names say it all.
 */
function keyWrittenLabels(entries: readonly AbbreviationsAndNotesEntry[]): Map<string, string[]> | undefined {
  const sources = entries.map(({ input, scope }) => ({
    pattern: input.pattern,
    scope,
    ...(input.algorithmWording ? { wording: input.algorithmWording } : {}),
  }));
  const collected = collectWrittenColorLabels(sources, false);
  const names = new Map(sources.flatMap(({ pattern }) => pattern.palette.map((e) => [materialIdentity(e), e.name])));
  // A label as the rows print it, without the scope it is listed under.
  const bare = (label: string) => {
    const scope = sources.find((source) => label.startsWith(`${source.scope} · `))?.scope;
    return scope === undefined ? label : label.slice(scope.length + 3);
  };
  const owners = new Map<string, Set<string>>();
  let renamed = false;
  for (const [identity, list] of collected)
    for (const label of list) {
      if (bare(label) !== names.get(identity)) renamed = true;
      owners.set(label, (owners.get(label) ?? new Set()).add(identity));
    }
  return renamed || [...owners.values()].some((identities) => identities.size > 1) ? collected : undefined;
}

function mirrorLines(
  rows: MultiSizeInstructions,
  mirrored: string,
  sections: boolean,
  first: InstructionResult,
  t: PrintTranslate,
): string[] {
  const params = rowWordsOf(first.header)?.params ?? {};
  return [
    rows.colorText,
    t("print.sizes.mirrorIntro", { name: mirrored }),
    `- ${t("print.sizes.mirrorEdges", params)}`,
    `- ${t("print.sizes.mirrorSteps", params)}`,
    ...(sections ? [`- ${t("print.sizes.mirrorSections")}`] : []),
  ];
}

/** The assembly of every size in one text, the shared steps once. */
function combinedAssembly(
  sizes: readonly GradedSize[],
  labels: readonly string[],
  making: boolean,
  written: boolean,
  terms: "US" | "UK",
  t: PrintTranslate,
): string {
  const table = terms === "UK" ? GARMENT_ROW_WORDING_UK : GARMENT_ROW_WORDING_US;
  const texts = sizes.map((size, i) => {
    const replaced: Record<string, string> = {};
    for (const step of size.patterns.assembly.steps) {
      if (step.key === "assembly.block" && (size.patterns.assembly.sewnPieceIds?.length ?? 0) > 0)
        replaced[step.key] = t("print.sizes.keepSewingTails");
      if (step.key === "assembly.shoulders") replaced[step.key] = t("print.sizes.sewShoulders", step.params ?? {});
      if (step.key === "assembly.sleeves") replaced[step.key] = t("print.sizes.sewSleeves");
    }
    let text = making
      ? assemblyText(size.patterns.assembly, terms, replaced)
      : patternMakerAssemblyText(size.patterns.assembly, { ...table, ...replaced });
    if (written) text = text.replaceAll(table["reference.asCharted"], table["reference.asWritten"]);
    return { size: labels[i], text };
  });
  return combineSizeTexts(texts, t, written ? { headingMark: HEADING_MARK } : {}).text;
}

/** A size with only the printed pieces. */
const printedSize = (size: GradedSize, wanted: (chart: Pattern) => boolean): GradedSize => ({
  ...size,
  patterns: { ...size.patterns, pieces: size.patterns.pieces.filter(({ pattern }) => wanted(pattern)) },
});

/** The sizing sheet: finished measurements with ease, the gauges, and yarn or stitches per colour. */
function sizingSheet(
  request: GarmentSizesRequest,
  base: GarmentBuilderInput,
  sizes: readonly GradedSize[],
  labels: readonly string[],
  units: { readonly metric: boolean; readonly numbers: Intl.NumberFormat; readonly unit: string },
  sections: PrintSections,
  combinedKey: string,
  wanted: (chart: Pattern) => boolean,
  documents: readonly PrintDocument[],
): PrintDocument {
  const { t, locale } = request;
  const { metric, numbers, unit } = units;
  const doc = buildPrintDocument({
    ...base,
    includeMakingEssentials: false,
    written: undefined,
    settings: { ...request.settings, sections: noSections },
    coverPicture: null,
    info: { ...base.info, title: request.title },
  });
  const rows: string[][] = finishedRows(sizes, metric, t, numbers, unit).rows;
  const perGauge = (count: number) => numbers.format(metric ? (count * 10) / (4 * CM_PER_INCH) : count);
  const gaugeText = (gauge: { readonly stitchesPer4in: number; readonly rowsPer4in: number }) =>
    t(metric ? "print.doc.gauge.cm" : "print.doc.gauge.in", {
      stitches: perGauge(gauge.stitchesPer4in),
      rows: perGauge(gauge.rowsPer4in),
    });
  const bodies = sizes.map((size) => gaugeText(size.draft.gauge));
  const bands = sizes.map((size) => gaugeText(size.draft.ribGauge ?? size.draft.gauge));
  let gaugeLine = "";
  if (bodies.every((b) => b === bodies[0]) && bands.every((b) => b === bands[0]))
    gaugeLine =
      bodies[0] === bands[0]
        ? t("print.sizes.gaugeOne", { body: bodies[0] })
        : t("print.sizes.gaugeLine", { body: bodies[0], band: bands[0] });
  else rows.push([t("print.sizes.bodyGauge"), ...bodies], [t("print.sizes.bandGauge"), ...bands]);

  let yarnText = "";
  if (sections.materials) {
    const maps = sizes.map((size) => sizeYarnMap(printedSize(size, wanted), t));
    if ([...maps].every((map) => [...map.values()].every((v) => v.yards !== undefined))) {
      rows.push([t("print.sizes.yarn"), ...labels.map(() => "")]);
      rows.push(...yarnAmountRows(maps, documents, units, t, locale));
      yarnText = t("print.sizes.yarnMethod");
    } else {
      const colours = new Map<string, SizeYarnValue>();
      for (const map of maps) for (const [id, value] of map) if (!colours.has(id)) colours.set(id, value);
      rows.push([t("print.sizes.stitchesPerColor"), ...labels.map(() => "")]);
      for (const [id, value] of colours)
        rows.push([
          colourRowLabel(id, value.name, documents),
          ...maps.map((map) => numbers.format(map.get(id)?.stitches ?? 0)),
        ]);
      rows.push([
        t("print.sizes.totalStitches"),
        ...maps.map((map) => numbers.format([...map.values()].reduce((sum, v) => sum + v.stitches, 0))),
      ]);
      yarnText = t("print.sizes.swatchYarn", { unit: t(metric ? "print.sizes.unit.m" : "print.sizes.unit.yd") });
    }
  }
  const lede = [sections.cover ? "" : combinedKey, t("print.sizes.gaugeBasis"), gaugeLine, yarnText];
  const page = sizingSheetPage(
    doc,
    t("print.sizes.combinedSizing", { unit }),
    labels,
    rows,
    lede,
    request.coverPicture ?? undefined,
  );
  return { ...doc, pages: [page] };
}
