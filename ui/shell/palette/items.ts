// The palette's items, built from their sources once per change of those
// sources; each key press only ranks this list.
import { isCommandVisible, describeCommand, type CommandRegistry, type Platform } from "../commands";
import { type SettingsRecord, type UiScale, UI_SCALES } from "../settings";
import { darkThemeChoices, lightThemeChoices } from "../theme";
import type { Translate } from "../text";
import { helpArticles } from "../help-links";
import type { PaletteItem } from "./search";

/** Catalogue groups of search words and the commands that take them. */
export const PALETTE_SYNONYMS: Readonly<Record<string, readonly string[]>> = {
  draw: ["tool.draw"],
  fill: ["tool.fill"],
  erase: ["tool.erase", "tool.toggleEraser"],
  pick: ["tool.pick", "color.showPickerAtPoint"],
  mirror: ["tool.mirror"],
  chart: ["chart.settings"],
  size: ["chart.changeSize"],
  history: ["edit.undoHistory", "view.history"],
  replaceColor: ["color.replace"],
};

export const SUGGESTED_COMMANDS = [
  "edit.flipH",
  "color.whereUsed",
  "chart.changeSize",
  "color.replace",
  "view.zoomFit",
] as const;

const NEW_PROJECTS = ["crochet", "knit", "crossStitch", "blank"] as const;
const RECENT_FILES = 12;

/** What the palette's items act on; the frame passes the running program's parts. */
export interface PaletteSources {
  readonly registry: CommandRegistry;
  readonly t: Translate;
  readonly platform: Platform;
  readonly settings: SettingsRecord;
  /** Whether the editing mode in effect is Simple: Advanced commands then carry a tag. */
  readonly simpleMode: boolean;
  readonly updateSettings: (change: (current: SettingsRecord) => SettingsRecord) => void;
  readonly tabs: readonly {
    readonly id: string;
    readonly kind: string;
    readonly name?: string;
    readonly path?: string | null;
  }[];
  readonly recent: readonly { readonly path: string; readonly name: string }[];
  /** Whether the active chart has a selection; commands of the selection then come first. */
  readonly hasSelection: () => boolean;
  readonly close: () => void;
  readonly activateTab: (id: string) => void;
  readonly openPath: (path: string) => void;
  readonly startNew: (project: string) => void;
  readonly openHelpArticle: (slug: string) => void;
}

/** The search words of every command, from the synonym groups of the catalogue. */
export function synonymsByCommand(t: Translate): Map<string, string[]> {
  const words = new Map<string, string[]>();
  for (const [group, commands] of Object.entries(PALETTE_SYNONYMS)) {
    const list = t(`search.synonyms.${group}`)
      .split(",")
      .map((word) => word.trim())
      .filter((word) => word !== "");
    for (const id of commands) words.set(id, [...(words.get(id) ?? []), ...list]);
  }
  return words;
}

function commandItems(s: PaletteSources): PaletteItem[] {
  const synonyms = synonymsByCommand(s.t);
  const selection = s.hasSelection();
  return s.registry
    .list()
    .filter((definition) => definition.id !== "app.commandPalette" && isCommandVisible(definition))
    .map((definition) => {
      const view = describeCommand(definition, s.t, s.platform);
      const contextual = selection && (definition.contexts ?? []).includes("selection");
      return {
        id: definition.id,
        label: view.label,
        keywords: [
          ...(definition.keywords ?? []),
          ...(synonyms.get(definition.id) ?? []),
          ...(view.hint ? [view.hint] : []),
        ],
        group: contextual ? "context" : definition.group === "tool" ? "tools" : "commands",
        icon: view.icon ?? "command",
        shortcut: view.shortcut ?? undefined,
        enabled: view.enabled,
        reason: view.reason ?? undefined,
        contextual,
        advancedTag: view.advanced && s.simpleMode,
        run: () => {
          s.close();
          void s.registry.execute(definition.id);
        },
      } satisfies PaletteItem;
    });
}

const plain = (
  item: Omit<PaletteItem, "enabled" | "contextual" | "advancedTag" | "keywords"> & { keywords?: readonly string[] },
): PaletteItem => ({
  keywords: [],
  ...item,
  enabled: true,
  contextual: false,
  advancedTag: false,
});

function fileItems(s: PaletteSources): PaletteItem[] {
  const charts = s.tabs.filter((tab) => tab.kind === "chart");
  const openPaths = new Set(charts.map((tab) => tab.path));
  const open = charts.map((tab) =>
    plain({
      id: `tab:${tab.id}`,
      label: tab.name ?? "",
      group: "files",
      caption: s.t("tabs.label"),
      icon: "file-text",
      run: () => (s.close(), s.activateTab(tab.id)),
    }),
  );
  const recent = s.recent
    .filter((entry) => !openPaths.has(entry.path))
    .slice(0, RECENT_FILES)
    .map((entry) =>
      plain({
        id: `recent:${entry.path}`,
        label: entry.name,
        group: "files",
        caption: s.t("cp.group.recent"),
        icon: "folder-open",
        run: () => (s.close(), s.openPath(entry.path)),
      }),
    );
  return [...open, ...recent];
}

function newItems(s: PaletteSources): PaletteItem[] {
  return NEW_PROJECTS.map((project) =>
    plain({
      id: `new:${project}`,
      label: s.t("cp.new.project", { project: s.t(`start.card.${project}.title`) }),
      group: "new",
      icon: "file-plus",
      run: () => (s.close(), s.startNew(project)),
    }),
  );
}

function helpItems(s: PaletteSources): PaletteItem[] {
  return helpArticles.map((article) =>
    plain({
      id: `help:${article.slug}`,
      label: s.t(article.titleKey),
      keywords: [s.t(article.keywordsKey)],
      group: "help",
      caption: s.t("help.online"),
      icon: "external-link",
      run: () => (s.close(), s.openHelpArticle(article.slug)),
    }),
  );
}

function settingItems(s: PaletteSources): PaletteItem[] {
  const set = (change: (current: SettingsRecord) => SettingsRecord) => () => (s.close(), s.updateSettings(change));
  const appearance = (patch: Partial<SettingsRecord["appearance"]>) =>
    set((r) => ({ ...r, appearance: { ...r.appearance, ...patch } }));
  const editor = (patch: Partial<SettingsRecord["editor"]>) =>
    set((r) => ({ ...r, editor: { ...r.editor, ...patch } }));
  const themes = [...lightThemeChoices, ...darkThemeChoices].map((theme) =>
    plain({
      id: `set:theme:${theme.id}`,
      label: s.t("cp.setting.theme", { name: s.t(`theme.${theme.id}`) }),
      group: "settings",
      icon: "palette",
      run: appearance(
        theme.mode === "dark"
          ? { highContrast: false, follow: "dark", darkTheme: theme.id }
          : { highContrast: false, follow: "light", lightTheme: theme.id },
      ),
    }),
  );
  const highContrast = plain({
    id: "set:hc",
    label: s.t("settings.highContrast"),
    group: "settings",
    icon: "palette",
    run: set((r) => ({ ...r, appearance: { ...r.appearance, highContrast: !r.appearance.highContrast } })),
  });
  const scales = UI_SCALES.map((scale: UiScale) =>
    plain({
      id: `set:scale:${scale}`,
      label: s.t("cp.setting.scale", { percent: Math.round(scale * 100) }),
      group: "settings",
      icon: "settings",
      run: appearance({ uiScale: scale }),
    }),
  );
  const terms = (["US", "UK"] as const).map((choice) =>
    plain({
      id: `set:terms:${choice}`,
      label: s.t("cp.setting.terms", { terms: choice }),
      keywords: ["hdc", "htr", "sc", "dc", "tr", "dtr"],
      group: "settings",
      icon: "settings",
      run: editor({ terms: choice }),
    }),
  );
  const hands = (["left", "right"] as const).map((side) =>
    plain({
      id: `set:hand:${side}`,
      label: s.t(side === "left" ? "cp.setting.leftHanded" : "cp.setting.rightHanded"),
      group: "settings",
      icon: "settings",
      run: editor({ handedness: side }),
    }),
  );
  return [...themes, highContrast, ...scales, ...terms, ...hands];
}

/** Every item the palette can offer, in source order. */
export function buildPaletteItems(s: PaletteSources): PaletteItem[] {
  return [...commandItems(s), ...fileItems(s), ...newItems(s), ...helpItems(s), ...settingItems(s)];
}
