// The steps every size set prints alike, whether its sizes were graded from
// a garment or laid out from one's own chart: starting over without the
// sizes whose writing could not be combined, a piece's combined charts or
// sample strips, the yarn rows and waste allowances of the sizing sheet,
// and the terms.
import type { Pattern } from "../../document";
import { buildPrintDocument, documentLanguage } from "../builder/build-document";
import type { GarmentBuilderInput } from "../garment/documents";
import { combineMaterials } from "../garment/materials";
import type { PrintDocument, PrintPage } from "../pages/document";
import { noSections, type PrintSettings } from "../settings/print-settings";
import type { PrintTranslate } from "../wording/wording";
import {
  colourRowLabel,
  pieceNameOf,
  yarnAmountText,
  yarnTotalText,
  type SizeIssue,
  type SizeYarnValue,
} from "./blocks";
import { combineSizeCharts, groupSampleStrips, type SizeChartKind, type SizedChart } from "./combined-charts";
import { combineSizeTexts } from "./combined-text";

const YARD_M = 0.9144;
const LARGE_CELL_MM = 6.35;

/** A finished composition with what it printed, or the sizes its writing left out, to start again without. */
export type SizeAttempt<R, I extends LeftOut = SizeIssue> =
  | { readonly documents: PrintDocument[]; readonly resolved: R }
  | { readonly restart: I[] };

/** An issue that leaves a size out, by the name the attempts know it by. */
interface LeftOut {
  readonly size?: string;
}

/** A size struck from the print a second time: the restart would never end. */
class SizeExcludedTwice extends Error {
  constructor(size: string) {
    super(`size ${size} was excluded twice`);
  }
}

/**
 * Runs a composition until it finishes, each time without the sizes the
 * last attempt left out (given back as issues, `size` naming the size).
 */
export function composeWithRestarts<R, I extends LeftOut>(
  attempt: (removed: ReadonlySet<string>, written: I[]) => SizeAttempt<R, I>,
): { readonly documents: PrintDocument[]; readonly resolved: R } {
  const removed = new Set<string>();
  let extra: I[] = [];
  for (;;) {
    const result = attempt(removed, extra);
    if (!("restart" in result)) return result;
    for (const { size = "" } of result.restart) {
      if (removed.has(size)) throw new SizeExcludedTwice(size);
      removed.add(size);
    }
    extra = [...extra, ...result.restart];
  }
}

/** A document whose chart pages may not be left out. */
const mandatoryCharts = (doc: PrintDocument): PrintDocument => ({
  ...doc,
  pages: doc.pages.map((page) => (page.kind === "chart" ? ({ ...page, mandatory: true } as PrintPage) : page)),
});

export interface SizeChartsRequest {
  /** The piece's sizes, smallest first, with their symbols applied. */
  readonly sized: readonly SizedChart[];
  readonly kind: SizeChartKind | undefined;
  /** The title of a combined chart; the labels follow when there are several. */
  readonly name: string;
  /** The title of a sample strip, before its labels. */
  readonly stripName: string;
  /** The chart whose input the combined charts print with: the largest size's. */
  readonly largest: Pattern;
  readonly inputOf: (chart: Pattern) => GarmentBuilderInput;
  readonly settings: PrintSettings;
  /** Chart pages may not be left out. */
  readonly required: boolean;
  readonly t: PrintTranslate;
}

/**
 * A piece's charts in several sizes: one document per combined chart with
 * the sizes' outlines ("design"), or the sample strips of a striped piece,
 * each on its own, in large cells ("strip"); nothing for a plain piece.
 */
export function sizeChartDocuments(request: SizeChartsRequest): {
  readonly charts: PrintDocument[];
  readonly samples: PrintDocument[];
} {
  const { sized, kind, name, inputOf, settings, t } = request;
  const charts: PrintDocument[] = [];
  const samples: PrintDocument[] = [];
  if (kind === "strip") {
    for (const group of groupSampleStrips(sized))
      samples.push(
        buildPrintDocument({
          ...inputOf(group.pattern),
          pattern: group.pattern,
          includeMakingEssentials: false,
          written: undefined,
          settings: {
            ...settings,
            fillChartPages: false,
            sizing: "cell",
            cellMm: LARGE_CELL_MM,
            sections: { ...noSections, chart: true },
          },
          coverPicture: null,
          info: {
            ...inputOf(group.pattern).info,
            title: `${request.stripName} · ${t("print.sizes.title")}: ${group.labels.join(" / ")}`,
          },
        }),
      );
  } else if (kind === "design") {
    const combined = combineSizeCharts(sized);
    for (const chart of combined) {
      const input = inputOf(request.largest);
      const groupLabels = chart.lines.map((line) => line.label);
      const title = combined.length > 1 ? `${name} · ${t("print.sizes.title")}: ${groupLabels.join(" / ")}` : name;
      const doc = buildPrintDocument({
        ...input,
        pattern: chart.pattern,
        includeMakingEssentials: false,
        written: undefined,
        settings: { ...settings, sections: { ...noSections, chart: true } },
        coverPicture: null,
        sizeLines: chart.lines,
        sizeLinesLabel: `${t("print.sizes.sizeLines")} · ${t("print.sizes.columnsLargest", {
          size: groupLabels[groupLabels.length - 1],
        })}`,
        info: { ...input.info, title },
      });
      const withGraphic = chart.graphic
        ? {
            ...doc,
            graphic: { ...chart.graphic, label: t("print.sizes.graphicLabel", { count: chart.graphic.width }) },
          }
        : doc;
      charts.push(request.required ? mandatoryCharts(withGraphic) : withGraphic);
    }
  }
  return { charts, samples };
}

/**
 * The sizing sheet's yarn rows: one per material of any size, each size's
 * amount ("—" where it has none), then the totals.
 */
export function yarnAmountRows(
  maps: readonly ReadonlyMap<string, SizeYarnValue>[],
  documents: readonly PrintDocument[],
  units: { readonly metric: boolean; readonly numbers: Intl.NumberFormat },
  t: PrintTranslate,
  locale: string,
): string[][] {
  const { metric, numbers } = units;
  const colours = new Map<string, SizeYarnValue>();
  for (const map of maps) for (const [id, value] of map) if (!colours.has(id)) colours.set(id, value);
  const yardUnit = t(metric ? "print.sizes.unit.m" : "print.sizes.unit.yd");
  const amount = (value: SizeYarnValue | undefined) => {
    if (value?.yards === undefined) return "—";
    const text = yarnAmountText(t, {
      amount: numbers.format(Math.ceil(metric ? value.yards * YARD_M : value.yards)),
      unit: yardUnit,
      ...(value.skeins !== undefined ? { skeins: numbers.format(value.skeins) } : {}),
    });
    return value.manual !== undefined
      ? `${text} ${t("print.sizes.manualSkeins", { count: numbers.format(value.manual) })}`
      : text;
  };
  return [
    ...[...colours].map(([id, value]) => [
      colourRowLabel(id, value.name, documents),
      ...maps.map((map) => amount(map.get(id))),
    ]),
    [t("print.doc.spec.total"), ...maps.map((map) => yarnTotalText([...map.values()], t, locale, metric))],
  ];
}

/** Each size's waste allowances by piece, combined over the sizes; "" when no size has any. */
export function wasteAllowances(
  sizes: readonly { readonly title: string; readonly label: string; readonly charts: readonly Pattern[] }[],
  base: GarmentBuilderInput,
  t: PrintTranslate,
): string {
  const { wording } = documentLanguage(base);
  const texts = sizes.map(({ title, label, charts }) => {
    if (charts.length === 0 || !charts.every((chart) => (chart.gauge?.yardsPerCell ?? 0) > 0))
      return { size: label, text: "" };
    const totals = combineMaterials(charts, { title, names: charts.map(pieceNameOf), essentials: true });
    const lines = (totals.materialTotals.wasteAllowances ?? []).map(
      ({ piece, wastePercent }) => `${piece}: ${wording.estimateNote(wastePercent)}`,
    );
    return { size: label, text: lines.join("\n") };
  });
  if (texts.every(({ text }) => text === "")) return "";
  return combineSizeTexts(texts, t).text;
}

/** The terms section on its own, for the chart given. */
export function termsDocument(
  base: GarmentBuilderInput,
  settings: PrintSettings,
  pattern: Pattern,
  title: string,
): PrintDocument {
  return buildPrintDocument({
    ...base,
    pattern,
    includeMakingEssentials: false,
    settings: { ...settings, sections: { ...noSections, terms: true } },
    coverPicture: null,
    info: { ...base.info, title },
  });
}
