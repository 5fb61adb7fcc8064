import type { KeyboardEvent } from "react";

/**
 * The keys of a menu: Down and Up move among the items `selector` finds
 * (round the ends), Home and End go to the first and last, Escape and Tab
 * close it. A key it uses goes no further.
 */
export function onMenuKey(
  event: KeyboardEvent<HTMLElement>,
  list: HTMLElement | null,
  selector: string,
  close: () => void,
): void {
  const items = [...(list?.querySelectorAll<HTMLElement>(selector) ?? [])];
  const at = items.indexOf(event.target as HTMLElement);
  const go = (index: number): void => items[(index + items.length) % items.length]?.focus();
  const keys: Record<string, () => void> = {
    ArrowDown: () => go(at + 1),
    ArrowUp: () => go(at - 1),
    Home: () => go(0),
    End: () => go(items.length - 1),
    Escape: close,
    Tab: close,
  };
  const act = keys[event.key];
  if (!act) return;
  event.preventDefault();
  event.stopPropagation();
  act();
}
