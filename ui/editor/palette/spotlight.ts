// The spotlight colour: chosen in this editor, written to the application's
// setting, and given up when the setting changes from elsewhere.
import type { Rgb } from "../../base/vocabulary";
import { sameRgb } from "./picker-math";
import type { EditorCore } from "../core/core";

export const sameSpotlightColor = (a: Rgb | null | undefined, b: Rgb | null | undefined): boolean =>
  !a || !b ? !a && !b : sameRgb(a, b);

/** Draws the spotlit colour in `rgb` (null: its own colour) from now on, here and through the setting in every chart. */
export function setSpotlightColor(core: EditorCore, rgb: Rgb | null): void {
  core.store.set({ spotlightColorOverride: { rgb } });
  core.props.spotlightColor?.onChange(rgb);
}

/** The host brought a different setting: it wins over this editor's own choice. */
export function spotlightSettingChanged(core: EditorCore): void {
  if (core.ui.spotlightColorOverride) core.store.set({ spotlightColorOverride: null });
  else core.applySpotlight();
}
