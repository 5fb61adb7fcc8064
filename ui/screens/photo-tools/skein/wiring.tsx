import { useCallback, useSyncExternalStore } from "react";
import type { DocumentsManager } from "../../../app/manager";
import type { FilesGroup } from "../../../base/services/types";
import type { CommandRegistry } from "../../../shell/commands";
import type { AppLog } from "../../../shell/log";
import type { DialogTable, OverlayStore } from "../../../shell/overlays";
import type { Translate } from "../../../shell/text";
import type { VisionSettings } from "../../../vision";
import { SkeinDialog } from "./SkeinDialog";

export interface SkeinDialogWiring {
  readonly documents: Pick<DocumentsManager, "subscribe" | "getSnapshot" | "activeChart">;
  readonly files: Pick<FilesGroup, "pickImage" | "stat" | "read">;
  readonly overlays: Pick<OverlayStore, "showToast">;
  readonly registry: Pick<CommandRegistry, "execute">;
  readonly log: Pick<AppLog, "info" | "warn">;
  readonly t: Translate;
  readonly platform: string;
  /** The remote "skeinMatch" settings as they stand. */
  readonly settings: () => VisionSettings | undefined;
}

const never = () => () => {};

/** The dialog over the active chart as it stands, drawn again as the tabs or the chart change. */
function SkeinOfActiveChart({
  w,
  paletteKey,
  close,
}: {
  readonly w: SkeinDialogWiring;
  readonly paletteKey: number | null;
  readonly close: () => void;
}) {
  useSyncExternalStore(w.documents.subscribe, w.documents.getSnapshot);
  const chart = w.documents.activeChart;
  const doc = chart?.doc ?? null;
  const subscribe = useCallback((listener: () => void) => (doc ? doc.subscribe(listener) : never()), [doc]);
  useSyncExternalStore(subscribe, () => doc?.revision ?? 0);
  return (
    <SkeinDialog
      paletteKey={paletteKey}
      chart={chart}
      settings={w.settings()}
      photoDeps={{ t: w.t, platform: w.platform, files: w.files, log: w.log }}
      t={w.t}
      runCommand={(id, args) => void w.registry.execute(id, args)}
      showToast={(toast) => void w.overlays.showToast(toast)}
      onClose={close}
    />
  );
}

/** "Match to my skein", over the active chart when there is one. */
export function skeinDialogs(w: SkeinDialogWiring): DialogTable {
  return {
    skein: (request, close) => <SkeinOfActiveChart w={w} paletteKey={request.paletteKey} close={close} />,
  };
}
