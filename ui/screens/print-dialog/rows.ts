// The chart's instruction rows for the print dialog, written by the
// preparation worker while the dialog opens.
import { useEffect, useState } from "react";
import { runPrintRows, type WrittenInstructions } from "../../print";
import type { Pattern } from "../../document";

/** Writes a chart's rows; the dialog ends it through the signal when it closes first. */
export type WritePrintRows = (pattern: Pattern, signal: AbortSignal) => Promise<WrittenInstructions>;

export const writeRowsInWorker: WritePrintRows = (pattern, signal) => runPrintRows({ pattern }, { signal });

/** Rows that could not be had at all (the worker stopped): the dialog offers the chart without them. */
const LOST: WrittenInstructions = { state: "unavailable", text: "", rows: [] };

export interface PrintRows {
  /** The rows last written, null until the first are. */
  readonly written: WrittenInstructions | null;
  /** `written` follows the chart's instruction settings as they are now. */
  readonly current: boolean;
}

/** No chart, no rows to wait for. */
const NONE: PrintRows = { written: null, current: true };

/**
 * The rows of the dialog's chart. They are written as the dialog opens and
 * again when the chart's instruction settings change (its direction, chosen
 * in the dialog); nothing else of the chart changes while the dialog is
 * open. Until new rows come the last ones stay, marked not current. A
 * worker that fails is logged and leaves the chart without written rows.
 * Without a chart there are none, and none to wait for.
 */
export function usePrintRows(
  pattern: Pattern | null,
  write: WritePrintRows,
  log: { warn(event: string, fields?: Readonly<Record<string, unknown>>): void },
): PrintRows {
  const instructions = pattern?.instructions ?? null;
  const [rows, setRows] = useState<{ readonly of: object; readonly written: WrittenInstructions } | null>(null);
  useEffect(() => {
    if (!pattern || !instructions) return;
    const controller = new AbortController();
    const began = performance.now();
    write(pattern, controller.signal).then(
      (written) => {
        // The one line that says the dialog has swapped its settings in (tests wait for it before reading the page).
        console.info(
          `[print] written rows ${written.state} ${Math.round(performance.now() - began)} ms after the dialog opened`,
        );
        setRows({ of: instructions, written });
      },
      (reason: unknown) => {
        if (controller.signal.aborted) return;
        log.warn("print.rows.failed", { error: String(reason).slice(0, 120) });
        setRows({ of: instructions, written: LOST });
      },
    );
    return () => controller.abort();
  }, [pattern, instructions, write, log]);
  if (!instructions) return NONE;
  return { written: rows?.written ?? null, current: rows?.of === instructions };
}
