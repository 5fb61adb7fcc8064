// A page with the menu bar, the application commands and a context menu,
// for checks in a real browser. Not part of the program: the documents are
// a start tab that never changes and fifteen recent charts.
import { createRoot } from "react-dom/client";
import { registerAppCommands, APP_COMMAND_TEXT_EN, type AppCommandsCore, type AppDocuments } from "../../app-commands";
import { COMMAND_TEXT_EN, createCommandRegistry } from "../../commands";
import { advancedBlockedHandler, currentUiMode, MODE_TEXT_EN } from "../../editing-mode";
import { createKeyDispatcher } from "../../keys";
import { OVERLAY_TEXT_EN, OverlayLayer, OverlayProvider, OverlayStore } from "../../overlays";
import { defaultSettings, type SettingsRecord } from "../../settings";
import { StatusStore } from "../../stores";
import { createTranslator, overlayTables } from "../../text";
import { EN_TABLE } from "../../boot/en-table";
import { themeById, THEME_TOKENS } from "../../theme";
import { modeCoreOf } from "../../app-commands";
import { ContextMenuHost } from "../ContextMenuHost";
import type { MenusCore } from "../core";
import { MenuBar, type MenuBarApi } from "../MenuBar";
import { MENU_TEXT_EN } from "../text.en";
import { useContextMenu } from "../use-context-menu";

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const linen = themeById("linen")!;
for (const token of THEME_TOKENS)
  document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
document.body.style.cssText =
  "margin:0;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";

const events: string[] = [];
const t = createTranslator(
  overlayTables(EN_TABLE, COMMAND_TEXT_EN, MODE_TEXT_EN, OVERLAY_TEXT_EN, APP_COMMAND_TEXT_EN, MENU_TEXT_EN),
);
const start = { kind: "start", id: "start", notice: null, step: null, restart: 0 } as const;
const snapshot = { tabs: [start], activeId: "start" };
const record =
  (name: string) =>
  async (...args: unknown[]) =>
    void events.push(`${name} ${JSON.stringify(args)}`);
const documents = {
  getSnapshot: () => snapshot,
  subscribe: () => () => undefined,
  active: start,
  activeChart: undefined,
  canReopen: false,
  openNewPattern: () => (events.push("openNewPattern"), "start"),
  openStartTab: () => "start",
  openWithPicker: record("openWithPicker"),
  openPdf: () => "pdf",
  openPath: record("openPath"),
  saveNow: record("saveNow"),
  saveAs: record("saveAs"),
  revert: async () => false,
  closeTab: record("closeTab"),
  reopenClosed: record("reopenClosed"),
  rename: record("rename"),
  duplicate: record("duplicate"),
  cycle: () => undefined,
  stepPiece: () => false,
} as unknown as AppDocuments;

let settings: SettingsRecord = { ...defaultSettings("en-US"), mode: { value: "advanced", touched: true } };
const overlays = new OverlayStore();
const registry = createCommandRegistry({ onError: (id) => events.push(`failed ${id}`) });
const recents = Array.from({ length: 15 }, (_, i) => ({
  path: `/charts/Chart ${i + 1}.marrowlace`,
  name: `Chart ${i + 1}`,
}));
const core: AppCommandsCore & MenusCore = {
  services: {
    files: { reveal: null },
    platform: { os: "linux", runtime: "desktop" },
  } as unknown as AppCommandsCore["services"],
  t,
  platform: "linux",
  account: { getSnapshot: () => ({ profile: null, tokenKept: "memory" }), signOut: () => Promise.resolve() },
  settings: { get: () => settings, update: (change) => void (settings = change(settings)) },
  log: { info: (event) => void events.push(event), warn: (event) => void events.push(event) },
  overlays,
  status: new StatusStore(),
  registry,
  documents,
  recents: { list: () => recents },
};
registerAppCommands(core, {
  beginRename: (id) => void events.push(`beginRename ${id}`),
  quit: async () => void events.push("quit"),
  toggleFullScreen: async () => void events.push("fullScreen"),
  moveFocusToRegion: () => undefined,
  canShowDialog: () => false,
});

const menuApi: { current: MenuBarApi | null } = { current: null };
const dispatcher = createKeyDispatcher(window, {
  registry,
  platform: "linux",
  getUiMode: () => currentUiMode(modeCoreOf(core)),
  onAdvancedBlocked: advancedBlockedHandler(modeCoreOf(core)),
  onMenuBarActivate: () => menuApi.current?.activate(),
  onMenuMnemonic: (letter) => menuApi.current?.openByMnemonic(letter) ?? false,
  guardBrowserKeys: true,
});

function Canvas() {
  const menu = useContextMenu(
    overlays,
    () => [
      { command: "file.newChart" },
      { kind: "separator" },
      { command: "file.rename" },
      { command: "file.duplicate" },
      { command: "file.showInFolder" },
    ],
    "Chart",
  );
  return (
    <div
      id="canvas"
      tabIndex={0}
      {...menu}
      style={{ position: "fixed", inset: "3rem 0 0 0", background: "var(--color-panel-sunken)" }}
    >
      <div style={{ padding: "1rem", display: "flex", gap: "1rem" }}>
        <input id="name" aria-label="Chart name" defaultValue="Roses in winter" data-keys="local" />
        <input id="paste" aria-label="Paste here" />
      </div>
    </div>
  );
}

function Page() {
  return (
    <OverlayProvider t={t} suspendKeys={dispatcher.suspend}>
      <MenuBar core={core} apiRef={menuApi} />
      <Canvas />
      <OverlayLayer store={overlays} t={t} dialogs={{}} contextMenu={<ContextMenuHost core={core} />} />
    </OverlayProvider>
  );
}

(window as unknown as { menusPage: unknown }).menusPage = { events };
createRoot(document.body.appendChild(document.createElement("div"))).render(<Page />);
