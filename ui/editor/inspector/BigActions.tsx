import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { showToast } from "../gateway/notices";
import { ToolIcon } from "./tool-icons";

const NO_INSTRUCTIONS = new Set(["crossStitch", "diamondPainting"]);

function BigAction({
  icon,
  label,
  short,
  pressed,
  onClick,
}: {
  readonly icon: string;
  readonly label: string;
  readonly short: string;
  readonly pressed?: boolean;
  readonly onClick: () => void;
}) {
  return (
    <button
      type="button"
      className="vqe-big-action"
      aria-label={label}
      title={label}
      aria-pressed={pressed}
      onClick={onClick}
    >
      <ToolIcon name={icon} />
      <span className="vqe-big-full">{label}</span>
      <span className="vqe-big-short" aria-hidden="true">
        {short}
      </span>
    </button>
  );
}

/**
 * The three big actions above the inspector: the written instructions (not
 * for crafts worked from the chart alone), tracking progress, and printing.
 * Each runs the first command of its kind that the application knows.
 */
export function BigActions() {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const registry = core.props.commands;
  const firstKnown = (...ids: string[]) => ids.find((id) => registry?.get(id)) ?? ids.at(-1)!;
  const print = () => {
    if (registry?.get("file.export")) void registry.execute("file.export");
    else showToast(core, t("bigAction.comingSoon"));
  };
  return (
    <div className="vqe-big-actions">
      {NO_INSTRUCTIONS.has(core.pattern.craft) ? null : (
        <BigAction
          icon="instructions"
          label={t("bigAction.instructions")}
          short={t("bigAction.instructions.short")}
          pressed={ui.instructionsOpen}
          onClick={() => run(firstKnown("panel.instructions", "instructions.toggle"))}
        />
      )}
      <BigAction
        icon="progress"
        label={t("bigAction.progress")}
        short={t("bigAction.progress.short")}
        onClick={() => run(firstKnown("mode.trackProgress", "progress.toggle"))}
      />
      <BigAction icon="print" label={t("bigAction.print")} short={t("bigAction.print.short")} onClick={print} />
    </div>
  );
}
