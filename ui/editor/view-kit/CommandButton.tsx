import type { CommandArgs } from "../../shell/commands";
import { useEditor } from "./context";

/** Menu labels carry their mnemonic's "&"; a button shows the plain text. */
export const plain = (label: string): string => label.replace(/&(.)/g, "$1");

/** A button that runs an editor command; when the command cannot run, it says why beside the button (or, `compact`, in its tooltip). */
export function CommandButton({
  id,
  label,
  args,
  compact,
}: {
  readonly id: string;
  readonly label: string;
  readonly args?: CommandArgs;
  readonly compact?: boolean;
}) {
  const { core, run, commandState } = useEditor();
  const state = commandState(id);
  const reason = state.reasonKey ? core.t(state.reasonKey) : "";
  return (
    <span className="vqe-command">
      <button
        type="button"
        data-command={id}
        disabled={!state.enabled}
        title={compact && reason ? reason : undefined}
        onClick={() => run(id, args)}
      >
        {label}
      </button>
      {reason && !compact ? <span className="vqe-reason">{reason}</span> : null}
    </span>
  );
}
