import type { ChartTab } from "../../app/manager";
import { stripMnemonic } from "../commands";
import { IconButton } from "../components";
import { useCore } from "../core";
import { saveIndicatorState } from "./tab-model";
import { runFromMenu } from "../menus";
import { commandView, useRegistryVersion } from "./shell-core";

/** The active chart's save state with a button that saves (or retries a failed save). */
export function SaveIndicator({ tab }: { readonly tab: ChartTab }) {
  const core = useCore();
  useRegistryVersion(core);
  const state = saveIndicatorState(tab);
  const save = commandView(core, "file.save");
  const label = state === "failed" ? core.t("saveIndicator.retry") : (save?.label ?? stripMnemonic(core.t("cmd.save")));
  return (
    <div className="vq-save-indicator" data-save-state={state}>
      <IconButton
        icon="save"
        size="sm"
        label={label}
        shortcut={save?.shortcut ?? undefined}
        ariaShortcut={save?.ariaShortcut ?? undefined}
        disabled={!save?.enabled || state === "saving"}
        onClick={() => runFromMenu(core, "file.save")}
      />
      <span className="vq-save-indicator__text" role="status" aria-live="polite">
        {core.t(`saveIndicator.${state}`)}
      </span>
    </div>
  );
}
