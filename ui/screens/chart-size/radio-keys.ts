import type { KeyboardEvent } from "react";

const STEP: Readonly<Record<string, 1 | -1>> = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

/**
 * Arrow keys of a radio group drawn as buttons: Down and Right choose the
 * next entry, Up and Left the one before, wrapping; the focus follows once
 * the new choice is drawn.
 */
export function radioKeys(
  entries: readonly string[],
  current: string,
  choose: (id: string) => void,
  elementId: (id: string) => string,
) {
  return (event: KeyboardEvent<HTMLElement>) => {
    const step = STEP[event.key];
    if (!step || entries.length === 0) return;
    event.preventDefault();
    const next = entries[(Math.max(0, entries.indexOf(current)) + step + entries.length) % entries.length];
    choose(next);
    requestAnimationFrame(() => document.getElementById(elementId(next))?.focus());
  };
}
