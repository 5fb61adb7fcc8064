import { Icon, IconButton, SegmentedControl, useTooltipAnchor } from "../components";
import { currentUiMode, setUiMode, type UiMode } from "../editing-mode";
import { useCore, useSettings } from "../core";
import { modeCoreOf } from "../app-commands";
import { runFromMenu } from "../menus";
import { commandView, unavailableReason, useRegistryVersion } from "./shell-core";

/** The header's tools: the palette opener, the editing mode switch, settings and the side panel toggle. */
export function TabTools({ compact, chartActive }: { readonly compact: boolean; readonly chartActive: boolean }) {
  const core = useCore();
  useSettings();
  useRegistryVersion(core);
  const { t, overlays } = core;
  const palette = commandView(core, "app.commandPalette");
  const settings = commandView(core, "app.settings");
  const inspector = chartActive ? commandView(core, "view.inspector") : null;
  const modeCore = modeCoreOf(core);
  const paletteReason = unavailableReason(palette);
  const openPalette = () => overlays.setPalette(true);
  const opener = useTooltipAnchor<HTMLButtonElement>(
    { label: t("topbar.search.label"), hint: paletteReason ?? undefined, shortcut: palette?.shortcut ?? undefined },
    paletteReason === null ? openPalette : undefined,
  );
  return (
    <div className="vq-tab-tools" data-compact={compact ? "" : undefined}>
      {compact ? (
        <IconButton
          icon="search"
          label={t("topbar.search.label")}
          shortcut={palette?.shortcut ?? undefined}
          disabledReason={paletteReason}
          onClick={openPalette}
        />
      ) : (
        <button
          type="button"
          className="vq-palette-opener"
          aria-keyshortcuts={palette?.ariaShortcut ?? undefined}
          aria-disabled={paletteReason === null ? undefined : true}
          {...opener}
        >
          <Icon name="search" className="vq-palette-opener__icon" />
          <span className="vq-palette-opener__placeholder">{t("topbar.search.placeholder")}</span>
          {palette?.shortcut && <kbd className="vq-palette-opener__keys">{palette.shortcut.replaceAll("+", " ")}</kbd>}
        </button>
      )}
      <SegmentedControl<UiMode>
        label={t("mode.label")}
        options={[
          { value: "simple", label: t("mode.simple") },
          { value: "advanced", label: t("mode.advanced") },
        ]}
        value={currentUiMode(modeCore)}
        onChange={(mode) => setUiMode(modeCore, mode)}
      />
      <IconButton
        icon="settings"
        label={t("cmd.settings")}
        data-vq-settings="gear"
        shortcut={settings?.shortcut ?? undefined}
        ariaShortcut={settings?.ariaShortcut ?? undefined}
        disabledReason={unavailableReason(settings)}
        onClick={() => runFromMenu(core, "app.settings")}
      />
      {inspector && (
        <IconButton
          icon="panel-right"
          label={inspector.label}
          shortcut={inspector.shortcut ?? undefined}
          ariaShortcut={inspector.ariaShortcut ?? undefined}
          pressed={inspector.checked === true}
          disabled={!inspector.enabled}
          onClick={() => runFromMenu(core, "view.inspector")}
        />
      )}
    </div>
  );
}
