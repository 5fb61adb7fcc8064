import type { Services } from "../../base/services/types";
import { runLeakCheck, type BuyerCopiesConfig } from "../../seller";
import type { AppLog } from "../../shell/log";
import type { DialogTable, OverlayStore } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import { LeakCheckDialog } from "./LeakCheckDialog";

export interface LeakCheckWiring {
  readonly services: Pick<Services, "files" | "storage" | "shell">;
  readonly overlays: Pick<OverlayStore, "showToast">;
  readonly log: Pick<AppLog, "info" | "warn">;
  readonly t: Translate;
  /** The remote `buyerCopies` settings (its help address), read each time the dialog opens. */
  readonly config: () => BuyerCopiesConfig;
  readonly locale: string;
}

/** The leak check dialog; it needs no open chart. */
export function leakCheckDialogs(w: LeakCheckWiring): DialogTable {
  return {
    checkLeak: (_request, close) => (
      <LeakCheckDialog
        files={w.services.files}
        storage={w.services.storage}
        check={(bytes, log) => runLeakCheck(bytes, log)}
        helpUrl={w.config().helpUrl}
        openUrl={(url) => void w.services.shell.openUrl(url)}
        copyText={(text) => w.services.shell.copyText(text)}
        showToast={(toast) => void w.overlays.showToast(toast)}
        log={w.log}
        locale={w.locale}
        onClose={close}
        t={w.t}
      />
    ),
  };
}
