// What portrait mode adds to the photo screen's settings, and how it starts.
import type { PortraitColorDefaults } from "../../../photo";
import type { PaneName } from "./panes";

export type PrepareSection = "background" | "light" | "shapes" | "details";
export type PortraitBackgroundChoice = "keep" | "soften" | "plain";
/** The size step's choice: the project's craft, or the chart's size. */
export type SizeSection = "craft" | "size";
/** The colours step's choice: the colour count, matching to yarn, or tidying. */
export type ColorsSection = "palette" | "yarn" | "tidy";

export interface PortraitState {
  readonly section: PrepareSection;
  readonly background: PortraitBackgroundChoice;
  /** 0..100; 100 leaves the photo as it is. */
  readonly detail: number;
  readonly showChanged: boolean;
  readonly helpOpen: boolean;
  readonly sizeSection: SizeSection;
  /** The preset sizes' disclosure on the size step. */
  readonly presetsOpen: boolean;
  readonly colorsSection: ColorsSection;
  /** The one pane shown: the original photo or the stitch preview. */
  readonly pane: PaneName;
  readonly colorDefaults: PortraitColorDefaults;
}

/** The detail a portrait starts with; "Reset photo" goes to 100, no smoothing at all. */
export const START_DETAIL = 55;

export const portraitState = (colorDefaults: PortraitColorDefaults): PortraitState => ({
  section: "background",
  background: "keep",
  detail: START_DETAIL,
  showChanged: false,
  helpOpen: false,
  sizeSection: "craft",
  presetsOpen: false,
  colorsSection: "palette",
  pane: "photo",
  colorDefaults,
});
