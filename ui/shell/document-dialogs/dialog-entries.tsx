import type { DialogTable } from "../overlays";
import type { Os } from "../../base/services/types";
import type { RecoveryCandidate } from "../../app/persistence";
import { CloseUnsavedDialog } from "./CloseUnsavedDialog";
import { RecoveryDialog, type RecoveryDialogRecents, type RecoveryDialogStore } from "./RecoveryDialog";
import { SaveChangesDialog } from "./SaveChangesDialog";
import type { Translate } from "./translate";

export interface DocumentDialogDeps {
  readonly recovery: RecoveryDialogStore;
  readonly recents: RecoveryDialogRecents;
  /** The documents manager's `reopenRecovered`. */
  readonly reopen: (candidates: readonly RecoveryCandidate[]) => Promise<void>;
  readonly t: Translate;
  readonly locale?: string;
  /** Orders the buttons of the questions about unsaved work. */
  readonly platform: Os;
  /** Opens the report dialog with a crash line; left out while the program has no report dialog. */
  readonly sendReport?: (crashLine: string) => void;
}

/** The dialog kinds this folder draws, for the boot's dialog table. */
export function documentDialogs(deps: DocumentDialogDeps): DialogTable {
  return {
    recovery: (request, close) => (
      <RecoveryDialog
        mode={request.mode}
        // The overlay store carries the candidates unread; start-up puts the recovery store's own there.
        candidates={request.candidates as readonly RecoveryCandidate[] | undefined}
        store={deps.recovery}
        recents={deps.recents}
        reopen={deps.reopen}
        sendReport={deps.sendReport}
        close={close}
        t={deps.t}
        locale={deps.locale}
      />
    ),
    saveChanges: (request) => (
      <SaveChangesDialog items={request.items} resolve={request.resolve} t={deps.t} platform={deps.platform} />
    ),
    closeUnsaved: (request) => (
      <CloseUnsavedDialog name={request.name} resolve={request.resolve} t={deps.t} platform={deps.platform} />
    ),
  };
}
