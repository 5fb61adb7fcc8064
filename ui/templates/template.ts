// Project templates: a crochet project's shape with its sizes, zones and a
// small preview picture, and the checks a template passes before anything
// uses it. A size template offers fixed stitch counts for a blank chart.
import { CRAFTS, type Craft } from "../base/vocabulary";
import { ChartLimits } from "../document";
// The sanitiser and the picture address alone: the clip-art index brings the
// graphic packs and their fonts, which print and its workers never need.
import { svgImageUrl } from "../clipart/image-url";
import { isPlainSvg, sanitiseSvg } from "../clipart/import/sanitise";

export const TEMPLATE_CATEGORIES = [
  "blanket",
  "scarf",
  "hat",
  "pillow",
  "bag",
  "decor",
  "garment-panel",
  "accessory",
] as const;
export const TEMPLATE_CONSTRUCTIONS = ["flat", "in-the-round", "c2c", "panels"] as const;
export const TEMPLATE_KINDS = ["file", "size"] as const;
export const TEMPLATE_STITCHES = ["sc", "hdc"] as const;
export const SIZE_UNITS = ["in", "cm", "stitches", "tiles"] as const;
export const ZONE_KINDS = ["charted", "plain", "shaping", "border", "fringe"] as const;

export type TemplateStitch = (typeof TEMPLATE_STITCHES)[number];

export interface TemplateSize {
  readonly id: string;
  readonly label: string;
  readonly unit: (typeof SIZE_UNITS)[number];
  readonly measure: "flat" | "circumference";
  readonly width: number;
  readonly length: number;
  readonly headCircumferenceIn?: { readonly min: number; readonly max: number };
  readonly notes?: string;
  readonly cols?: number;
  readonly rows?: number;
}

export interface TemplateZone {
  readonly id: string;
  readonly label: string;
  readonly kind: (typeof ZONE_KINDS)[number];
  readonly rect: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

export interface Template {
  readonly schemaVersion: 1;
  readonly id: string;
  readonly version: number;
  readonly name: string;
  readonly category: (typeof TEMPLATE_CATEGORIES)[number];
  readonly description: string;
  readonly construction: (typeof TEMPLATE_CONSTRUCTIONS)[number];
  readonly suggestedCrafts: readonly Craft[];
  readonly notes: string;
  readonly status: "placeholder" | "published";
  readonly generic: boolean;
  readonly kind?: (typeof TEMPLATE_KINDS)[number];
  readonly stitches?: readonly TemplateStitch[];
  readonly repeatRules: { readonly horizontalRepeatMustDivide: boolean } | null;
  readonly sizes: readonly TemplateSize[];
  readonly zones: readonly TemplateZone[];
  readonly preview: { readonly svg: string };
}

export type TemplateCheck =
  | { readonly ok: true; readonly template: Template }
  | { readonly ok: false; readonly errors: string[] };

const KEBAB = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;
const MAX_PREVIEW_CHARACTERS = 20_000;
const TOLERANCE = 1e-9;

type Bag = Readonly<Record<string, unknown>>;
const isObject = (value: unknown): value is Bag => typeof value === "object" && value !== null && !Array.isArray(value);
const isKebab = (value: unknown, max = Infinity): boolean =>
  typeof value === "string" && value.length <= max && KEBAB.test(value);
const textWithin = (value: unknown, min: number, max: number): boolean =>
  typeof value === "string" && value.length >= min && value.length <= max && (min === 0 || value.trim() !== "");
const oneOf = <T extends string>(list: readonly T[], value: unknown): value is T => list.includes(value as T);
const duplicated = (list: readonly unknown[]): boolean => new Set(list).size !== list.length;
const whole = (n: unknown): n is number => typeof n === "number" && Number.isInteger(n);
const positive = (n: unknown): n is number => typeof n === "number" && Number.isFinite(n) && n > 0;

/**
 * The preview picture's rule: an inline SVG of at most 20 KB made only of
 * the plain drawing the sanitiser keeps. The rule is an allow list: what it
 * does not know (an image with a handler, an animation setting a link) fails.
 */
export function previewProblem(preview: unknown): string | undefined {
  const svg = isObject(preview) ? preview.svg : undefined;
  if (typeof svg !== "string" || !svg.startsWith("<svg ") || svg.length > MAX_PREVIEW_CHARACTERS)
    return "preview.svg must be an inline <svg> ≤ 20 KB";
  if (!isPlainSvg(svg)) return "preview.svg must not contain scripts, event handlers, links or foreignObject";
  return undefined;
}

/**
 * A template's preview as an image address, the picture rebuilt by the
 * sanitiser first (a template read from a chart's recipe is outside data);
 * undefined when the sanitiser refuses it. Previews are shown only through
 * such an address in an image, never as markup.
 */
export function templatePreviewUrl(template: Template): string | undefined {
  try {
    return svgImageUrl(sanitiseSvg(template.preview.svg));
  } catch {
    return undefined;
  }
}

function sizeProblems(size: unknown, at: string, template: Bag, seen: Set<string>): string[] {
  if (!isObject(size)) return [`${at} must be an object`];
  const errors: string[] = [];
  const sizeKind = template.kind === "size";
  if (!isKebab(size.id)) errors.push(`${at}.id must be kebab-case`);
  else if (seen.has(size.id as string)) errors.push(`${at}.id "${String(size.id)}" is duplicated`);
  else seen.add(size.id as string);
  if (!textWithin(size.label, 1, 100)) errors.push(`${at}.label must be 1–100 chars`);
  if (!oneOf(SIZE_UNITS, size.unit))
    errors.push(`${at}.unit must be one of ${SIZE_UNITS.join(", ")} (explicit units, §26.3)`);
  if (size.measure !== "flat" && size.measure !== "circumference")
    errors.push(`${at}.measure must be flat or circumference`);
  if (!positive(size.width) || !positive(size.length)) errors.push(`${at}.width and .length must be > 0`);
  else if ((size.unit === "stitches" || size.unit === "tiles") && !(whole(size.width) && whole(size.length)))
    errors.push(`${at}: stitch/tile counts must be whole numbers`);
  if (size.unit === "tiles" && template.construction !== "c2c")
    errors.push(`${at}: tiles are only valid on C2C templates`);
  if (template.construction === "in-the-round" && size.measure !== "circumference")
    errors.push(`${at}: in-the-round sizes are measured as a circumference`);
  if (size.headCircumferenceIn !== undefined) {
    const head = size.headCircumferenceIn;
    if (!isObject(head) || !positive(head.min) || !positive(head.max) || head.min > head.max)
      errors.push(`${at}.headCircumferenceIn must be { min ≤ max }`);
  }
  if (size.notes !== undefined && !textWithin(size.notes, 0, 500)) errors.push(`${at}.notes must be ≤ 500 chars`);
  const count = (n: unknown, max: number) => whole(n) && n >= 1 && n <= max;
  if (sizeKind) {
    if (!count(size.cols, ChartLimits.maxCols) || !count(size.rows, ChartLimits.maxRows))
      errors.push(
        `${at}: a size template gives whole cols (1–${ChartLimits.maxCols}) and rows (1–${ChartLimits.maxRows})`,
      );
    else if (
      size.unit !== "stitches" ||
      size.measure !== "flat" ||
      size.width !== size.cols ||
      size.length !== size.rows
    )
      errors.push(`${at}: cols × rows must equal width × length in stitches, flat`);
  } else if (size.cols !== undefined || size.rows !== undefined) {
    if (!count(size.cols, ChartLimits.maxCols) || !count(size.rows, ChartLimits.maxRows))
      errors.push(`${at}: cols and rows must be given together as whole counts`);
  }
  return errors;
}

function zoneProblems(zone: unknown, at: string, seen: Set<string>): string[] {
  if (!isObject(zone)) return [`${at} must be an object`];
  const errors: string[] = [];
  if (!isKebab(zone.id) || seen.has(zone.id as string)) errors.push(`${at}.id must be unique kebab-case`);
  else seen.add(zone.id as string);
  if (!textWithin(zone.label, 1, Infinity)) errors.push(`${at}.label is required`);
  if (!oneOf(ZONE_KINDS, zone.kind)) errors.push(`${at}.kind must be one of ${ZONE_KINDS.join(", ")}`);
  const r = zone.rect;
  const inside =
    isObject(r) &&
    [r.x, r.y, r.width, r.height].every((n) => typeof n === "number" && Number.isFinite(n)) &&
    (r.x as number) >= 0 &&
    (r.y as number) >= 0 &&
    (r.x as number) <= 1 &&
    (r.y as number) <= 1 &&
    (r.width as number) > 0 &&
    (r.height as number) > 0 &&
    (r.x as number) + (r.width as number) <= 1 + TOLERANCE &&
    (r.y as number) + (r.height as number) <= 1 + TOLERANCE;
  if (!inside) errors.push(`${at}.rect must lie inside the piece (fractions 0–1)`);
  return errors;
}

/** Every problem of a template, in the order checked; valid when there are none. */
export function validateTemplate(value: unknown): TemplateCheck {
  if (!isObject(value)) return { ok: false, errors: ["template must be an object"] };
  const t = value;
  const errors: string[] = [];
  if (t.schemaVersion !== 1) errors.push("schemaVersion must be 1");
  if (!isKebab(t.id, 64)) errors.push("id must be kebab-case, ≤ 64 chars");
  if (!whole(t.version) || t.version < 1) errors.push("version must be an integer ≥ 1");
  if (!textWithin(t.name, 1, 80)) errors.push("name must be 1–80 chars");
  if (!oneOf(TEMPLATE_CATEGORIES, t.category)) errors.push(`category must be one of ${TEMPLATE_CATEGORIES.join(", ")}`);
  if (!textWithin(t.description, 0, 2000)) errors.push("description must be ≤ 2000 chars");
  if (!oneOf(TEMPLATE_CONSTRUCTIONS, t.construction))
    errors.push(`construction must be one of ${TEMPLATE_CONSTRUCTIONS.join(", ")}`);
  const crafts = t.suggestedCrafts;
  if (!Array.isArray(crafts) || crafts.length === 0 || !crafts.every((c) => oneOf(CRAFTS, c)))
    errors.push("suggestedCrafts must be a non-empty list of craft modes");
  else if (duplicated(crafts)) errors.push("suggestedCrafts has duplicates");
  if (!textWithin(t.notes, 0, 4000)) errors.push("notes must be ≤ 4000 chars");
  if (t.status !== "placeholder" && t.status !== "published") errors.push("status must be placeholder or published");
  if (typeof t.generic !== "boolean") errors.push("generic must be a boolean");
  if (t.kind !== undefined && !oneOf(TEMPLATE_KINDS, t.kind))
    errors.push(`kind must be one of ${TEMPLATE_KINDS.join(", ")}`);
  if (t.kind === "size") {
    const stitches = t.stitches;
    if (!Array.isArray(stitches) || stitches.length === 0 || !stitches.every((s) => oneOf(TEMPLATE_STITCHES, s)))
      errors.push(`a size template must offer stitches from ${TEMPLATE_STITCHES.join(", ")}`);
    else if (duplicated(stitches)) errors.push("stitches has duplicates");
    if (t.construction !== "flat") errors.push("a size template is worked flat, row by row");
  } else if (t.stitches !== undefined) errors.push("only a size template lists stitches");
  const rules = t.repeatRules;
  if (rules !== null && !(isObject(rules) && typeof rules.horizontalRepeatMustDivide === "boolean"))
    errors.push("repeatRules must be null or { horizontalRepeatMustDivide: boolean }");
  if (t.construction === "in-the-round" && rules === null) errors.push("in-the-round templates must state repeatRules");
  if (!Array.isArray(t.sizes) || t.sizes.length < 1 || t.sizes.length > 100)
    errors.push("sizes must have 1–100 entries");
  else {
    const seen = new Set<string>();
    t.sizes.forEach((s, i) => errors.push(...sizeProblems(s, `sizes[${i}]`, t, seen)));
  }
  if (!Array.isArray(t.zones) || t.zones.length > 50) errors.push("zones must be a list of ≤ 50");
  else {
    const seen = new Set<string>();
    t.zones.forEach((z, i) => errors.push(...zoneProblems(z, `zones[${i}]`, seen)));
  }
  const preview = previewProblem(t.preview);
  if (preview) errors.push(preview);
  return errors.length === 0 ? { ok: true, template: value as unknown as Template } : { ok: false, errors };
}
