// A page with the tab strip, a chart tab's notices and status bar, the track
// bar and the configuration banners over a stand-in documents manager, for
// checks in a real browser. Not part of the program.
import { useSyncExternalStore } from "react";
import { createRoot } from "react-dom/client";
import { ChartDocument, createPattern } from "../../../document";
import { DOCUMENTS_STRINGS_EN, type ChartTab, type Tab } from "../../../app/manager";
import { BANNER_TEXT_EN, ConfigBanners, TabNoticeBar, focusNoticeBar, type RemoteBannerSource } from "../../banners";
import { COMMAND_TEXT_EN } from "../../commands";
import { MODE_TEXT_EN } from "../../editing-mode";
import { CoreProvider } from "../../core/core-context";
import { ContextMenuHost, MENU_TEXT_EN } from "../../menus";
import { ProgressStore, ProgressTracker, isComplete } from "../../../app/progress";
import { PROGRESS_TEXT_EN, ProgressTrackBar } from "../../progress";
import { STATUS_TEXT_EN, StatusBar } from "../../status-bar";
import { ExternalStore } from "../../../base/stores";
import { createTranslator, overlayTables } from "../../text";
import { EN_TABLE } from "../../boot/en-table";
import { themeById, THEME_TOKENS } from "../../theme";
import { TabBar } from "../TabBar";
import { TABS_TEXT_EN } from "../text.en";
import { chartTab, pdfTab, shellCore, startTab, tabsSource } from "./fixtures";

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const linen = themeById("linen")!;
for (const token of THEME_TOKENS)
  document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
document.body.style.cssText =
  "margin:0;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";

const t = createTranslator(
  overlayTables(
    EN_TABLE,
    COMMAND_TEXT_EN,
    MODE_TEXT_EN,
    DOCUMENTS_STRINGS_EN,
    TABS_TEXT_EN,
    MENU_TEXT_EN,
    STATUS_TEXT_EN,
    BANNER_TEXT_EN,
    PROGRESS_TEXT_EN,
    {
      "cmd.save": "&Save",
      "cmd.commandPalette": "&Command palette…",
      "cmd.rename": "&Rename…",
      "cmd.closeTab": "&Close tab",
      "cmd.zoomIn": "Zoom &in",
      "cmd.zoomOut": "Zoom &out",
      "cmd.inspector": "Side &panel",
      "tool.pencil.name": "Pencil",
      "noun.cell.crossStitch": "stitch",
    },
  ),
);

const calls: string[] = [];
const rose = chartTab("rose", {
  name: "Rose",
  path: "/home/ann/Charts/Rose.marrowlace",
  doc: new ChartDocument(
    createPattern({
      craft: "crossStitch",
      cols: 140,
      rows: 98,
      fabric: { count: 14, color: { r: 255, g: 255, b: 255 } },
    }),
  ),
  save: { state: "failed", lastSavedAt: null, savingSince: null, error: "noPermission" },
  notice: { kind: "saveFailed", error: "noPermission", refusedBy: null },
});
const tulip = chartTab("tulip", {
  name: "Tulip",
  unsaved: true,
  trackingLocked: true,
  doc: new ChartDocument(createPattern({ craft: "knitStranded", cols: 40, rows: 56 })),
  notice: { kind: "conflict", loadFailed: false },
});
const sampler = chartTab("sampler", {
  name: "Sampler",
  readOnly: "openElsewhere",
  notice: { kind: "readOnly", reason: "openElsewhere", version: null },
});
const tabs: Tab[] = [startTab(), rose, tulip, sampler, { ...pdfTab("booklet"), name: "Booklet" }];
const source = tabsSource(tabs, "rose");
const record =
  (name: string) =>
  (...args: unknown[]) =>
    void calls.push(`${name} ${args.map((a) => JSON.stringify(a)).join(" ")}`);
const documents = Object.assign(source, {
  closeTab: async (id: string) => (
    record("closeTab")(id),
    source.setTabs(source.getSnapshot().tabs.filter((tab) => tab.id !== id)),
    true
  ),
  closeOthers: async (id: string) => void record("closeOthers")(id),
  rename: async (id: string, name: string) => (
    record("rename")(id, name),
    source.update(id, { name: name.trim() }),
    true
  ),
  openNewPattern: () => (record("openNewPattern")(), source.activate("start"), "start"),
  openPath: async (path: string, options: unknown) => (record("openPath")(path, options), null),
  openWithPicker: async (id: string) => void record("openWithPicker")(id),
  setNotice: (id: string, notice: null) => source.update(id, { notice }),
  saveChart: async (id: string, options: unknown) => (record("saveChart")(id, options), false),
  saveAs: async (id: string) => (record("saveAs")(id), false),
  saveNow: async (id: string) => (record("saveNow")(id), false),
  resolveConflict: async (id: string, choice: string) => void record("resolveConflict")(id, choice),
  chooseChartsFolder: async () => null,
  chartsFolderProblem: null,
});
const recents = [1, 2, 3, 4, 5, 6].map((n) => ({
  path: n === 1 ? rose.path! : `/home/ann/Charts/Recent ${n}.marrowlace`,
  name: n === 1 ? "Rose" : `Recent ${n}`,
}));
const { core, registry, status, layout, overlays } = shellCore({ t, documents, recents });

const command = (
  id: string,
  labelKey: string,
  run: (args?: Readonly<Record<string, unknown>>) => void,
  extra: object = {},
) => ({ id, labelKey, run, ...extra });
let inspector = false;
registry.register([
  command("file.save", "cmd.save", () => record("file.save")(), { shortcuts: [{ key: "s", mod: true }] }),
  command("file.rename", "cmd.rename", () => overlays.setRenaming(source.getSnapshot().activeId)),
  command("file.closeTab", "cmd.closeTab", () => void documents.closeTab(source.getSnapshot().activeId ?? "")),
  command("app.commandPalette", "cmd.commandPalette", () => overlays.setPalette(true), {
    shortcuts: [{ key: "k", mod: true }],
  }),
  command("app.settings", "cmd.settings", () => record("app.settings")(), { shortcuts: [{ key: ",", mod: true }] }),
  command("view.inspector", "cmd.inspector", () => ((inspector = !inspector), registry.notifyStateChanged()), {
    isChecked: () => inspector,
  }),
  command("view.zoomIn", "cmd.zoomIn", () => undefined, { shortcuts: [{ key: "=", mod: true }] }),
  command("view.zoomOut", "cmd.zoomOut", () => undefined, { shortcuts: [{ key: "-", mod: true }] }),
  command("view.setZoom", "cmd.zoomIn", (args) => setStatus({ zoomPercent: Number(args?.percent) })),
  command("layers.showAll", "layers.showAll", () => setStatus({ hiddenLayers: undefined })),
]);
const editorStatus = {
  toolId: "pencil",
  zoomPercent: 149.6,
  blockPx: 12,
  cursor: { col: 41, row: 17 },
  colorUnderPointer: null,
  selection: null,
  layerName: "Sky",
  hiddenLayers: 1,
};
const setStatus = (fields: object) => status.set("rose", { ...status.getSnapshot().get("rose")!, ...fields });
status.set("rose", editorStatus);
status.set("tulip", { ...editorStatus, hiddenLayers: undefined, layerName: undefined, cursor: null });

const progress = new ProgressStore({
  readText: async () => null,
  writeText: async () => undefined,
  keepAside: async () => null,
});
const version = new ExternalStore(0);
const tracker = new ProgressTracker({
  store: progress,
  subject: { kind: "pdf", key: "/pdfs/booklet.pdf" },
  unit: "pages",
  total: 3,
  name: "Booklet",
  labels: { mark: "Mark", unmark: "Unmark", move: "Move", reset: "Reset" },
  canMark: () => true,
  onChange: () => version.setState(version.getSnapshot() + 1),
});

const remote: RemoteBannerSource = {
  config: {
    flags: {
      maintenance: { active: true, message: "Sharing is paused for upkeep until 14:00 UTC." },
      minimumVersion: null,
    },
  },
  messages: () => [],
  subscribe: () => () => undefined,
};

const fit = () => layout.update(window.innerWidth, window.innerHeight, 1);
window.addEventListener("resize", fit);
fit();

function Views() {
  const { tabs: list, activeId } = useSyncExternalStore(source.subscribe, source.getSnapshot);
  useSyncExternalStore(version.subscribe, version.getSnapshot);
  const active = list.find((tab) => tab.id === activeId);
  return (
    <>
      {active && (
        <section
          id={`view-${active.id}`}
          role="tabpanel"
          aria-labelledby={`tab-${active.id}`}
          style={{ display: "flex", flexDirection: "column", minHeight: 420 }}
        >
          <TabNoticeBar tab={active} />
          <div style={{ flex: 1, padding: 16, color: "var(--color-muted)" }}>
            {active.kind === "chart" ? `Chart ${active.name}` : "Start"}
          </div>
          {active.kind === "chart" && <StatusBar tab={active as ChartTab} onFix={() => focusNoticeBar(active.id)} />}
        </section>
      )}
      <ProgressTrackBar
        translate={t}
        line={(tracker.at ?? 0) + 1}
        total={tracker.current.total}
        percent={tracker.percent}
        complete={isComplete(tracker.current)}
        canMark
        unitLabel="Pages"
        nextLabel="Next page"
        onBack={tracker.back}
        onNext={tracker.next}
        onReset={tracker.reset}
      />
    </>
  );
}

createRoot(
  document.getElementById("root") ??
    document.body.appendChild(Object.assign(document.createElement("div"), { id: "root" })),
).render(
  <CoreProvider core={core}>
    <ConfigBanners remote={remote} appVersion="1.0.2" serviceDomain="marrowlace.example" />
    <TabBar />
    <Views />
    <ContextMenuHost core={core} />
  </CoreProvider>,
);

Object.assign(window, { gallery: { calls, documents, status, overlays } });
