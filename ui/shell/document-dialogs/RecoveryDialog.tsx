import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { Button, PrimaryButton } from "../components";
import { DialogFrame } from "../overlays";
import {
  crashReportTime,
  recoveryDialogItems,
  recoveryDialogPage,
  type RecentEntry,
  type RecoveryCandidate,
  type RecoveryDialogMode,
} from "../../app/persistence";
import { usableLocale } from "./locale";
import { RecoveryItem } from "./RecoveryItem";
import type { Translate } from "./translate";
import type { ReadThumbnail } from "./use-candidate-thumbnail";
import "./recovery.css";

/** What the dialog needs of the recovery store. */
export interface RecoveryDialogStore {
  getPending(): readonly RecoveryCandidate[];
  subscribe(listener: () => void): () => void;
  readThumbnail(candidate: RecoveryCandidate): Promise<Uint8Array | null>;
  resolve(candidates: readonly RecoveryCandidate[]): Promise<void>;
}

/** What the dialog needs of the recent charts. */
export interface RecoveryDialogRecents {
  list(): readonly RecentEntry[];
  subscribe(listener: () => void): () => void;
}

export interface RecoveryDialogProps {
  readonly mode: RecoveryDialogMode;
  /** Crash mode: the candidates found at start-up. */
  readonly candidates?: readonly RecoveryCandidate[];
  readonly store: RecoveryDialogStore;
  readonly recents: RecoveryDialogRecents;
  /** Reopens recovered work (the documents manager's `reopenRecovered`). */
  readonly reopen: (candidates: readonly RecoveryCandidate[]) => Promise<void>;
  /** Opens the report dialog with the crash line; absent while the program has no report dialog. */
  readonly sendReport?: (crashLine: string) => void;
  readonly close: () => void;
  readonly t: Translate;
  readonly now?: () => number;
  readonly locale?: string;
}

const NO_CANDIDATES: readonly RecoveryCandidate[] = [];

/**
 * Work of earlier runs that ended without a clean quit: after a crash (the
 * start-up's candidates) or as the list of everything still waiting. Each
 * item can be restored or discarded; "Restore all" takes every item of every
 * page. While one action runs every button is disabled; the dialog closes
 * itself once nothing is left.
 */
export function RecoveryDialog(props: RecoveryDialogProps) {
  const {
    mode,
    candidates = NO_CANDIDATES,
    store,
    recents,
    reopen,
    sendReport,
    close,
    t,
    now = Date.now,
    locale,
  } = props;
  // The stores are class instances: their methods are called on them, never passed on loose.
  const pending = useSyncExternalStore(
    useCallback((listener: () => void) => store.subscribe(listener), [store]),
    useCallback(() => store.getPending(), [store]),
  );
  const recentList = useSyncExternalStore(
    useCallback((listener: () => void) => recents.subscribe(listener), [recents]),
    useCallback(() => recents.list(), [recents]),
  );
  const readThumbnail = useCallback<ReadThumbnail>((candidate) => store.readThumbnail(candidate), [store]);
  const [page, setPage] = useState(0);
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const restoreAll = useRef<HTMLButtonElement>(null);

  const items = recoveryDialogItems(mode, pending, candidates);
  const shown = recoveryDialogPage(items, page);
  const empty = items.length === 0;
  useEffect(() => {
    if (empty) close();
  }, [empty, close]);
  if (empty) return null;

  // One action at a time: a second click while one runs is ignored.
  const act = (action: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void action()
      .catch(() => undefined)
      .finally(() => {
        running.current = false;
        setBusy(false);
      });
  };
  const crash = mode === "crash";
  const at = now();
  const formatLocale = usableLocale(locale);

  return (
    <DialogFrame
      title={t(crash ? "recovery.crashTitle" : "recovery.listTitle")}
      description={t(crash ? "recovery.safe" : "recovery.listIntro")}
      size="md"
      onClose={close}
      closeLabel={t("action.close")}
      initialFocus={restoreAll}
      className="vq-recovery"
      footerStart={
        crash && sendReport ? (
          <Button
            variant="link"
            disabled={busy}
            onClick={() => {
              const line = t("report.crash.closedUnexpectedly", { time: crashReportTime(items) });
              close();
              sendReport(line);
            }}
          >
            {t("recovery.sendReport")}
          </Button>
        ) : undefined
      }
      footer={
        <PrimaryButton ref={restoreAll} disabled={busy} onClick={() => act(() => reopen(items))}>
          {t("recovery.reopenAll")}
        </PrimaryButton>
      }
    >
      <ul className="vq-recovery__list" aria-busy={busy || undefined}>
        {shown.items.map((candidate) => (
          <RecoveryItem
            key={`${candidate.sessionFile}/${candidate.docId}`}
            candidate={candidate}
            readThumbnail={readThumbnail}
            recents={recentList}
            now={at}
            locale={formatLocale}
            busy={busy}
            onRestore={() => act(() => reopen([candidate]))}
            onDiscard={() => act(() => store.resolve([candidate]))}
            t={t}
          />
        ))}
      </ul>
      {(shown.showMore !== null || shown.showNewest) && (
        <div className="vq-recovery__pages">
          {shown.showMore !== null ? (
            <Button variant="link" disabled={busy} onClick={() => setPage(shown.page + 1)}>
              {t("recovery.showMore", { count: shown.showMore })}
            </Button>
          ) : (
            <Button variant="link" disabled={busy} onClick={() => setPage(0)}>
              {t("recovery.showNewest")}
            </Button>
          )}
        </div>
      )}
    </DialogFrame>
  );
}
