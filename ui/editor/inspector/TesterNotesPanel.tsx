// "Tester notes": the notes testers left on the shared chart, with the
// designer's replies, resolving and a jump to the place a note is about;
// and the pill that opens it from the inspector's default view. Notes come
// from strangers: every text of theirs is rendered as plain text.
import { useEffect, useState } from "react";
import type { EditorShareTest, TesterNoteView } from "../../app/sharing";
import type { Grid } from "../../document";
import { Button, Icon, SegmentedControl } from "../../shell/components";
import type { Translate } from "../helpers";
import { setCursor } from "../cursor/cursor";
import type { EditorCore } from "../core/core";
import { useRows } from "../panels/use-rows";
import { useEditor } from "../view-kit/context";
import { useShare } from "../view-kit/use-store";

/** The longest reply the service takes. */
export const MAX_REPLY = 1000;

type Shown = "open" | "resolved";

/** Where a note is: a stitch of a written row, a stitch of the chart, or a row. */
export function notePlace(t: Translate, note: TesterNoteView, grid: Pick<Grid, "rows">): string {
  if (note.cell && note.rowN !== null) return t("share.notes.onStitch", { n: note.rowN, stitch: note.cell[1] + 1 });
  if (note.cell) return t("share.notes.onCell", { stitch: note.cell[1] + 1, row: grid.rows - note.cell[0] });
  return t("share.notes.onRow", { n: note.rowN ?? (note.rowIndex ?? 0) + 1 });
}

const inside = (value: number, size: number) => Number.isInteger(value) && value >= 0 && value < size;

/**
 * What "Show me" does for a note, or null when it has no place on this
 * chart: a cell moves the cursor there, a row selects it in the written
 * instructions. A place outside the chart (it may have shrunk since, or the
 * note is not honest) gets no jump.
 */
export function showMeFor(core: EditorCore, note: TesterNoteView, rowCount: number): (() => void) | null {
  const { rows, cols } = core.pattern.grid;
  if (note.cell) {
    const [row, col] = note.cell;
    return inside(row, rows) && inside(col, cols) ? () => setCursor(core, { row, col }) : null;
  }
  const index = note.rowIndex;
  if (index === null || !inside(index, rowCount)) return null;
  return () =>
    core.store.set({ instructionsRow: index, instructionsOpen: true, testerNotesOpen: false, inspectorOpen: true });
}

/** The big button of the inspector's default view, while the chart has a test. */
export function TesterNotesPill() {
  const { core, host } = useEditor();
  const share = useShare(host.share);
  const test = share.enabled ? share.test : null;
  if (!test) return null;
  const t = core.t;
  const label = test.checking
    ? t("share.notes.checking")
    : test.newCount > 0
      ? t("share.notes.pillNew", { count: test.newCount })
      : t("share.notes.pill");
  return (
    <button
      type="button"
      className="vqe-notes-pill"
      data-new={test.newCount > 0 || undefined}
      onClick={() => core.store.set({ testerNotesOpen: true, inspectorOpen: true, inspectorHidden: false })}
    >
      <Icon name="message-square" />
      <span>{label}</span>
    </button>
  );
}

function ReplyForm({ onSend, onCancel }: { onSend: (text: string) => Promise<boolean>; onCancel: () => void }) {
  const { core } = useEditor();
  const t = core.t;
  const [text, setText] = useState("");
  const [sending, setSending] = useState(false);
  const send = async () => {
    setSending(true);
    const sent = await onSend(text.trim().slice(0, MAX_REPLY));
    // A failed reply keeps the form and its text.
    if (!sent) setSending(false);
  };
  return (
    <div className="vqe-tester-note__reply">
      <textarea
        aria-label={t("share.notes.reply")}
        placeholder={t("share.notes.replyPlaceholder")}
        maxLength={MAX_REPLY}
        rows={3}
        value={text}
        autoFocus
        onChange={(event) => setText(event.target.value)}
      />
      <div className="vqe-panel__actions">
        <Button size="sm" variant="ghost" onClick={onCancel}>
          {t("action.cancel")}
        </Button>
        <Button size="sm" variant="primary" disabled={sending || text.trim() === ""} onClick={() => void send()}>
          {t("share.notes.send")}
        </Button>
      </div>
    </div>
  );
}

function NoteItem({
  note,
  rowCount,
  replying,
  onReply,
  onReplyDone,
}: {
  readonly note: TesterNoteView;
  readonly rowCount: number;
  readonly replying: boolean;
  readonly onReply: () => void;
  readonly onReplyDone: () => void;
}) {
  const { core, host } = useEditor();
  const t = core.t;
  const share = host.share;
  const showMe = showMeFor(core, note, rowCount);
  const place = [notePlace(t, note, core.pattern.grid), note.who, new Date(note.at).toLocaleDateString()]
    .filter((part) => part !== "")
    .join(" · ");
  const reply = async (text: string) => {
    const sent = (await share?.reply(note.id, text)) ?? false;
    if (sent) onReplyDone();
    return sent;
  };
  return (
    <li className={note.isNew ? "vqe-tester-note is-new" : "vqe-tester-note"} data-note-id={note.id}>
      <p className="vqe-tester-note__place">{place}</p>
      <p className="vqe-tester-note__tags">
        {note.kind ? <span className="vqe-tag">{t(`share.notes.kind.${note.kind}`)}</span> : null}
        {note.rowChanged ? <span className="vqe-tag vqe-tag--warning">{t("share.notes.rowChanged")}</span> : null}
      </p>
      <p className="vqe-tester-note__body">{note.body}</p>
      {note.replies.map((answer, i) => (
        <p key={i} className="vqe-tester-note__answer">
          <strong>{t("share.notes.you")}:</strong> {answer.body}
        </p>
      ))}
      <div className="vqe-panel__actions">
        {showMe ? (
          <Button size="sm" onClick={showMe}>
            {t("share.notes.showMe")}
          </Button>
        ) : null}
        {replying ? null : (
          <Button size="sm" onClick={onReply}>
            {t("share.notes.reply")}
          </Button>
        )}
        <Button size="sm" variant="ghost" onClick={() => void share?.setResolved(note.id, note.status === "open")}>
          {t(note.status === "open" ? "share.notes.resolve" : "share.notes.reopen")}
        </Button>
      </div>
      {replying ? <ReplyForm onSend={reply} onCancel={onReplyDone} /> : null}
    </li>
  );
}

function NotesBody({ test }: { readonly test: EditorShareTest }) {
  const { core, host } = useEditor();
  const t = core.t;
  const [shown, setShown] = useState<Shown>("open");
  const [replyTo, setReplyTo] = useState<string | null>(null);
  const rows = useRows(core.doc, host.instructionFormat?.value ?? null);
  const rowCount = rows.kind === "ok" ? rows.result.rows.length : 0;
  const share = host.share;
  const newCount = test.newCount;
  // Showing the panel is seeing its notes.
  useEffect(() => {
    if (newCount > 0) share?.markSeen();
  }, [share, newCount]);
  const notes = test.notes.filter((note) => note.status === shown).reverse();
  return (
    <>
      <header className="vqe-panel__head">
        <h2 id="vqe-tester-notes-title">{t("share.notes.title")}</h2>
        <p className="vqe-panel__meta">{t("share.notes.summary", { title: test.title, count: test.testers })}</p>
        <SegmentedControl
          label={t("share.notes.title")}
          value={shown}
          onChange={setShown}
          options={[
            { value: "open", label: t("share.notes.open") },
            { value: "resolved", label: t("share.notes.resolved") },
          ]}
        />
      </header>
      {notes.length === 0 ? (
        <p className="vqe-panel__note">{t(shown === "open" ? "share.notes.none" : "share.notes.noneResolved")}</p>
      ) : (
        <ul className="vqe-tester-notes" aria-labelledby="vqe-tester-notes-title">
          {notes.map((note) => (
            <NoteItem
              key={note.id}
              note={note}
              rowCount={rowCount}
              replying={replyTo === note.id}
              onReply={() => setReplyTo(note.id)}
              onReplyDone={() => setReplyTo(null)}
            />
          ))}
        </ul>
      )}
      <footer className="vqe-panel__actions">
        <Button size="sm" onClick={() => void share?.sendUpdate()}>
          {t("share.send.update")}
        </Button>
        <Button size="sm" icon="users" onClick={() => share?.manageTesters()}>
          {t("share.send.title")}
        </Button>
      </footer>
    </>
  );
}

/** The tester notes panel, while the chart takes part in sharing and has a test. */
export function TesterNotesPanel() {
  const { host } = useEditor();
  const share = useShare(host.share);
  const test = share.enabled ? share.test : null;
  return (
    <section className="vqe-panel" aria-labelledby="vqe-tester-notes-title" data-panel="testerNotes">
      {test ? <NotesBody test={test} /> : null}
    </section>
  );
}
