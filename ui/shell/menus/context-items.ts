import {
  describeCommand,
  isCommandVisible,
  type CommandArgs,
  type CommandDefinition,
  type Platform,
} from "../commands";
import type { UiMode } from "../editing-mode";
import type { Translate } from "../text";
import type { ContextMenuEntry } from "../overlays";
import { tidySeparators, type MenuItemModel } from "./model";

export interface ContextMenuContext {
  readonly get: (id: string) => CommandDefinition | undefined;
  readonly t: Translate;
  readonly platform: Platform;
  readonly uiMode: UiMode;
  readonly run: (id: string, args?: CommandArgs) => void;
}

/**
 * The items of a context menu. Commands that are missing, not listed or
 * advanced in simple mode are left out, empty submenus too; separators
 * never double or trail. Context menus show no mnemonics.
 */
export function buildContextMenuItems(
  entries: readonly ContextMenuEntry[],
  context: ContextMenuContext,
  prefix = "ctx",
): MenuItemModel[] {
  const out: MenuItemModel[] = [];
  entries.forEach((entry, index) => {
    const id = `${prefix}-${index}`;
    if (entry.kind === "separator") {
      if (out.length > 0 && out.at(-1)?.kind !== "separator") out.push({ kind: "separator", id });
    } else if (entry.kind === "heading") {
      out.push({ kind: "heading", id, label: entry.label });
    } else if (entry.kind === "submenu") {
      const items = buildContextMenuItems(entry.entries, context, id);
      if (items.some((item) => item.kind === "item" || item.kind === "submenu")) {
        out.push({
          kind: "submenu",
          id,
          label: entry.label,
          mnemonicIndex: -1,
          icon: entry.icon,
          swatch: entry.swatch,
          items,
        });
      }
    } else if (entry.kind === "action") {
      const { kind: _kind, ...fields } = entry;
      out.push({ kind: "item", id, mnemonicIndex: -1, ...fields });
    } else {
      const definition = context.get(entry.command);
      if (!definition || !isCommandVisible(definition, true) || (definition.advanced && context.uiMode === "simple"))
        return;
      const label = entry.labelKey ? { key: entry.labelKey, vars: entry.labelVars } : undefined;
      const view = describeCommand(definition, context.t, context.platform, label);
      const disabled = entry.disabled === true || !view.enabled;
      const reason = entry.disabled && entry.disabledReasonKey ? context.t(entry.disabledReasonKey) : view.reason;
      out.push({
        kind: "item",
        id,
        label: view.label,
        mnemonicIndex: -1,
        icon: entry.icon ?? view.icon,
        shortcut: view.shortcut,
        ...(view.checked === undefined ? {} : { checked: view.checked }),
        disabled,
        reason: disabled ? reason : null,
        onSelect: () => {
          if (!entry.disabled) context.run(entry.command, entry.args);
        },
        onPreview: entry.onPreview,
      });
    }
  });
  return tidySeparators(out, true);
}
