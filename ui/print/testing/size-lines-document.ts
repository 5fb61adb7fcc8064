// The men's varsity jacket's Back graded onto S, M, L and XL, nested into
// one chart on the heart and laid out with its size lines over two chart
// sheets: for the printed tests and the canvas scene.
import type { PrintFontSet } from "../fonts/print-fonts";
import { buildPrintDocument } from "../builder/build-document";
import { checkOtherSizes } from "../garment/other-sizes";
import type { ChartPrintDocument } from "../pages/document";
import { noSections } from "../settings/print-settings";
import { combineSizeCharts, type CombinedSizeChart, type SizedChart } from "../sizes/combined-charts";
import { gradeGarmentSizes, gradingBudgetFor } from "../sizes/grading";
import { decoratedJacket } from "./graded-garment";
import { patternSettings } from "./pattern-document";

export const SIZE_LINE_SIZES = ["S", "M", "L", "XL"];

export interface CombinedBack {
  readonly sized: readonly SizedChart[];
  readonly charts: readonly CombinedSizeChart[];
  readonly doc: ChartPrintDocument;
}

/** The Back of every size as sized charts, their combined charts, and the first one's chart-only document. */
export function combinedBack(fonts: PrintFontSet): CombinedBack {
  const source = checkOtherSizes(decoratedJacket());
  const graded = gradeGarmentSizes(source, SIZE_LINE_SIZES, gradingBudgetFor(source));
  const sized: SizedChart[] = graded.sizes.map((size) => ({
    label: size.size,
    pattern: size.patterns.pieces.find(({ piece }) => piece.id === "back")!.pattern,
    placement: size.placements.find((p) => p.pieceId === "back"),
  }));
  const charts = combineSizeCharts(sized);
  const [combined] = charts;
  const doc = buildPrintDocument({
    pattern: combined.pattern,
    settings: patternSettings(1.65, { sections: { ...noSections, chart: true } }),
    fonts,
    sizeLines: combined.lines,
    sizeLinesLabel: "Size lines",
  }) as ChartPrintDocument;
  return { sized, charts, doc: { ...doc, graphic: { ...combined.graphic!, label: "Graphic: keep at 7 sts" } } };
}
