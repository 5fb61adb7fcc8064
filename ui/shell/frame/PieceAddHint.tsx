import { useId } from "react";
import type { ChartTab } from "../../app/manager";
import { ownField } from "../../document";
import { PrimaryButton, SecondaryButton } from "../components";
import { useCore, useSettings } from "../core";
import { pieceRecord } from "./GarmentPieceBar";

export const ADD_HINT_ID = "patternMaker:addHint";

/**
 * The hint on a garment's back piece: letters and clip art can be added.
 * Any of its buttons dismisses it for good; two of them then run their tool.
 */
export function PieceAddHint({ tab, active }: { readonly tab: ChartTab; readonly active: boolean }) {
  const core = useCore();
  const { dismissedHints } = useSettings();
  const titleId = useId();
  const record = pieceRecord(tab.doc?.pattern);
  if (!active || !record || ownField(record, "pieceId") !== "back" || dismissedHints.includes(ADD_HINT_ID)) return null;
  const zones = ownField(record, "zones");
  const hasZones = typeof zones === "object" && zones !== null && Object.keys(zones).length > 0;
  const dismiss = (command?: string) => {
    core.settings.update((s) =>
      s.dismissedHints.includes(ADD_HINT_ID) ? s : { ...s, dismissedHints: [...s.dismissedHints, ADD_HINT_ID] },
    );
    if (command) void core.registry.execute(command);
  };
  return (
    <div className="vq-piece-hint" role="dialog" aria-modal="false" aria-labelledby={titleId}>
      <h2 id={titleId} className="vq-piece-hint__title">
        {core.t("pm.hint.title")}
      </h2>
      <p>{core.t(hasZones ? "pm.hint.body" : "pm.hint.bodyPlain")}</p>
      <div className="vq-piece-hint__actions">
        <SecondaryButton onClick={() => dismiss("tool.text")}>{core.t("pm.hint.text")}</SecondaryButton>
        <SecondaryButton onClick={() => dismiss("edit.clipArt")}>{core.t("pm.hint.clipArt")}</SecondaryButton>
        <PrimaryButton onClick={() => dismiss()}>{core.t("pm.hint.gotIt")}</PrimaryButton>
      </div>
    </div>
  );
}
