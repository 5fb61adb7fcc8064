import { Icon } from "../../shell/components";
import { UI_SCALES, type AppearanceSettings } from "../../shell/settings";
import { checkThemeContrast, darkThemeChoices, lightThemeChoices } from "../../shell/theme";
import { useTheme } from "../../shell/theme-context";
import { ChoiceRow, SettingRow, SwitchRow, type SectionProps } from "./rows";
import { ThemeCardGrid } from "./ThemeCardGrid";

const CONTRAST_KEYS = {
  text: "settings.contrast.text",
  accent: "settings.contrast.accent",
  onAccent: "settings.contrast.onAccent",
} as const;

/** How readable the theme in use is (not the one being picked), announced when it changes. */
function ContrastBadge({ t }: Pick<SectionProps, "t">) {
  const { message, inkOnPanel } = checkThemeContrast(useTheme());
  const ok = message.kind === "ok";
  return (
    <span role="status" className="vq-contrast-badge" data-ok={ok ? "" : undefined}>
      <Icon name={ok ? "check" : "triangle-alert"} />
      {ok ? t("settings.contrast.ok", { ratio: inkOnPanel.toFixed(1) }) : t(CONTRAST_KEYS[message.kind])}
    </span>
  );
}

export function AppearanceSection({ settings, update, t }: SectionProps) {
  const appearance = settings.appearance;
  const set = (patch: Partial<AppearanceSettings>) =>
    update((r) => ({ ...r, appearance: { ...r.appearance, ...patch } }));
  return (
    <>
      <ChoiceRow
        t={t}
        labelKey="settings.lightDark"
        options={[
          ["system", "settings.lightDark.system"],
          ["light", "settings.lightDark.light"],
          ["dark", "settings.lightDark.dark"],
        ]}
        value={appearance.follow}
        onChange={(follow) => set({ follow })}
      />
      <SettingRow label={t("settings.lightTheme")} wide>
        <ThemeCardGrid
          label={t("settings.lightTheme")}
          themes={lightThemeChoices}
          value={appearance.lightTheme}
          onPick={(lightTheme) => set({ lightTheme })}
        />
      </SettingRow>
      <SettingRow label={t("settings.darkTheme")} wide>
        <ThemeCardGrid
          label={t("settings.darkTheme")}
          themes={darkThemeChoices}
          value={appearance.darkTheme}
          onPick={(darkTheme) => set({ darkTheme })}
        />
      </SettingRow>
      <div className="vq-settings__inline">
        <SwitchRow
          t={t}
          labelKey="settings.highContrast"
          checked={appearance.highContrast}
          onChange={(highContrast) => set({ highContrast })}
        />
        <ContrastBadge t={t} />
      </div>
      <ChoiceRow
        t={t}
        labelKey="settings.uiScale"
        options={UI_SCALES.map((scale) => [String(scale), "zoom.percent"] as const)}
        vars={(scale) => ({ percent: Math.round(Number(scale) * 100) })}
        value={String(appearance.uiScale)}
        onChange={(scale) => set({ uiScale: UI_SCALES.find((s) => String(s) === scale) ?? 1 })}
      />
      <ChoiceRow
        t={t}
        labelKey="settings.touch"
        options={[
          ["auto", "settings.auto"],
          ["on", "settings.on"],
          ["off", "settings.off"],
        ]}
        value={appearance.density}
        onChange={(density) => set({ density })}
      />
      <SwitchRow
        t={t}
        labelKey="settings.largePointer"
        checked={appearance.largePointer}
        onChange={(largePointer) => set({ largePointer })}
      />
      <SwitchRow
        t={t}
        labelKey="settings.reduceMotion"
        checked={appearance.reduceMotion}
        onChange={(reduceMotion) => set({ reduceMotion })}
      />
      <SwitchRow
        t={t}
        labelKey="settings.showSplash"
        checked={appearance.showSplash}
        onChange={(showSplash) => set({ showSplash })}
      />
    </>
  );
}
