import { useRef, type MouseEvent, type PointerEvent } from "react";
import type { ContextMenuEntry, ContextMenuInput } from "../overlays";

/** A still touch press this long opens the menu. */
export const LONG_PRESS_MS = 500;
const LONG_PRESS_SLOP_PX = 10;

export interface ContextMenuOpener {
  showContextMenu(request: ContextMenuInput): void;
}

const FOCUSABLE = "button:not(:disabled), [role=tab], input:not(:disabled), [tabindex]";

/** The element to focus again when the menu closes. */
export function refocusTarget(target: HTMLElement): HTMLElement | null {
  const focused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  if (focused && focused !== target && target.contains(focused)) return focused;
  if (target.matches(FOCUSABLE)) return target;
  return target.querySelector<HTMLElement>(FOCUSABLE) ?? focused;
}

/**
 * The handlers that give an element a context menu: right click, Shift+F10
 * and the menu key (through the key dispatcher's synthetic event), and a
 * touch long press, whose following click is swallowed. The entries are
 * asked for when the menu opens.
 */
export function useContextMenu(
  overlays: ContextMenuOpener,
  getEntries: () => readonly ContextMenuEntry[],
  label: string,
) {
  const press = useRef<{ x: number; y: number; timer: ReturnType<typeof setTimeout> } | null>(null);
  const swallowClick = useRef(false);
  const latest = useRef({ getEntries, label });
  latest.current = { getEntries, label };

  const open = (x: number, y: number, target: HTMLElement) =>
    overlays.showContextMenu({
      x,
      y,
      entries: latest.current.getEntries(),
      label: latest.current.label,
      returnFocus: refocusTarget(target),
    });
  const cancelPress = () => {
    if (press.current) clearTimeout(press.current.timer);
    press.current = null;
  };

  return {
    onContextMenu: (event: MouseEvent<HTMLElement>) => {
      event.preventDefault();
      event.stopPropagation();
      open(event.clientX, event.clientY, event.currentTarget);
    },
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      if (event.pointerType !== "touch") return;
      cancelPress();
      const target = event.currentTarget;
      const { clientX: x, clientY: y } = event;
      press.current = {
        x,
        y,
        timer: setTimeout(() => {
          press.current = null;
          swallowClick.current = true;
          open(x, y, target);
        }, LONG_PRESS_MS),
      };
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      const start = press.current;
      if (start && Math.hypot(event.clientX - start.x, event.clientY - start.y) >= LONG_PRESS_SLOP_PX) cancelPress();
    },
    onPointerUp: cancelPress,
    onPointerCancel: cancelPress,
    onClickCapture: (event: MouseEvent<HTMLElement>) => {
      if (!swallowClick.current) return;
      swallowClick.current = false;
      event.preventDefault();
      event.stopPropagation();
    },
  };
}
