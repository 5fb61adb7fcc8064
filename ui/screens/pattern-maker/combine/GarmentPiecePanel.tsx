import { useState, useSyncExternalStore } from "react";
import type { ChartTab } from "../../../app/manager";
import { combineGarment, findCombinableGarments, hasNewerPiece, type CombineCore } from "../../../app/garments";
import { pieceRecordOf, pieceSetOf } from "../../../garments";
import { Banner } from "../../../shell/banners";
import { useCore } from "../../../shell/core";
import { tellCombineFailed } from "./failure";

/** The sets whose banner was answered (combined or "Not now"): hidden for the rest of the run. */
const answered = new Set<string>();
const listeners = new Set<() => void>();
const hideSet = (key: string) => {
  answered.add(key);
  for (const listener of listeners) listener();
};
const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

/** Finds this set's garments and combines the first; tells when none was found or combining failed. */
async function combineSet(core: CombineCore, set: ReturnType<typeof pieceSetOf>): Promise<boolean> {
  const [first] = await findCombinableGarments(core, set);
  if (!first) {
    core.overlays.showToast({ message: core.t("pm.combine.banner.noneFound") });
    return false;
  }
  if ((await combineGarment(core, first)) !== null) return true;
  if (!hasNewerPiece(first)) tellCombineFailed(core, new Error("no tab was made"));
  return false;
}

/**
 * The banner over a chart that is one piece of a garment saved as separate
 * files: Combine makes the set one garment tab, Not now hides it; either
 * hides it for that set for the rest of the run.
 */
export function GarmentPiecePanel({ tab, active }: { readonly tab: ChartTab; readonly active: boolean }) {
  const core = useCore();
  const [running, setRunning] = useState(false);
  const record = !tab.garment && tab.doc ? pieceRecordOf(tab.doc.pattern) : undefined;
  const set = record ? pieceSetOf(record) : undefined;
  const hidden = useSyncExternalStore(subscribe, () => set === undefined || answered.has(set.key));
  if (!active || hidden || !set) return null;
  const combine = async () => {
    setRunning(true);
    try {
      if (await combineSet(core, set)) hideSet(set.key);
    } catch (error) {
      tellCombineFailed(core, error);
    } finally {
      setRunning(false);
    }
  };
  return (
    <div className="vq-piece-panel">
      <Banner
        kind="info"
        title={core.t("pm.combine.banner.title")}
        body={core.t("pm.combine.banner.body")}
        actions={[
          { label: core.t("pm.combine.action"), variant: "primary", disabled: running, onClick: () => void combine() },
          { label: core.t("pm.combine.banner.notNow"), disabled: running, onClick: () => hideSet(set.key) },
        ]}
      />
    </div>
  );
}
