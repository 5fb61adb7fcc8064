/** What a record belongs to: a chart (or one garment piece of it) or a PDF file. */
export interface ProgressSubject {
  readonly kind: "chart" | "pdf";
  /** A chart's file path (its tab id until it has one), a piece's chart key + "#piece=" + piece key, a PDF's path. */
  readonly key: string;
}

export const subjectId = (subject: ProgressSubject): string => `${subject.kind}:${subject.key}`;

export const chartSubject = (chart: { readonly id: string; readonly path: string | null }): ProgressSubject => ({
  kind: "chart",
  key: chart.path ?? chart.id,
});

export const pieceSubject = (chart: ProgressSubject, pieceKey: string): ProgressSubject => ({
  kind: "chart",
  key: `${chart.key}#piece=${pieceKey}`,
});

export const pdfSubject = (path: string): ProgressSubject => ({ kind: "pdf", key: path });
