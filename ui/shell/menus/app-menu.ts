// The application's menus: which commands each menu lists, in order. Labels,
// shortcuts and states come from the commands themselves.

/** A submenu filled from the stores rather than from commands. */
export type MenuMarker = "openRecent" | "yourTemplates" | "zoomPresets";

export interface CommandSubmenu {
  readonly id: string;
  readonly labelKey: string;
  readonly commands: readonly { readonly id: string; readonly labelKey: string }[];
}

export type AppMenuItem =
  | string
  | { readonly separator: true }
  | { readonly marker: MenuMarker }
  | { readonly submenu: CommandSubmenu };

export interface AppMenu {
  readonly id: string;
  readonly labelKey: string;
  /** Ends with "Turn on Advanced mode for more tools…" in simple mode. */
  readonly advancedHint?: boolean;
  readonly items: readonly AppMenuItem[];
}

const SEP = { separator: true } as const;
const marker = (name: MenuMarker) => ({ marker: name }) as const;

export const ZOOM_PRESETS = [10, 25, 33, 50, 67, 100, 150, 200, 300, 400, 600, 800, 1200, 1600] as const;

const SEE_COLORS_AS: CommandSubmenu = {
  id: "seeColorsAs",
  labelKey: "menu.seeColorsAs",
  commands: (["normal", "protan", "deutan", "tritan", "gray"] as const).map((lens) => ({
    id: `view.seeColorsAs.${lens}`,
    labelKey: `colorCheck.lens.${lens}`,
  })),
};

export const APP_MENU: readonly AppMenu[] = [
  {
    id: "file",
    labelKey: "menu.file",
    items: [
      "file.newChart",
      "file.newFromPhoto",
      "file.portraitStudio",
      marker("yourTemplates"),
      "file.importChart",
      "file.importChartPhoto",
      "file.open",
      "file.openPdf",
      marker("openRecent"),
      SEP,
      "file.save",
      "file.saveAs",
      "file.revert",
      SEP,
      "file.export",
      "file.savePicture",
      "file.shopPictures",
      "file.timelapse",
      "file.buyerCopies",
      "file.checkLeak",
      "chart.otherSizes",
      "pm.combine",
      "share.sendToTesters",
      SEP,
      "file.closeTab",
      "file.reopenTab",
      SEP,
      "app.settings",
      SEP,
      "app.quit",
    ],
  },
  {
    id: "edit",
    labelKey: "menu.edit",
    items: [
      "edit.undo",
      "edit.redo",
      "edit.undoHistory",
      SEP,
      "edit.cut",
      "edit.copy",
      "edit.paste",
      "edit.pastePicture",
      "edit.clipArt",
      "edit.clear",
      SEP,
      "edit.selectAll",
      "edit.deselect",
      "edit.invertSelection",
      SEP,
      "edit.flipH",
      "edit.flipV",
      "edit.rotateLeft",
      "edit.rotateRight",
      "layers.transform",
      SEP,
      "edit.outline",
      "noStitch.markSelection",
    ],
  },
  {
    id: "tools",
    labelKey: "menu.tools",
    advancedHint: true,
    items: [
      "tool.draw",
      "tool.fill",
      "tool.erase",
      "tool.noStitch",
      "tool.select",
      "tool.shapes",
      "tool.pick",
      "tool.text",
      SEP,
      "tool.toggleEraser",
      "color.swapLastTwo",
      "color.showPickerAtPoint",
      "tool.mirror",
      "tool.straightLines",
      "chart.closeLines",
    ],
  },
  {
    id: "view",
    labelKey: "menu.view",
    advancedHint: true,
    items: [
      "view.zoomIn",
      "view.zoomOut",
      "view.zoomFit",
      "view.zoom100",
      "view.zoomSelection",
      marker("zoomPresets"),
      SEP,
      "pm.prevPiece",
      "pm.nextPiece",
      "view.inspector",
      "view.history",
      "view.finishedLook",
      "view.showSymbols",
      "view.displayMode",
      { submenu: SEE_COLORS_AS },
      "view.gridlines",
      "view.rulers",
      "view.noStitch",
      "view.spotlight",
      SEP,
      "panel.instructions",
      "mode.trackProgress",
      SEP,
      "app.commandPalette",
      "mode.toggle",
      "app.fullScreen",
    ],
  },
  {
    id: "chart",
    labelKey: "menu.chart",
    items: [
      "chart.settings",
      "chart.changeSize",
      "chart.craft",
      "chart.trim",
      "chart.closeLines",
      "chart.enhance",
      "chart.shade",
      SEP,
      "chart.addRowsColumns",
      "chart.deleteRow",
      "chart.deleteCol",
      SEP,
      "chart.cropToSelection",
      SEP,
      "edit.outline",
      SEP,
      "layers.new",
      "layers.addPhoto",
      "layers.duplicate",
      "layers.mergeDown",
      "layers.mergeAll",
      "layers.showAll",
      "layers.delete",
      SEP,
      "file.rename",
      "file.duplicate",
      "file.showInFolder",
    ],
  },
  {
    id: "colors",
    labelKey: "menu.colors",
    items: [
      "color.add",
      "color.edit",
      "color.replace",
      "color.merge",
      "color.whereUsed",
      "color.selectAll",
      "color.makeBackground",
      "color.removeFromChart",
      "color.delete",
      SEP,
      "color.prev",
      "color.next",
      "color.moveLeft",
      "color.moveRight",
      SEP,
      "color.clearUnused",
      SEP,
      "edit.outline",
      SEP,
      "color.check",
      "color.myYarn",
      "color.materials",
      "color.useYarnFrom",
    ],
  },
  { id: "account", labelKey: "menu.account", items: ["account.signIn", "account.open", SEP, "account.signOut"] },
  {
    id: "help",
    labelKey: "menu.help",
    items: [
      "help.center",
      "help.firstChartTips",
      "help.shortcuts",
      "app.commandPalette",
      SEP,
      "help.sendFeedback",
      "help.reportProblem",
      "help.privacy",
      "help.openSource",
      SEP,
      "help.checkUpdates",
      "help.about",
    ],
  },
];
