import { useEffect, useRef } from "react";

/** Whether a key press is the print shortcut: Ctrl+P (Cmd+P on macOS), without Alt or Shift. */
export function isPrintShortcut(
  event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">,
  macos: boolean,
): boolean {
  const mod = macos ? event.metaKey && !event.ctrlKey : event.ctrlKey && !event.metaKey;
  return mod && !event.altKey && !event.shiftKey && event.key.toLowerCase() === "p";
}

/**
 * While the dialog is open it takes the print shortcut from the application
 * and prints once per press: a held key's repeats print nothing.
 */
export function usePrintShortcut(print: () => void): void {
  const latest = useRef(print);
  latest.current = print;
  useEffect(() => {
    const macos = /Mac/.test(navigator.platform);
    const onKey = (event: KeyboardEvent) => {
      if (!isPrintShortcut(event, macos)) return;
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat) latest.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
}
