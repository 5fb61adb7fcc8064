// The pieces the documents of several sizes share: size lists and yarn
// amounts as text, the note of excluded sizes, the long colour names of a
// yarn table, the comparison of two written results, and page numbers run
// across a list of documents.
import { createPattern, type PaletteEntry, type Pattern } from "../../document";
import type { InstructionResult } from "../../instructions";
import { buildPrintDocument, documentLanguage, type PrintDocumentRequest } from "../builder/build-document";
import {
  combineMaterials,
  cutYarnYards,
  materialIdentity,
  type ExtrasByChart,
  type MaterialsChart,
} from "../garment/materials";
import { field, recordOf } from "../garment/pieces";
import { garmentSizeLabel, numberFormat, type GarmentSizeCard } from "../garment/sheet";
import type { PrintDocument } from "../pages/document";
import { noSections, type PrintSettings } from "../settings/print-settings";
import type { PrintTranslate, PrintWording } from "../wording/wording";
import type { GradedSize } from "./grading";

const YARD_M = 0.9144;
const LONG_LABEL = 300;
const LABEL_HEAD = 100;

/** What one size needs of one colour. */
export interface SizeYarnValue {
  readonly name: string;
  /** Worked cells of that colour. */
  readonly stitches: number;
  readonly yards?: number;
  readonly skeins?: number;
  /** Skeins the designer typed in. */
  readonly manual?: number;
}

/** Why a size, or a piece of a size, was left out; `message` is never printed. */
export interface SizeIssue {
  readonly code: string;
  readonly message: string;
  readonly pieceId?: string;
  readonly size: string;
}

/** One value as it is; several as the first and the rest in brackets ("M (L, XL)"); none as "". */
export function sizeListText(values: readonly string[]): string {
  if (values.length <= 1) return values[0] ?? "";
  return `${values[0]} (${values.slice(1).join(", ")})`;
}

const NAMED_SIZES = ["XS", "S", "M", "L", "XL"];

/** A size as a document names it: the lettered sizes in words for a garment without size words of its own. */
export function sizeDisplayName(translate: PrintTranslate, garment: GarmentSizeCard | undefined, size: string): string {
  if ((garment?.sizeWords?.length ?? 0) === 0 && NAMED_SIZES.includes(size))
    return translate(`print.sizes.name.${size}`);
  return garmentSizeLabel(translate, garment, size);
}

/** A palette entry's name and yarn or thread, each part once, joined by " · ". */
export function yarnLabel(entry: PaletteEntry, translate: PrintTranslate): string {
  const yarn = entry.yarn;
  const thread = entry.thread;
  const parts = [
    entry.name,
    yarn?.brand,
    yarn?.line || yarn?.lineId,
    yarn?.colorName,
    yarn?.colorCode,
    yarn?.weight ? translate(`yarnWeight.${yarn.weight}`) : undefined,
    yarn?.yardsPerSkein ? `${yarn.yardsPerSkein} ${translate("print.sizes.unit.yd")}` : undefined,
    thread?.brand,
    thread?.name,
    thread?.code,
  ];
  const kept: string[] = [];
  for (const part of parts) if (part && !kept.includes(part)) kept.push(part);
  return kept.join(" · ");
}

/** An amount with its unit, and the skeins when known. */
export function yarnAmountText(
  translate: PrintTranslate,
  value: { readonly amount: string; readonly unit: string; readonly skeins?: string | number },
): string {
  if (value.skeins === undefined) return `${value.amount} ${value.unit}`;
  return translate("print.sizes.yarnAmount", { amount: value.amount, unit: value.unit, skeins: value.skeins });
}

/**
 * The total cell of one size column: the colours' yards (or metres) summed
 * and rounded up, with the skeins when every colour has them; "—" when a
 * colour has no amount. A sum that misses a whole number only by the
 * rounding of its parts is not raised by one.
 */
export function yarnTotalText(
  values: readonly Pick<SizeYarnValue, "yards" | "skeins" | "manual">[],
  translate: PrintTranslate,
  locale: string,
  metric: boolean,
): string {
  const format = numberFormat(locale);
  const known = values.length > 0 && values.every((v) => v.yards !== undefined && Number.isFinite(v.yards));
  let cell = "—";
  if (known) {
    const yards = values.reduce((sum, v) => sum + (v.yards ?? 0), 0);
    const total = metric ? yards * YARD_M : yards;
    const amount = Math.ceil(total - Number.EPSILON * Math.max(1, Math.abs(total)) * values.length * 4);
    const skeins = values.every((v) => v.skeins !== undefined)
      ? format.format(values.reduce((sum, v) => sum + v.skeins!, 0))
      : undefined;
    cell = yarnAmountText(translate, {
      amount: format.format(amount),
      unit: translate(metric ? "print.sizes.unit.m" : "print.sizes.unit.yd"),
      skeins,
    });
  }
  const manual = values.reduce((sum, v) => sum + (v.manual ?? 0), 0);
  if (manual > 0) cell += ` ${translate("print.sizes.manualSkeins", { count: format.format(manual) })}`;
  return cell;
}

/**
 * A colour's row label in a yarn table: its name, or past 300 characters
 * the key letter the documents' legends give it, " · " and the name's first
 * 100 characters with "…".
 */
export function colourRowLabel(identity: string, name: string, documents: readonly PrintDocument[]): string {
  if (name.length <= LONG_LABEL) return name;
  let letter = "";
  for (const doc of documents) {
    const row = doc.legend?.rows.find((r) => r.entry && materialIdentity(r.entry) === identity);
    if (row) {
      letter = row.letter;
      break;
    }
  }
  return `${letter} · ${name.slice(0, LABEL_HEAD).trimEnd()}…`;
}

/** The lines that list the sizes and pieces left out, and why; "" when none was. */
export function exclusionNote(issues: readonly SizeIssue[], translate: PrintTranslate): string {
  if (issues.length === 0) return "";
  return [
    translate("print.sizes.excluded"),
    ...issues.map((issue) =>
      translate("print.sizes.skipped", {
        size: issue.size,
        piece: issue.pieceId ?? "",
        reason: translate(`print.sizes.issue.${issue.code}`),
      }),
    ),
  ].join("\n");
}

/** Two written results print the same: equal header (its pieces too) and rows, every row of `a` verified. */
export function sameInstructions(a: InstructionResult, b: InstructionResult): boolean {
  if (JSON.stringify(a.header) !== JSON.stringify(b.header)) return false;
  if (a.rows.length !== b.rows.length) return false;
  return a.rows.every((row, i) => row.verified === true && JSON.stringify(row) === JSON.stringify(b.rows[i]));
}

/** Documents joined into one file: those without pages dropped, page numbers run across the rest. */
export function numberDocuments(documents: readonly PrintDocument[]): PrintDocument[] {
  const totalPages = documents.reduce((sum, doc) => sum + doc.pages.length, 0);
  let pageOffset = 0;
  return documents
    .filter((doc) => doc.pages.length > 0)
    .map((doc) => {
      const numbered = { ...doc, pageOffset, totalPages };
      pageOffset += doc.pages.length;
      return numbered;
    });
}

/** For every material with stitches, its yards and skeins, or nothing when it has no amount. */
export function paletteYarnValues(materials: MaterialsChart): { yards?: number; skeins?: number }[] {
  const lines = materials.materialTotals.yardage?.perColor ?? [];
  return materials.palette
    .filter((entry) => (materials.materialTotals.counts.get(entry.key) ?? 0) > 0)
    .map((entry) => {
      const line = lines.find((l) => l.key === entry.key);
      return line ? { yards: line.yards, ...(line.skeins !== undefined ? { skeins: line.skeins } : {}) } : {};
    });
}

type MaterialsLede = PrintWording["materialsLede"];

/**
 * How a size document's materials lede was made: a catalogue text counted
 * by the colours in place of the wording's own lede (`key` with its other
 * values), then the text after it. A prepared document sends this in place
 * of the lede, whose function cannot leave the preparation worker.
 */
export interface MaterialsLedeForm {
  readonly key?: string;
  readonly values?: Readonly<Record<string, string | number>>;
  readonly suffix: string;
}

const ledeForms = new WeakMap<MaterialsLede, MaterialsLedeForm>();

/** The form of a lede made by the two functions below, or undefined for a wording's own. */
export const materialsLedeForm = (wording: PrintWording): MaterialsLedeForm | undefined =>
  ledeForms.get(wording.materialsLede);

/** A lede and the text after it, one space between; either alone when the other is empty. */
export const joinedLede = (lede: string, suffix: string): string =>
  [lede, suffix].filter((part) => part !== "").join(" ");

/** The lede a form describes: its catalogue text for the colours (else `own`), then its suffix. */
export function formedLede(form: MaterialsLedeForm, own: MaterialsLede, t: PrintTranslate): MaterialsLede {
  const { key, values, suffix } = form;
  const lede: MaterialsLede = (material, detail, colors) =>
    joinedLede(key === undefined ? own(material, detail, colors) : t(key, { ...values, colors }), suffix);
  ledeForms.set(lede, form);
  return lede;
}

function withLede(input: PrintDocumentRequest, materialsLede: MaterialsLede, form: MaterialsLedeForm) {
  const language = documentLanguage(input);
  ledeForms.set(materialsLede, form);
  return { ...input, language: { ...language, wording: { ...language.wording, materialsLede } } };
}

/** A copy of a builder input whose materials lede ends with the text. */
export function withMaterialsLedeSuffix(input: PrintDocumentRequest, text: string): PrintDocumentRequest {
  const { wording } = documentLanguage(input);
  const inner = ledeForms.get(wording.materialsLede);
  return withLede(
    input,
    (material, detail, colors) => joinedLede(wording.materialsLede(material, detail, colors), text),
    { ...inner, suffix: joinedLede(inner?.suffix ?? "", text) },
  );
}

/** A copy of a builder input whose materials lede is the catalogue text of `key`, counted by the key's colours. */
export function withCountedMaterialsLede(
  input: PrintDocumentRequest,
  key: string,
  values: Readonly<Record<string, string | number>>,
  t: PrintTranslate,
): PrintDocumentRequest {
  const form = { key, values, suffix: "" };
  return withLede(input, formedLede(form, documentLanguage(input).wording.materialsLede, t), form);
}

/**
 * A document that carries one text: notes, or written instructions ready
 * made. With `emptyChart` the chart is one empty cell with no palette, so
 * nothing of the chart's materials comes with it.
 */
export function textDocument(
  input: PrintDocumentRequest,
  settings: PrintSettings,
  title: string,
  text: string,
  asInstructions: boolean,
  emptyChart = false,
): PrintDocument {
  const pattern = emptyChart
    ? { ...createPattern({ craft: input.pattern.craft, cols: 1, rows: 1 }), palette: [] }
    : input.pattern;
  return buildPrintDocument({
    ...input,
    pattern,
    includeMakingEssentials: false,
    settings: { ...settings, sections: { ...noSections, instructions: asInstructions, notes: !asInstructions } },
    info: { ...input.info, title, notes: asInstructions ? "" : text },
    ...(asInstructions ? { written: { state: "included", text, rows: [] } } : {}),
  });
}

/** A size's piece charts in order, each followed by its bust companion. */
export function sizePieces(size: GradedSize): Pattern[] {
  return size.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
}

/** A piece chart's printed name: its record's piece name, else the chart's title. */
export function pieceNameOf(chart: Pattern): string {
  const record = recordOf(chart);
  const name = record ? field(record, "pieceName") : undefined;
  return typeof name === "string" && name !== "" ? name : chart.meta.title;
}

/**
 * What one graded size needs of each material, by material identity: the
 * stitches of all its pieces (the bust row's stretch counted once, in the
 * companion; the foundation row and cut yarn added), and yards and skeins
 * when every chart has yards per cell. Skeins the designer typed count only
 * for the saved size.
 */
export function sizeYarnMap(size: GradedSize, translate?: PrintTranslate): Map<string, SizeYarnValue> {
  const charts = sizePieces(size);
  return chartsYarnMap(charts, {
    title: size.size,
    typedSkeins: size.current,
    extraYards: new Map(charts.map((chart) => [chart, cutYarnYards(chart, size)])),
    ...(translate ? { translate } : {}),
  });
}

/**
 * What one size's charts need of each material, by material identity: the
 * stitches (the foundation row and any extra yards added), and yards and
 * skeins when every chart has yards per cell; skeins the designer typed
 * only with `typedSkeins`.
 */
export function chartsYarnMap(
  charts: readonly Pattern[],
  options: {
    readonly title: string;
    readonly typedSkeins: boolean;
    readonly extraYards?: ExtrasByChart;
    readonly translate?: PrintTranslate;
  },
): Map<string, SizeYarnValue> {
  const { translate } = options;
  const map = new Map<string, SizeYarnValue>();
  if (charts.length === 0) return map;
  const yardage = charts.every((chart) => (chart.gauge?.yardsPerCell ?? 0) > 0);
  const combined = combineMaterials(charts, {
    title: options.title,
    names: charts.map(pieceNameOf),
    essentials: true,
    ...(options.extraYards ? { extraYards: options.extraYards } : {}),
  });
  const typed = new Map<string, number>();
  for (const entry of charts.flatMap((chart) => chart.palette)) {
    const id = materialIdentity(entry);
    if (entry.yarn?.skeinsNeededOverride === true && !typed.has(id)) typed.set(id, entry.yarn.skeinsNeeded ?? 0);
  }
  const lines = combined.materialTotals.yardage?.perColor ?? [];
  for (const entry of combined.palette) {
    const id = materialIdentity(entry);
    const count = combined.materialTotals.counts.get(entry.key) ?? 0;
    if (count <= 0 && !typed.has(id)) continue;
    const line = yardage ? lines.find((l) => l.key === entry.key) : undefined;
    const manual = options.typedSkeins ? typed.get(id) : undefined;
    map.set(id, {
      name: translate ? yarnLabel(entry, translate) : entry.name,
      stitches: count,
      ...(line ? { yards: line.yards, ...(line.skeins !== undefined ? { skeins: line.skeins } : {}) } : {}),
      ...(manual !== undefined ? { manual } : {}),
    });
  }
  return map;
}
