import { useMemo, useSyncExternalStore } from "react";
import { englishGarmentWording } from "../../garments";
import { exportStartFolder } from "../../print";
import { useCore, useDocuments, useSettings, type AppCore } from "../../shell/core";
import type { DialogTable } from "../../shell/overlays";
import { asGarmentRef, useGarmentScene, type GarmentRef } from "../pattern-maker";
import { GarmentVideoDialog } from "./GarmentVideoDialog";
import { normaliseTimelapseSettings } from "./settings";
import { TimelapseDialog } from "./TimelapseDialog";

// The `timelapse` group of the remote settings is not read by the time-lapse dialog: its defaults stand.
const SETTINGS = normaliseTimelapseSettings(undefined);

/** The remote settings' flags, followed as they change. */
const useRemoteFlags = (core: AppCore) =>
  useSyncExternalStore(core.remoteConfig.subscribe, () => core.remoteConfig.getSnapshot()).config.flags;

/** What both dialogs save through and say with. */
function saveHost(core: AppCore, path: string | null) {
  return {
    files: core.services.files,
    reveal: core.services.files.reveal,
    startFolder: () => exportStartFolder(core.services.files, path),
    showToast: (toast: Parameters<AppCore["overlays"]["showToast"]>[0]) => void core.overlays.showToast(toast),
    log: core.log,
    t: core.t,
  };
}

/** The dialog over the active chart tab, redrawn whenever the documents or the settings change. */
function TimelapseDialogOfActiveChart({ close }: { readonly close: () => void }) {
  const core = useCore();
  useDocuments();
  const { brand } = useSettings();
  const tab = core.documents.activeChart;
  const doc = tab?.doc ?? null;
  return (
    <TimelapseDialog
      {...saveHost(core, tab?.path ?? null)}
      source={doc?.pattern ?? null}
      name={doc?.pattern.meta.title.trim() || tab?.name || ""}
      recorder={tab ? core.documents.timelapseRecorderFor(tab.id) : null}
      businessName={brand.businessName}
      hasLogo={brand.logo !== null}
      settings={SETTINGS}
      onClose={close}
      openSettings={() => core.overlays.openDialog({ kind: "settings", section: "brand" })}
    />
  );
}

/** The garment video of a garment set, its scene followed as the pieces change, in the hood pose it was saved with. */
function GarmentVideoOfSet({ gref, close }: { readonly gref: GarmentRef; readonly close: () => void }) {
  const core = useCore();
  const { brand } = useSettings();
  const flags = useRemoteFlags(core);
  const settings = useMemo(() => normaliseTimelapseSettings(flags.timelapse), [flags.timelapse]);
  const scene = useGarmentScene(core, gref, gref.set.input?.hoodUp === true);
  const tab = gref.tabId ? core.documents.getSnapshot().tabs.find((open) => open.id === gref.tabId) : undefined;
  return (
    <GarmentVideoDialog
      {...saveHost(core, tab?.kind === "chart" ? (tab.path ?? null) : null)}
      scene={scene}
      garmentName={`${englishGarmentWording.text(`garment.${gref.set.garmentId}`)} ${gref.set.size}`}
      betaBadge={flags.patternMaker.beta !== false ? core.t("pm.beta.badge") : null}
      businessName={brand.businessName}
      hasLogo={brand.logo !== null}
      settings={settings}
      onClose={close}
      openSettings={() => core.overlays.openDialog({ kind: "settings", section: "brand" })}
    />
  );
}

/** The video dialogs' entries in the dialog table: the time-lapse and the garment video. */
export function timelapseDialogs(): DialogTable {
  return {
    timelapse: (_request, close) => <TimelapseDialogOfActiveChart close={close} />,
    pmTimelapse: (request, close) => {
      const gref = asGarmentRef(request.ref);
      return gref ? <GarmentVideoOfSet gref={gref} close={close} /> : null;
    },
  };
}
