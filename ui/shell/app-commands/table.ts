// The application's own commands: they exist whether or not a chart is open.
import { isCommandChecked, type CommandDefinition, type KeyShortcut } from "../commands";
import { modeToggleCommand } from "../editing-mode";
import { modeCoreOf } from "./mode-core";
import type { DialogKind, DialogRequest } from "../overlays";
import { MISSING, guarded, unavailable } from "./missing";
import { chartRules, firstReason, type Rule } from "./rules";
import type { DrawFinishedPicture, DrawPicture } from "./save-picture";
import { helpArticleUrl, openHelp, openSourceNotices, privacyUrl } from "../help-links";
import { openChartPhoto, startPhotoFlow, startPortraitFlow } from "../intake";
import type { AppCommandHooks, AppCommandsCore } from "./types";

const KEYWORDS = {
  portraitStudio: ["portrait", "face", "photo", "picture"],
  pastePicture: ["paste", "picture", "image", "photo", "clipboard", "screenshot", "snip"],
  importChart: ["import", "chart", "pat", "cross stitch", "bring in", "existing", "convert", "open"],
  importChartPhoto: ["import", "chart", "photo", "pdf", "bring in a chart", "scan", "printed"],
  openPdf: ["pdf", "pattern", "read"],
  matchSkein: ["skein", "match yarn", "photo of yarn", "yarn color", "white paper"],
  measureGauge: ["gauge", "swatch", "stitches per inch", "rows per inch", "tension", "ruler"],
  buyerCopies: ["buyer", "buyers", "licensed to", "license", "licence", "watermark", "copies", "piracy", "order"],
  checkLeak: ["leak", "leaked", "piracy", "pirated", "who shared", "stolen", "check", "mark"],
  timelapse: ["video", "time-lapse", "timelapse", "reel", "tiktok", "mp4", "making of", "animation"],
  otherSizes: ["sizes", "size", "baby", "throw", "twin", "queen", "king", "resize", "bigger", "smaller", "blanket"],
  customize: ["right-click", "context menu", "long-press", "selection menu"],
  signIn: ["account", "log in", "login", "sign up", "create account"],
} as const;

const mod = (key: string, extra: Omit<KeyShortcut, "key" | "mod"> = {}): KeyShortcut => ({ key, mod: true, ...extra });
const TAB_CONTEXT = ["tab"] as const;

export interface AppCommandOptions {
  /** Draws and encodes chart pictures (tests pass their own). */
  readonly drawPicture?: DrawPicture;
  readonly drawFinishedPicture?: DrawFinishedPicture;
}

const PASTE_PICTURE = {
  id: "edit.pastePicture",
  labelKey: "photo.paste.menu",
  hintKey: "photo.paste.hint",
  group: "edit",
  icon: "clipboard-paste",
  keywords: KEYWORDS.pastePicture,
} as const;

/** Paste picture, when the picture intake is there to run it. */
const pasteCommand = (paste: AppCommandHooks["pastePicture"]): CommandDefinition =>
  paste ? { ...PASTE_PICTURE, run: () => void paste() } : unavailable(PASTE_PICTURE, MISSING.pastePicture);

/** The application command table, in its order. */
export function createAppCommands(
  core: AppCommandsCore,
  hooks: AppCommandHooks,
  options: AppCommandOptions = {},
): CommandDefinition[] {
  const { documents, overlays, services } = core;
  const rules = chartRules(documents);
  const tab = () => documents.activeChart;
  const activeId = () => documents.active?.id;

  /** A rule passing only while the overlay layer draws that dialog kind. */
  const drawn =
    (kind: DialogKind): Rule =>
    () =>
      hooks.canShowDialog(kind) ? null : `shell.missing.${kind}`;
  const open = (request: DialogRequest) => () => overlays.openDialog(request);
  const dialog = (kind: Extract<DialogKind, "settings" | "about" | "update" | "selectionMenu" | "checkLeak">) => ({
    ...guarded(drawn(kind)),
    run: open({ kind }),
  });
  const chartDialog = (kind: Extract<DialogKind, "print" | "shopPictures" | "buyerCopies" | "timelapse">) => ({
    ...guarded(() => firstReason(drawn(kind), rules.hasChart)),
    run: open({ kind }),
  });
  const openUrl = (url: string) => services.shell.openUrl(url);
  const toast = (message: string) => void overlays.showToast({ message });
  /** Opens an editor panel through the chart editor's own command, or says it is coming where the editor has none. */
  const editorPanelCommand = (
    id: string,
    labelKey: string,
    icon: string,
    editorId: string,
    feature: "instructions" | "progress",
  ): CommandDefinition => ({
    id,
    labelKey,
    group: "instructions",
    icon,
    ...guarded(rules.hasChart),
    isChecked: () => isCommandChecked(core.registry.get(editorId)) === true,
    run: () =>
      core.registry.get(editorId)
        ? core.registry.execute(editorId)
        : overlays.openDialog({ kind: "comingSoon", feature }),
  });
  const onTab = (action: (id: string) => unknown) => () => {
    const id = tab()?.id;
    if (id !== undefined) return action(id);
  };

  return [
    {
      id: "file.newChart",
      labelKey: "cmd.newChart",
      group: "file",
      icon: "file-plus",
      shortcuts: [mod("n")],
      run: () => void documents.openNewPattern(),
    },
    {
      id: "file.newFromPhoto",
      labelKey: "cmd.newFromPhoto",
      group: "file",
      icon: "image",
      shortcuts: [mod("n", { shift: true })],
      // The start tab's photo path asks for the picture.
      run: () => startPhotoFlow(core),
    },
    {
      id: "file.portraitStudio",
      labelKey: "cmd.portraitStudio",
      group: "file",
      icon: "image",
      keywords: KEYWORDS.portraitStudio,
      // The start tab asks for the picture and opens it in portrait mode.
      run: () => startPortraitFlow(core),
    },
    pasteCommand(hooks.pastePicture),
    {
      id: "file.importChart",
      labelKey: "chartImport.menu",
      group: "file",
      icon: "file-input",
      keywords: KEYWORDS.importChart,
      ...guarded(() => (core.importChart ? null : MISSING.importChart)),
      run: () => core.importChart?.(),
    },
    {
      id: "file.importChartPhoto",
      labelKey: "cmd.importChartPhoto",
      group: "file",
      icon: "scan",
      keywords: KEYWORDS.importChartPhoto,
      // The start tab's chart-photo screen asks for the file.
      run: () => openChartPhoto(core),
    },
    {
      id: "file.open",
      labelKey: "cmd.open",
      group: "file",
      icon: "folder-open",
      shortcuts: [mod("o")],
      run: () => documents.openWithPicker(),
    },
    {
      id: "file.openPdf",
      labelKey: "reader.open",
      group: "file",
      icon: "file-text",
      keywords: KEYWORDS.openPdf,
      run: async () => {
        const picked = await services.files.pickFile({
          title: core.t("reader.open.title"),
          filterName: core.t("reader.fileFilter.pdf"),
          extensions: ["pdf"],
          allFilesName: core.t("shell.openDialog.allFiles"),
        });
        if (picked) documents.openPdf(picked.path, picked.name);
      },
    },
    {
      id: "file.save",
      labelKey: "cmd.save",
      group: "file",
      icon: "save",
      shortcuts: [mod("s")],
      ...guarded(rules.hasChart),
      run: onTab(documents.saveNow),
    },
    {
      id: "file.saveAs",
      labelKey: "cmd.saveAs",
      group: "file",
      shortcuts: [mod("s", { shift: true })],
      ...guarded(rules.saveAs),
      run: onTab(documents.saveAs),
    },
    {
      id: "file.revert",
      labelKey: "cmd.revert",
      group: "file",
      icon: "rotate-ccw",
      ...guarded(rules.revert),
      run: onTab(async (id) => {
        const question = {
          title: core.t("confirm.revert.title"),
          body: core.t("confirm.revert.body"),
          confirmLabel: core.t("confirm.revert.action"),
        };
        if ((await overlays.confirm(question)) !== "confirm" || !(await documents.revert(id))) return;
        const doc = documents.activeChart?.id === id ? documents.activeChart.doc : null;
        overlays.showToast({
          message: core.t("history.revert"),
          action: { label: core.t("toast.undo"), run: () => void doc?.undo() },
        });
      }),
    },
    {
      id: "file.export",
      labelKey: "cmd.print",
      group: "file",
      icon: "printer",
      shortcuts: [mod("p")],
      ...chartDialog("print"),
    },
    {
      id: "color.matchSkein",
      labelKey: "cmd.matchSkein",
      group: "palette",
      icon: "camera",
      keywords: KEYWORDS.matchSkein,
      ...guarded(rules.untracked),
      run: (args) =>
        overlays.openDialog({ kind: "skein", paletteKey: Number.isInteger(args?.key) ? (args!.key as number) : null }),
    },
    {
      id: "chart.measureGauge",
      labelKey: "cmd.measureGauge",
      group: "chart",
      icon: "ruler",
      keywords: KEYWORDS.measureGauge,
      ...guarded(rules.gauge),
      run: open({ kind: "gauge" }),
    },
    {
      id: "file.shopPictures",
      labelKey: "cmd.shopPictures",
      group: "file",
      icon: "images",
      ...chartDialog("shopPictures"),
    },
    {
      id: "file.buyerCopies",
      labelKey: "cmd.buyerCopies",
      group: "file",
      icon: "stamp",
      keywords: KEYWORDS.buyerCopies,
      ...chartDialog("buyerCopies"),
    },
    {
      id: "file.checkLeak",
      labelKey: "cmd.checkLeak",
      group: "file",
      icon: "file-search",
      keywords: KEYWORDS.checkLeak,
      ...dialog("checkLeak"),
    },
    {
      id: "file.timelapse",
      labelKey: "cmd.timelapse",
      group: "file",
      icon: "film",
      keywords: KEYWORDS.timelapse,
      ...chartDialog("timelapse"),
    },
    {
      id: "chart.otherSizes",
      labelKey: "cmd.otherSizes",
      group: "file",
      icon: "scaling",
      keywords: KEYWORDS.otherSizes,
      // The dialog is always drawn: it needs only a chart.
      ...guarded(rules.hasChart),
      run: open({ kind: "otherSizes" }),
    },
    {
      id: "file.savePicture",
      labelKey: "cmd.savePicture",
      group: "file",
      icon: "image",
      ...guarded(rules.hasChart),
      // The picture's drawing and watermark code loads with its first use.
      run: async () => {
        const { saveChartPicture } = await import("./save-picture");
        await saveChartPicture(core, { draw: options.drawPicture, drawFinished: options.drawFinishedPicture });
      },
    },
    {
      id: "file.closeTab",
      labelKey: "cmd.closeTab",
      group: "file",
      icon: "x",
      shortcuts: [mod("w"), { key: "F4", ctrl: true, platforms: ["windows", "linux"] }],
      isEnabled: () => documents.active !== undefined,
      run: () => {
        const id = activeId();
        if (id !== undefined) return documents.closeTab(id);
      },
    },
    {
      id: "file.reopenTab",
      labelKey: "cmd.reopenTab",
      group: "file",
      shortcuts: [mod("t", { shift: true })],
      ...guarded(rules.canReopen),
      run: () => documents.reopenClosed(),
    },
    {
      id: "file.rename",
      labelKey: "tabs.rename",
      group: "file",
      icon: "pencil",
      contexts: TAB_CONTEXT,
      shortcuts: [{ key: "F2" }],
      ...guarded(rules.editable),
      run: (args) => {
        const id = tab()?.id;
        if (id === undefined) return;
        if (typeof args?.name === "string") return documents.rename(id, args.name);
        hooks.beginRename(id);
      },
    },
    {
      id: "file.duplicate",
      labelKey: "tabs.duplicate",
      group: "file",
      icon: "copy",
      contexts: TAB_CONTEXT,
      ...guarded(rules.hasChart),
      run: onTab(documents.duplicate),
    },
    {
      id: "file.showInFolder",
      labelKey: "tabs.showInFolder",
      group: "file",
      icon: "folder",
      contexts: TAB_CONTEXT,
      ...guarded(rules.showInFolder(services.files.reveal)),
      run: () => {
        const path = tab()?.path;
        if (path && services.files.reveal) return services.files.reveal(path);
      },
    },
    {
      id: "app.nextTab",
      labelKey: "cmd.nextTab",
      group: "app",
      repeat: true,
      shortcuts: [{ key: "Tab", ctrl: true }, mod("]", { shift: true, platforms: ["macos"] })],
      ...guarded(rules.severalTabs),
      run: () => documents.cycle(1),
    },
    {
      id: "app.prevTab",
      labelKey: "cmd.prevTab",
      group: "app",
      repeat: true,
      shortcuts: [{ key: "Tab", ctrl: true, shift: true }, mod("[", { shift: true, platforms: ["macos"] })],
      ...guarded(rules.severalTabs),
      run: () => documents.cycle(-1),
    },
    {
      id: "app.settings",
      labelKey: "cmd.settings",
      group: "app",
      icon: "settings",
      shortcuts: [mod(",")],
      ...dialog("settings"),
    },
    {
      id: "selectionMenu.customize",
      labelKey: "cmd.customizeSelectionMenu",
      group: "app",
      icon: "sliders-horizontal",
      keywords: KEYWORDS.customize,
      ...dialog("selectionMenu"),
    },
    {
      id: "account.open",
      labelKey: "cmd.account",
      group: "app",
      icon: "user",
      ...guarded(drawn("account")),
      run: open({ kind: "account" }),
    },
    {
      id: "account.signIn",
      labelKey: "cmd.signIn",
      group: "app",
      icon: "log-in",
      keywords: KEYWORDS.signIn,
      ...guarded(drawn("account")),
      isVisible: () => core.account.getSnapshot().profile === null,
      run: open({ kind: "account" }),
    },
    {
      id: "account.signOut",
      labelKey: "cmd.signOut",
      group: "app",
      icon: "log-out",
      isVisible: () => core.account.getSnapshot().profile !== null,
      run: () => core.account.signOut(),
    },
    {
      id: "app.quit",
      labelKey: core.platform === "macos" ? "cmd.quit" : "cmd.exit",
      group: "app",
      // the system's own menu gives Cmd+Q on macOS; elsewhere Ctrl+Q is the desktop's key for it
      ...(core.platform === "macos" ? {} : { shortcuts: [mod("q")] }),
      run: () => hooks.quit(),
    },
    {
      id: "app.commandPalette",
      labelKey: "cmd.commandPalette",
      group: "app",
      icon: "search",
      shortcuts: [mod("k")],
      run: () => overlays.setPalette(true),
    },
    {
      id: "app.fullScreen",
      labelKey: "cmd.fullScreen",
      group: "view",
      icon: "maximize",
      shortcuts: [{ key: "F11", platforms: ["windows", "linux"] }],
      hidden: services.platform.runtime !== "desktop",
      run: () => hooks.toggleFullScreen(),
    },
    {
      id: "app.nextRegion",
      labelKey: "cmd.nextRegion",
      group: "app",
      shortcuts: [{ key: "F6" }],
      run: () => hooks.moveFocusToRegion(1),
    },
    {
      id: "app.prevRegion",
      labelKey: "cmd.prevRegion",
      group: "app",
      shortcuts: [{ key: "F6", shift: true }],
      run: () => hooks.moveFocusToRegion(-1),
    },
    modeToggleCommand(modeCoreOf(core)),
    editorPanelCommand(
      "panel.instructions",
      "bigAction.instructions",
      "scroll-text",
      "instructions.toggle",
      "instructions",
    ),
    editorPanelCommand("mode.trackProgress", "bigAction.progress", "list-checks", "progress.toggle", "progress"),
    {
      id: "help.center",
      labelKey: "cmd.helpCenter",
      group: "help",
      icon: "external-link",
      shortcuts: [{ key: "F1" }],
      run: () => openHelp(openUrl, core.t, toast),
    },
    {
      id: "help.firstChartTips",
      labelKey: "cmd.firstChartTips",
      group: "help",
      icon: "info",
      // No view draws tips over the chart in this build, so the article
      // that says the same opens whether or not a chart is open.
      run: () => openHelp(openUrl, core.t, toast, helpArticleUrl("your-first-chart")),
    },
    {
      id: "help.shortcuts",
      labelKey: "cmd.shortcuts",
      group: "help",
      icon: "keyboard",
      shortcuts: [mod("/")],
      ...guarded(drawn("shortcuts")),
      run: open({ kind: "shortcuts" }),
    },
    {
      id: "help.sendFeedback",
      labelKey: "cmd.sendFeedback",
      group: "help",
      icon: "message-square-text",
      ...guarded(drawn("report")),
      run: open({ kind: "report", type: "bug" }),
    },
    {
      id: "help.reportProblem",
      labelKey: "cmd.reportProblem",
      group: "help",
      icon: "message-square-warning",
      ...guarded(drawn("report")),
      dynamicLabel: () => {
        const count = hooks.waitingReports?.() ?? 0;
        return count > 0 ? { key: "cmd.reportProblemWaiting", vars: { count } } : null;
      },
      run: open({ kind: "report", type: "bug" }),
    },
    {
      id: "help.privacy",
      labelKey: "cmd.privacy",
      group: "help",
      icon: "external-link",
      run: () => services.shell.openUrl(privacyUrl),
    },
    {
      id: "help.openSource",
      labelKey: "cmd.openSource",
      group: "help",
      icon: "external-link",
      run: () => openSourceNotices(services.shell),
    },
    { id: "help.checkUpdates", labelKey: "cmd.checkUpdates", group: "help", icon: "refresh-cw", ...dialog("update") },
    { id: "help.about", labelKey: "cmd.about", group: "help", icon: "info", ...dialog("about") },
  ];
}
