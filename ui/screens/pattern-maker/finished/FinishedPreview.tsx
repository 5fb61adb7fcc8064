import { useId, useMemo, useSyncExternalStore, type KeyboardEvent } from "react";
import type { ChartTab } from "../../../app/manager";
import { IconButton, SecondaryButton } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { DialogFrame } from "../../../shell/overlays";
import { useBetaGroup, useBetaText } from "../BetaNotice";
import { betaOn } from "../state/beta";
import { FinishedView } from "./FinishedView";
import { setFinishedOpen, useFinishedOpen } from "./open";
import { garmentRefOf, type GarmentRef } from "./source";
import "./finished.css";

/** The garment a tab shows, the same record while its set and tab stay. */
function useGarmentRef(tab: ChartTab): GarmentRef | null {
  const ref = garmentRefOf(tab);
  const key = ref ? `${ref.set.key}\n${ref.tabId ?? ""}` : null;
  // eslint-disable-next-line react-hooks/exhaustive-deps
  return useMemo(() => ref, [key]);
}

function Badge() {
  const group = useBetaGroup();
  const text = useBetaText();
  return betaOn(group) ? <span className="vq-pm-badge">{text("badge")}</span> : null;
}

/** "Watch it come together", hidden when the remote time-lapse group is off. */
function WatchButton({ onWatch }: { readonly onWatch: () => void }) {
  const { t, remoteConfig } = useCore();
  const enabled = useSyncExternalStore(remoteConfig.subscribe, () => remoteConfig.getSnapshot()).config.flags.timelapse
    .enabled;
  return enabled ? <SecondaryButton onClick={onWatch}>{t("pm.finished.watch")}</SecondaryButton> : null;
}

/**
 * The dock beside the editor of a garment piece: "Finished garment", shown
 * for the active tab while the one program-wide flag is on; Escape or its
 * close button turn the flag off.
 */
export function FinishedPreview({ tab, active }: { readonly tab: ChartTab; readonly active: boolean }) {
  const core = useCore();
  const open = useFinishedOpen();
  const ref = useGarmentRef(tab);
  const titleId = useId();
  if (!active || !open || !ref) return null;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    setFinishedOpen(false);
  };
  return (
    <aside
      className="vq-finished-dock"
      role="dialog"
      aria-modal="false"
      aria-labelledby={titleId}
      onKeyDown={onKeyDown}
    >
      <header className="vq-finished-dock__header">
        <h2 id={titleId} className="vq-finished-dock__title">
          {core.t("pm.finished.title")}
        </h2>
        <Badge />
        <IconButton icon="x" size="sm" label={core.t("pm.finished.close")} onClick={() => setFinishedOpen(false)} />
      </header>
      <FinishedView core={core} gref={ref} place="dock" />
      <footer className="vq-finished-dock__footer">
        <SecondaryButton onClick={() => core.overlays.openDialog({ kind: "pmFinished", ref })}>
          {core.t("pm.finished.enlarge")}
        </SecondaryButton>
        <WatchButton onWatch={() => core.overlays.openDialog({ kind: "pmTimelapse", ref })} />
      </footer>
    </aside>
  );
}

/** "See finished garment" in the piece bar: shows or hides the dock, for charts of a pattern maker garment. */
export function FinishedPreviewToggle({ tab }: { readonly tab: ChartTab }) {
  const { t } = useCore();
  const open = useFinishedOpen();
  if (!garmentRefOf(tab)) return null;
  return (
    <button
      type="button"
      className="vq-piece-bar__piece vq-finished-toggle"
      aria-pressed={open}
      onClick={() => setFinishedOpen(!open)}
    >
      {t("pm.finished.toggle")}
    </button>
  );
}

/** The dialog of kind "pmFinished": the finished garment of a set, large, with the roomy notes. */
export function FinishedDialog({ gref, close }: { readonly gref: GarmentRef; readonly close: () => void }) {
  const core = useCore();
  const watch = () => {
    close();
    core.overlays.openDialog({ kind: "pmTimelapse", ref: gref });
  };
  return (
    <DialogFrame
      title={core.t("pm.finished.title")}
      size="xl"
      fill
      body="fit"
      onClose={close}
      closeLabel={core.t("action.close")}
      footerStart={<Badge />}
      footer={
        <>
          <WatchButton onWatch={watch} />
          <SecondaryButton onClick={close}>{core.t("action.close")}</SecondaryButton>
        </>
      }
    >
      <FinishedView core={core} gref={gref} place="dialog" />
    </DialogFrame>
  );
}
