import { useCallback, useSyncExternalStore } from "react";
import { ListenerList } from "../../base/stores";
import { DISABLED_EDITOR_SHARE, type EditorShareHost, type EditorShareSnapshot } from "../../app/sharing";
import type { ChartDocument, DocumentChange } from "../../document";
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
 * The document's revision as its views are drawn with it, one per document
 * for all of them: while a transaction is open the views are told at most
 * once per 200 ms by one timer, so they are drawn in one pass rather than
 * one pass per view.
 */
class RevisionThrottle {
  /** The revision the views were last told of. */
  shown: number;
  private readonly views = new ListenerList<() => void>();
  private off: (() => void) | null = null;
  private timer: ReturnType<typeof setTimeout> | undefined;
  // The history the views were drawn with, and whether only the history was told since.
  private drawnHistory: ChartDocument["history"];
  private onlyHistory = true;

  constructor(private readonly doc: ChartDocument) {
    this.shown = doc.revision;
    this.drawnHistory = doc.history;
  }

  subscribe(onChange: () => void): () => void {
    if (this.views.size === 0) {
      this.drawnHistory = this.doc.history;
      this.onlyHistory = true;
      this.off = this.doc.subscribe((changes) => this.receive(changes));
    }
    const remove = this.views.add(onChange);
    return () => {
      remove();
      if (this.views.size > 0) return;
      this.off?.();
      this.off = null;
      if (this.timer !== undefined) clearTimeout(this.timer);
      this.timer = undefined;
    };
  }

  private receive(changes: readonly DocumentChange[]): void {
    const doc = this.doc;
    this.onlyHistory &&= changes.every((change) => change.kind === "history");
    if (doc.inTransaction) {
      this.timer ??= setTimeout(() => {
        this.timer = undefined;
        this.show();
      }, TRANSACTION_THROTTLE_MS);
      return;
    }
    const deferred = this.timer !== undefined;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    if (deferred && this.onlyHistory && doc.history === this.drawnHistory) return;
    this.show();
  }

  private show(): void {
    this.shown = this.doc.revision;
    this.drawnHistory = this.doc.history;
    this.onlyHistory = true;
    for (const view of this.views.current) view();
  }
}

const throttles = new WeakMap<ChartDocument, RevisionThrottle>();

function throttleOf(doc: ChartDocument): RevisionThrottle {
  let throttle = throttles.get(doc);
  if (!throttle) {
    throttle = new RevisionThrottle(doc);
    throttles.set(doc, throttle);
  }
  return throttle;
}

/**
 * Re-renders on every document change, but while a transaction is open
 * (a stroke) at most once per 200 ms, the first time 200 ms after the
 * transaction's first change: the views a short stroke changes are drawn
 * once, when it ends, not also when it begins. A short transaction that
 * ends as it began (a stroke over cells that already held its colour)
 * leaves the views as they were drawn.
 */
export function useDocumentRevision(doc: ChartDocument): number {
  const throttle = throttleOf(doc);
  const subscribe = useCallback((onChange: () => void) => throttle.subscribe(onChange), [throttle]);
  const read = useCallback(() => throttle.shown, [throttle]);
  return useSyncExternalStore(subscribe, read);
}

const noShare = () => () => undefined;
const disabledShare = () => DISABLED_EDITOR_SHARE;

/** The chart's sharing as the host reports it; the disabled value when the host gives no sharing. */
export function useShare(share: EditorShareHost | undefined): EditorShareSnapshot {
  return useSyncExternalStore(share?.subscribe ?? noShare, share?.getSnapshot ?? disabledShare);
}
