// A template's size as a chart size, a blank chart made from a size
// template, and the recipe it keeps so that other sizes of the same template
// can be offered later.
import type { Craft } from "../base/vocabulary";
import { ChartLimits, createPattern, defaultGaugeByCraft, stitchGauge, type Pattern, type Units } from "../document";
import { validateTemplate, type Template, type TemplateSize, type TemplateStitch } from "./template";

/** The gauge taken for a craft that has none of its own: 56 stitches and rows per 4 inches, one per cell. */
const TYPICAL_GAUGE = { stitchesPer4in: 56, rowsPer4in: 56, cellStitches: 1, cellRows: 1 };
const CM_PER_INCH = 2.54;

/** The craft a template's chart is made for. */
export function templateCraft(template: Template): Craft {
  if (template.kind === "size") return "graphghan";
  const suggested = template.suggestedCrafts.find((c) => c === "c2c" || c === "graphghan" || c === "crossStitch");
  return suggested ?? (template.construction === "c2c" ? "c2c" : "graphghan");
}

/** A count that floating point left a hair off a whole number is that number. */
const snapped = (n: number): number => (Math.abs(n - Math.round(n)) <= 1e-9 ? Math.round(n) : n);

/** The chart size of a template's size: its own counts on a size template, else converted through the craft's gauge; clamped to the chart limits. */
export function templateChartSize(
  template: Template,
  size: TemplateSize,
): { cols: number; rows: number; clamped: boolean; craft: Craft } {
  const craft = templateCraft(template);
  let cols: number;
  let rows: number;
  if (template.kind === "size" && size.cols !== undefined && size.rows !== undefined) {
    [cols, rows] = [size.cols, size.rows];
  } else {
    const gauge = defaultGaugeByCraft(craft) ?? TYPICAL_GAUGE;
    if (size.unit === "in" || size.unit === "cm") {
      const inches = size.unit === "cm" ? 1 / CM_PER_INCH : 1;
      cols = Math.round(snapped((size.width * inches * gauge.stitchesPer4in) / 4 / gauge.cellStitches));
      rows = Math.round(snapped((size.length * inches * gauge.rowsPer4in) / 4 / gauge.cellRows));
    } else if (size.unit === "stitches") {
      cols = Math.ceil(snapped(size.width / gauge.cellStitches));
      rows = Math.ceil(snapped(size.length / gauge.cellRows));
    } else {
      [cols, rows] = [Math.round(size.width), Math.round(size.length)];
    }
  }
  const clamped = cols > ChartLimits.maxCols || rows > ChartLimits.maxRows;
  return {
    cols: Math.max(1, Math.min(ChartLimits.maxCols, cols)),
    rows: Math.max(1, Math.min(ChartLimits.maxRows, rows)),
    clamped,
    craft,
  };
}

/** What a chart made from a size template keeps under `marrowlace.blankSizeRecipe`. */
export interface BlankSizeRecipe {
  readonly version: 1;
  readonly definition: Template;
  readonly sizeId: string;
}

export const BLANK_SIZE_RECIPE_KEY = "marrowlace.blankSizeRecipe";

/** A stored recipe when it is one: version 1, a size template that validates, holding the size it names. */
export function readBlankSizeRecipe(value: unknown): BlankSizeRecipe | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const stored = value as { version?: unknown; sizeId?: unknown; definition?: unknown };
  if (stored.version !== 1 || typeof stored.sizeId !== "string") return undefined;
  const check = validateTemplate(stored.definition);
  if (!check.ok || check.template.kind !== "size") return undefined;
  if (!check.template.sizes.some((s) => s.id === stored.sizeId)) return undefined;
  return { version: 1, definition: check.template, sizeId: stored.sizeId };
}

/** The abbreviation of a stitch in US or UK terms. */
const STITCH_NAMES: Readonly<Record<"US" | "UK", Readonly<Record<TemplateStitch, string>>>> = {
  US: { sc: "sc", hdc: "hdc" },
  UK: { sc: "dc", hdc: "htr" },
};

/** A size's label without its trailing counts ("Medium — 80 sts × 100 rows" is "Medium"). */
export const sizeLabelWithoutCounts = (label: string): string =>
  label.replace(/\s*[·—–-]\s*\d+\s*sts\s*×\s*\d+\s*rows\s*$/u, "").trim();

export interface BlankChartChoice {
  readonly sizeId: string;
  readonly stitch: TemplateStitch;
  /** Tapestry crochet rather than graphghan. */
  readonly tapestry?: boolean;
  readonly units: Units;
  readonly terms: "US" | "UK";
}

/**
 * A new blank chart of one of a size template's sizes in one of its
 * stitches: the craft's gauge for that stitch, the row stitch, the user's
 * units and terms, titled "{size} {cols}×{rows} {stitch}", keeping the
 * template and size as its recipe. Throws for a template of another kind or
 * a size or stitch it does not offer.
 */
export function blankChartFromSizeTemplate(template: Template, choice: BlankChartChoice): Pattern {
  if (template.kind !== "size") throw new Error(`${template.id} is not a size template`);
  if (!(template.stitches ?? []).includes(choice.stitch))
    throw new Error(`${template.id} is not offered in ${choice.stitch}`);
  const size = template.sizes.find((s) => s.id === choice.sizeId);
  if (!size) throw new Error(`${template.id} has no size ${choice.sizeId}`);
  const craft: Craft = choice.tapestry ? "tapestry" : "graphghan";
  const { cols, rows } = templateChartSize(template, size);
  const title = `${sizeLabelWithoutCounts(size.label)} ${cols}×${rows} ${STITCH_NAMES[choice.terms][choice.stitch]}`;
  const pattern = createPattern({
    craft,
    cols,
    rows,
    gauge: stitchGauge(craft, choice.stitch),
    units: choice.units,
    title,
  });
  const recipe: BlankSizeRecipe = { version: 1, definition: template, sizeId: size.id };
  return {
    ...pattern,
    instructions: { ...pattern.instructions, terms: choice.terms, rowStitch: choice.stitch },
    extensions: { ...pattern.extensions, [BLANK_SIZE_RECIPE_KEY]: recipe },
  };
}
