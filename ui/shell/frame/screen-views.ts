import type { ComponentType } from "react";
import type { ChartTab, PdfTab, StartTab } from "../../app/manager";
import type { EditorShareHost } from "../../app/sharing";
import type { AppCore } from "../core";

/**
 * The screens the frame draws, handed in by boot: the frame places them
 * (the start screen below the start tab's notice bar, a PDF tab's whole
 * view, the banner under the tab strip, items of a chart's status bar, a garment piece's panel, finished-garment
 * dock and its toggle) and never imports a screen itself.
 */
export interface ScreenViews {
  readonly StartScreen: ComponentType<{ readonly tab: StartTab }>;
  readonly PdfTabView: ComponentType<{ readonly tab: PdfTab; readonly active: boolean }>;
  readonly UpdateBanner: ComponentType;
  /** Drawn in a chart tab's status bar, before its save state. */
  readonly ChartStatusItems: ComponentType<{ readonly tab: ChartTab }>;
  /** The pattern maker's panel above the workspace of a chart that is one garment piece. */
  readonly PiecePanel: ComponentType<{ readonly tab: ChartTab; readonly active: boolean }>;
  /** The finished garment's dock beside the workspace of a garment piece. */
  readonly FinishedPreview: ComponentType<{ readonly tab: ChartTab; readonly active: boolean }>;
  /** The piece bar's button that shows or hides the finished garment. */
  readonly FinishedPreviewToggle: ComponentType<{ readonly tab: ChartTab }>;
  /** Makes the sharing host of a chart tab's editor (once per tab). */
  readonly editorShare: (core: AppCore, tabId: string) => EditorShareHost;
}
