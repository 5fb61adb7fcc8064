import type { Craft } from "../../base/vocabulary";
import { type CommandDefinition, type CommandRegistry, stripMnemonic } from "../commands";
import type { Translate } from "../text";
import type { ToastInput } from "../overlays";
import type { ModeSettings, UiMode } from "../settings";

export type { UiMode, ModeSettings };

export interface SettingsWithMode {
  readonly mode: ModeSettings;
}

/** What the editing mode needs of the settings store (`SettingsStore` fits): the record and one update. */
export interface ModeSettingsStore<S extends SettingsWithMode = SettingsWithMode> {
  get(): S;
  update(change: (current: S) => S): void;
}

/** What the editing mode reads of the open charts: the active chart tab, if any. */
export interface ActiveChartSource {
  activeChart(): { readonly doc?: { readonly pattern: { readonly craft: Craft } } } | null | undefined;
}

/** The members of `core` the editing mode uses. */
export interface ModeCore {
  readonly settings: ModeSettingsStore;
  readonly documents: ActiveChartSource;
  readonly registry: Pick<CommandRegistry, "notifyStateChanged">;
}

/** The members of `core` the mode's toasts also use. */
export interface ModeToastCore extends ModeCore {
  readonly t: Translate;
  readonly overlays: { showToast(request: ToastInput): void };
}

/**
 * The mode in force: the user's choice once made; until then cross-stitch
 * charts open in advanced mode and every other craft (or no chart) in simple.
 */
export function effectiveMode(settings: SettingsWithMode, craft: Craft | null): UiMode {
  if (settings.mode.touched) return settings.mode.value;
  return craft === "crossStitch" ? "advanced" : "simple";
}

export function currentUiMode(core: ModeCore): UiMode {
  const craft = core.documents.activeChart()?.doc?.pattern.craft ?? null;
  return effectiveMode(core.settings.get(), craft);
}

/** Stores the user's choice (which marks the mode as chosen) and refreshes command states. */
export function setUiMode(core: ModeCore, mode: UiMode): void {
  core.settings.update((current) => ({ ...current, mode: { value: mode, touched: true } }));
  core.registry.notifyStateChanged();
}

/**
 * Before an advanced command runs from a menu, the palette or a button in
 * simple mode: switch to advanced and offer the way back.
 */
export function switchToAdvancedForCommand(core: ModeToastCore): void {
  setUiMode(core, "advanced");
  core.overlays.showToast({
    message: core.t("mode.toast.switched"),
    action: { label: core.t("mode.toast.switchBack"), run: () => setUiMode(core, "simple") },
  });
}

/** For the key dispatcher: an advanced command's shortcut in simple mode explains instead of running. */
export function advancedBlockedHandler(core: ModeToastCore): (command: CommandDefinition) => void {
  return (command) => {
    core.overlays.showToast({
      message: core.t("mode.toast.advancedOnly", { thing: stripMnemonic(core.t(command.labelKey)) }),
      action: { label: core.t("mode.toast.turnOn"), run: () => setUiMode(core, "advanced") },
    });
  };
}

/** The `mode.toggle` command: checked in advanced mode, switches to the other mode. */
export function modeToggleCommand(core: ModeCore): CommandDefinition {
  return {
    id: "mode.toggle",
    labelKey: "cmd.mode",
    group: "view",
    shortcuts: [{ key: "m", mod: true, shift: true }],
    keywords: ["advanced", "simple"],
    isChecked: () => currentUiMode(core) === "advanced",
    run: () => setUiMode(core, currentUiMode(core) === "advanced" ? "simple" : "advanced"),
  };
}
