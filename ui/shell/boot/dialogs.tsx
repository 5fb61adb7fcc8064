import { lazy, Suspense, type ReactNode } from "react";
import { ShortcutsDialog } from "../keys";
import { APP_MENU } from "../menus";
import { ComingSoonDialog, ConfirmDialog, type DialogRequestOf, type DialogTable } from "../overlays";
import { documentDialogs } from "../document-dialogs";
import { chartImportDialogs } from "../../screens/chart-import";
import { ChartQuestionDialog } from "../../screens/chart-question";
import { AboutDialog } from "../../screens/help";
import { UpdateDialog } from "../../screens/update";
import { AccountDialog } from "../../screens/account";
import { ReportDialog, reportParams } from "../../screens/report";
import { FollowPhoneDialog, SendToTestersDialog } from "../../screens/share";
import type { AppCore } from "../core";
import { buyerCopiesConfig } from "../../seller/buyers/config";

// The settings, menu, print, shop pictures and time-lapse dialogs (print and shop
// pictures with the print pipeline under them, the time-lapse with the video) load
// when first opened, not with the start screen.
const SettingsDialog = lazy(() => import("../../screens/settings").then((m) => ({ default: m.SettingsDialog })));
const MenuCustomizeDialog = lazy(() =>
  import("../../screens/menu-customize").then((m) => ({ default: m.MenuCustomizeDialog })),
);
interface PrintDialogProps {
  readonly core: AppCore;
  readonly request: DialogRequestOf<"print">;
  readonly close: () => void;
}
interface BuyerCopiesProps {
  readonly core: AppCore;
  readonly request: DialogRequestOf<"buyerCopies">;
  readonly close: () => void;
}
const BuyerCopiesOfTab = lazy(() =>
  import("../../screens/buyer-copies").then(({ buyerCopiesDialogs }) => ({
    default: function BuyerCopiesOfTab({ core, request, close }: BuyerCopiesProps) {
      const table = buyerCopiesDialogs({
        services: core.services,
        documents: core.documents,
        overlays: core.overlays,
        log: core.log,
        t: core.t,
        config: () => buyerCopiesConfig(core.remoteConfig.config.flags.buyerCopies),
        advanced: () => core.settings.get().mode.value === "advanced",
      });
      return table.buyerCopies?.(request, close) ?? null;
    },
  })),
);
interface LeakCheckProps {
  readonly core: AppCore;
  readonly request: DialogRequestOf<"checkLeak">;
  readonly close: () => void;
}
const LeakCheck = lazy(() =>
  import("../../screens/leak-check").then(({ leakCheckDialogs }) => ({
    default: function LeakCheck({ core, request, close }: LeakCheckProps) {
      const table = leakCheckDialogs({
        services: core.services,
        overlays: core.overlays,
        log: core.log,
        t: core.t,
        config: () => buyerCopiesConfig(core.remoteConfig.config.flags.buyerCopies),
        locale: navigator.language,
      });
      return table.checkLeak?.(request, close) ?? null;
    },
  })),
);
const PrintDialogOfTab = lazy(() =>
  import("../../screens/print-dialog").then(({ printDialogs, systemPrintThrough }) => ({
    default: function PrintDialogOfTab({ core, request, close }: PrintDialogProps) {
      const table = printDialogs({
        services: core.services,
        documents: core.documents,
        overlays: core.overlays,
        log: core.log,
        t: core.t,
        systemPrint: systemPrintThrough(core.services.shell),
        brandKit: () => core.settings.get().brand,
        saveBrandKit: (brand) => core.settings.update((settings) => ({ ...settings, brand })),
      });
      return table.print?.(request, close) ?? null;
    },
  })),
);

const ShopPicturesDialog = lazy(() =>
  import("../../screens/shop-pictures").then((m) => ({ default: m.ShopPicturesDialog })),
);

const TimelapseDialogOfTab = lazy(() =>
  import("../../screens/timelapse-dialog").then(({ timelapseDialogs }) => ({
    default: function TimelapseDialogOfTab({
      request,
      close,
    }: Omit<PrintDialogProps, "core" | "request"> & {
      readonly request: DialogRequestOf<"timelapse">;
    }) {
      return timelapseDialogs().timelapse?.(request, close) ?? null;
    },
  })),
);

/** A dialog that loads on first use; nothing is drawn until it has loaded. */
const loading = (dialog: ReactNode) => <Suspense fallback={null}>{dialog}</Suspense>;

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
      settings: (_request, close) => loading(<SettingsDialog onClose={close} />),
      about: (_request, close) => <AboutDialog onClose={close} />,
      update: (_request, close) => <UpdateDialog onClose={close} />,
      account: (_request, close) => <AccountDialog onClose={close} />,
      report: (request, close) => <ReportDialog params={reportParams(request)} onClose={close} />,
      sendToTesters: (_request, close) => <SendToTestersDialog onClose={close} />,
      followPhone: (_request, close) => <FollowPhoneDialog onClose={close} />,
      selectionMenu: (_request, close) => loading(<MenuCustomizeDialog onClose={close} />),
      ...documentDialogs({
        recovery,
        recents,
        reopen: (candidates) => documents.reopenRecovered(candidates),
        t,
        locale: navigator.language,
        platform,
        sendReport: (crashLine) => core.overlays.openDialog({ kind: "report", crash: crashLine }),
      }),
      ...chartImportDialogs(t),
      chartPhotoQuestion: (request) => (
        <ChartQuestionDialog fileName={request.fileName} resolve={request.resolve} t={t} />
      ),
      print: (request, close) => loading(<PrintDialogOfTab core={core} request={request} close={close} />),
      buyerCopies: (request, close) => loading(<BuyerCopiesOfTab core={core} request={request} close={close} />),
      checkLeak: (request, close) => loading(<LeakCheck core={core} request={request} close={close} />),
      timelapse: (request, close) => loading(<TimelapseDialogOfTab request={request} close={close} />),
      shopPictures: (_request, close) => loading(<ShopPicturesDialog onClose={close} />),
    };
    tables.set(core, table);
  }
  return table;
}
