import { useEffect, useState } from "react";
import type { ChartDocument } from "../../document";
import { instructionStatus, type RowsStatus } from "./rows";

/** Rows are written again this long after the last change of the chart. */
export const ROWS_SETTLE_MS = 250;

/**
 * The chart's written rows: computed when the panel opens, then again once
 * the chart has held still for a moment, never while a change is still open
 * (a stroke in progress).
 */
export function useRows(doc: ChartDocument): RowsStatus {
  const [status, setStatus] = useState<RowsStatus>(() => instructionStatus(doc.pattern));
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let written = doc.revision;
    const write = () => {
      timer = undefined;
      if (doc.inTransaction || doc.revision === written) return;
      written = doc.revision;
      setStatus(instructionStatus(doc.pattern));
    };
    const off = doc.subscribe(() => {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(write, ROWS_SETTLE_MS);
    });
    return () => {
      off();
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [doc]);
  return status;
}
