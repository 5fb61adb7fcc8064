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
import { generateInstructions, type InstructionResult } from "../../instructions";
import { BLANK_SIZE_RECIPE_KEY, readBlankSizeRecipe, type Template, type TemplateSize } from "../../templates";
import type { SizeIssue } from "./blocks";
import { GradingBudget } from "./grading";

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

function isPlainChart(chart: Pattern): boolean {
  const gauge = chart.gauge;
  return (
    !isGarmentPiece(chart) &&
    OWN_DESIGN_CRAFTS.has(chart.craft) &&
    chart.grid.offset === undefined &&
    ROW_STITCHES.has(chart.instructions.rowStitch ?? "sc") &&
    (gauge?.cellStitches ?? 1) === 1 &&
    (gauge?.cellRows ?? 1) === 1 &&
    !hasUnworkedCell(chart)
  );
}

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

const validSide = (n: number | undefined): n is number =>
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

function withoutSkeins(entry: PaletteEntry): PaletteEntry {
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
