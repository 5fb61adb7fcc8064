import { useCallback, useEffect, useMemo, useReducer, useRef, type KeyboardEvent } from "react";
import { isComplete, ProgressTracker } from "../../app/progress";
import { Button } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { setProgressOverlay } from "../controller/column-tag";
import { showToast } from "../gateway/notices";
import { RowList } from "./RowList";
import { progressOverlay, progressUnitFor, rowAtCell } from "./rows";
import { StatusBody } from "./StatusBody";
import { useRows } from "./use-rows";
import { useReadAloudBinding } from "./read-aloud/binding";
import { PanelReadAloudBar, ReadAloudToggle } from "./read-aloud/ReadAloudBar";

type KeyPress = {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly altKey: boolean;
  readonly shiftKey: boolean;
  readonly target: EventTarget | null;
};

const isControl = (target: EventTarget | null) =>
  target instanceof Element && target.closest("button, input, select, textarea, [role=radio]") !== null;

/**
 * "Track progress": the chart's rows marked done one by one, with their own
 * undo and redo, kept in the progress store. While it is open the chart
 * cannot be edited; taps on the chart move the progress there.
 */
export function ProgressPanel() {
  const { core, host } = useEditor();
  const t = core.t;
  const status = useRows(core.doc, host.instructionFormat?.value ?? null);
  const rows = useMemo(() => (status.kind === "ok" ? status.result.rows : []), [status]);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const progress = host.progress;
  const craft = core.pattern.craft;
  const unit = progressUnitFor(craft);
  const name = core.pattern.meta.title || host.docId;
  const nameRef = useRef(name);
  nameRef.current = name;

  const tracker = useMemo(() => {
    if (!progress || rows.length === 0) return null;
    return new ProgressTracker({
      store: progress.store,
      subject: progress.subject,
      unit,
      total: rows.length,
      name: nameRef.current,
      labels: {
        mark: t("progress.label.mark"),
        unmark: t("progress.label.unmark"),
        move: t("progress.label.move"),
        reset: t("progress.label.reset"),
      },
      canMark: () => true,
      onChange: () => redraw(),
    });
    // The tracker is made again only for another store, chart, unit or row count; a new subject or name is rebound below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [progress?.store, core.doc, unit, rows.length]);

  // Marks that reach the store from elsewhere (a phone following the chart) show here and are built on.
  useEffect(() => (tracker && progress ? progress.store.subscribe(tracker.refresh) : undefined), [tracker, progress]);

  const subjectKey = progress?.subject.key;
  useEffect(() => {
    if (tracker && progress) tracker.rebind(progress.subject, name);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [tracker, subjectKey, name]);

  useEffect(() => {
    if (!tracker) return;
    core.live.progressHistory = {
      get canUndo() {
        return tracker.canUndo;
      },
      get canRedo() {
        return tracker.canRedo;
      },
      undo: () => void tracker.undo(),
      redo: () => void tracker.redo(),
    };
    core.live.onTrackTap = (cell) => {
      const row = rowAtCell(rows, cell, core.pattern.grid, core.pattern.craft, core.pattern.instructions.startCorner);
      if (row !== null) tracker.goTo(row);
    };
    core.hooks.onCommandStateChanged?.();
    return () => {
      core.live.progressHistory = null;
      core.live.onTrackTap = null;
      core.hooks.onCommandStateChanged?.();
    };
  }, [core, tracker, rows]);

  const record = tracker?.current ?? null;
  useEffect(() => {
    setProgressOverlay(core, progressOverlay(rows, record, core.pattern.craft, core.pattern.instructions.startCorner));
    core.hooks.onCommandStateChanged?.();
  }, [core, rows, record]);
  useEffect(() => () => void setProgressOverlay(core, null), [core]);

  const at = tracker?.at ?? null;
  const total = rows.length;
  const sectionRef = useRef<HTMLElement>(null);
  const goTo = useCallback((row: number) => tracker?.goTo(row), [tracker]);
  const readAloud = useReadAloudBinding({
    host: host.readAloud,
    t,
    result: status.kind === "ok" ? status.result : null,
    rows,
    current: at,
    select: goTo,
    next: () => tracker?.next(),
    spaceTarget: (target) => {
      const section = sectionRef.current;
      const surface = section?.closest(".vqe-editor")?.querySelector(".vqe-canvas-wrap");
      if (!(target instanceof Node) || !section) return false;
      return section.contains(target) || (surface?.contains(target) ?? false);
    },
    allowed: total > 0 && host.active,
    window: globalThis.window ?? null,
  });
  const { reader, state: reading } = readAloud;
  const readingOn = reading.phase !== "off";
  /** The move a key asks for, or none: modifier keys and keys typed into a control are left alone. */
  const moveFor = (event: KeyPress): (() => void) | undefined => {
    if (!tracker || event.ctrlKey || event.metaKey || event.altKey || event.shiftKey || isControl(event.target))
      return undefined;
    const before = Math.max(0, (at ?? 0) - 1);
    const moves: Record<string, () => void> = {
      ArrowRight: () => tracker.next(),
      ArrowDown: () => tracker.next(),
      PageDown: () => tracker.next(),
      // While reading aloud a Space tap reads on (and moves the progress) through the reader.
      ...(readingOn ? {} : { " ": () => tracker.next() }),
      ArrowLeft: () => tracker.goTo(before),
      ArrowUp: () => tracker.goTo(before),
      PageUp: () => tracker.goTo(before),
      Home: () => tracker.goTo(0),
      End: () => tracker.goTo(total - 1),
    };
    return moves[event.key];
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const move = moveFor(event);
    if (!move) return;
    event.preventDefault();
    move();
  };
  const moveForRef = useRef(moveFor);
  moveForRef.current = moveFor;
  // The same keys on the chart itself: while tracking they move the progress instead of the keyboard cursor.
  useEffect(() => {
    const win = sectionRef.current?.ownerDocument.defaultView;
    if (!win) return;
    const onWindowKey = (event: globalThis.KeyboardEvent) => {
      const surface = sectionRef.current?.closest(".vqe-editor")?.querySelector(".vqe-canvas-wrap");
      if (!surface || !(event.target instanceof Node) || !surface.contains(event.target)) return;
      const move = moveForRef.current(event);
      if (!move) return;
      event.preventDefault();
      event.stopPropagation();
      move();
    };
    win.addEventListener("keydown", onWindowKey, true);
    return () => win.removeEventListener("keydown", onWindowKey, true);
  }, []);

  const startOver = () => {
    if (!tracker) return;
    const count = tracker.current.done.length;
    if (!tracker.reset()) return;
    const key = unit === "diagonals" ? "progress.startedOverDiagonals" : "progress.startedOver";
    showToast(core, t(key, { count }), { label: t("progress.undo"), run: () => void tracker.undo() });
  };

  const complete = record !== null && isComplete(record);
  const line = at === null ? 0 : at + 1;
  const sideCol = at !== null && rows[at]?.chartRow === undefined ? rows[at]?.chartCol : undefined;
  const readout =
    sideCol !== undefined
      ? t("progress.meterSide", { line, total, col: sideCol + 1 })
      : t("progress.meter", { line, total, percent: tracker?.percent ?? 0 });
  return (
    <section
      ref={sectionRef}
      className="vqe-panel"
      aria-labelledby="vqe-progress-title"
      data-panel="progress"
      onKeyDown={onKeyDown}
    >
      <header className="vqe-panel__head">
        <h2 id="vqe-progress-title">{t("progress.title")}</h2>
        {status.kind === "ok" ? (
          <p className="vqe-panel__meta">
            {t(unit === "diagonals" ? "instructions.countDiagonals" : "instructions.count", { count: total })}
          </p>
        ) : null}
        {reader && tracker ? (
          <div className="vqe-panel__actions">
            <ReadAloudToggle
              on={readingOn}
              disabled={total === 0}
              t={t}
              onToggle={() => (reader.on ? reader.stop() : reader.start())}
            />
          </div>
        ) : null}
      </header>
      <PanelReadAloudBar binding={readAloud} host={host.readAloud} t={t} advanced={host.uiMode === "advanced"} />
      <StatusBody status={status} />
      {tracker && record && status.kind === "ok" ? (
        <>
          <p className="vqe-panel__current" aria-live="polite">
            {at === null ? "" : status.lines[at]}
          </p>
          <RowList
            label={t("progress.title")}
            lines={status.lines}
            active={at}
            done={new Set(record.done)}
            doneLabel={t("progress.completed")}
            onPick={(row) => tracker.goTo(row)}
            onKeyDown={() => undefined}
          />
          <div className="vqe-progress-meter" data-complete={complete || undefined}>
            <progress max={100} value={tracker.percent} aria-label={t("progress.title")} aria-valuetext={readout} />
            <span className="vqe-progress-meter__reading">{readout}</span>
            <Button size="sm" variant="ghost" icon="rotate-ccw" onClick={startOver}>
              {t("progress.startOver")}
            </Button>
          </div>
          <div className="vqe-panel__actions">
            <Button
              size="sm"
              icon="undo-2"
              aria-label={t("progress.undoName")}
              disabled={!tracker.canUndo}
              onClick={() => tracker.undo()}
            >
              {t("progress.undo")}
            </Button>
            <Button
              size="sm"
              icon="redo-2"
              aria-label={t("progress.redoName")}
              disabled={!tracker.canRedo}
              onClick={() => tracker.redo()}
            >
              {t("progress.redo")}
            </Button>
            <Button size="sm" icon="chevron-left" onClick={() => tracker.goTo(Math.max(0, (at ?? 0) - 1))}>
              {t("progress.back")}
            </Button>
            <Button
              size="sm"
              variant="primary"
              icon={complete ? "check" : "chevron-right"}
              aria-label={
                complete ? t("progress.done") : t(unit === "diagonals" ? "progress.nextDiagonal" : "progress.nextRow")
              }
              onClick={() => tracker.next()}
            >
              {complete ? t("progress.done") : t("progress.next")}
            </Button>
          </div>
        </>
      ) : null}
    </section>
  );
}
