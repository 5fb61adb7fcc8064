import { isCommandEnabled, type CommandDefinition, type CommandRegistry, type Platform } from "../commands";
import type { UiMode } from "../editing-mode";
import {
  isActivatableControl,
  isBrowserShortcut,
  isControlReservedShortcut,
  isFieldReservedShortcut,
  isFunctionKey,
  isTextField,
  matchesShortcut,
} from "./match";

export interface KeyDispatcherOptions {
  readonly registry: CommandRegistry;
  readonly platform: Platform;
  readonly getUiMode: () => UiMode;
  /** Called instead of running an advanced command while the mode is simple. */
  readonly onAdvancedBlocked: (command: CommandDefinition) => void;
  /** Toggles the in-window menu bar. */
  readonly onMenuBarActivate?: () => void;
  /** Opens the menu with that mnemonic letter; answers whether one opened. */
  readonly onMenuMnemonic?: (letter: string) => boolean;
  /** Swallow the web view's own keys (reload, print, zoom, find, tools). */
  readonly guardBrowserKeys: boolean;
}

export interface KeyDispatcher {
  handleKeyDown(event: KeyboardEvent): boolean;
  /** Takes one suspension; the answer releases it once. */
  suspend(): () => void;
  readonly suspended: boolean;
  dispose(): void;
}

/** Focus inside these handles its own plain keys: only Ctrl chords and function keys reach commands. */
const LOCAL_KEYS_AREA =
  '[role="dialog"], [role="alertdialog"], [role="menu"], [role="menubar"], [role="listbox"], [data-keys="local"]';

const letterOfKey = (event: KeyboardEvent): string => {
  if (/^Key[A-Z]$/.test(event.code)) return event.code.slice(3).toLowerCase();
  return /^[a-z]$/i.test(event.key) ? event.key.toLowerCase() : "";
};

/**
 * Turns key presses on the window into commands. It listens in the bubbling
 * phase, so a key that a component handles and prevents first never runs a
 * command. Dialogs, the palette and popovers suspend it while open.
 */
export function createKeyDispatcher(target: Window, options: KeyDispatcherOptions): KeyDispatcher {
  const { registry, platform } = options;
  const pc = platform !== "macos";
  let suspensions = 0;
  let altFlag = false;

  const guard = (event: KeyboardEvent): boolean => {
    if (!options.guardBrowserKeys || !isBrowserShortcut(event, platform)) return false;
    event.preventDefault();
    return true;
  };

  const candidates = (event: KeyboardEvent): CommandDefinition[] => {
    const focused = target.document.activeElement;
    const inTextField = isTextField(focused);
    const onControl = isActivatableControl(focused);
    const inLocalArea = focused?.closest(LOCAL_KEYS_AREA) != null;
    return registry
      .list()
      .filter((command) =>
        command.shortcuts?.some(
          (shortcut) =>
            matchesShortcut(event, shortcut, platform) &&
            !(inTextField && isFieldReservedShortcut(shortcut)) &&
            !(onControl && isControlReservedShortcut(shortcut)) &&
            (!inLocalArea || shortcut.mod || shortcut.ctrl || isFunctionKey(shortcut.key)) &&
            (!event.repeat || command.repeat),
        ),
      );
  };

  /** One candidate wins alone; of several, the most recently registered enabled one (or of all, when none is enabled). */
  const winner = (found: readonly CommandDefinition[]): CommandDefinition | undefined => {
    if (found.length <= 1) return found[0];
    const enabled = found.filter(isCommandEnabled);
    const pool = enabled.length > 0 ? enabled : found;
    return pool.reduce((best, c) => (registry.serialOf(c.id) > registry.serialOf(best.id) ? c : best));
  };

  const openContextMenuFromKeys = () => {
    const doc = target.document;
    const element = doc.activeElement && doc.activeElement !== doc.documentElement ? doc.activeElement : doc.body;
    const box = element.getBoundingClientRect();
    element.dispatchEvent(
      new MouseEvent("contextmenu", {
        bubbles: true,
        cancelable: true,
        detail: -1,
        clientX: Math.round(box.left + Math.min(box.width / 2, 24)),
        clientY: Math.round(box.top + Math.min(box.height / 2, 24)),
      }),
    );
  };

  const handleKeyDown = (event: KeyboardEvent): boolean => {
    if (event.defaultPrevented || event.isComposing) return false;
    const { ctrlKey: ctrl, metaKey: meta, shiftKey: shift, altKey: alt } = event;
    if (event.key === "Alt") {
      altFlag = pc && !event.repeat && !ctrl && !meta && !shift;
      return false;
    }
    if (alt) altFlag = false;
    if (suspensions > 0) return guard(event);
    if ((event.key === "F10" && shift && !ctrl && !meta && !alt) || event.key === "ContextMenu") {
      event.preventDefault();
      openContextMenuFromKeys();
      return true;
    }
    if (pc && event.key === "F10" && !ctrl && !meta && !alt && !shift && options.onMenuBarActivate) {
      event.preventDefault();
      options.onMenuBarActivate();
      return true;
    }
    if (pc && alt && !ctrl && !meta && !shift) {
      const letter = letterOfKey(event);
      if (letter && options.onMenuMnemonic?.(letter)) {
        event.preventDefault();
        return true;
      }
    }
    const command = winner(candidates(event));
    if (!command) return guard(event);
    event.preventDefault();
    if (command.advanced && options.getUiMode() === "simple") options.onAdvancedBlocked(command);
    else if (isCommandEnabled(command)) void registry.execute(command.id);
    return true;
  };

  const onKeyUp = (event: KeyboardEvent) => {
    if (event.key !== "Alt") return;
    if (altFlag) {
      altFlag = false;
      if (suspensions === 0 && options.onMenuBarActivate) {
        event.preventDefault();
        options.onMenuBarActivate();
      }
    } else if (pc) {
      event.preventDefault();
    }
  };
  const onKeyDown = (event: KeyboardEvent) => void handleKeyDown(event);
  const onPointerDown = (event: PointerEvent) => {
    if (event.altKey) altFlag = false;
  };
  const onBlur = () => {
    altFlag = false;
  };
  const onMouseUp = (event: MouseEvent) => {
    if (options.guardBrowserKeys && (event.button === 3 || event.button === 4)) event.preventDefault();
  };

  target.addEventListener("keydown", onKeyDown);
  target.addEventListener("keyup", onKeyUp);
  target.addEventListener("pointerdown", onPointerDown, true);
  target.addEventListener("blur", onBlur);
  target.addEventListener("mouseup", onMouseUp);

  return {
    handleKeyDown,
    suspend() {
      suspensions += 1;
      let released = false;
      return () => {
        if (released) return;
        released = true;
        suspensions -= 1;
      };
    },
    get suspended() {
      return suspensions > 0;
    },
    dispose() {
      target.removeEventListener("keydown", onKeyDown);
      target.removeEventListener("keyup", onKeyUp);
      target.removeEventListener("pointerdown", onPointerDown, true);
      target.removeEventListener("blur", onBlur);
      target.removeEventListener("mouseup", onMouseUp);
    },
  };
}
