import { createChartImportFlow, type ChartImportPorts, type ChartImportReport } from "../../app/chart-import";
import type { DocumentsManager, LogPort } from "../../app/manager";
import type { PickedFile, Services } from "../../base/services/types";
import type { OverlayStore, DialogTable } from "../../shell/overlays";
import type { SettingsStore } from "../../shell/settings";
import type { Translate } from "../../shell/text";
import { ChartImportDialog } from "./ChartImportDialog";

export interface ChartImportWiring {
  readonly services: Pick<Services, "files">;
  readonly documents: DocumentsManager;
  readonly t: Translate;
  readonly log: LogPort;
  readonly settings: Pick<SettingsStore, "get">;
  readonly overlays: Pick<OverlayStore, "openDialog" | "showToast">;
  /** Opens an embroidery design on the photo screen. */
  readonly openDesign: (file: PickedFile) => Promise<void>;
}

/** The import flow over the application's services, documents, settings and dialogs. */
export function chartImportPorts(w: ChartImportWiring): ChartImportPorts {
  return {
    files: w.services.files,
    documents: w.documents,
    t: w.t,
    log: w.log,
    units: () => w.settings.get().editor.units,
    showReport: (report) => w.overlays.openDialog({ kind: "chartImport", report }),
    showProblem: (problem) => w.overlays.openDialog({ kind: "chartImport", problem }),
    toast: (message) => void w.overlays.showToast({ message }),
    openDesign: w.openDesign,
  };
}

export const chartImportFlow = (w: ChartImportWiring) => createChartImportFlow(chartImportPorts(w));

/** The dialog kind this folder draws. */
export function chartImportDialogs(t: Translate): DialogTable {
  return {
    chartImport: (request, close) => (
      <ChartImportDialog
        // The overlay store carries the parameters unread; the import flow puts its own records there.
        report={request.report as ChartImportReport | undefined}
        problem={request.problem as string | undefined}
        t={t}
        close={close}
      />
    ),
  };
}
