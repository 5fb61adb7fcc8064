import { describe, expect, it } from "vitest";
import { defaultSettings } from "./defaults";
import { editorSettingsFor } from "./editor-settings";
import type { SettingsRecord } from "./types";

describe("editorSettingsFor", () => {
  it.each<[SettingsRecord["appearance"]["density"], boolean, "touch" | "comfortable"]>([
    ["on", false, "touch"],
    ["off", true, "comfortable"],
    ["auto", true, "touch"],
    ["auto", false, "comfortable"],
  ])("density %s with a coarse pointer %s is %s", (density, coarse, expected) => {
    const base = defaultSettings("en-GB");
    const settings = { ...base, appearance: { ...base.appearance, density, uiScale: 1.5 as const } };
    expect(editorSettingsFor(settings, coarse)).toEqual({ ...base.editor, density: expected, uiScale: 1.5 });
  });
});
