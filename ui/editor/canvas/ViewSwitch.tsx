import { isFinishedMode } from "../display";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";

/** The canvas's switch between the chart and the finished look, with the finished look's caption. */
export function ViewSwitch() {
  const { core, run, commandState } = useEditor();
  const { displayMode } = useUiState(core);
  const toggle = commandState("view.finishedLook");
  const finished = isFinishedMode(displayMode);
  const t = core.t;
  const side = (value: boolean, key: string) => (
    <button
      type="button"
      role="radio"
      aria-checked={finished === value}
      disabled={!toggle.enabled}
      onClick={() => finished !== value && run("view.finishedLook")}
    >
      {t(key)}
    </button>
  );
  return (
    <div className="vqe-view-switch">
      <div className="vqe-choice" role="radiogroup" aria-label={t("fl.switch.label")}>
        {side(false, "fl.switch.chart")}
        {side(true, "fl.switch.finished")}
      </div>
      {finished ? <p className="vqe-view-caption">{t("fl.caption")}</p> : null}
    </div>
  );
}
