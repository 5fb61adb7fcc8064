import { ShortcutsDialog } from "../keys";
import { APP_MENU } from "../menus";
import {
  ComingSoonDialog,
  ConfirmDialog,
  type DialogKind,
  type DialogRender,
  type DialogRequestOf,
  type DialogTable,
} from "../overlays";
import { documentDialogs } from "../document-dialogs";
import { chartImportDialogs } from "../../screens/chart-import";
import type { AppCore } from "../core";
import { buyerCopiesConfig } from "../../seller/buyers/config";
import { lazyScreen } from "./lazy-screen";

/** A dialog's request and its close, as the table hands them to the dialog drawn for it. */
interface RequestProps<K extends DialogKind> {
  readonly request: DialogRequestOf<K>;
  readonly close: () => void;
}

/**
 * The dialog of `kind` from a screen's own dialog table, which `load` brings
 * with the screen when the dialog is first opened and which is made from
 * the core each time it is drawn.
 */
function lazyTableDialog<K extends DialogKind>(kind: K, load: () => Promise<(core: AppCore) => DialogTable>) {
  return lazyScreen(() =>
    load().then(
      (tableOf) =>
        function TableDialog({ core, request, close }: RequestProps<K> & { readonly core: AppCore }) {
          const render = tableOf(core)[kind] as DialogRender<K> | undefined;
          return render?.(request, close) ?? null;
        },
    ),
  );
}

// Most dialogs load when first opened, not with the start screen: print and
// shop pictures with the print pipeline under them, the time-lapse with the video.
const SettingsDialog = lazyScreen(() => import("../../screens/settings").then((m) => m.SettingsDialog));
const MenuCustomizeDialog = lazyScreen(() => import("../../screens/menu-customize").then((m) => m.MenuCustomizeDialog));
const AboutDialog = lazyScreen(() => import("../../screens/help").then((m) => m.AboutDialog));
const AccountDialog = lazyScreen(() => import("../../screens/account").then((m) => m.AccountDialog));
const ChartQuestionDialog = lazyScreen(() => import("../../screens/chart-question").then((m) => m.ChartQuestionDialog));
const ReportDialog = lazyScreen(() =>
  import("../../screens/report").then(
    ({ ReportDialog: Dialog, reportParams }) =>
      function ReportOfRequest({ request, close }: RequestProps<"report">) {
        return <Dialog params={reportParams(request)} onClose={close} />;
      },
  ),
);
const UpdateDialog = lazyScreen(() => import("../../screens/update/dialogs").then((m) => m.UpdateDialog));
const SendToTestersDialog = lazyScreen(() => import("../../screens/share/dialogs").then((m) => m.SendToTestersDialog));
const FollowPhoneDialog = lazyScreen(() => import("../../screens/share/dialogs").then((m) => m.FollowPhoneDialog));
const ShopPicturesDialog = lazyScreen(() => import("../../screens/shop-pictures").then((m) => m.ShopPicturesDialog));
const OtherSizesDialog = lazyScreen(() => import("../../screens/other-sizes").then((m) => m.OtherSizesDialog));
const BuyerCopiesOfTab = lazyTableDialog("buyerCopies", () =>
  import("../../screens/buyer-copies").then(
    ({ buyerCopiesDialogs }) =>
      (core: AppCore) =>
        buyerCopiesDialogs({
          services: core.services,
          documents: core.documents,
          overlays: core.overlays,
          log: core.log,
          t: core.t,
          config: () => buyerCopiesConfig(core.remoteConfig.config.flags.buyerCopies),
          advanced: () => core.settings.get().mode.value === "advanced",
        }),
  ),
);
const LeakCheck = lazyTableDialog("checkLeak", () =>
  import("../../screens/leak-check").then(
    ({ leakCheckDialogs }) =>
      (core: AppCore) =>
        leakCheckDialogs({
          services: core.services,
          overlays: core.overlays,
          log: core.log,
          t: core.t,
          config: () => buyerCopiesConfig(core.remoteConfig.config.flags.buyerCopies),
          locale: navigator.language,
        }),
  ),
);
const PrintDialogOfTab = lazyTableDialog("print", () =>
  import("../../screens/print-dialog").then(
    ({ printDialogs, systemPrintThrough }) =>
      (core: AppCore) =>
        printDialogs({
          services: core.services,
          documents: core.documents,
          overlays: core.overlays,
          log: core.log,
          t: core.t,
          systemPrint: systemPrintThrough(core.services.shell),
          brandKit: () => core.settings.get().brand,
          saveBrandKit: (brand) => core.settings.update((settings) => ({ ...settings, brand })),
          finishedRedesign: () => core.remoteConfig.config.flags.finishedLook.redesign,
          colorCheckSettings: () => core.remoteConfig.config.flags.colorCheck,
          runCommand: (id) => void core.registry.execute(id),
          garmentNoticeLine: () => {
            const { beta, printLine } = core.remoteConfig.config.flags.patternMaker;
            return beta ? printLine : null;
          },
        }),
  ),
);
const SkeinDialogOfTab = lazyTableDialog("skein", () =>
  import("../../screens/photo-tools").then(
    ({ skeinDialogs }) =>
      (core: AppCore) =>
        skeinDialogs({
          documents: core.documents,
          files: core.services.files,
          overlays: core.overlays,
          registry: core.registry,
          log: core.log,
          t: core.t,
          platform: core.platform,
          settings: () => core.remoteConfig.config.flags.skeinMatch,
        }),
  ),
);
const GaugeDialogOfTab = lazyTableDialog("gauge", () =>
  import("../../screens/photo-tools").then(
    ({ gaugeDialogs }) =>
      (core: AppCore) =>
        gaugeDialogs({
          documents: core.documents,
          files: core.services.files,
          overlays: core.overlays,
          log: core.log,
          t: core.t,
          platform: core.platform,
          settings: () => core.remoteConfig.config.flags.gaugePhoto,
        }),
  ),
);
const MyYarnOfCore = lazyTableDialog("myYarn", () =>
  Promise.all([import("../../screens/my-yarn"), import("../../document/yarn-library")]).then(
    ([{ myYarnDialogs }, { hiddenLineIds, libraryWithout }]) =>
      (core: AppCore) =>
        myYarnDialogs({
          stash: () => core.materials.stash,
          settings: () => core.materials.stashSettings(),
          library: () => libraryWithout(hiddenLineIds(core.remoteConfig.config.flags.yarnLibrary)),
          activeChart: () => {
            const tab = core.documents.activeChart;
            return tab?.doc ? { name: tab.name, pattern: tab.doc.pattern } : null;
          },
          showToast: (toast) => void core.overlays.showToast(toast),
          t: core.t,
        }),
  ),
);
const CombineDialogOfCore = lazyScreen(() =>
  import("../../screens/pattern-maker").then(
    ({ CombineDialog }) =>
      function CombineOfCore({ core, close }: RequestProps<"pmCombine"> & { readonly core: AppCore }) {
        return <CombineDialog core={core} close={close} locale={navigator.language} />;
      },
  ),
);
const FinishedDialogOfSet = lazyScreen(() =>
  import("../../screens/pattern-maker").then(
    ({ FinishedDialog, asGarmentRef }) =>
      function FinishedOfSet({ request, close }: RequestProps<"pmFinished">) {
        const gref = asGarmentRef(request.ref);
        return gref ? <FinishedDialog gref={gref} close={close} /> : null;
      },
  ),
);
const videoDialogs = () =>
  import("../../screens/timelapse-dialog").then(
    ({ timelapseDialogs }) =>
      () =>
        timelapseDialogs(),
  );
const TimelapseDialogOfTab = lazyTableDialog("timelapse", videoDialogs);
const GarmentVideoDialogOfSet = lazyTableDialog("pmTimelapse", videoDialogs);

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
      settings: (request, close) => <SettingsDialog section={request.section} onClose={close} />,
      about: (_request, close) => <AboutDialog onClose={close} />,
      update: (_request, close) => <UpdateDialog onClose={close} />,
      account: (_request, close) => <AccountDialog onClose={close} />,
      report: (request, close) => <ReportDialog request={request} close={close} />,
      sendToTesters: (_request, close) => <SendToTestersDialog onClose={close} />,
      followPhone: (_request, close) => <FollowPhoneDialog onClose={close} />,
      selectionMenu: (_request, close) => <MenuCustomizeDialog onClose={close} />,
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
      print: (request, close) => <PrintDialogOfTab core={core} request={request} close={close} />,
      buyerCopies: (request, close) => <BuyerCopiesOfTab core={core} request={request} close={close} />,
      checkLeak: (request, close) => <LeakCheck core={core} request={request} close={close} />,
      timelapse: (request, close) => <TimelapseDialogOfTab core={core} request={request} close={close} />,
      skein: (request, close) => <SkeinDialogOfTab core={core} request={request} close={close} />,
      gauge: (request, close) => <GaugeDialogOfTab core={core} request={request} close={close} />,
      shopPictures: (_request, close) => <ShopPicturesDialog onClose={close} />,
      otherSizes: (_request, close) => <OtherSizesDialog onClose={close} />,
      myYarn: (request, close) => <MyYarnOfCore core={core} request={request} close={close} />,
      pmCombine: (request, close) => <CombineDialogOfCore core={core} request={request} close={close} />,
      pmFinished: (request, close) => <FinishedDialogOfSet request={request} close={close} />,
      pmTimelapse: (request, close) => <GarmentVideoDialogOfSet core={core} request={request} close={close} />,
    };
    tables.set(core, table);
  }
  return table;
}
