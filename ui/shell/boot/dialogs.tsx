import { ShortcutsDialog } from "../keys";
import { APP_MENU } from "../menus";
import { ComingSoonDialog, ConfirmDialog, type DialogTable } from "../overlays";
import { documentDialogs } from "../document-dialogs";
import { chartImportDialogs } from "../../screens/chart-import";
import { AboutDialog } from "../../screens/help";
import { SettingsDialog } from "../../screens/settings";
import { UpdateDialog } from "../../screens/update";
import { MenuCustomizeDialog } from "../../screens/menu-customize";
import { printDialogs, systemPrintThrough } from "../../screens/print-dialog";
import type { AppCore } from "../core";

const tables = new WeakMap<AppCore, DialogTable>();

/**
 * The dialog of every kind drawn so far, merged from the subsystems that
 * draw them; one table per `core`, shared by the overlay layer and the
 * commands that ask whether a kind can be shown.
 */
export function dialogTableFor(core: AppCore): DialogTable {
  let table = tables.get(core);
  if (!table) {
    const { documents, recovery, recents, t, registry, platform } = core;
    table = {
      shortcuts: (_request, close) => (
        <ShortcutsDialog registry={registry} menus={APP_MENU} t={t} platform={platform} close={close} />
      ),
      comingSoon: (request, close) => (
        <ComingSoonDialog feature={request.feature} close={close} t={t} registry={registry} />
      ),
      confirm: (request) => (
        <ConfirmDialog
          title={request.title}
          body={request.body}
          confirmLabel={request.confirmLabel}
          resolve={request.resolve}
          t={t}
        />
      ),
      settings: (_request, close) => <SettingsDialog onClose={close} />,
      about: (_request, close) => <AboutDialog onClose={close} />,
      update: (_request, close) => <UpdateDialog onClose={close} />,
      selectionMenu: (_request, close) => <MenuCustomizeDialog onClose={close} />,
      ...documentDialogs({
        recovery,
        recents,
        reopen: (candidates) => documents.reopenRecovered(candidates),
        t,
        locale: navigator.language,
        platform,
      }),
      ...chartImportDialogs(t),
      ...printDialogs({
        services: core.services,
        documents,
        overlays: core.overlays,
        log: core.log,
        t,
        systemPrint: systemPrintThrough(core.services.shell),
        brandKit: () => core.settings.get().brand,
      }),
    };
    tables.set(core, table);
  }
  return table;
}
