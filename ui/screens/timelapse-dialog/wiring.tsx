import { exportStartFolder } from "../../print";
import { useCore, useDocuments, useSettings } from "../../shell/core";
import type { DialogTable } from "../../shell/overlays";
import { normaliseTimelapseSettings } from "./settings";
import { TimelapseDialog } from "./TimelapseDialog";

// The `timelapse` group of the remote settings is not read by this build: its defaults stand.
const SETTINGS = normaliseTimelapseSettings(undefined);

/** The dialog over the active chart tab, redrawn whenever the documents or the settings change. */
function TimelapseDialogOfActiveChart({ close }: { readonly close: () => void }) {
  const core = useCore();
  useDocuments();
  const { brand } = useSettings();
  const tab = core.documents.activeChart;
  const doc = tab?.doc ?? null;
  return (
    <TimelapseDialog
      source={doc?.pattern ?? null}
      name={doc?.pattern.meta.title.trim() || tab?.name || ""}
      recorder={tab ? core.documents.timelapseRecorderFor(tab.id) : null}
      businessName={brand.businessName}
      hasLogo={brand.logo !== null}
      settings={SETTINGS}
      files={core.services.files}
      reveal={core.services.files.reveal}
      startFolder={() => exportStartFolder(core.services.files, tab?.path ?? null)}
      showToast={(toast) => void core.overlays.showToast(toast)}
      log={core.log}
      t={core.t}
      onClose={close}
      openSettings={() => core.overlays.openDialog({ kind: "settings", section: "brand" })}
    />
  );
}

/** The time-lapse dialog's entry in the dialog table. */
export function timelapseDialogs(): DialogTable {
  return { timelapse: (_request, close) => <TimelapseDialogOfActiveChart close={close} /> };
}
