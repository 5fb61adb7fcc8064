import { useCallback, useSyncExternalStore } from "react";
import type { DocumentsManager } from "../../../app/manager";
import type { FilesGroup } from "../../../base/services/types";
import type { AppLog } from "../../../shell/log";
import type { DialogTable, OverlayStore } from "../../../shell/overlays";
import type { Translate } from "../../../shell/text";
import type { VisionSettings } from "../../../vision";
import { GaugeDialog } from "./GaugeDialog";

export interface GaugeDialogWiring {
  readonly documents: Pick<DocumentsManager, "subscribe" | "getSnapshot" | "activeChart">;
  readonly files: Pick<FilesGroup, "pickImage" | "stat" | "read">;
  readonly overlays: Pick<OverlayStore, "showToast">;
  readonly log: Pick<AppLog, "info" | "warn">;
  readonly t: Translate;
  readonly platform: string;
  /** The remote "gaugePhoto" settings as they stand. */
  readonly settings: () => VisionSettings | undefined;
}

const never = () => () => {};

/** The dialog over the active chart as it stands; it closes when no chart is left. */
function GaugeOfActiveChart({ w, close }: { readonly w: GaugeDialogWiring; readonly close: () => void }) {
  useSyncExternalStore(w.documents.subscribe, w.documents.getSnapshot);
  const chart = w.documents.activeChart;
  const doc = chart?.doc ?? null;
  const subscribe = useCallback((listener: () => void) => (doc ? doc.subscribe(listener) : never()), [doc]);
  useSyncExternalStore(subscribe, () => doc?.revision ?? 0);
  if (!chart) return null;
  return (
    <GaugeDialog
      chart={chart}
      settings={w.settings()}
      photoDeps={{ t: w.t, platform: w.platform, files: w.files, log: w.log }}
      t={w.t}
      showToast={(toast) => void w.overlays.showToast(toast)}
      onClose={close}
    />
  );
}

/** "Measure my swatch", over the active chart. */
export function gaugeDialogs(w: GaugeDialogWiring): DialogTable {
  return { gauge: (_request, close) => <GaugeOfActiveChart w={w} close={close} /> };
}
