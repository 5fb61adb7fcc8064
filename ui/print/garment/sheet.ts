// The measurement sheet of a garment's current size: the body measurements
// it fits, the finished measurements, the ease between them, the gauges and
// the assembly, in the chart's units and the document's locale.
import type { Pattern } from "../../document";
import {
  finishedMeasurementList,
  labelFromKey,
  type AssemblyRecipe,
  type GarmentChartSet,
  type MeasurementField,
} from "../../garments";
import {
  assemblyText as patternMakerAssemblyText,
  GARMENT_ROW_WORDING_UK,
  GARMENT_ROW_WORDING_US,
} from "../../instructions";
import type { PrintTranslate } from "../wording/wording";
import { field, pieceQuantity, recordOf } from "./pieces";
import type { SavedGarmentCheck } from "./saved-check";

const CM_PER_INCH = 2.54;
const FRINGE_KEY = "assembly.scarfFringe";

/** The assembly wording with the fringe counted from the piece's edge: on paper there is no chart edge. */
function printedWording(table: Readonly<Record<string, string>>): Readonly<Record<string, string>> {
  const fringe = table[FRINGE_KEY];
  return Object.freeze({
    ...table,
    [FRINGE_KEY]: fringe.replaceAll("(count from the left chart edge)", "(count from the left edge)"),
  });
}

const ASSEMBLY_WORDING = { US: printedWording(GARMENT_ROW_WORDING_US), UK: printedWording(GARMENT_ROW_WORDING_UK) };

/** The assembly and finishing text of a garment in US or UK stitch terms, with the texts of some steps replaced. */
export function assemblyText(
  assembly: AssemblyRecipe,
  terms: "US" | "UK",
  replaced: Readonly<Record<string, string>> = {},
): string {
  return patternMakerAssemblyText(assembly, { ...ASSEMBLY_WORDING[terms === "UK" ? "UK" : "US"], ...replaced });
}

/** What a garment's card says of its sizes: the sizes that have names of their own in the catalogue. */
export interface GarmentSizeCard {
  readonly sizeWords?: readonly string[];
}

/** The printed name of a size: its catalogue name when the garment's card gives it words, else the size itself. */
export function garmentSizeLabel(translate: PrintTranslate, card: GarmentSizeCard | undefined, size: string): string {
  if (!card?.sizeWords?.includes(size)) return size;
  const key = `pm.size.${size}`;
  const text = translate(key);
  return text === key ? size : text;
}

/** The catalogue's text of `key`, or `fallback` when the catalogue lacks it. */
function catalogue(translate: PrintTranslate, key: string, fallback: string): string {
  const text = translate(key);
  return text === key ? fallback : text;
}

/** Numbers with at most one decimal in the locale's form (US English for a locale the runtime refuses). */
export function numberFormat(locale: string): Intl.NumberFormat {
  try {
    return new Intl.NumberFormat(locale, { maximumFractionDigits: 1 });
  } catch {
    return new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 });
  }
}

interface SheetUnits {
  readonly unit: string;
  /** A length in inches as printed, with its unit. */
  readonly length: (inches: number) => string;
  /** A length in inches as a bare number in the unit. */
  readonly bare: (inches: number) => string;
  readonly gauge: (gauge: { readonly stitchesPer4in: number; readonly rowsPer4in: number }) => string;
}

function sheetUnits(pattern: Pattern, translate: PrintTranslate, locale: string): SheetUnits {
  const metric = pattern.units === "metric";
  const numbers = numberFormat(locale);
  const unit = translate(metric ? "unit.cm" : "unit.in");
  const bare = (inches: number) => numbers.format(metric ? inches * CM_PER_INCH : inches);
  const perGauge = (count: number) => numbers.format(metric ? (count * 10) / (4 * CM_PER_INCH) : count);
  return {
    unit,
    length: (inches) => `${bare(inches)} ${unit}`,
    bare,
    gauge: ({ stitchesPer4in, rowsPer4in }) =>
      translate(metric ? "print.doc.gauge.cm" : "print.doc.gauge.in", {
        stitches: perGauge(stitchesPer4in),
        rows: perGauge(rowsPer4in),
      }),
  };
}

/** A finished entry's printed label: the catalogue's words for the garment's own fields, else the entry's own. */
function finishedLabel(entry: MeasurementField, listed: boolean, translate: PrintTranslate): string {
  if (!listed) return entry.label;
  return catalogue(translate, entry.labelKey ?? `print.sizes.finished.${entry.meaning}`, entry.label);
}

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** The first body value an entry corresponds to. */
function bodyValue(entry: MeasurementField, body: Readonly<Record<string, number>>): number | undefined {
  return entry.bodyFields?.map((name) => (Object.hasOwn(body, name) ? body[name] : undefined)).find(finite);
}

/** The assembly the sheet prints: all of it, or for a poncho's band chart only the band's own steps. */
function sheetAssembly(made: GarmentChartSet, pattern: Pattern, includeAssembly: boolean): AssemblyRecipe | undefined {
  const assembly = made.patterns.assembly;
  if (includeAssembly) return assembly;
  const record = recordOf(pattern);
  if (!record || field(record, "instructionConstruction") !== "ponchoBand") return undefined;
  const steps = assembly.steps.filter((step) => step.key === "assembly.ponchoBand");
  return steps.length > 0 ? { pieces: [{ name: pattern.meta.title, qty: pieceQuantity(pattern) }], steps } : undefined;
}

/** The sheet's body: body and finished measurements, ease, the gauges and the assembly, a line each. */
export function garmentMeasurementsText(
  made: GarmentChartSet,
  pattern: Pattern,
  translate: PrintTranslate,
  locale: string,
  includeAssembly = true,
): string {
  const units = sheetUnits(pattern, translate, locale);
  const { draft } = made;
  const own = new Set((draft.measurementFields ?? []).map((entry) => entry.field));
  const finished = finishedMeasurementList(draft).map((entry) => ({
    entry,
    label: finishedLabel(entry, own.has(entry.field), translate),
  }));
  const meanings = new Set(finished.map(({ entry }) => entry.meaning));
  const bodyFieldsOf = new Set(finished.flatMap(({ entry }) => entry.bodyFields ?? []));
  const body = draft.measurements;
  const bodyLines = Object.entries(body)
    .filter(([name, value]) => finite(value) && (!meanings.has(name) || bodyFieldsOf.has(name)))
    .map(([name, value]) => `${catalogue(translate, `pm.field.${name}`, labelFromKey(name))}: ${units.length(value)}`);
  const easeLines = finished.flatMap(({ entry, label }) => {
    const fit = bodyValue(entry, body);
    return fit === undefined
      ? []
      : [
          `${translate("print.sizes.ease", { measurement: label, unit: units.unit })}: ${units.bare(entry.value! - fit)}`,
        ];
  });
  const lines = [
    translate("print.sizes.body", { unit: units.unit }),
    ...bodyLines,
    translate("print.sizes.finished", { unit: units.unit }),
    ...finished.map(({ entry, label }) => `${label}: ${units.length(entry.value!)}`),
    ...easeLines,
    translate("print.doc.bodyGauge", { gauge: units.gauge(draft.gauge) }),
    ...(draft.ribGauge ? [translate("print.doc.bandGauge", { gauge: units.gauge(draft.ribGauge) })] : []),
  ];
  const assembly = sheetAssembly(made, pattern, includeAssembly);
  if (assembly) lines.push(assemblyText(assembly, pattern.instructions.terms));
  return lines.join("\n");
}

/** The measurement sheet of the current size: the basis notes the check calls for, then the measurements. */
export function garmentSheetText(
  check: SavedGarmentCheck,
  pattern: Pattern,
  translate: PrintTranslate,
  locale: string,
  includeAssembly = true,
): string {
  return [
    ...(check.standardBasis ? [translate("print.doc.garmentStandardBasis", { size: check.made.draft.size })] : []),
    ...(check.editedGauge ? [translate("print.doc.garmentEditedGauge")] : []),
    garmentMeasurementsText(check.made, pattern, translate, locale, includeAssembly),
  ].join("\n\n");
}
