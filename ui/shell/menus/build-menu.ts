// Builds the items of one menu of the application menu table from the
// registry and the stores, at the moment the menu is shown.
import { modeCoreOf } from "../app-commands";
import {
  describeCommand,
  isCommandVisible,
  parseMnemonic,
  type CommandArgs,
  type CommandDefinition,
} from "../commands";
import { currentUiMode, runCommand, setUiMode } from "../editing-mode";
import { isTextField } from "../keys";
import { APP_MENU, ZOOM_PRESETS, type AppMenu, type CommandSubmenu, type MenuMarker } from "./app-menu";
import type { MenusCore } from "./core";
import { tidySeparators, type MenuItem, type MenuItemModel, type MenuSubmenu } from "./model";
import { runTextEdit, TEXT_EDIT_COMMANDS } from "./text-edit";

export const OPEN_RECENT_LIMIT = 10;

/** Runs a command as menus do (an advanced one in simple mode switches the mode first). */
export const runFromMenu = (core: MenusCore, id: string, args?: CommandArgs) =>
  void runCommand({ ...modeCoreOf(core), registry: core.registry }, id, args);

const separator = (id: string): MenuItemModel => ({ kind: "separator", id });

/** A label with its mnemonic, shown only where the platform uses mnemonics. */
function labelled(core: MenusCore, key: string, vars?: Readonly<Record<string, string | number>>) {
  const parsed = parseMnemonic(core.t(key, vars));
  return { label: parsed.text, mnemonicIndex: core.platform === "macos" ? -1 : parsed.index };
}

/** A command as a menu item; null when it is missing, not listed, or advanced in simple mode. */
export function commandItem(
  core: MenusCore,
  definition: CommandDefinition | undefined,
  labelKey?: string,
): MenuItem | null {
  if (!definition || !isCommandVisible(definition, false)) return null;
  if (definition.advanced && currentUiMode(modeCoreOf(core)) === "simple") return null;
  const view = describeCommand(definition, core.t, core.platform, labelKey ? { key: labelKey } : undefined);
  return {
    kind: "item",
    id: definition.id,
    label: view.label,
    mnemonicIndex: labelKey ? -1 : view.mnemonicIndex,
    icon: view.icon,
    shortcut: view.shortcut,
    ...(view.checked === undefined ? {} : { checked: view.checked }),
    disabled: !view.enabled,
    reason: view.reason,
    onSelect: () => runFromMenu(core, definition.id),
  };
}

/** An editing item acting on the focused text field. */
function textEditItem(core: MenusCore, id: string, field: HTMLElement): MenuItem {
  const { action, labelKey } = TEXT_EDIT_COMMANDS[id];
  const definition = core.registry.get(id);
  const view = definition ? describeCommand(definition, core.t, core.platform, { key: labelKey }) : null;
  return {
    kind: "item",
    id,
    ...(view
      ? { label: view.label, mnemonicIndex: view.mnemonicIndex, icon: view.icon, shortcut: view.shortcut }
      : labelled(core, labelKey)),
    disabled: false,
    onSelect: () => void runTextEdit(core, field, action),
  };
}

function openRecent(core: MenusCore): MenuSubmenu {
  const recents = core.recents.list().slice(0, OPEN_RECENT_LIMIT);
  return {
    kind: "submenu",
    id: "openRecent",
    ...labelled(core, "cmd.openRecent"),
    disabled: recents.length === 0,
    reason: recents.length === 0 ? core.t("menu.noRecent") : null,
    items: recents.map((entry) => ({
      kind: "item",
      id: `recent:${entry.path}`,
      label: entry.name,
      mnemonicIndex: -1,
      onSelect: () => void core.documents.openPath(entry.path, { source: "recent" }),
    })),
  };
}

/** Templates used most recently first; never-used ones after them, in list order. */
function newestUseFirst(a: { used: number | null; index: number }, b: { used: number | null; index: number }): number {
  if (a.used !== null && b.used !== null) return b.used - a.used;
  if (a.used !== null) return -1;
  if (b.used !== null) return 1;
  return a.index - b.index;
}

function yourTemplates(core: MenusCore): MenuSubmenu | null {
  const owned = core.templates?.getSnapshot().owned ?? [];
  if (owned.length === 0) return null;
  const tiles = core.settings.get().tiles;
  const usedAt = (id: string) => tiles[`template.${id}`]?.usedAt ?? null;
  const order = owned.map((template, index) => ({ template, index, used: usedAt(template.id) }));
  order.sort(newestUseFirst);
  return {
    kind: "submenu",
    id: "yourTemplates",
    ...labelled(core, "cmd.newFromTemplate"),
    icon: "layout-template",
    items: order.map(({ template }) => ({
      kind: "item",
      id: `template:${template.id}`,
      label: core.t("tpl.menu.item", { name: template.name }),
      mnemonicIndex: -1,
      icon: "layout-template",
      onSelect: () => core.overlays.openDialog({ kind: "newFromTemplate", templateId: template.id }),
    })),
  };
}

function zoomPresets(core: MenusCore): MenuSubmenu | null {
  if (!core.registry.get("view.setZoom")) return null;
  const chart = core.documents.activeChart;
  const zoom = chart ? core.status.getSnapshot().get(chart.id)?.zoomPercent : undefined;
  const current = zoom === undefined ? null : Math.round(zoom);
  return {
    kind: "submenu",
    id: "zoomPresets",
    label: core.t("zoom.presets"),
    mnemonicIndex: -1,
    disabled: !chart,
    reason: chart ? null : core.t("shell.disabled.noChart"),
    items: ZOOM_PRESETS.map((percent) => ({
      kind: "item",
      id: `zoom:${percent}`,
      label: core.t("zoom.percent", { percent }),
      mnemonicIndex: -1,
      ...(current === null ? {} : { checked: current === percent }),
      onSelect: () => runFromMenu(core, "view.setZoom", { percent }),
    })),
  };
}

function commandSubmenu(core: MenusCore, submenu: CommandSubmenu): MenuSubmenu | null {
  const items = submenu.commands
    .map((entry) => commandItem(core, core.registry.get(entry.id), entry.labelKey))
    .filter((item) => item !== null);
  if (items.length === 0) return null;
  return { kind: "submenu", id: submenu.id, label: core.t(submenu.labelKey), mnemonicIndex: -1, items };
}

const MARKERS: Record<MenuMarker, (core: MenusCore) => MenuSubmenu | null> = { openRecent, yourTemplates, zoomPresets };

/**
 * The items of one menu. With a text field focused (the element that had the
 * focus before the menu bar took it), the editing items act on that field.
 */
export function buildMenuItems(core: MenusCore, menu: AppMenu, focused: Element | null = null): MenuItemModel[] {
  const field = focused instanceof HTMLElement && isTextField(focused) ? focused : null;
  const items: (MenuItemModel | null)[] = menu.items.map((entry, index) => {
    if (typeof entry === "string") {
      if (field && entry in TEXT_EDIT_COMMANDS) return textEditItem(core, entry, field);
      return commandItem(core, core.registry.get(entry));
    }
    if ("separator" in entry) return separator(`${menu.id}-sep-${index}`);
    if ("marker" in entry) return MARKERS[entry.marker](core);
    return commandSubmenu(core, entry.submenu);
  });
  if (menu.advancedHint && currentUiMode(modeCoreOf(core)) === "simple") {
    items.push(separator(`${menu.id}-sep-hint`), {
      kind: "item",
      id: `${menu.id}.advancedHint`,
      label: core.t("mode.menuHint"),
      mnemonicIndex: -1,
      onSelect: () => setUiMode(modeCoreOf(core), "advanced"),
    });
  }
  return tidySeparators(items.filter((item) => item !== null));
}

/** Every menu as one submenu (for the More button); menus left without items are dropped. */
export function buildAppMenus(core: MenusCore): MenuSubmenu[] {
  return APP_MENU.map(
    (menu): MenuSubmenu => ({
      kind: "submenu",
      id: menu.id,
      label: parseMnemonic(core.t(menu.labelKey)).text,
      mnemonicIndex: -1,
      items: buildMenuItems(core, menu),
    }),
  ).filter((menu) => menu.items.length > 0);
}
