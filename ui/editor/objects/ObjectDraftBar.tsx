import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { closeObjectDraft, placeObjectDraft } from "./draft";

/** The footer of an open border or motif draft: its warning, size, hint, "Place it" and "Cancel". */
export function ObjectDraftBar() {
  const { core } = useEditor();
  const draft = useUiState(core).objectDraft;
  if (!draft) return null;
  const t = core.t;
  return (
    <footer className="vqe-object-draft">
      {draft.warning ? (
        <p className="vqe-object-warning" role="status">
          {t(draft.warning.key, draft.warning.vars)}
        </p>
      ) : null}
      {draft.cols > 0 ? (
        <p className="vqe-opt-hint">{t("objects.draft.size", { cols: draft.cols, rows: draft.rows })}</p>
      ) : null}
      <p className="vqe-opt-hint">{t("objects.draft.hint")}</p>
      <div className="vqe-object-actions">
        <button type="button" disabled={draft.cols === 0} onClick={() => placeObjectDraft(core)}>
          {t("objects.draft.place")}
        </button>
        <button type="button" onClick={() => closeObjectDraft(core)}>
          {t("objects.draft.cancel")}
        </button>
      </div>
    </footer>
  );
}
