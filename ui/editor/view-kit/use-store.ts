import { useCallback, useRef, useSyncExternalStore } from "react";
import { DISABLED_EDITOR_SHARE, type EditorShareHost, type EditorShareSnapshot } from "../../app/sharing";
import type { ChartDocument } from "../../document";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";

/** Re-renders on every change of the editor's view state. */
export function useUiState(core: EditorCore): EditorUiState {
  const subscribe = useCallback((onChange: () => void) => core.store.subscribe(onChange), [core]);
  return useSyncExternalStore(subscribe, () => core.store.get());
}

/** Re-renders when the view revision moves (once per frame at most). */
export function useViewRevision(core: EditorCore): number {
  const subscribe = useCallback((onChange: () => void) => core.subscribeView(onChange), [core]);
  return useSyncExternalStore(subscribe, () => core.view.revision);
}

const TRANSACTION_THROTTLE_MS = 200;

/**
 * Re-renders on every document change, but while a transaction is open
 * (a stroke) at most once per 200 ms.
 */
export function useDocumentRevision(doc: ChartDocument): number {
  const shown = useRef({ revision: doc.revision, at: 0 });
  const subscribe = useCallback(
    (onChange: () => void) => {
      let timer: ReturnType<typeof setTimeout> | undefined;
      const off = doc.subscribe(() => {
        const now = Date.now();
        if (!doc.inTransaction || now - shown.current.at >= TRANSACTION_THROTTLE_MS) {
          shown.current = { revision: doc.revision, at: now };
          onChange();
          return;
        }
        timer ??= setTimeout(
          () => {
            timer = undefined;
            shown.current = { revision: doc.revision, at: Date.now() };
            onChange();
          },
          TRANSACTION_THROTTLE_MS - (now - shown.current.at),
        );
      });
      return () => {
        off();
        if (timer !== undefined) clearTimeout(timer);
      };
    },
    [doc],
  );
  return useSyncExternalStore(subscribe, () => shown.current.revision);
}

const noShare = () => () => undefined;
const disabledShare = () => DISABLED_EDITOR_SHARE;

/** The chart's sharing as the host reports it; the disabled value when the host gives no sharing. */
export function useShare(share: EditorShareHost | undefined): EditorShareSnapshot {
  return useSyncExternalStore(share?.subscribe ?? noShare, share?.getSnapshot ?? disabledShare);
}
