import { useMemo, useState } from "react";
import { PrimaryButton, SCROLL_COLUMN, cx } from "../../shell/components";
import { modeCoreOf } from "../../shell/app-commands";
import { DialogFrame } from "../../shell/overlays";
import { useCore, useSettings } from "../../shell/core";
import { commandView, useRegistryVersion } from "../../shell/tabs";
import { AppearanceSection } from "./AppearanceSection";
import { BrandSection } from "./BrandSection";
import { createBrandLogoLoader } from "./brand-logo";
import { EditingSection } from "./EditingSection";
import { FilesSection } from "./FilesSection";
import { SettingsSectionNav } from "./SettingsSectionNav";
import "./settings-dialog.css";

const SECTIONS = [
  ["appearance", "settings.appearance"],
  ["editing", "settings.editing"],
  ["brand", "brand.title"],
  ["files", "settings.files"],
] as const;
type Section = (typeof SECTIONS)[number][0];

/**
 * The preferences of the settings record. Every control writes to the store
 * the moment it changes (the store saves shortly after); Done only closes.
 */
export function SettingsDialog({ onClose, section }: { readonly onClose: () => void; readonly section?: Section }) {
  const core = useCore();
  const { t, services } = core;
  const settings = useSettings();
  useRegistryVersion(core);
  const [active, setActive] = useState<Section>(section ?? "appearance");
  const update = core.settings.update.bind(core.settings);
  const logo = useMemo(
    () =>
      createBrandLogoLoader(
        services.files,
        services.storage,
        t("brand.logo.pickTitle"),
        t("brand.logo.filter"),
        t("brand.logo.allFiles"),
      ),
    [services, t],
  );
  const customize = commandView(core, "selectionMenu.customize");
  const sections = SECTIONS.map(([id, key]) => ({ id, label: t(key) }));
  const common = { settings, update, t };
  const realFolders = !services.files.inMemory;

  return (
    <DialogFrame
      title={t("settings.title")}
      size="xl"
      fill
      body="fit"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      dismissOnScrim
      className="vq-settings-dialog"
      footer={<PrimaryButton onClick={onClose}>{t("action.done")}</PrimaryButton>}
    >
      <div className="vq-settings">
        <SettingsSectionNav sections={sections} active={active} onChange={setActive} label={t("settings.sections")} />
        <div
          id={`set-${active}-panel`}
          role="tabpanel"
          aria-labelledby={`set-${active}`}
          className={cx("vq-settings__panel", SCROLL_COLUMN)}
        >
          {active === "appearance" && <AppearanceSection {...common} />}
          {active === "editing" && (
            <EditingSection
              {...common}
              modeCore={modeCoreOf(core)}
              menuCustomizerReason={customize?.enabled ? null : (customize?.reason ?? null)}
              openMenuCustomizer={() => void core.registry.execute("selectionMenu.customize")}
            />
          )}
          {active === "brand" && (
            <BrandSection {...common} logo={logo} warn={(event, fields) => core.log.warn(event, fields)} />
          )}
          {active === "files" && (
            <FilesSection
              t={t}
              chartsFolder={realFolders ? () => services.files.chartsFolder() : undefined}
              chooseChartsFolder={realFolders ? () => core.documents.chooseChartsFolder() : undefined}
            />
          )}
        </div>
      </div>
    </DialogFrame>
  );
}
