import { useEditor } from "../view-kit/context";
import { useDocumentRevision } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { goToHistory } from "../gateway/undo";

/** The chart's history, newest first, with "Opened chart" last; pressing a step goes to it. */
export function HistoryPanel() {
  const { core } = useEditor();
  const doc = core.doc;
  useDocumentRevision(doc);
  const t = core.t;
  const { entries, position } = doc.history;
  const disabled = !canEdit(core) || doc.inTransaction;
  const steps = [
    ...entries.map((e, i) => ({ id: e.id, label: e.label, to: i + 1 })).reverse(),
    { id: -1, label: t("history.opened"), to: 0 },
  ];
  return (
    <section className="vqe-history" aria-labelledby="vqe-history-title">
      <h2 id="vqe-history-title">{t("history.title")}</h2>
      {entries.length === 0 ? <p className="vqe-opt-hint">{t("history.empty")}</p> : null}
      <ol className="vqe-history-list">
        {steps.map((step) => {
          const current = step.to === position;
          const undone = step.to > position;
          return (
            <li key={step.id}>
              <button
                type="button"
                disabled={disabled}
                aria-current={current ? "step" : undefined}
                data-undone={undone || undefined}
                onClick={() => goToHistory(core, step.to)}
              >
                <span className="vqe-history-tick" aria-hidden="true">
                  {current ? "✓" : ""}
                </span>
                {step.label}
              </button>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
