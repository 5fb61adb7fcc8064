import { commandFailureHandler, createCommandRegistry, platformKeyLabels } from "../commands";
import { advancedBlockedHandler, currentUiMode, type ModeToastCore } from "../editing-mode";
import { createKeyDispatcher } from "../keys";
import { AppLog } from "../log";
import { createOverlayStore } from "../overlays";
import { loadOnce } from "../../base/load-once";
import type { Services } from "../../base/services/types";
import { SettingsStore } from "../settings";
import { DiagnosticsStore, LayoutStore, ListeningStore, StatusStore } from "../stores";
import { ClipArtPrefs, LibraryStore } from "../../fonts/stores";
import { buildCatalogue, createTranslator } from "../text";
import { DocumentsManager } from "../../app/manager";
import { CHART_AND_DESIGN_EXTENSIONS } from "../../app/chart-import";
import { openPdfForChart, openPickedPicture, type IntakeCore } from "../intake";
import { chartImportFlow } from "../../screens/chart-import";
import { DocumentLocks, RecentsStore, RecoveryStore, RevertStore, type RecoveryCandidate } from "../../app/persistence";
import { copyProgressToRecents, ProgressStore } from "../../app/progress";
import { materialsServicesFor } from "../../yarn/stores";
import { loadingChartSerializer } from "../../document/garment";
import { setBrandLogoSource } from "../../seller/brand/index";
import { editorStrings, type AppCore, type MenuApi } from "../core";
import { createServices } from "../services";
import { AccountStore } from "../account";
import { reportLimits, SupportOutbox } from "../support";
import { ServiceCallClient } from "../service-calls";
import { createStoreDownloads } from "../store-downloads";
import { offeredPackLibrary } from "./graphic-packs";
import { builtKeys, serviceSignatures, startRemoteConfig } from "./remote-config";
import { SHELL_TABLE_EN } from "./shell-table";
import { takeLaunchRequests, type LaunchRequests } from "./launch-requests";

export interface BootOptions {
  readonly services?: () => Promise<Services>;
  readonly editorStrings?: () => Promise<Readonly<Record<string, string>> | null>;
  readonly window?: Window;
}

export interface Booted {
  readonly core: AppCore;
  readonly menuApi: MenuApi;
  /** The running program's version; empty when it cannot be read. */
  readonly appVersion: string;
  /** The crash-recovery candidates of earlier runs, looked for while boot goes on (empty when the lookup failed). */
  readonly recoveryCandidates: Promise<RecoveryCandidate[]>;
  /** What the launch asks to open, answered before boot ends. */
  readonly launch: LaunchRequests;
}

const COARSE_POINTER = "(pointer: coarse)";

/** The active chart's loaded document, as the editing mode reads it. */
const activeDoc = (documents: DocumentsManager) => {
  const doc = documents.activeChart?.doc;
  return doc ? { doc } : null;
};

/**
 * Builds every long-lived object of the interface, in order, and gathers
 * them into `core`. Steps that cannot fail the boot (settings, editor
 * strings, log attachment, version, home folder) fall back quietly; a
 * failure anywhere else leaves the window without an interface.
 */
export async function bootApp(options: BootOptions = {}): Promise<Booted> {
  const win = options.window ?? window;
  // The editor's texts load beside the first steps; the translator waits for them.
  const stringsLoad = (options.editorStrings ?? editorStrings)();
  const services = await (options.services ?? createServices)();
  const locale = win.navigator.language || "en-US";
  const platform = services.platform.os;
  const recents = new RecentsStore(services.storage);
  const progress = new ProgressStore(services.storage);
  const instanceId = crypto.randomUUID();
  const recovery = new RecoveryStore({ storage: services.storage, instanceId });
  // Nothing is open yet: the earlier runs' work is looked for beside the boot,
  // and the start-up sequence starts this run's session once it is found.
  const recoveryCandidates = recovery.findCandidates().catch((): RecoveryCandidate[] => []);
  const launch = takeLaunchRequests(services);
  // None of these needs another's answer, and each is a round trip to the
  // host, so they run together; a failure still fails the boot as before.
  const [graphicPacks, settings, strings, homeDir, appVersion, keys, , , , hostName] = await Promise.all([
    offeredPackLibrary(services),
    SettingsStore.load(services.storage, locale),
    stringsLoad,
    services.homeDir().catch(() => null),
    services.appVersion().catch(() => ""),
    builtKeys(services),
    recents.load(),
    progress.load(),
    launch.answered,
    services.osDetails?.().then(
      (details) => details.host ?? null,
      () => null,
    ) ?? null,
  ]);
  const t = createTranslator(buildCatalogue(SHELL_TABLE_EN, strings), { platformKeys: platformKeyLabels(platform) });
  // The settings keep the version that ran last; set before the first render,
  // which would otherwise draw the whole frame again for it.
  if (appVersion && settings.get().lastSeenVersion !== appVersion) {
    settings.update((current) => ({ ...current, lastSeenVersion: appVersion }));
  }

  const scrub = { homeDir, hostName };
  const log = new AppLog();
  // The log's lines reach its files from here on; the clean-up of old day
  // files runs beside the remote settings' cache read.
  const attached = log.attach(services.storage, scrub).catch(() => undefined);
  log.info("app.start", { version: appVersion, os: platform, runtime: services.platform.runtime });
  // The brand logo is read from the configuration scope by print, picture exports and shop pictures alike.
  setBrandLogoSource({ storage: services.storage, log });

  // One call client over the service channel, shared by what calls the service.
  const serviceClient = new ServiceCallClient(services.api);
  const signed = await serviceSignatures(services, keys, log);
  const remoteConfig = await startRemoteConfig({ services, log, appVersion, client: serviceClient, signed });
  await attached;

  const overlays = createOverlayStore();
  const status = new StatusStore();
  const diagnostics = new DiagnosticsStore();
  const layout = new LayoutStore();

  copyProgressToRecents(progress, recents);
  const reverts = new RevertStore(services.storage);
  void reverts.load();
  const locks = new DocumentLocks({
    storage: services.storage,
    instanceId,
    ignoreCase: platform === "windows",
    processes: services.processes,
  });

  // Only the editor letters a chart: its fonts are made when its host first
  // loads, with the remote settings as they were at start.
  const configAtStart = { config: remoteConfig.config };
  const lettering = loadOnce(() =>
    import("./lettering-fonts").then(({ createLetteringFonts }) =>
      createLetteringFonts({
        services,
        t,
        log,
        remoteConfig: configAtStart,
        signed,
        activePattern: () => documents.activeChart?.doc?.pattern ?? null,
      }),
    ),
  );

  const library = new LibraryStore(services.storage, log);
  const clipArtPrefs = new ClipArtPrefs(services.storage, (what, fields) => log.warn(what, fields));

  const registry = createCommandRegistry({ onError: commandFailureHandler({ log, overlays, t }) });

  // Only a save draws a thumbnail, so the drawing loads with the first one.
  const serializer = loadingChartSerializer({
    renderThumbnail: (pattern) =>
      import("../../render/picture/thumbnail").then(({ renderChartThumbnail }) => renderChartThumbnail(pattern)),
  });
  // The import flow needs the manager it hands charts to; the manager's open
  // dialog hands it picked chart files of other programs.
  let importChart: AppCore["importChart"] = async () => {};
  const documents = new DocumentsManager({
    services,
    t,
    log,
    recents,
    recovery,
    locks,
    reverts,
    progress,
    serializer,
    getSettings: () => settings.get(),
    ui: {
      chartReady: (tabId) => overlays.focusChart(tabId),
      toast: (toast) => void overlays.showToast(toast),
      announce: (text) => overlays.announce(text),
      confirmSaveChanges: (items) => overlays.confirmSaveChanges(items),
      confirmCloseUnsaved: (name) => overlays.confirmCloseUnsaved(name),
      importChartFile: (file) => importChart(file),
      importChartExtensions: CHART_AND_DESIGN_EXTENSIONS,
      importChartPhoto: (file): Promise<void> => openPdfForChart({ t, overlays, services, documents }, file),
      importChartPhotoExtensions: ["pdf"],
    },
  });
  // Designs picked in the open and import dialogs go where dropped ones go.
  const intake: IntakeCore = { t, platform, log, overlays, documents };
  importChart = chartImportFlow({
    services,
    documents,
    t,
    log,
    settings,
    overlays,
    openDesign: (file) => openPickedPicture(intake, services.files, file),
  });

  const menuApi: MenuApi = { current: null };
  const coarsePointer = win.matchMedia?.(COARSE_POINTER).matches ?? false;

  const modeCore: ModeToastCore = {
    settings,
    registry,
    t,
    overlays,
    documents: { activeChart: () => activeDoc(documents) },
  };
  const dispatcher = createKeyDispatcher(win, {
    registry,
    platform,
    getUiMode: () => currentUiMode(modeCore),
    onAdvancedBlocked: advancedBlockedHandler(modeCore),
    onMenuBarActivate: () => menuApi.current?.activate(),
    onMenuMnemonic: (letter) => menuApi.current?.openByMnemonic(letter) ?? false,
    guardBrowserKeys: true,
  });

  const account = new AccountStore(serviceClient, services.accountKeyring ?? null);
  account.subscribe(() => registry.notifyStateChanged());
  // Nothing waits on signing in again with the kept token.
  void account.restore();
  const storeDownloads = createStoreDownloads({
    services,
    calls: serviceClient,
    identity: () => {
      const profile = account.getSnapshot().profile;
      const token = account.accessToken();
      return profile && token ? { id: profile.id, token } : null;
    },
    deserialize: (bytes) => serializer.deserialize(bytes),
    parseGraphicsPack: () => Promise.reject(new Error("this build reads no graphics packs")),
    openStoreNative: (bytes, canInsert) => documents.openStoreNative(bytes, canInsert),
    log,
  });
  const supportOutbox = new SupportOutbox({
    storage: services.storage,
    api: services.api,
    log,
    enabled: () => reportLimits(remoteConfig.config) !== undefined,
    onResult: (result) =>
      overlays.showToast(
        result.kind === "sent"
          ? {
              kind: "success",
              message: result.ticket ? t("report.queue.sentRef", { ref: result.ticket }) : t("report.queue.sent"),
            }
          : { message: t("report.queue.dropped") },
      ),
    window: win,
  });
  // The Help menu names the number of waiting reports.
  supportOutbox.subscribe(() => registry.notifyStateChanged());
  const core: AppCore = {
    services,
    t,
    platform,
    settings,
    log,
    overlays,
    status,
    listening: new ListeningStore(),
    diagnostics,
    layout,
    scrub,
    coarsePointer,
    registry,
    dispatcher,
    documents,
    recents,
    recovery,
    progress,
    account,
    remoteConfig,
    supportOutbox,
    ...(storeDownloads ? { storeDownloads } : {}),
    lettering,
    library,
    clipArtPrefs,
    materials: materialsServicesFor(services, {
      log: (event, fields) => log.warn(event, fields),
      flags: () => remoteConfig.config.flags,
    }),
    ...(graphicPacks ? { graphicPacks } : {}),
    importChart: (file) => importChart(file),
  };
  return { core, menuApi, appVersion, recoveryCandidates, launch };
}
