import { useMemo, useState } from "react";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision } from "../view-kit/use-store";
import { setMetaFields } from "../chart/settings";
import { canEdit } from "../gateway/editability";
import { HelpLink } from "./HelpLink";
import { NotesMergeKey } from "./notes-merge";

/** The most a chart's notes hold. */
export const NOTES_MAX = 262144;

/** The chart's notes, committed while the user types; a burst of typing is one undo step. */
export function NotesPanel() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const t = core.t;
  const merge = useMemo(() => new NotesMergeKey(), []);
  const [over, setOver] = useState(false);
  const editable = canEdit(core);
  return (
    <section className="vqe-notes" aria-labelledby="vqe-notes-title">
      <div className="vqe-panel-heading">
        <h2 id="vqe-notes-title">{t("notes.title")}</h2>
        <HelpLink article="chart-notes" labelKey="notes.help" compact />
      </div>
      <p className="vqe-opt-hint">{t("notes.lead")}</p>
      <label className="vqe-notes-field" data-fit-elastic="">
        <span className="vqe-opt-label">{t("notes.field")}</span>
        <textarea
          value={core.pattern.meta.notes}
          readOnly={!editable}
          onFocus={() => merge.restart()}
          onBlur={() => merge.restart()}
          onChange={(e) => {
            const text = e.target.value;
            setOver(text.length > NOTES_MAX);
            if (text.length > NOTES_MAX) return;
            setMetaFields(core, { notes: text }, merge.next());
          }}
        />
      </label>
      {over ? (
        <p role="alert" className="vqe-alert">
          {t("notes.tooLong", { max: NOTES_MAX.toLocaleString() })}
        </p>
      ) : null}
      <p className="vqe-opt-hint">{editable ? t("notes.saveHint") : t("notes.readOnly")}</p>
      <button type="button" onClick={() => core.store.set({ notesOpen: false })}>
        {t("notes.close")}
      </button>
    </section>
  );
}
