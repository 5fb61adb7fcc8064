import type { Craft, Rgb } from "../../base/vocabulary";
import type { PrintSections } from "../../print";
import type { GradientFill, Units } from "../../document";
import type { InstructionFormatSetting } from "../../instructions";
import type { WatermarkPosition, WatermarkUse } from "../../render";
import type { BrandKit, BrandLogoMeta } from "../../seller";
import type { Theme } from "../theme";

export type UiScale = 1 | 1.25 | 1.5 | 1.75 | 2;
export type UiMode = "simple" | "advanced";
export type StitchTermsChoice = "US" | "UK";

export interface AppearanceSettings {
  readonly follow: "system" | "light" | "dark";
  readonly lightTheme: string;
  readonly darkTheme: string;
  readonly highContrast: boolean;
  readonly customThemes: readonly Theme[];
  readonly uiScale: UiScale;
  readonly density: "auto" | "on" | "off";
  readonly largePointer: boolean;
  readonly reduceMotion: boolean;
  readonly showSplash: boolean;
}

export interface EditorPreferences {
  readonly showZoomSlider: boolean;
  readonly handedness: "right" | "left";
  readonly units: Units;
  readonly terms: StitchTermsChoice;
  readonly wheel: "scroll" | "zoom";
  readonly fingerInput: "auto" | "draw" | "navigate";
}

export interface ModeSettings {
  readonly value: UiMode;
  readonly touched: boolean;
}

export type { PrintSections } from "../../print";

/** What the start screen remembers of one new-chart tile; every field optional. */
export interface TileRecord {
  readonly stitch?: string;
  readonly sizeId?: string;
  readonly yarnWeight?: number;
  /** Milliseconds since 1970. */
  readonly usedAt?: number;
  readonly custom?: { readonly width: number; readonly height: number; readonly by: "finished" | "count" };
}

export interface PaletteUsage {
  readonly count: number;
  readonly last: number;
}

export interface CommandPaletteSettings {
  /** Newest first, at most 20. */
  readonly recent: readonly string[];
  readonly usage: Readonly<Record<string, PaletteUsage>>;
}

export type { WatermarkPosition, WatermarkUse };
export type { BrandKit, BrandLogoMeta };

export interface ReadAloudSettings {
  readonly voice: string | null;
  /** 0.5 to 2. */
  readonly rate: number;
  readonly unit: "row" | "color";
  readonly colors: "names" | "letters";
  readonly listenSensitivity: "strict" | "relaxed";
  readonly listenMode: "open" | "hold";
  readonly listenNoticeSeen: boolean;
}

/** Every user preference, as `settings.json` holds it; keys in the file's order. */
export interface SettingsRecord {
  readonly version: 1;
  readonly colorValueFormat: "hex" | "rgb";
  readonly printExportSections: PrintSections | null;
  readonly printExportEssentials?: true;
  readonly appearance: AppearanceSettings;
  readonly lastSeenVersion: string | null;
  readonly editor: EditorPreferences;
  readonly mode: ModeSettings;
  readonly pickReturn: boolean;
  readonly showHints: boolean;
  readonly timelapseRecording: boolean;
  /** Kept in the file; nothing reads it. */
  readonly toolbarStyle: "labeled" | "compact";
  readonly lastCraft: Craft;
  readonly tiles: Readonly<Record<string, TileRecord>>;
  readonly palette: CommandPaletteSettings;
  readonly dismissedHints: readonly string[];
  readonly instructionFormat: InstructionFormatSetting | null;
  readonly updateChannel: "stable" | "beta";
  readonly brand: BrandKit;
  readonly readAloud: ReadAloudSettings;
  readonly selectionMenu: readonly string[];
  readonly pieceMenu: readonly string[];
  readonly textMenu: readonly string[];
  readonly userGradients: readonly SavedGradient[];
  readonly spotlightColor: Rgb | null;
}

/** A gradient the user saved: its settings without a line (choosing it keeps the line of the gradient it changes). */
export type SavedGradient = Omit<GradientFill, "start" | "end">;
