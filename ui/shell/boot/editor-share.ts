import { createEditorShareHost, type EditorShareHost } from "../../app/sharing";
import { shareManagerFor } from "../../screens/share";
import type { AppCore } from "../core";
import { SERVICE_ORIGIN } from "../help-links";

const SERVICE_HOST = SERVICE_ORIGIN.replace(/^https?:\/\//, "").replace(/\/.*$/, "");

/** The sharing of one chart tab as its editor sees it, over the application's one share manager. */
export function editorShareHost(core: AppCore, tabId: string): EditorShareHost {
  return createEditorShareHost({
    manager: shareManagerFor(core),
    progress: core.progress,
    tab: () => core.documents.chart(tabId) ?? null,
    watch: [(listener) => core.remoteConfig.subscribe(listener), (listener) => core.account.subscribe(listener)],
    runCommand: (id) => void core.registry.execute(id),
    toast: (message, kind) => void core.overlays.showToast({ message, kind }),
    t: core.t,
    format: () => core.settings.get().instructionFormat,
    serviceHost: SERVICE_HOST,
  });
}
