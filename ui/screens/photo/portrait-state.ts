// What portrait mode adds to the photo screen's settings, and how it starts.
import type { PortraitColorDefaults } from "../../photo";

export type PrepareSection = "background" | "light" | "shapes" | "details";
export type PortraitBackgroundChoice = "keep" | "soften" | "plain";

export interface PortraitState {
  readonly section: PrepareSection;
  readonly background: PortraitBackgroundChoice;
  /** 0..100; 100 leaves the photo as it is. */
  readonly detail: number;
  readonly showChanged: boolean;
  readonly helpOpen: boolean;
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
  colorDefaults,
});
