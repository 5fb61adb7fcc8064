import type { EditorPreferences, SettingsRecord, UiScale } from "./types";

export interface EditorSettings extends EditorPreferences {
  readonly density: "touch" | "comfortable";
  readonly uiScale: UiScale;
}

/** The editor group with the view's density (touch on a coarse pointer when "auto") and the interface scale. */
export function editorSettingsFor(settings: SettingsRecord, coarsePointer: boolean): EditorSettings {
  const density = settings.appearance.density;
  const touch = density === "on" || (density === "auto" && coarsePointer);
  return { ...settings.editor, density: touch ? "touch" : "comfortable", uiScale: settings.appearance.uiScale };
}
