import type { CommandRegistry, Platform } from "../commands";
import type { ModeSettingsStore } from "../editing-mode";
import type { DialogKind, OverlayStore } from "../overlays";
import type { SettingsRecord } from "../settings";
import type { Services } from "../../base/services/types";
import type { StatusStore } from "../stores";
import type { Translate } from "../text";
import type { LogFields } from "../log";
import type { DocumentsManager } from "../../app/manager";
import type { AccountStore } from "../account";

/** The documents manager calls the commands make. */
export type AppDocuments = Pick<
  DocumentsManager,
  | "getSnapshot"
  | "subscribe"
  | "active"
  | "activeChart"
  | "canReopen"
  | "openNewPattern"
  | "openStartTab"
  | "openWithPicker"
  | "openPdf"
  | "openPath"
  | "saveNow"
  | "saveAs"
  | "revert"
  | "closeTab"
  | "reopenClosed"
  | "rename"
  | "duplicate"
  | "cycle"
  | "stepPiece"
>;

/** The members of `core` the application commands use (`AppCore` fits). */
export interface AppCommandsCore {
  readonly services: Pick<Services, "files" | "shell" | "window" | "platform">;
  readonly t: Translate;
  readonly platform: Platform;
  readonly settings: ModeSettingsStore<SettingsRecord>;
  readonly log: { info(event: string, fields?: LogFields): void; warn(event: string, fields?: LogFields): void };
  readonly overlays: OverlayStore;
  readonly status: Pick<StatusStore, "getSnapshot">;
  readonly registry: CommandRegistry;
  readonly documents: AppDocuments;
  /** Who is signed in: Sign in shows while nobody is, Sign out while somebody is. */
  readonly account: Pick<AccountStore, "getSnapshot" | "signOut">;
  /** Asks for another program's chart file and brings it in as a new chart. */
  readonly importChart?: () => Promise<void>;
  /**
   * The remote settings; the sharing commands show while their `share`
   * switches are on, and a saved finished-look picture keeps the chart's
   * edge and drape while the finished-look redesign is on.
   */
  readonly remoteConfig?: {
    readonly config: {
      readonly flags: {
        readonly share: { enabled: boolean; testerLinks: boolean; phoneFollow: boolean };
        readonly finishedLook: { readonly redesign: boolean };
      };
    };
  };
}

/** What the root component gives the table. */
export interface AppCommandHooks {
  /** Starts the inline rename of a tab (the tab strip shows the field). */
  beginRename(tabId: string): void;
  /** The quit flow: the window goes only when every chart is settled. */
  quit(): Promise<void>;
  toggleFullScreen(): Promise<void>;
  /** Moves the keyboard focus to the next (+1) or previous (−1) region. */
  moveFocusToRegion(step: 1 | -1): void;
  /** Whether the overlay layer draws dialogs of this kind. */
  canShowDialog(kind: DialogKind): boolean;
  /** Pastes the clipboard's picture (the picture intake); without it the command says what is missing. */
  pastePicture?(): Promise<void>;
  /** How many reports wait in the outbox; the Help menu names them. */
  waitingReports?(): number;
}
