import { Icon } from "../../shell/components";
import { useEditor } from "../component/context";
import { useUiState } from "../component/use-store";

/** The editor's own toast, when the host shows none: one at a time, spoken politely. */
export function EditorToasts() {
  const { ctl, host } = useEditor();
  const toast = useUiState(ctl).toast;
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
                ctl.dismissToast(toast.id);
              }}
            >
              {toast.action.label}
            </button>
          ) : null}
          <button type="button" className="vqe-toast-close" aria-label={host.t("toast.close")} onClick={() => ctl.dismissToast(toast.id)}>
            <Icon name="x" />
          </button>
        </div>
      ) : null}
    </div>
  );
}
