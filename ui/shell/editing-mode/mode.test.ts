import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { createCommandRegistry } from "../commands/registry";
import { runCommand } from "./run-command";
import { createTranslator } from "../text";
import { OverlayStore } from "../overlays/store";
import type { SettingsStore } from "../settings";
import {
  advancedBlockedHandler,
  currentUiMode,
  effectiveMode,
  modeToggleCommand,
  type ModeSettings,
  type ModeSettingsStore,
} from "./mode";
import { MODE_TEXT_EN } from "./text.en";

/** A core with a settings record, one active chart (or none), the registry and the overlays. */
function makeCore(craft: Craft | null, mode: ModeSettings = { value: "simple", touched: false }) {
  let record = { other: 1, mode };
  const core = {
    t: createTranslator({ ...MODE_TEXT_EN, "cmd.grid": "&Grid lines" }),
    settings: {
      get: () => record,
      update: (change: (r: typeof record) => typeof record) => void (record = change(record)),
    },
    documents: { activeChart: () => (craft ? { doc: { pattern: { craft } } } : null) },
    registry: createCommandRegistry(),
    overlays: new OverlayStore(),
    get record() {
      return record;
    },
  };
  return core;
}

// The settings store is what boot hands in.
export const settingsStoreFits = (store: SettingsStore): ModeSettingsStore => store;

describe("effective mode", () => {
  it.each([
    ["crossStitch", { value: "simple", touched: false }, "advanced"],
    ["c2c", { value: "simple", touched: false }, "simple"],
    [null, { value: "advanced", touched: false }, "simple"],
    ["crossStitch", { value: "simple", touched: true }, "simple"],
    ["c2c", { value: "advanced", touched: true }, "advanced"],
  ] as const)("%s with %j gives %s", (craft, mode, expected) => {
    expect(effectiveMode({ mode }, craft)).toBe(expected);
  });
});

describe("mode changes", () => {
  it("the toggle stores the choice, keeps the rest of the record and refreshes command states", async () => {
    const core = makeCore("crossStitch");
    const toggle = modeToggleCommand(core);
    core.registry.register([toggle]);
    expect(toggle.isChecked?.()).toBe(true);
    const version = core.registry.version;
    await core.registry.execute("mode.toggle");
    expect(core.record).toEqual({ other: 1, mode: { value: "simple", touched: true } });
    expect(currentUiMode(core)).toBe("simple");
    expect(core.registry.version).toBeGreaterThan(version);
  });

  it("running an advanced command in simple mode switches first, runs it, and offers the way back", async () => {
    const core = makeCore("c2c");
    let ranIn = "";
    core.registry.register([
      { id: "view.grid", labelKey: "cmd.grid", advanced: true, run: () => void (ranIn = currentUiMode(core)) },
    ]);
    expect(await runCommand(core, "view.grid")).toBe(true);
    expect(ranIn).toBe("advanced");
    const [toast] = core.overlays.getSnapshot().toasts;
    expect(toast.message).toBe("Advanced mode is on.");
    expect(toast.action?.label).toBe("Switch back");
    toast.action?.run();
    expect(core.record.mode).toEqual({ value: "simple", touched: true });
    expect(await runCommand(core, "missing")).toBe(false);
  });

  it("the shortcut of an advanced command in simple mode explains and offers to turn advanced on", () => {
    const core = makeCore(null);
    advancedBlockedHandler(core)({ id: "view.grid", labelKey: "cmd.grid", advanced: true, run: () => {} });
    const [toast] = core.overlays.getSnapshot().toasts;
    expect(toast.message).toBe("“Grid lines” is in Advanced mode.");
    expect(toast.action?.label).toBe("Turn on Advanced");
    toast.action?.run();
    expect(currentUiMode(core)).toBe("advanced");
  });
});
