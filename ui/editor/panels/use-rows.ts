import { useEffect, useRef, useState } from "react";
import type { ChartDocument } from "../../document";
import type { InstructionFormatSetting } from "../../instructions";
import { useEditor } from "../view-kit/context";
import { formatInForce, instructionStatus, type RowsStatus } from "./rows";

/** Rows are written again this long after the last change of the chart. */
export const ROWS_SETTLE_MS = 250;

/**
 * The chart's written rows: computed when the panel opens, then again once
 * the chart has held still for a moment, never while a change is still open
 * (a stroke in progress). A new user default rewrites them at once.
 */
export function useRows(doc: ChartDocument, userDefault: InstructionFormatSetting | null): RowsStatus {
  const [status, setStatus] = useState<RowsStatus>(() => instructionStatus(doc.pattern, undefined, userDefault));
  const fallback = useRef(userDefault);
  useEffect(() => {
    if (fallback.current === userDefault) return;
    fallback.current = userDefault;
    setStatus(instructionStatus(doc.pattern, undefined, userDefault));
  }, [doc, userDefault]);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let written = doc.revision;
    const write = () => {
      timer = undefined;
      if (doc.inTransaction || doc.revision === written) return;
      written = doc.revision;
      setStatus(instructionStatus(doc.pattern, undefined, fallback.current));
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

/** The format the panel writes in: the chart's own, else the user's default. */
export function useFormatInForce(): unknown {
  const { core, host } = useEditor();
  return formatInForce(core.pattern, host.instructionFormat?.value ?? null);
}

/** How long the hidden "Updated" line stays after the rows are written again. */
export const UPDATED_NOTICE_MS = 2000;

/**
 * True for a moment after the rows were written again (not when the panel
 * opens), so that a screen reader hears "Updated" once per rewrite.
 */
export function useUpdatedNotice(status: RowsStatus): boolean {
  const opened = useRef(status);
  const [on, setOn] = useState(false);
  useEffect(() => {
    if (opened.current === status) return;
    setOn(true);
    const timer = setTimeout(() => setOn(false), UPDATED_NOTICE_MS);
    return () => clearTimeout(timer);
  }, [status]);
  return on;
}
