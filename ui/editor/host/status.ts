/** The record the active editor sends to the host for the status bar. */
export interface EditorStatus {
  readonly toolId: string;
  /** The reference cell in the chart's displayed numbering; absent outside the chart. */
  readonly cursor?: { readonly col: number; readonly row: number };
  readonly colorUnderPointer?: { readonly key: number; readonly count: number };
  readonly zoomPercent: number;
  readonly selection?: { readonly cols: number; readonly rows: number };
  /** Screen pixels per cell, one decimal. */
  readonly blockPx: number;
  readonly mirror?: string;
  readonly layerName?: string;
  readonly hiddenLayers?: number;
  readonly finishedLook?: true;
  readonly spotlight?: { readonly colorName: string; readonly joins: number };
}
