import type { Translate } from "../text";
import { parseMnemonic } from "./mnemonic";
import { formatShortcut, shortcutAriaLabel, shortcutForPlatform } from "./shortcuts";
import type { CommandDefinition, CommandView, LabelRef, Platform } from "./types";

// The predicates answer a safe value when the definition is missing or its
// predicate throws: menus and the palette must draw whatever a command does.

export function isCommandVisible(definition: CommandDefinition | undefined, inContextMenu = false): boolean {
  if (!definition || definition.hidden) return false;
  if (definition.contextOnly && !inContextMenu) return false;
  if (!definition.isVisible) return true;
  try {
    return definition.isVisible();
  } catch {
    return false;
  }
}

export function isCommandEnabled(definition: CommandDefinition | undefined): boolean {
  if (!definition) return false;
  if (!definition.isEnabled) return true;
  try {
    return definition.isEnabled();
  } catch {
    return false;
  }
}

export function isCommandChecked(definition: CommandDefinition | undefined): boolean | undefined {
  if (!definition?.isChecked) return undefined;
  try {
    return definition.isChecked();
  } catch {
    return false;
  }
}

export function commandDisabledReason(definition: CommandDefinition | undefined): string | null {
  if (!definition?.disabledReasonKey) return null;
  try {
    return definition.disabledReasonKey();
  } catch {
    return null;
  }
}

function dynamicLabelOf(definition: CommandDefinition): LabelRef | null {
  try {
    return definition.dynamicLabel?.() ?? null;
  } catch {
    return null;
  }
}

/** A command as menus, the palette and buttons show it. */
export function describeCommand(
  definition: CommandDefinition,
  t: Translate,
  platform: Platform,
  labelOverride?: LabelRef,
): CommandView {
  const label = labelOverride ?? dynamicLabelOf(definition) ?? { key: definition.labelKey };
  const parsed = parseMnemonic(t(label.key, label.vars));
  const shortcut = shortcutForPlatform(definition.shortcuts, platform);
  const enabled = isCommandEnabled(definition);
  const reasonKey = enabled ? null : commandDisabledReason(definition);
  const checked = isCommandChecked(definition);
  return {
    id: definition.id,
    label: parsed.text,
    mnemonicIndex: platform === "macos" ? -1 : parsed.index,
    hint: definition.hintKey ? t(definition.hintKey) : null,
    shortcut: shortcut ? formatShortcut(shortcut, platform) : null,
    ariaShortcut: shortcut ? shortcutAriaLabel(shortcut, platform) : null,
    enabled,
    ...(checked === undefined ? {} : { checked }),
    reason: reasonKey ? t(reasonKey) : null,
    advanced: definition.advanced === true,
    icon: definition.icon,
  };
}
