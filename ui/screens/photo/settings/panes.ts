// Which preview panes the photo screen shows: the photo and the chart side
// by side when there is room, else one at a time; a portrait always shows
// one at a time.
import type { LayoutClass } from "../../../shell/stores";

export type PaneName = "photo" | "chart";
export type PanesMode = "both" | "switch";

/** The narrowest previews area, in CSS pixels at a 16 px root font, that holds both panes. */
export const BOTH_PANES_MIN_WIDTH = 600;

/**
 * Both panes stand together outside the compact layout and portrait mode
 * when the previews area is wide enough for the interface's text size.
 */
export function panesMode(layout: LayoutClass, areaWidth: number, rootFontPx: number, portrait = false): PanesMode {
  return !portrait && layout !== "compact" && areaWidth >= (BOTH_PANES_MIN_WIDTH * rootFontPx) / 16 ? "both" : "switch";
}

/** The pane a step shows when only one is shown: the picture while cropping, the chart after. */
export const paneForStep = (step: string): PaneName => (step === "crop" ? "photo" : "chart");
