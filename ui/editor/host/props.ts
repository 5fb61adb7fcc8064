import type { AiGroup } from "../../base/services/types";
import type { Rgb } from "../../base/vocabulary";
import type { ProgressStore, ProgressSubject } from "../../app/progress";
import type { EditorShareHost } from "../../app/sharing";
import type { ReactNode } from "react";
import type { ChartDocument, GradientFill } from "../../document";
import type { RenderTheme } from "../../render";
import type { Translate } from "../helpers";
import type { CommandRegistry } from "../../shell/commands";
import type { DisplayMemory } from "../display/memory";
import type { EditorStatus } from "./status";
import type { InstructionFormatSetting } from "../../instructions";
import type { FontLoader, LetteringSettings, SystemFontLibrary } from "../../fonts";
import type { PackLibrary } from "../../clipart";
import type { ClipArtPrefs, FontMeasures, LibraryStore, UserFontLibrary, WebFontStore } from "../../fonts/stores";
import type { VoiceManager } from "../../app/voices";
import type { ListenAdapter } from "../read-aloud/listener";
import type { ReadAloudSettings } from "../../shell/settings";
import type { MaterialsServices } from "../../yarn/stores";

export type UiMode = "simple" | "advanced";
export type Platform = "windows" | "linux" | "macos";

/** The editor's slice of the application settings. */
export interface EditorSettings {
  readonly showZoomSlider: boolean;
  readonly handedness: "right" | "left";
  readonly units: "imperial" | "metric";
  readonly terms: "US" | "UK";
  readonly wheel: "scroll" | "zoom";
  readonly fingerInput: "auto" | "draw" | "navigate";
  readonly density: "touch" | "comfortable";
  readonly uiScale: number;
}

export const EDITOR_SETTINGS_DEFAULTS: EditorSettings = {
  showZoomSlider: true,
  handedness: "right",
  units: "imperial",
  terms: "US",
  wheel: "scroll",
  fingerInput: "auto",
  density: "comfortable",
  uiScale: 1,
};

/** A passing message from the host's toast service. */
export interface HostToast {
  readonly message: string;
  readonly kind?: "info" | "success";
  readonly action?: { readonly label: string; readonly run: () => void };
  readonly durationMs?: number;
}

/** One entry of the host's context menu. */
export interface HostMenuEntry {
  readonly kind?: "command" | "action" | "submenu" | "separator" | "heading";
  readonly command?: string;
  readonly args?: unknown;
  readonly labelKey?: string;
  readonly labelVars?: Readonly<Record<string, string | number>>;
  readonly label?: string;
  readonly icon?: string;
  readonly disabled?: boolean;
  readonly disabledReasonKey?: string;
  readonly onSelect?: () => void;
  readonly onPreview?: (on: boolean) => void;
  readonly entries?: readonly HostMenuEntry[];
}

export interface HostMenuRequest {
  readonly x: number;
  readonly y: number;
  readonly entries: readonly HostMenuEntry[];
  readonly returnFocus?: HTMLElement | null;
  readonly label: string;
}

/** A saved gradient: its settings without a line. */
export type SavedGradient = Omit<GradientFill, "start" | "end">;

/** The user's saved gradients ("My gradients") and the way to save one more. */
export interface UserGradients {
  readonly list: readonly SavedGradient[];
  /** Keeps the gradient after the others (the application keeps at most 100). */
  readonly onSave: (gradient: SavedGradient) => void;
}

/** The user's default instruction format (an application setting) and the way to replace it. */
export interface UserInstructionFormat {
  /** Null when the user has set none: the application's own preset is the default. */
  readonly value: InstructionFormatSetting | null;
  readonly onSave: (format: InstructionFormatSetting) => void;
}

/** What the host gives the editor for a chart whose progress it keeps. */
export interface EditorProgress {
  readonly store: ProgressStore;
  readonly subject: ProgressSubject;
}

/** The progress tracker's undo and redo, given by the progress panel while tracking. */
export interface ProgressHistory {
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  undo(): void;
  redo(): void;
}

/**
 * A service of a later subsystem (vision, AI tools, instructions,
 * yarn, sharing). The editor calls none of them yet; the host passes them as
 * absent until their subsystem exists, and `absentServices` says which
 * features are off and why.
 */
export type SubsystemService = object;

/** Smart Select's AI tools ("A thing" of the select tool). */
export interface SmartSelectHost {
  readonly tools: AiGroup;
}

/** The system clipboard as the chart editor uses it: a note of the copied area out, pictures in. */
export interface SystemPictureService {
  /** Writes the text to the system clipboard; answers whether it got there. */
  noteAreaCopied(text: string): Promise<boolean>;
  /** The picture on the system clipboard, null when there is none (or it cannot be read), "refused" when the service told the user why it took none. */
  readPicture(): Promise<File | null | "refused">;
  /** Opens the picture as a new chart, as a dropped picture is. */
  openAsNewChart(file: File): void;
  /** Pictures dropped, or pasted from the menu, go to `onPicture` until the answer is called. */
  claim?(onPicture: (file: File) => void): () => void;
}

/** The font preferences the font list reads and the text tool writes. */
export interface FontPrefsPort {
  readonly subscribe: (listener: () => void) => () => void;
  readonly getState: () => { readonly favorites: readonly string[]; readonly recents: readonly string[] };
  toggleFavorite(id: string): void;
  used(id: string): void;
}

/** A font file picked in the system's open dialog: its bytes, or "tooBig" when it was too large to read. */
export interface PickedFontFile {
  readonly name: string;
  readonly bytes: Uint8Array | "tooBig";
}

/**
 * What the text tool needs of the application: the one font loader, the
 * `lettering` settings group, the font preferences and the font licences
 * screen. Without it the text tool draws only the stitch alphabets.
 */
export interface LetteringBundle {
  readonly fonts: Pick<FontLoader, "get" | "status" | "load" | "forget">;
  readonly settings: LetteringSettings;
  readonly prefs?: FontPrefsPort;
  readonly openLicences?: () => void;
  /** The user's own font files, and the system's open dialog for one (absent where files cannot be picked). */
  readonly userFonts?: {
    readonly library: UserFontLibrary;
    readonly pick?: () => Promise<PickedFontFile | null>;
  };
  /** The fonts installed on the computer. */
  readonly systemFonts?: Pick<SystemFontLibrary, "getState" | "subscribe" | "open" | "family" | "bytes">;
  /** The readable minimums of fonts that are not built in, measured in the background. */
  readonly measures?: Pick<FontMeasures, "get" | "unreadable" | "request" | "subscribe" | "getRevision">;
  /** The web-font store (the signed catalogue or the web-font list) and the downloaded families; absent without the font service client. */
  readonly downloads?: WebFontStore;
}

/**
 * What the application gives every chart editor for reading rows aloud:
 * the one voice manager, the `readAloud` settings and the way to replace
 * them. Without it there is no read-aloud at all.
 */
export interface ReadAloudHost {
  readonly speech: VoiceManager;
  readonly prefs: ReadAloudSettings;
  /** Writes a whole new `readAloud` group (normalised) into the settings. */
  readonly onPrefs: (prefs: ReadAloudSettings) => void;
  readonly os: Platform;
  /** The listening service voice commands use, or null where the platform has none. */
  readonly listen: ListenAdapter | null;
  /** Whether voice commands are on, and the minutes of quiet after which listening stops. */
  readonly voice: { readonly enabled: boolean; readonly quietMinutes: number };
  /** Given a listener's stop while its microphone is open, null once it closes; kept per chart tab. */
  readonly onListening: (stop: (() => void) | null) => void;
}

/** Font packages through the system's file dialogs. */
export interface FontPackageFiles {
  /** Asks where to save, proposing the name, and writes the text there; false when the dialog was cancelled. */
  save(proposedName: string, text: string): Promise<boolean>;
  /** The text of a package picked in the open dialog; null when the dialog was cancelled. */
  open(): Promise<string | null>;
}

/** The user's object library, shared by every chart editor; without one an editor keeps a library for the session only. */
export type LibraryService = Pick<LibraryStore, "persistent" | "load" | "list" | "subscribe" | "update">;

/** What the clip-art dialog uses of the clip-art preferences. */
export type ClipArtPrefsPort = Pick<
  ClipArtPrefs,
  "load" | "subscribe" | "getState" | "isFavourite" | "toggleFavourite" | "used"
>;

/** Services the host hands over, each of its own subsystem. */
export interface EditorServices {
  readonly library?: LibraryService;
  /** Saving and opening font packages; absent where files cannot be picked. */
  readonly fonts?: FontPackageFiles;
  readonly lettering?: LetteringBundle;
  /** The favourite and recent clip art (`clipart-prefs.json`); without it the clip-art dialog keeps none. */
  readonly clipArtPrefs?: ClipArtPrefsPort;
  readonly clipArtFiles?: SubsystemService;
  /** The user's graphics packs; without them the clip-art dialog offers no "My packs". */
  readonly graphicPacks?: PackLibrary;
  /** The yarn stores and settings: the colour panel's stash line and the strip's "to buy" read the stash; without them neither shows. */
  readonly materials?: MaterialsServices;
  readonly readAloud?: ReadAloudHost;
  /** The chart tab's sharing: tester notes and the phone follow; absent, the editor offers neither. */
  readonly share?: EditorShareHost;
  /** Given only where the AI tools exist and their Smart Select switch is on. */
  readonly smartSelect?: SmartSelectHost;
  readonly systemPicture?: SystemPictureService;
  /** The progress store and this chart's subject, for charts whose progress is kept. */
  readonly progress?: EditorProgress;
  readonly pickTracingPhoto?: () => Promise<{ name: string; bytes: Uint8Array; type: string } | undefined>;
  /**
   * The clip-art dialog's picker for a graphic of the user's own: its name
   * and bytes, null when the dialog was cancelled; rejects with a
   * `GraphicImportError` for a file too big or whose size cannot be had.
   */
  readonly pickClipArtGraphic?: () => Promise<{ readonly name: string; readonly bytes: Uint8Array } | null>;
  readonly openUrl?: (address: string) => void;
  /** Opens an online help article by its address word; absent when the application cannot open links. It reports its own failures. */
  readonly openHelpArticle?: (article: string) => void;
}

/** The spotlight colour setting (none: the renderer's own) and the operation that changes it. */
export interface EditorSpotlightColor {
  readonly value: Rgb | null;
  readonly onChange: (rgb: Rgb | null) => void;
}

/** What the host gives the `Editor` component. */
export interface EditorProps extends EditorServices {
  readonly doc: ChartDocument;
  readonly docId: string;
  readonly readOnly: boolean;
  readonly readOnlyMessage?: string;
  /** The name the chart goes by in its tab (its file's name once saved); the canvas is named after it. */
  readonly chartName?: string;
  readonly uiMode: UiMode;
  readonly settings: EditorSettings;
  readonly commands?: CommandRegistry;
  readonly t: Translate;
  readonly renderTheme: RenderTheme;
  readonly active: boolean;
  readonly onStatus: (status: EditorStatus) => void;
  readonly formatShortcut?: (chord: { key: string; mod?: boolean; shift?: boolean; alt?: boolean }) => string;
  readonly platform: Platform;
  readonly showToast?: (toast: HostToast) => void;
  readonly showContextMenu?: (menu: HostMenuRequest) => void;
  readonly panelToggleInChrome?: boolean;
  readonly canvasGuidance?: ReactNode;
  readonly claimNotesHint?: () => boolean;
  readonly onTrackingLockChange?: (locked: boolean) => void;
  /** Where the chart's display mode is kept for the next time this chart is shown. */
  readonly displayMemory?: DisplayMemory;
  /** The smallest finished-look cell, 2 to 40 px (default 8). */
  readonly finishedMinCellPx?: number;
  /** The remote switch `finishedLook.redesign`: the finished look shows the chart's edges and drape, and the panel offers them. */
  readonly finishedRedesign?: boolean;
  /** The remote settings groups of the chart tools, as the application has them; missing means the built-in defaults. */
  readonly colorCheck?: unknown;
  readonly enhance?: unknown;
  readonly enhanceStrengths?: unknown;
  /**
   * The yarn library's group: `hiddenLineIds` leaves those lines out of the shade picker and the colour check's shade
   * suggestions; `correctionUrl` is the form the shade picker's "Report a correction" opens (with `openUrl`).
   */
  readonly yarnLibrary?: unknown;
  /** Yarn closeness (`veryCloseDeltaE`, `closeDeltaE`): the bands the shade picker labels its nearest shades with. */
  readonly yarnMatch?: unknown;
  readonly spotlightColor?: EditorSpotlightColor;
  /** Add outline's limits (`maxWidth`, `minShapeArea`). */
  readonly outline?: unknown;
  /** Saved gradients; absent, the gradient editor offers no saving and no "My gradients". */
  readonly userGradients?: UserGradients;
  /** The default instruction format; absent, a chart cannot set or take the user's default. */
  readonly instructionFormat?: UserInstructionFormat;
}
