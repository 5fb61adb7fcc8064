// A user's own graphghan or tapestry chart in the other sizes of the size
// definition its grid is one size of: the artwork laid whole on a plain
// background of each size's stitch count, never stretched or cropped, and
// each size's written rows checked.
import type { Craft } from "../../base/vocabulary";
import {
  backgroundKey,
  ChartLimits,
  isGarmentPiece,
  LETTERING_RECORDS_KEY,
  NO_STITCH_KEY,
  noStitchOf,
  paletteKeys,
  type PaletteEntry,
  type Pattern,
} from "../../document";
import type { RgbaPicture } from "../../base/services/types";
import { generateInstructions, type InstructionResult } from "../../instructions";
import { BLANK_SIZE_RECIPE_KEY, readBlankSizeRecipe, type Template, type TemplateSize } from "../../templates";
import { buildPrintDocument } from "../builder/build-document";
import { buildGarmentDocuments, type GarmentBuilderInput } from "../garment/documents";
import {
  applyMaterialSymbols,
  assignMaterialSymbols,
  collectWrittenColorLabels,
  type MaterialSymbols,
} from "../garment/materials";
import { numberFormat } from "../garment/sheet";
import type { PrintDocument } from "../pages/document";
import { refersToChart } from "../pages/written/refers-to-chart";
import { noSections, type PrintSections, type PrintSettings } from "../settings/print-settings";
import type { PrintTranslate } from "../wording/wording";
import {
  chartsYarnMap,
  exclusionNote,
  numberDocuments,
  sameInstructions,
  sizeListText,
  textDocument,
  type SizeIssue,
} from "./blocks";
import { sizeChartKind, type SizeChartKind } from "./combined-charts";
import { GradingBudget } from "./grading";
import { combineSizeInstructions } from "./multi-size-rows";
import {
  composeWithRestarts,
  sizeChartDocuments,
  termsDocument,
  wasteAllowances,
  yarnAmountRows,
  type SizeAttempt,
} from "./size-set-steps";
import { sizingSheetPage } from "./size-table";

/** Why other sizes cannot be offered for a chart; each is a `print.sizes.issue.*` text. */
export type OwnDesignUnavailable = "unsupportedChart" | "missingDefinition" | "ambiguousDefinition";

export type OwnDesignSizes =
  | { readonly available: false; readonly sizes: readonly []; readonly reason: { readonly code: OwnDesignUnavailable } }
  | {
      readonly available: true;
      readonly definition: Template;
      /** The id of the chart's own size. */
      readonly currentSize: string;
      readonly sizes: readonly TemplateSize[];
      readonly source: Pattern;
    };

/** Where the artwork sits in the source and in a size's chart. */
export interface OwnDesignPlacement {
  readonly sourceX: number;
  readonly sourceY: number;
  readonly targetX: number;
  readonly targetY: number;
  readonly width: number;
  readonly height: number;
  readonly anchor: "top" | "hem";
}

export interface OwnDesignSize {
  readonly size: string;
  readonly label: string;
  /** The chart's own size: its chart is the source itself. */
  readonly current: boolean;
  readonly pattern: Pattern;
  readonly instructions: InstructionResult;
  readonly placement?: OwnDesignPlacement;
  readonly finishedInches?: FinishedInches;
}

export interface OwnDesignResult {
  readonly sizes: readonly OwnDesignSize[];
  readonly excluded: readonly SizeIssue[];
}

export interface FinishedInches {
  readonly width: number;
  readonly length: number;
}

const OWN_DESIGN_CRAFTS: ReadonlySet<Craft> = new Set(["graphghan", "tapestry"]);
const ROW_STITCHES: ReadonlySet<string> = new Set(["sc", "hdc"]);
/** Records of the source's own cells and progress, which no other size can keep. */
const SOURCE_ONLY_RECORDS = [LETTERING_RECORDS_KEY, "marrowlace.progress", NO_STITCH_KEY];
const MAX_GAUGE = 10_000;
const CM_PER_INCH = 2.54;

const unavailable = (code: OwnDesignUnavailable): OwnDesignSizes => ({ available: false, sizes: [], reason: { code } });

const sideways = (chart: Pattern): boolean =>
  OWN_DESIGN_CRAFTS.has(chart.craft) && chart.instructions.workDirection === "sideToSide";

/** Whether some cell is empty, off the palette or marked no-stitch; the marks are read from a copy. */
function hasUnworkedCell(chart: Pattern): boolean {
  const { cols, rows } = chart.grid;
  if (chart.cells.length !== cols * rows) return true;
  const keys = paletteKeys(chart.palette);
  if (chart.cells.some((key) => key === 0 || !keys.has(key))) return true;
  return noStitchOf({ ...chart, cells: chart.cells.slice(), extensions: { ...chart.extensions } }) !== undefined;
}

/** A graphghan or tapestry chart on a square grid in sc or hdc, one stitch and one row a cell. */
export function plainStitches(chart: Pattern): boolean {
  const gauge = chart.gauge;
  return (
    OWN_DESIGN_CRAFTS.has(chart.craft) &&
    chart.grid.offset === undefined &&
    ROW_STITCHES.has(chart.instructions.rowStitch ?? "sc") &&
    (gauge?.cellStitches ?? 1) === 1 &&
    (gauge?.cellRows ?? 1) === 1
  );
}

const isPlainChart = (chart: Pattern): boolean =>
  !isGarmentPiece(chart) && plainStitches(chart) && !hasUnworkedCell(chart);

const fitsGrid = (size: TemplateSize, chart: Pattern) => size.cols === chart.grid.cols && size.rows === chart.grid.rows;

/**
 * The sizes a chart can be printed in: its own size sheet's, found through
 * the recipe it was made with or else by its stitch count among the
 * definitions given (the size templates the user has).
 */
export function ownDesignSizes(chart: Pattern, definitions: readonly Template[]): OwnDesignSizes {
  if (!isPlainChart(chart)) return unavailable("unsupportedChart");
  const stitch = chart.instructions.rowStitch ?? "sc";
  const offers = (definition: Template) => (definition.stitches ?? []).some((s) => s === stitch);
  const available = (definition: Template, currentSize: string): OwnDesignSizes => ({
    available: true,
    definition: structuredClone(definition),
    currentSize,
    sizes: structuredClone(definition.sizes),
    source: structuredClone(chart),
  });
  if (Object.hasOwn(chart.extensions, BLANK_SIZE_RECIPE_KEY)) {
    const recipe = readBlankSizeRecipe(chart.extensions[BLANK_SIZE_RECIPE_KEY]);
    if (!recipe || !offers(recipe.definition)) return unavailable("missingDefinition");
    const size = recipe.definition.sizes.find((s) => s.id === recipe.sizeId);
    if (!size || !fitsGrid(size, chart)) return unavailable("missingDefinition");
    return available(recipe.definition, recipe.sizeId);
  }
  const matches = definitions.flatMap((definition) =>
    definition.kind === "size" && offers(definition)
      ? definition.sizes.filter((size) => fitsGrid(size, chart)).map((size) => ({ definition, size }))
      : [],
  );
  if (matches.length === 0) return unavailable("missingDefinition");
  if (matches.length > 1) return unavailable("ambiguousDefinition");
  return available(matches[0].definition, matches[0].size.id);
}

export const validSide = (n: number | undefined): n is number =>
  n !== undefined && Number.isInteger(n) && n >= 1 && n <= Math.min(ChartLimits.maxCols, ChartLimits.maxRows);

/** The columns and rows a size is made with: the source's own for its own size. */
function sizeGrid(
  sizes: Extract<OwnDesignSizes, { available: true }>,
  size: TemplateSize,
): { cols: number; rows: number } | undefined {
  const { cols, rows } =
    size.id === sizes.currentSize
      ? sizes.source.grid
      : { cols: size.cols ?? Number.NaN, rows: size.rows ?? Number.NaN };
  return validSide(cols) && validSide(rows) ? { cols, rows } : undefined;
}

const requested = (sizes: Extract<OwnDesignSizes, { available: true }>, ids: readonly string[]) =>
  sizes.sizes.filter((size) => ids.includes(size.id));

/**
 * Charges the source and every requested size that can be made to one
 * grading budget: each size's cells, with the source's cells as the work of
 * laying the artwork on it. Throws `GradingBudgetError` once over.
 */
export function checkOwnDesignBudget(sizes: OwnDesignSizes, ids: readonly string[]): void {
  if (!sizes.available) return;
  const wanted = requested(sizes, ids);
  if (wanted.length === 0) return;
  const budget = new GradingBudget();
  const sourceCells = sizes.source.grid.cols * sizes.source.grid.rows;
  budget.charge(sourceCells);
  for (const size of wanted) {
    const grid = sizeGrid(sizes, size);
    if (grid) budget.charge(grid.cols * grid.rows, sourceCells);
  }
}

interface ArtworkBox {
  readonly col: number;
  readonly row: number;
  readonly width: number;
  readonly height: number;
  readonly anchor: "top" | "hem";
}

/** The smallest rectangle holding every cell that is not the background key; none when every cell is. */
export function artworkBox(chart: Pattern): ArtworkBox | undefined {
  const { cols, rows } = chart.grid;
  const background = backgroundKey(chart);
  let [left, top, right, bottom] = [cols, rows, -1, -1];
  for (let row = 0; row < rows; row++)
    for (let col = 0; col < cols; col++) {
      if (chart.cells[row * cols + col] === background) continue;
      left = Math.min(left, col);
      right = Math.max(right, col);
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
    }
  if (right < 0) return undefined;
  const height = bottom - top + 1;
  return { col: left, row: top, width: right - left + 1, height, anchor: top <= rows - top - height ? "top" : "hem" };
}

/** Where the box goes in a size: centred across, kept from the top or from the last row as in the source. */
function placeArtwork(
  box: ArtworkBox,
  source: Pattern,
  grid: { cols: number; rows: number },
  current: boolean,
): OwnDesignPlacement {
  const targetX = current ? box.col : Math.floor((grid.cols - box.width) / 2);
  const targetY = current || box.anchor === "top" ? box.row : grid.rows - (source.grid.rows - box.row);
  return {
    sourceX: box.col,
    sourceY: box.row,
    targetX,
    targetY,
    width: box.width,
    height: box.height,
    anchor: box.anchor,
  };
}

const insideGrid = (p: OwnDesignPlacement, grid: { cols: number; rows: number }) =>
  p.targetX >= 0 && p.targetY >= 0 && p.targetX + p.width <= grid.cols && p.targetY + p.height <= grid.rows;

/** A palette entry without the skeins counted or typed in for its chart. */
export function withoutSkeins(entry: PaletteEntry): PaletteEntry {
  if (!entry.yarn) return entry;
  const { skeinsNeeded: _skeins, skeinsNeededOverride: _typed, ...yarn } = entry.yarn;
  return { ...entry, yarn };
}

/** The source on a plain background of another grid, the artwork copied cell for cell to its place. */
function otherSizeChart(
  source: Pattern,
  grid: { cols: number; rows: number },
  placement: OwnDesignPlacement | undefined,
): Pattern {
  const cells = new Uint16Array(grid.cols * grid.rows).fill(backgroundKey(source));
  if (placement)
    for (let row = 0; row < placement.height; row++) {
      const from = (placement.sourceY + row) * source.grid.cols + placement.sourceX;
      cells.set(
        source.cells.subarray(from, from + placement.width),
        (placement.targetY + row) * grid.cols + placement.targetX,
      );
    }
  const extensions = Object.fromEntries(
    Object.entries(source.extensions).filter(([key]) => !SOURCE_ONLY_RECORDS.includes(key)),
  );
  const copy = structuredClone({ ...source, cells: new Uint16Array(0), extensions });
  return { ...copy, grid: { ...copy.grid, ...grid }, cells, palette: copy.palette.map(withoutSkeins) };
}

/** The chart's written rows when there is one for every row (column, worked sideways), each adding up to the width. */
function verifiedRows(chart: Pattern): InstructionResult | undefined {
  const [lines, across] = sideways(chart) ? [chart.grid.cols, chart.grid.rows] : [chart.grid.rows, chart.grid.cols];
  try {
    const result = generateInstructions(chart);
    const sound =
      result.rows.length === lines &&
      result.rows.every(
        (row) => row.verified && row.total === across && row.runs.reduce((sum, run) => sum + run.count, 0) === across,
      );
    return sound ? result : undefined;
  } catch {
    return undefined;
  }
}

/**
 * Every requested size in the definition's order: its chart, verified
 * written rows, artwork placement and finished size. The chart's own size is
 * the source unchanged; a size that cannot be made is in `excluded`.
 * Throws `GradingBudgetError` when the sizes together are too large.
 */
export function buildOwnDesignSizes(sizes: OwnDesignSizes, ids: readonly string[]): OwnDesignResult {
  if (!sizes.available)
    return { sizes: [], excluded: [{ code: sizes.reason.code, message: "other sizes unavailable", size: "" }] };
  checkOwnDesignBudget(sizes, ids);
  const { source } = sizes;
  const box = artworkBox(source);
  const kept: OwnDesignSize[] = [];
  const excluded: SizeIssue[] = [];
  for (const size of requested(sizes, ids)) {
    const current = size.id === sizes.currentSize;
    const grid = sizeGrid(sizes, size);
    if (!grid) {
      excluded.push({ code: "invalidSize", message: `size ${size.cols} × ${size.rows}`, size: size.label });
      continue;
    }
    const placement = box && placeArtwork(box, source, grid, current);
    if (placement && !insideGrid(placement, grid)) {
      excluded.push({
        code: "artworkTooLarge",
        message: `artwork ${placement.width} × ${placement.height} at ${placement.targetX}, ${placement.targetY}`,
        size: size.label,
      });
      continue;
    }
    const pattern = current ? source : otherSizeChart(source, grid, placement);
    const instructions = verifiedRows(pattern);
    if (!instructions) {
      excluded.push({ code: "verificationFailed", message: "written rows not verified", size: size.label });
      continue;
    }
    const inches = finishedInches(pattern);
    kept.push({
      size: size.id,
      label: size.label,
      current,
      pattern,
      instructions,
      ...(placement ? { placement } : {}),
      ...(inches ? { finishedInches: inches } : {}),
    });
  }
  return { sizes: kept, excluded };
}

const gaugeValue = (n: number | undefined, fallback?: number): number | undefined => {
  const value = n ?? fallback;
  return value !== undefined && Number.isFinite(value) && value > 0 && value <= MAX_GAUGE ? value : undefined;
};

/** One cell's width and length in inches by the chart's gauge (swapped when worked sideways); none without a sound gauge. */
export function cellSizeInches(chart: Pattern): FinishedInches | undefined {
  const gauge = chart.gauge;
  const stitches = gaugeValue(gauge?.stitchesPer4in);
  const rows = gaugeValue(gauge?.rowsPer4in);
  const cellStitches = gaugeValue(gauge?.cellStitches, 1);
  const cellRows = gaugeValue(gauge?.cellRows, 1);
  if (!stitches || !rows || !cellStitches || !cellRows) return undefined;
  const across = (cellStitches * 4) / stitches;
  const down = (cellRows * 4) / rows;
  return sideways(chart) ? { width: down, length: across } : { width: across, length: down };
}

/** The finished width and length of `cols` × `rows` cells (the chart's own by default); none without a sound gauge. */
export function finishedInches(
  chart: Pattern,
  cols = chart.grid.cols,
  rows = chart.grid.rows,
): FinishedInches | undefined {
  const cell = cellSizeInches(chart);
  return cell && { width: cols * cell.width, length: rows * cell.length };
}

export interface OwnDesignPrintRequest {
  /** The chart the sizes were made from: the designed size. */
  readonly source: Pattern | undefined;
  readonly result: OwnDesignResult;
  readonly title: string;
  readonly settings: PrintSettings;
  readonly inputFor: (chart: Pattern) => GarmentBuilderInput;
  readonly coverPicture?: RgbaPicture | null;
  readonly t: PrintTranslate;
  readonly locale: string;
  /** Any size left out is an error instead of a note. */
  readonly rejectExcluded?: boolean;
  /** Print the sizing sheet (default true). */
  readonly includeSizing?: boolean;
  /** Receives the sample strip documents, which then stay out of the result. */
  readonly sampleCharts?: PrintDocument[];
  /** The symbols to print the materials with, shared with other documents. */
  readonly materialSymbols?: MaterialSymbols;
  /** Charts are printed whenever the sizes have a chart worth printing. */
  readonly requiredSizeCharts?: boolean;
}

/** A size left out where the caller asked for every size or none. */
export class UnverifiedOwnDesignSizes extends Error {
  constructor() {
    super("unverified own-design size instructions");
  }
}

/**
 * The documents of one's own chart printed in its sizes, numbered as one
 * file: cover and materials under one key, the sizing sheet, notes, the
 * combined charts and the written rows of every size at once. Sizes whose
 * rows no longer verify are left out and listed, or with `rejectExcluded`
 * throw `UnverifiedOwnDesignSizes`.
 */
export function composeOwnDesignSizes(request: OwnDesignPrintRequest): PrintDocument[] {
  const { source, result } = request;
  if (request.rejectExcluded && (!source || result.sizes.length === 0 || result.excluded.length > 0))
    throw new UnverifiedOwnDesignSizes();
  return composeWithRestarts<undefined, SizeIssue>((removed, written) =>
    composeOwnDesignOnce(request, removed, written),
  ).documents;
}

const cells = (size: OwnDesignSize) => size.pattern.grid.cols * size.pattern.grid.rows;

function rowsStillVerify(size: OwnDesignSize): boolean {
  try {
    return sameInstructions(size.instructions, generateInstructions(size.pattern));
  } catch {
    return false;
  }
}

function composeOwnDesignOnce(
  request: OwnDesignPrintRequest,
  removed: ReadonlySet<string>,
  written: SizeIssue[],
): SizeAttempt<undefined> {
  const { source, t } = request;
  const done = (documents: PrintDocument[]) => ({ documents, resolved: undefined });
  const excluded: SizeIssue[] = [...request.result.excluded, ...written];
  const notesOnly = () => {
    const note = exclusionNote(excluded, t);
    return source && note !== ""
      ? numberDocuments([textDocument(request.inputFor(source), request.settings, request.title, note, false)])
      : [];
  };
  if (!source || request.result.sizes.length === 0) return done(notesOnly());

  // Verification, again from each size's chart.
  const verified: OwnDesignSize[] = [];
  for (const size of request.result.sizes) {
    if (removed.has(size.label)) continue;
    if (rowsStillVerify(size)) verified.push(size);
    else if (request.rejectExcluded) throw new UnverifiedOwnDesignSizes();
    else excluded.push({ code: "verificationFailed", message: "rows differ", size: size.label });
  }
  if (verified.length === 0) return done(notesOnly());
  const settings: PrintSettings = {
    ...request.settings,
    colorwayId: "active",
    sections: { ...request.settings.sections },
  };
  const base = request.inputFor(source);
  const making = base.includeMakingEssentials === true;

  // One size: the ordinary pattern of that size.
  if (request.result.sizes.length === 1) {
    const [size] = verified;
    return done(
      numberDocuments(
        buildGarmentDocuments({
          pieces: [size.pattern],
          title: request.title,
          settings,
          inputFor: request.inputFor,
          makingNotes: exclusionNote(excluded, t),
          coverPicture: request.coverPicture ?? null,
          coverSizeText: size.label,
          coverSizeLabel: t("print.sizes.title"),
          ...(request.materialSymbols ? { materialSymbols: request.materialSymbols } : {}),
        }),
      ),
    );
  }

  // Kind, and whether charts are required.
  const sizes = [...verified].sort((a, b) => cells(a) - cells(b));
  const sections: { -readonly [K in keyof PrintSections]: PrintSections[K] } = settings.sections;
  const kind: SizeChartKind = sections.instructions
    ? sizeChartKind(sizes.map((size) => ({ pattern: size.pattern, result: size.instructions })))
    : "design";
  const chartsRequired =
    kind !== "plain" &&
    (request.requiredSizeCharts === true || (making && sections.instructions && refersToChart(source.meta.notes)));
  if (chartsRequired) sections.chart = true;
  if (kind === "plain") sections.chart = false;

  // Combined written rows.
  const labels = sizes.map((size) => size.label);
  const combined = sections.instructions
    ? combineSizeInstructions(
        sizes.map((size) => {
          const wording = request.inputFor(size.pattern).language?.algorithmWording;
          return {
            size: size.label,
            result: size.instructions,
            input: {
              pattern: size.pattern,
              ...(wording ? { algorithmWording: wording } : {}),
              includeMakingEssentials: making,
            },
          };
        }),
        t,
        { chartAvailable: sections.chart },
      )
    : undefined;
  if (combined && combined.excluded.length > 0) {
    if (request.rejectExcluded) throw new UnverifiedOwnDesignSizes();
    return {
      restart: combined.excluded.map(({ size, reason }) => ({ code: "verificationFailed", message: reason, size })),
    };
  }

  // Reference size, symbols.
  const reference = sizes[sizes.length - 1];
  const charts = sizes.map((size) => size.pattern);
  const symbols =
    request.materialSymbols ?? assignMaterialSymbols([reference.pattern, ...charts], { uniqueKeyLetters: true });
  const combinedKey = t("print.sizes.combinedKey", { count: labels.length, sizes: sizeListText(labels) });

  // Cover and materials.
  const documents: PrintDocument[] = buildGarmentDocuments({
    pieces: [reference.pattern],
    title: request.title,
    settings: { ...settings, sections: { ...noSections, cover: sections.cover, materials: sections.materials } },
    inputFor: (chart) => ({
      ...request.inputFor(chart),
      includeMakingEssentials: false,
      includeMaterialsEssentials: making,
      yarnAmounts: false,
      amountsWithheldNote: t("print.sizes.keyAmountsPerSize"),
    }),
    materialSymbols: symbols,
    uniqueKeyLetters: true,
    additionalKeyPatterns: charts,
    coverPicture: request.coverPicture ?? null,
    coverSizeText: sizeListText(labels),
    coverSizeLabel: t("print.sizes.title"),
    coverKeyText: combinedKey,
    ...(making && sections.instructions
      ? {
          writtenColorLabels: collectWrittenColorLabels(
            sizes.map((size) => {
              const wording = request.inputFor(size.pattern).language?.algorithmWording;
              return { pattern: size.pattern, scope: size.label, ...(wording ? { wording } : {}) };
            }),
            false,
          ),
        }
      : {}),
  });

  // Sizing sheet.
  if (request.includeSizing !== false)
    documents.push(sizingSheet(request, base, sizes, sections, combinedKey, documents));

  // Notes.
  const notesText = [
    sections.notes ? source.meta.notes : "",
    t(sections.chart ? "print.sizes.combinedCharts" : "print.sizes.combinedWritten"),
    chartsRequired ? t("print.exportChoice.requiredCharts") : "",
    exclusionNote(excluded, t),
  ]
    .filter((block) => block.trim() !== "")
    .join("\n\n");
  documents.push(textDocument(base, settings, request.title, notesText, false));

  // Charts.
  if (sections.chart) {
    const printed = sizeChartDocuments({
      sized: sizes.map((size) => ({
        pattern: applyMaterialSymbols(size.pattern, symbols),
        label: size.label,
        ...(size.placement ? { placement: size.placement } : {}),
      })),
      kind,
      name: request.title,
      stripName: request.title,
      largest: reference.pattern,
      inputOf: request.inputFor,
      settings,
      required: chartsRequired,
      t,
    });
    documents.push(...printed.charts);
    if (request.sampleCharts) request.sampleCharts.push(...printed.samples);
    else documents.push(...printed.samples);
  }

  // Written instructions.
  if (combined) {
    const text = combined.text.includes(combined.colorText) ? combined.text : `${combined.colorText}\n${combined.text}`;
    documents.push(textDocument(base, settings, request.title, text, true));
  }

  // Terms.
  if (sections.terms) documents.push(termsDocument(base, settings, source, request.title));
  return done(numberDocuments(documents));
}

/** The sizing sheet: each size's finished width and length, and its yarn by material. */
function sizingSheet(
  request: OwnDesignPrintRequest,
  base: GarmentBuilderInput,
  sizes: readonly OwnDesignSize[],
  sections: PrintSections,
  combinedKey: string,
  documents: readonly PrintDocument[],
): PrintDocument {
  const { t, locale, source } = request;
  const metric = source?.units === "metric";
  const numbers = numberFormat(locale);
  const length = (inches: number | undefined) =>
    inches === undefined ? "—" : numbers.format(metric ? inches * CM_PER_INCH : inches);
  const labels = sizes.map((size) => size.label);
  const rows: string[][] = [
    [t("print.sizes.blankWidth"), ...sizes.map((size) => length(size.finishedInches?.width))],
    [t("print.sizes.blankLength"), ...sizes.map((size) => length(size.finishedInches?.length))],
  ];
  let yarnLines: string[] = [];
  if (sections.materials) {
    const maps = sizes.map((size) =>
      chartsYarnMap([size.pattern], { title: size.label, typedSkeins: size.current, translate: t }),
    );
    rows.push(...yarnAmountRows(maps, documents, { metric, numbers }, t, locale));
    const lacking = maps.some((map) => [...map.values()].some((value) => value.yards === undefined));
    yarnLines = [
      wasteAllowances(
        sizes.map((size) => ({ title: size.label, label: size.label, charts: [size.pattern] })),
        base,
        t,
      ),
      t("print.sizes.yarnMethod"),
      lacking ? t("print.sizes.yarnUnavailable") : "",
    ];
  }
  const doc = buildPrintDocument({
    ...base,
    includeMakingEssentials: false,
    written: undefined,
    settings: { ...request.settings, sections: noSections },
    coverPicture: null,
    info: { ...base.info, title: request.title },
  });
  const unit = t(metric ? "unit.cm" : "unit.in");
  const lede = [combinedKey, t("print.sizes.blankBody"), t("print.sizes.gaugeBasis"), ...yarnLines];
  return { ...doc, pages: [sizingSheetPage(doc, t("print.sizes.combinedSizing", { unit }), labels, rows, lede)] };
}
