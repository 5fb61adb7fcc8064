import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { instructionsMarkdown, instructionsText } from "../../instructions";
import { Button } from "../../shell/components";
import { setInstructionsLine } from "../controller/instructions-line";
import { useEditor } from "../view-kit/context";
import { useShare, useUiState } from "../view-kit/use-store";
import { RowList } from "./RowList";
import { formatInForce, rowHighlight, selectedRow, stepRow } from "./rows";
import { StatusBody } from "./StatusBody";
import { useRows, useUpdatedNotice } from "./use-rows";
import { WorkItControl, WorkItQuestion } from "./WorkIt";
import { isSideCapable, needsWorkItQuestion } from "./work-it";
import { canEdit } from "../gateway/editability";
import { metaLine } from "./meta";
import { Abbreviations, HiddenLayersNote, MarkBlanksButton, MoreOptions, PlainRowsButton, YarnKey } from "./RowsNotes";
import { SettingsArea } from "./SettingsArea";
import { FormatSheet } from "./FormatSheet";
import { NO_WRITTEN_ROWS } from "./rows";
import { useReadAloudBinding } from "./read-aloud/binding";
import { openNotesByRow, type EditorShareFollow, type EditorShareHost } from "../../app/sharing";
import { PanelReadAloudBar, ReadAloudToggle } from "./read-aloud/ReadAloudBar";

/**
 * While the chart is followed on a phone, the panel's row and the chart's
 * current row go both ways: a row chosen here becomes the current row, and
 * a current row that came from the phone (a new `rev`) is chosen here.
 * Answers the follow, or null while the chart is not followed.
 */
function useFollowBridge(
  host: EditorShareHost | undefined,
  selected: number | null,
  count: number,
  select: (row: number) => void,
): EditorShareFollow | null {
  const share = useShare(host);
  const follow = share.enabled ? share.follow : null;
  const followed = follow !== null;
  const chosen = useRef(selected);
  useEffect(() => {
    if (chosen.current === selected) return;
    chosen.current = selected;
    if (followed) host?.setCurrentRow(selected);
  }, [host, followed, selected]);
  const latest = useRef({ selected, count, current: follow?.current ?? null });
  latest.current = { selected, count, current: follow?.current ?? null };
  const rev = follow?.rev;
  useEffect(() => {
    const { selected: here, count: rows, current } = latest.current;
    if (rev === undefined || current === null || current === here || current >= rows) return;
    // Taken as chosen, so it is not sent back.
    chosen.current = current;
    select(current);
  }, [rev, select]);
  return follow;
}

const copyText = (text: string) => void globalThis.navigator?.clipboard?.writeText(text).catch(() => undefined);

/**
 * "Written instructions": the chart's rows as text for its craft, the
 * selected row outlined on the canvas, moving row by row and copying.
 */
export function InstructionsPanel() {
  const { core, host } = useEditor();
  const t = core.t;
  const ui = useUiState(core);
  const userDefault = host.instructionFormat?.value ?? null;
  const status = useRows(core.doc, userDefault);
  const listRef = useRef<HTMLUListElement>(null);
  const [changing, setChanging] = useState(false);
  const [customizing, setCustomizing] = useState(false);
  const updated = useUpdatedNotice(status);
  const rows = useMemo(() => (status.kind === "ok" ? status.result.rows : []), [status]);
  const count = rows.length;
  const selected = selectedRow(ui.instructionsRow, count);

  const select = useCallback((row: number | null) => core.store.set({ instructionsRow: row }), [core]);
  const follow = useFollowBridge(host.share, selected, count, select);
  const share = useShare(host.share);
  const badges = useMemo(() => openNotesByRow(share), [share]);
  const readAloud = useReadAloudBinding({
    host: host.readAloud,
    t,
    result: status.kind === "ok" ? status.result : null,
    rows,
    current: selected,
    select,
    allowed: count > 0 && host.active,
    window: globalThis.window ?? null,
  });
  const { reader, state: reading, listener, listening } = readAloud;
  const toggleReadAloud = () => {
    if (!reader) return;
    if (reader.on) reader.stop();
    else if (latest.current.count > 0) reader.start();
  };

  const latest = useRef({ status, selected, count, userDefault, reader, listener, toggleReadAloud });
  latest.current = { status, selected, count, userDefault, reader, listener, toggleReadAloud };

  useEffect(() => {
    core.hooks.instructions = {
      hasFocus: () => !!listRef.current && listRef.current.contains(listRef.current.ownerDocument.activeElement),
      hasCurrentRow: () => latest.current.selected !== null,
      copyRow: () => {
        const { status: now, selected: row } = latest.current;
        if (now.kind === "ok" && row !== null) copyText(now.lines[row] ?? "");
      },
      copyAll: (format) => {
        const now = latest.current.status;
        if (now.kind !== "ok") return;
        const chartFormat = formatInForce(core.pattern, latest.current.userDefault);
        copyText(
          format === "markdown"
            ? instructionsMarkdown(now.result, chartFormat)
            : instructionsText(now.result, chartFormat),
        );
      },
      step: (by) => select(stepRow(core.ui.instructionsRow, by, latest.current.count)),
      toggleReadAloud: () => latest.current.toggleReadAloud(),
      get readAloud() {
        return latest.current.reader;
      },
      get readAloudListener() {
        return latest.current.listener;
      },
    };
    core.hooks.onCommandStateChanged?.();
    return () => {
      core.hooks.instructions = null;
      core.renderer?.setLineHighlight(null);
      setInstructionsLine(core, undefined);
      core.hooks.onCommandStateChanged?.();
    };
  }, [core, select]);

  // The read-aloud command asked for reading before the panel was open: it starts once the reader exists.
  useEffect(() => {
    if (!reader || !core.live.readAloudWaiting) return;
    core.live.readAloudWaiting = false;
    if (latest.current.count > 0) reader.start();
  }, [core, reader]);
  const readingOn = reading.phase !== "off";
  const micOpen = listening.phase === "starting" || listening.phase === "listening";
  useEffect(() => core.hooks.onCommandStateChanged?.(), [core, readingOn, listener, micOpen]);

  useEffect(() => {
    const row = selected === null ? undefined : rows[selected];
    core.renderer?.setLineHighlight(rowHighlight(row));
    setInstructionsLine(core, row);
  }, [core, rows, selected]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const by = event.key === "ArrowDown" ? 1 : event.key === "ArrowUp" ? -1 : 0;
    if (by === 0) return;
    event.preventDefault();
    core.store.set({ instructionsRow: stepRow(selected, by, count) });
  };

  const asking = status.kind === "ok" && needsWorkItQuestion(core.pattern, canEdit(core));
  const result = status.kind === "ok" ? status.result : null;
  return (
    <section className="vqe-panel" aria-labelledby="vqe-instructions-title" data-panel="instructions">
      <header className="vqe-panel__head">
        <h2 id="vqe-instructions-title">{t("instructions.title")}</h2>
        <p className="vqe-panel__meta" data-meta="instructions">
          {metaLine(t, core.pattern, result)}
        </p>
        <div className="vqe-panel__actions">
          {/* Only written rows can be read aloud. */}
          {status.kind === "ok" && reader ? (
            <ReadAloudToggle on={readingOn} disabled={count === 0} t={t} onToggle={toggleReadAloud} />
          ) : null}
          {NO_WRITTEN_ROWS.has(core.pattern.craft) ? null : (
            <Button
              size="sm"
              variant="ghost"
              icon="sliders-horizontal"
              aria-pressed={changing}
              onClick={() => setChanging((on) => !on)}
            >
              {t("instructions.change")}
            </Button>
          )}
        </div>
        <MoreOptions canCopy={status.kind === "ok"} />
      </header>
      <p className="vq-visually-hidden" role="status" data-note="updated">
        {updated ? t("instructions.updated") : ""}
      </p>
      <PanelReadAloudBar binding={readAloud} host={host.readAloud} t={t} advanced={host.uiMode === "advanced"} />
      <HiddenLayersNote />
      {customizing && status.kind === "ok" ? (
        <FormatSheet result={status.result} previewRow={selected} onDone={() => setCustomizing(false)} />
      ) : null}
      {changing && !customizing ? (
        <SettingsArea status={status} previewRow={selected} onCustomize={() => setCustomizing(true)} />
      ) : null}
      <StatusBody status={status} />
      {status.kind === "empty" ? <PlainRowsButton /> : null}
      {asking ? <WorkItQuestion /> : null}
      {status.kind === "ok" && !asking && !customizing ? (
        <>
          <Abbreviations result={status.result} />
          {isSideCapable(core.pattern.craft) ? <WorkItControl /> : null}
          <YarnKey result={status.result} />
          <MarkBlanksButton result={status.result} />
          <RowList
            ref={listRef}
            label={t("instructions.rows")}
            lines={status.lines}
            active={selected}
            done={follow?.done}
            doneLabel={t("progress.completed")}
            badges={badges}
            badgeLabel={(n) => t("share.notes.badge", { count: n })}
            onPick={(row) => core.store.set({ instructionsRow: row })}
            onKeyDown={onKeyDown}
          />
          <div className="vqe-panel__actions">
            <Button
              size="sm"
              icon="chevron-up"
              disabled={selected === 0 || count === 0}
              onClick={() => core.store.set({ instructionsRow: stepRow(selected, -1, count) })}
            >
              {t("instructions.prevRow")}
            </Button>
            <Button
              size="sm"
              icon="chevron-down"
              disabled={selected === count - 1 || count === 0}
              onClick={() => core.store.set({ instructionsRow: stepRow(selected, 1, count) })}
            >
              {t("instructions.nextRow")}
            </Button>
          </div>
          <p className="vqe-panel__note">
            {t((status.result.header.pieces?.length ?? 0) >= 2 ? "instructions.checkedPieces" : "instructions.checked")}
          </p>
        </>
      ) : null}
    </section>
  );
}
