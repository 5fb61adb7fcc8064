// The application object: created once at boot, filled at its end and never
// replaced. Every other part receives it through `useCore`.
import type { LoadOnce } from "../../base/load-once";
import type { CommandRegistry } from "../commands";
import type { PackLibrary } from "../../clipart";
import type { KeyDispatcher } from "../keys";
import type { AppLog, ScrubContext } from "../log";
import type { OverlayStore } from "../overlays";
import type { Os, Services } from "../../base/services/types";
import type { SettingsStore } from "../settings";
import type { DiagnosticsStore, LayoutStore, ListeningStore, StatusStore } from "../stores";
import type { ProgressStore } from "../../app/progress";
import type { Translate } from "../text";
import type { DocumentsManager } from "../../app/manager";
import type { RecentsStore, RecoveryStore } from "../../app/persistence";
import type { FontLoader, LetteringSettings, SystemFontLibrary } from "../../fonts";
import type {
  ClipArtPrefs,
  FontMeasures,
  FontPrefs,
  LibraryStore,
  UserFontLibrary,
  WebFontStore,
} from "../../fonts/stores";
import type { PickedFontFile } from "../../editor";
import type { AccountStore } from "../account";
import type { RemoteConfigStore } from "../remote-config";
import type { StoreDownloads } from "../store-downloads";
import type { SupportOutbox } from "../support";
import type { MaterialsServices } from "../../yarn/stores";

export interface AppCore {
  readonly services: Services;
  readonly t: Translate;
  readonly platform: Os;
  readonly settings: SettingsStore;
  readonly log: AppLog;
  readonly overlays: OverlayStore;
  readonly status: StatusStore;
  /** The chart tabs whose microphone is open for voice commands. */
  readonly listening: ListeningStore;
  readonly diagnostics: DiagnosticsStore;
  readonly layout: LayoutStore;
  readonly scrub: ScrubContext;
  /** Whether the primary pointer was coarse at boot; fixed while the page lives. */
  readonly coarsePointer: boolean;
  readonly registry: CommandRegistry;
  readonly dispatcher: KeyDispatcher;
  readonly documents: DocumentsManager;
  readonly recents: RecentsStore;
  readonly recovery: RecoveryStore;
  /** The work progress of charts and PDF files (`progress.json`). */
  readonly progress: ProgressStore;
  /** The signed-in account of the maker's web service and its access token. */
  readonly account: AccountStore;
  /** The remote settings: the verified document or the built-in settings; each part reads its own group. */
  readonly remoteConfig: RemoteConfigStore;
  /** Reports waiting to be sent to the maker's service, one file each. */
  readonly supportOutbox: SupportOutbox;
  /** Store file downloads and their cached copies; absent in the browser preview. */
  readonly storeDownloads?: StoreDownloads;
  /**
   * The fonts lettering draws with, made on first use: only the editor
   * letters a chart, and its host waits for them before it draws (the start
   * screen has them made in idle time after its first frame).
   */
  readonly lettering: LoadOnce<LetteringFonts>;
  /** The user's object library (`library.json`): the motifs, stitch alphabets and borders every chart editor shares. */
  readonly library: LibraryStore;
  /** The favourite and recent clip art (`clipart-prefs.json`), read when the clip-art dialog is first shown. */
  readonly clipArtPrefs: ClipArtPrefs;
  /**
   * The yarn stores and settings the materials panel and print read: the
   * stash, the prices, the stash settings and the typical yardage. The
   * stores are made, and their files read, on first use.
   */
  readonly materials: MaterialsServices;
  /** The graphics packs the program offers; absent when it offers none. */
  readonly graphicPacks?: PackLibrary;
  /** Brings another program's chart file in as a new chart; asks for the file when none is given. */
  readonly importChart: (file?: { readonly path: string; readonly name: string }) => Promise<void>;
}

/** The fonts lettering draws with: the one loader of opened outline fonts, the font preferences, the `lettering` group. */
export interface LetteringFonts {
  readonly fonts: FontLoader;
  readonly prefs: FontPrefs;
  readonly settings: LetteringSettings;
  /** The user's own font files and the system's open dialog for one. */
  readonly userFonts: {
    readonly library: UserFontLibrary;
    readonly pick: () => Promise<PickedFontFile | null>;
  };
  /** The fonts installed on the computer, their bytes checked by the font worker. */
  readonly systemFonts: SystemFontLibrary;
  readonly measures: FontMeasures;
  /**
   * The web-font store and the downloaded families: the signed catalogue while the remote setting `moreFonts`
   * is on, else the web-font list; absent without the font service client.
   */
  readonly downloads?: WebFontStore;
}

/** The in-window menu bar registers itself here. */
export interface MenuApi {
  current: { activate(): void; openByMnemonic(letter: string): boolean } | null;
}
