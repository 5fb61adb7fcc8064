import { ExternalStore } from "../../base/stores/external-store";

export type MirrorMode = "leftRight" | "topBottom" | "both";

/** What the chart editor reports for the status bar of its tab. */
export interface EditorStatus {
  readonly toolId: string;
  readonly zoomPercent: number;
  /** The screen size of one cell, to a tenth of a pixel. */
  readonly blockPx: number;
  readonly cursor: { readonly col: number; readonly row: number } | null;
  readonly colorUnderPointer: { readonly key: number; readonly count: number } | null;
  readonly selection: { readonly cols: number; readonly rows: number } | null;
  readonly mirror?: MirrorMode;
  readonly finishedLook?: true;
  readonly layerName?: string;
  readonly hiddenLayers?: number;
  readonly spotlight?: { readonly colorName: string; readonly joins: number };
}

export type StatusMap = ReadonlyMap<string, EditorStatus>;

const isPlainRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** How many fields of the record but `skip` are not undefined. */
function presentCount(record: Record<string, unknown>, skip: string | undefined): number {
  let count = 0;
  for (const key in record) if (key !== skip && record[key] !== undefined) count++;
  return count;
}

/**
 * Field by field, nested records too, the top-level field `skip` left out;
 * a field left undefined counts as missing. Asked at every pointer move, so
 * it walks the fields without making key lists.
 */
function sameFields(a: unknown, b: unknown, skip?: string): boolean {
  if (Object.is(a, b)) return true;
  if (!isPlainRecord(a) || !isPlainRecord(b)) return false;
  let count = 0;
  for (const key in a) {
    if (key === skip || a[key] === undefined) continue;
    if (b[key] === undefined || !sameFields(a[key], b[key])) return false;
    count++;
  }
  return count === presentCount(b, skip);
}

/** Whether two records agree in every field but the cursor's cell, and both have a cursor or neither has. */
export function sameApartFromCursorCell(a: EditorStatus, b: EditorStatus): boolean {
  return !a.cursor === !b.cursor && sameFields(a, b, "cursor");
}

/** The status record of each chart tab; the status bar shows the active tab's. */
export class StatusStore extends ExternalStore<StatusMap> {
  constructor() {
    super(new Map());
  }

  /** Stores the tab's record unless it equals the stored one in every field. */
  set(tabId: string, record: EditorStatus): void {
    const current = this.getSnapshot();
    const stored = current.get(tabId);
    if (stored !== undefined && sameFields(stored, record)) return;
    this.setState(new Map(current).set(tabId, record));
  }

  remove(tabId: string): void {
    const current = this.getSnapshot();
    if (!current.has(tabId)) return;
    const next = new Map(current);
    next.delete(tabId);
    this.setState(next);
  }
}
