import { useCallback, useRef, useSyncExternalStore } from "react";
import { DISABLED_EDITOR_SHARE, type EditorShareHost, type EditorShareSnapshot } from "../../app/sharing";
import type { ChartDocument } from "../../document";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";

// The snapshot readers below are kept from draw to draw: the framework
// schedules an effect at every draw whose reader is a new function, and
// these hooks are drawn hundreds of times in one stroke.

/** Re-renders on every change of the editor's view state. */
export function useUiState(core: EditorCore): EditorUiState {
  const subscribe = useCallback((onChange: () => void) => core.store.subscribe(onChange), [core]);
  const read = useCallback(() => core.store.get(), [core]);
  return useSyncExternalStore(subscribe, read);
}

/** Re-renders when the view revision moves (once per frame at most). */
export function useViewRevision(core: EditorCore): number {
  const subscribe = useCallback((onChange: () => void) => core.subscribeView(onChange), [core]);
  const read = useCallback(() => core.view.revision, [core]);
  return useSyncExternalStore(subscribe, read);
}

const TRANSACTION_THROTTLE_MS = 200;

/**
 * Re-renders on every document change, but while a transaction is open
 * (a stroke) at most once per 200 ms, the first time 200 ms after the
 * transaction's first change: the views a short stroke changes are drawn
 * once, when it ends, not also when it begins. A short transaction that
 * ends as it began (a stroke over cells that already held its colour)
 * leaves the views as they were drawn.
 */
export function useDocumentRevision(doc: ChartDocument): number {
  const shown = useRef(doc.revision);
  const subscribe = useCallback(
    (onChange: () => void) => {
      let timer: ReturnType<typeof setTimeout> | undefined;
      // The history the views were drawn with, and whether only the history was told since.
      let drawnHistory = doc.history;
      let onlyHistory = true;
      const show = () => {
        shown.current = doc.revision;
        drawnHistory = doc.history;
        onlyHistory = true;
        onChange();
      };
      const off = doc.subscribe((changes) => {
        onlyHistory &&= changes.every((change) => change.kind === "history");
        if (doc.inTransaction) {
          timer ??= setTimeout(() => {
            timer = undefined;
            show();
          }, TRANSACTION_THROTTLE_MS);
          return;
        }
        const deferred = timer !== undefined;
        if (timer !== undefined) clearTimeout(timer);
        timer = undefined;
        if (deferred && onlyHistory && doc.history === drawnHistory) return;
        show();
      });
      return () => {
        off();
        if (timer !== undefined) clearTimeout(timer);
      };
    },
    [doc],
  );
  const read = useCallback(() => shown.current, []);
  return useSyncExternalStore(subscribe, read);
}

const noShare = () => () => undefined;
const disabledShare = () => DISABLED_EDITOR_SHARE;

/** The chart's sharing as the host reports it; the disabled value when the host gives no sharing. */
export function useShare(share: EditorShareHost | undefined): EditorShareSnapshot {
  return useSyncExternalStore(share?.subscribe ?? noShare, share?.getSnapshot ?? disabledShare);
}
