import type { Pattern } from "../../document";
import type { YarnLibrary } from "../../document/yarn-library";
import type { DialogTable, ToastInput } from "../../shell/overlays";
import type { StashSettings } from "../../yarn";
import type { StashStore } from "../../yarn/stores";
import type { Translate } from "./model";
import { MyYarnDialog } from "./MyYarnDialog";

/** What the application hands the dialog, read each time it is drawn. */
export interface MyYarnWiring {
  /** The stash store of the application's services. */
  readonly stash: () => StashStore;
  /** The remote `stash` group's settings. */
  readonly settings: () => StashSettings;
  /** The yarn library without the remote hidden lines. */
  readonly library: () => YarnLibrary;
  /** The active chart tab's name and chart, or none. */
  readonly activeChart: () => { readonly name: string; readonly pattern: Pattern } | null;
  readonly showToast: (toast: ToastInput) => void;
  readonly t: Translate;
}

/** The My yarn dialog (kind `myYarn`). */
export function myYarnDialogs(w: MyYarnWiring): DialogTable {
  return {
    myYarn: (_request, close) => (
      <MyYarnDialog
        store={w.stash()}
        settings={w.settings()}
        library={w.library()}
        chart={w.activeChart()}
        showToast={w.showToast}
        t={w.t}
        onClose={close}
      />
    ),
  };
}
