import type { KeyShortcut, Platform } from "../commands";

/** The key fields the matchers read; a DOM `KeyboardEvent` has them all. */
export interface KeyLike {
  readonly key: string;
  readonly code: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly repeat?: boolean;
  getModifierState?(key: string): boolean;
}

const PHYSICAL: Readonly<Record<string, readonly string[]>> = {
  "[": ["BracketLeft"],
  "]": ["BracketRight"],
  ",": ["Comma"],
  ".": ["Period"],
  "\\": ["Backslash"],
  ";": ["Semicolon"],
  "'": ["Quote"],
  "`": ["Backquote"],
  "=": ["Equal", "NumpadAdd"],
  "-": ["Minus", "NumpadSubtract"],
  "/": ["Slash", "NumpadDivide"],
};

export const isFunctionKey = (key: string): boolean => /^F\d{1,2}$/.test(key);

const altGraphHeld = (event: KeyLike): boolean => event.getModifierState?.("AltGraph") === true;

function keyMatches(event: KeyLike, key: string, platform: Platform): boolean {
  if (/^[a-z]$/i.test(key)) {
    if (event.key.length === 1 && event.key.toLowerCase() === key.toLowerCase()) return true;
    // Option changes the character on macOS; the physical key still names the letter.
    return platform === "macos" && event.altKey && event.code === `Key${key.toUpperCase()}`;
  }
  if (/^[0-9]$/.test(key)) return event.code === `Digit${key}` || event.code === `Numpad${key}`;
  if (PHYSICAL[key]) return PHYSICAL[key].includes(event.code);
  if (key === "+") return event.key === "+" || event.code === "NumpadAdd";
  if (key === " " || key === "Space") return event.code === "Space" || event.key === " ";
  // With Shift the X keyboard sends its own key for Tab (ISO_Left_Tab), which the web view does not call "Tab".
  if (key === "Tab") return event.key === "Tab" || event.code === "Tab";
  return event.key.toLowerCase() === key.toLowerCase();
}

/** Whether a key press is the shortcut on this platform. Characters typed with AltGr never match. */
export function matchesShortcut(event: KeyLike, shortcut: KeyShortcut, platform: Platform): boolean {
  if (shortcut.platforms && !shortcut.platforms.includes(platform)) return false;
  if (altGraphHeld(event)) return false;
  if (platform === "macos") {
    if (event.metaKey !== !!shortcut.mod || event.ctrlKey !== !!shortcut.ctrl) return false;
  } else if (event.metaKey || event.ctrlKey !== !!(shortcut.mod || shortcut.ctrl)) {
    return false;
  }
  if (event.shiftKey !== !!shortcut.shift || event.altKey !== !!shortcut.alt) return false;
  return keyMatches(event, shortcut.key, platform);
}

const NON_TEXT_INPUTS = new Set(["button", "checkbox", "radio", "range", "color", "file", "image", "reset", "submit"]);

/** Editable text: content-editable, a text area, a select, or an input that takes text. */
export function isTextField(element: Element | null | undefined): boolean {
  if (!element) return false;
  if ((element as HTMLElement).isContentEditable) return true;
  const tag = element.tagName;
  if (tag === "TEXTAREA" || tag === "SELECT") return true;
  if (tag !== "INPUT") return false;
  return !NON_TEXT_INPUTS.has((element.getAttribute("type") ?? "text").toLowerCase());
}

/** What a focused control does itself when Enter or Space is pressed on it: a button, link, switch, choice or tab. */
const ACTIVATABLE =
  "button, a[href], summary, [role=button], [role=link], [role=switch], [role=checkbox], [role=radio], " +
  "[role=tab], [role=menuitem], [role=menuitemcheckbox], [role=menuitemradio], [role=option]";

export function isActivatableControl(element: Element | null | undefined): boolean {
  return element?.matches(ACTIVATABLE) ?? false;
}

/** Plain Enter or Space: a focused control's own press, never a command's. */
export function isControlReservedShortcut(shortcut: KeyShortcut): boolean {
  if (shortcut.mod || shortcut.ctrl || shortcut.alt || shortcut.shift) return false;
  return shortcut.key === "Enter" || shortcut.key === " " || shortcut.key === "Space";
}

const FIELD_KEYS = new Set([
  "z",
  "y",
  "x",
  "c",
  "v",
  "a",
  "arrowleft",
  "arrowright",
  "arrowup",
  "arrowdown",
  "home",
  "end",
  "backspace",
  "delete",
]);

/** A shortcut that a focused text field keeps for itself (never a function key). */
export function isFieldReservedShortcut(shortcut: KeyShortcut): boolean {
  if (isFunctionKey(shortcut.key)) return false;
  if (!shortcut.mod && !shortcut.ctrl) return true;
  return FIELD_KEYS.has(shortcut.key.toLowerCase());
}

/** The platform's command modifier held alone of Ctrl and Meta. */
export function hasCommandModifier(event: KeyLike, platform: Platform): boolean {
  return platform === "macos" ? event.metaKey && !event.ctrlKey : event.ctrlKey && !event.metaKey;
}

/** Undo for mod+Z; redo for mod+Shift+Z, and mod+Y on Windows and Linux. */
export function undoRedoFromKey(event: KeyLike, platform: Platform): "undo" | "redo" | undefined {
  if (matchesShortcut(event, { key: "z", mod: true }, platform)) return "undo";
  if (matchesShortcut(event, { key: "z", mod: true, shift: true }, platform)) return "redo";
  if (platform !== "macos" && matchesShortcut(event, { key: "y", mod: true }, platform)) return "redo";
  return undefined;
}

const letterOf = (event: KeyLike): string =>
  event.code.startsWith("Key")
    ? event.code.slice(3).toLowerCase()
    : event.key.length === 1
      ? event.key.toLowerCase()
      : "";

const PLAIN_CTRL_LETTERS = new Set("pfrgujhdlenots");
const SHIFT_CTRL_LETTERS = new Set("icjrnto");
const ZOOM_KEYS = new Set(["=", "+", "-", "0"]);
const ZOOM_CODES = new Set(["Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract"]);

/** Keys with which the web view would reload, print, zoom, search or open its tools. */
export function isBrowserShortcut(event: KeyLike, platform: Platform): boolean {
  if (event.key === "BrowserBack" || event.key === "BrowserForward" || event.key === "BrowserRefresh") return true;
  const letter = letterOf(event);
  if (platform === "macos")
    return event.metaKey && !event.altKey && !event.ctrlKey && "rpfd".includes(letter) && letter !== "";
  if (["F3", "F5", "F7", "F12"].includes(event.key)) return true;
  if (event.altKey && !event.ctrlKey && ["ArrowLeft", "ArrowRight", "Home"].includes(event.key)) return true;
  if (!event.ctrlKey || event.altKey || event.metaKey) return false;
  if (ZOOM_KEYS.has(event.key) || ZOOM_CODES.has(event.code)) return true;
  if (event.shiftKey) return SHIFT_CTRL_LETTERS.has(letter) || event.key === "Delete";
  return PLAIN_CTRL_LETTERS.has(letter);
}
