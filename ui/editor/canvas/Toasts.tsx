import { Icon } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { dismissToast } from "../gateway/notices";
import { useUiState } from "../view-kit/use-store";

/** The editor's own toast, when the host shows none: one at a time, spoken politely. */
export function EditorToasts() {
  const { core, host } = useEditor();
  const toast = useUiState(core).toast;
  return (
    <div className="vqe-toasts" role="status" aria-live="polite">
      {toast ? (
        <div className="vqe-toast" key={toast.id}>
          <Icon name="info" className="vqe-toast-icon" />
          <span className="vqe-toast-message">{toast.message}</span>
          {toast.action ? (
            <button
              type="button"
              className="vqe-toast-action"
              onClick={() => {
                toast.action!.run();
                dismissToast(core, toast.id);
              }}
            >
              {toast.action.label}
            </button>
          ) : null}
          <button
            type="button"
            className="vqe-toast-close"
            aria-label={host.t("toast.close")}
            onClick={() => dismissToast(core, toast.id)}
          >
            <Icon name="x" />
          </button>
        </div>
      ) : null}
    </div>
  );
}
