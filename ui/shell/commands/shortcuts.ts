import type { KeyShortcut, Platform } from "./types";

export interface PlatformKeyLabels {
  readonly mod: string;
  readonly alt: string;
  readonly shift: string;
  readonly ctrl: string;
}

const PC_KEYS: PlatformKeyLabels = { mod: "Ctrl", alt: "Alt", shift: "Shift", ctrl: "Ctrl" };
const MAC_KEYS: PlatformKeyLabels = { mod: "⌘", alt: "⌥", shift: "⇧", ctrl: "⌃" };

/** The words for the modifiers; the text catalogue uses `mod` and `alt` for its placeholders. */
export const platformKeyLabels = (platform: Platform): PlatformKeyLabels => (platform === "macos" ? MAC_KEYS : PC_KEYS);

/** The first shortcut that exists on the platform. */
export function shortcutForPlatform(
  shortcuts: readonly KeyShortcut[] | undefined,
  platform: Platform,
): KeyShortcut | undefined {
  return shortcuts?.find((s) => !s.platforms || s.platforms.includes(platform));
}

const PC_KEY_NAMES: Readonly<Record<string, string>> = {
  Delete: "Del",
  Backspace: "Backspace",
  Enter: "Enter",
  Escape: "Esc",
  Tab: "Tab",
  ArrowLeft: "←",
  ArrowRight: "→",
  ArrowUp: "↑",
  ArrowDown: "↓",
  " ": "Space",
  Space: "Space",
  PageUp: "PgUp",
  PageDown: "PgDn",
  Home: "Home",
  End: "End",
  ContextMenu: "Menu",
};

const MAC_KEY_NAMES: Readonly<Record<string, string>> = {
  ...PC_KEY_NAMES,
  Delete: "⌦",
  Backspace: "⌫",
  Enter: "↩",
  Tab: "⇥",
};

function keyLabel(key: string, platform: Platform): string {
  const names = platform === "macos" ? MAC_KEY_NAMES : PC_KEY_NAMES;
  if (Object.prototype.hasOwnProperty.call(names, key)) return names[key];
  return key.length === 1 ? key.toUpperCase() : key;
}

/** The shortcut as menus show it: "Ctrl+Shift+S" on Windows and Linux, "⇧⌘S" on macOS. */
export function formatShortcut(shortcut: KeyShortcut, platform: Platform): string {
  const key = keyLabel(shortcut.key, platform);
  if (platform === "macos") {
    return (
      (shortcut.ctrl ? "⌃" : "") +
      (shortcut.alt ? "⌥" : "") +
      (shortcut.shift ? "⇧" : "") +
      (shortcut.mod ? "⌘" : "") +
      key
    );
  }
  const parts: string[] = [];
  if (shortcut.mod || shortcut.ctrl) parts.push("Ctrl");
  if (shortcut.alt) parts.push("Alt");
  if (shortcut.shift) parts.push("Shift");
  parts.push(key);
  return parts.join("+");
}

/** The shortcut in the form of the ARIA key-shortcuts attribute ("Control+Shift+S"). */
export function shortcutAriaLabel(shortcut: KeyShortcut, platform: Platform): string {
  const parts: string[] = [];
  if (shortcut.ctrl || (shortcut.mod && platform !== "macos")) parts.push("Control");
  if (shortcut.mod && platform === "macos") parts.push("Meta");
  if (shortcut.alt) parts.push("Alt");
  if (shortcut.shift) parts.push("Shift");
  const key = shortcut.key;
  parts.push(key === " " ? "Space" : key.length === 1 ? key.toUpperCase() : key);
  return parts.join("+");
}
