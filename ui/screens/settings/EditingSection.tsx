import { Button } from "../../shell/components";
import { setUiMode, type ModeCore } from "../../shell/editing-mode";
import type { EditorPreferences } from "../../shell/settings";
import { ColorFormatToggle } from "./ColorFormatToggle";
import { ChoiceRow, SettingRow, SwitchRow, type SectionProps } from "./rows";

export interface EditingSectionProps extends SectionProps {
  readonly modeCore: ModeCore;
  readonly openMenuCustomizer: () => void;
  /** Why the menu customisation cannot open; null when it can. */
  readonly menuCustomizerReason: string | null;
}

export function EditingSection({
  settings,
  update,
  t,
  modeCore,
  openMenuCustomizer,
  menuCustomizerReason,
}: EditingSectionProps) {
  const editor = settings.editor;
  const set = (patch: Partial<EditorPreferences>) => update((r) => ({ ...r, editor: { ...r.editor, ...patch } }));
  return (
    <>
      <SwitchRow
        t={t}
        labelKey="settings.showZoomSlider"
        checked={editor.showZoomSlider !== false}
        onChange={(showZoomSlider) => set({ showZoomSlider })}
      />
      <SettingRow label={t("settings.colorValues")}>
        <ColorFormatToggle />
      </SettingRow>
      <ChoiceRow
        t={t}
        labelKey="settings.defaultMode"
        options={[
          ["simple", "mode.simple"],
          ["advanced", "mode.advanced"],
        ]}
        value={settings.mode.value}
        reselect
        onChange={(mode) => setUiMode(modeCore, mode)}
      />
      <ChoiceRow
        t={t}
        labelKey="settings.handedness"
        options={[
          ["right", "settings.handedness.right"],
          ["left", "settings.handedness.left"],
        ]}
        value={editor.handedness}
        onChange={(handedness) => set({ handedness })}
      />
      <ChoiceRow
        t={t}
        labelKey="settings.wheel"
        options={[
          ["scroll", "settings.wheel.scroll"],
          ["zoom", "settings.wheel.zoom"],
        ]}
        value={editor.wheel}
        onChange={(wheel) => set({ wheel })}
      />
      <SettingRow label={t("settings.finger")} wide>
        <select
          aria-label={t("settings.finger")}
          className="vq-settings__select"
          value={editor.fingerInput}
          onChange={(event) => set({ fingerInput: event.target.value as EditorPreferences["fingerInput"] })}
        >
          <option value="auto">{t("settings.finger.auto")}</option>
          <option value="draw">{t("settings.finger.always")}</option>
          <option value="navigate">{t("settings.finger.never")}</option>
        </select>
      </SettingRow>
      <ChoiceRow
        t={t}
        labelKey="settings.units"
        options={[
          ["imperial", "units.imperial"],
          ["metric", "units.metric"],
        ]}
        value={editor.units}
        onChange={(units) => set({ units })}
      />
      <ChoiceRow
        t={t}
        labelKey="settings.terms"
        options={[
          ["US", "settings.terms.us"],
          ["UK", "settings.terms.uk"],
        ]}
        value={editor.terms}
        onChange={(terms) => set({ terms })}
      />
      <SettingRow label={t("settings.selectionMenu")}>
        <Button
          size="sm"
          icon="sliders-horizontal"
          disabled={menuCustomizerReason !== null}
          onClick={openMenuCustomizer}
        >
          {t("settings.selectionMenu.customize")}
        </Button>
        {menuCustomizerReason && <span className="vq-settings__note">{menuCustomizerReason}</span>}
      </SettingRow>
      <SwitchRow
        t={t}
        labelKey="settings.pickReturn"
        checked={settings.pickReturn}
        onChange={(pickReturn) => update((r) => ({ ...r, pickReturn }))}
      />
      <SwitchRow
        t={t}
        labelKey="settings.hints"
        checked={settings.showHints}
        onChange={(showHints) => update((r) => ({ ...r, showHints }))}
      />
    </>
  );
}
