import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { Icon, OverlayPortal } from "../components";
import type { MenuEntry } from "./menu-entries";
import "./menu.css";

export interface PopupMenuProps {
  /** Accessible name of the menu. */
  readonly label: string;
  readonly entries: readonly MenuEntry[];
  /**
   * Window coordinates of the menu's top-left corner; `above` is where its
   * bottom goes instead when it does not fit below (a button's top edge).
   */
  readonly at: { readonly x: number; readonly y: number; readonly above?: number };
  readonly onClose: () => void;
  /** Moves the focus to the first entry on opening (keyboard-opened menus). */
  readonly focusFirst?: boolean;
  /** Gets the focus back when the menu closes. */
  readonly returnFocus?: HTMLElement | null;
}

const MARGIN = 4;

/** Keeps the menu inside the window: flipped above its anchor when it does not fit below, then clamped. */
export function fitInWindow(at: PopupMenuProps["at"], width: number, height: number, view = { width: window.innerWidth, height: window.innerHeight }) {
  let top = at.y;
  if (top + height > view.height - MARGIN) top = (at.above ?? view.height - MARGIN) - height;
  const clamp = (value: number, size: number, room: number) => Math.max(MARGIN, Math.min(value, room - size - MARGIN));
  return { left: clamp(at.x, width, view.width), top: clamp(top, height, view.height) };
}

const items = (menu: HTMLElement | null) => [...(menu?.querySelectorAll<HTMLElement>("[role^=menuitem]:not(:disabled)") ?? [])];

/**
 * A small popup menu: arrow keys move between entries, Escape or a press
 * outside closes it, choosing an entry closes it and then runs the entry.
 */
export function PopupMenu({ label, entries, at, onClose, focusFirst = false, returnFocus }: PopupMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const [place, setPlace] = useState<{ readonly left: number; readonly top: number }>({ left: at.x, top: at.y });

  useLayoutEffect(() => {
    const box = menu.current?.getBoundingClientRect();
    if (box) setPlace(fitInWindow(at, box.width, box.height));
    if (focusFirst) items(menu.current)[0]?.focus();
    else menu.current?.focus();
  }, [at, focusFirst]);

  useEffect(() => {
    const outside = (event: PointerEvent) => {
      if (!menu.current?.contains(event.target as Node)) close.current();
    };
    document.addEventListener("pointerdown", outside, true);
    return () => {
      document.removeEventListener("pointerdown", outside, true);
      if (returnFocus?.isConnected) returnFocus.focus();
    };
  }, [returnFocus]);

  const onKeyDown = (event: KeyboardEvent) => {
    const list = items(menu.current);
    const index = list.indexOf(document.activeElement as HTMLElement);
    const move = (to: number) => list[(to + list.length) % list.length]?.focus();
    if (event.key === "Escape") close.current();
    else if (event.key === "ArrowDown") move(index + 1);
    else if (event.key === "ArrowUp") move(index < 0 ? -1 : index - 1);
    else if (event.key === "Home") move(0);
    else if (event.key === "End") move(-1);
    else if (event.key !== "Tab") return;
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <OverlayPortal>
      <div
        ref={menu}
        role="menu"
        aria-label={label}
        tabIndex={-1}
        className="vq-popup-menu"
        style={place}
        data-keys="local"
        onKeyDown={onKeyDown}
      >
        <MenuLines entries={entries} onChosen={(run) => (close.current(), run())} />
      </div>
    </OverlayPortal>
  );
}

function MenuLines({ entries, onChosen }: { readonly entries: readonly MenuEntry[]; readonly onChosen: (run: () => void) => void }) {
  return (
    <>
      {entries.map((entry, index) => {
        if (entry.kind === "separator") return <div key={index} role="separator" className="vq-popup-menu__separator" />;
        if (entry.kind === "group") {
          return (
            <div key={index} role="group" aria-label={entry.label} className="vq-popup-menu__group">
              <div className="vq-popup-menu__heading" aria-hidden="true">
                {entry.label}
              </div>
              <MenuLines entries={entry.entries} onChosen={onChosen} />
            </div>
          );
        }
        const checkable = entry.checked !== undefined;
        return (
          <button
            key={index}
            type="button"
            role={checkable ? "menuitemradio" : "menuitem"}
            aria-checked={checkable ? entry.checked : undefined}
            disabled={entry.disabled}
            tabIndex={-1}
            className="vq-popup-menu__item"
            onClick={() => onChosen(entry.run)}
          >
            <span className="vq-popup-menu__mark">{checkable ? entry.checked && <Icon name="check" /> : entry.icon && <Icon name={entry.icon} />}</span>
            <span className="vq-popup-menu__label">{entry.label}</span>
            {entry.shortcut && <kbd className="vq-popup-menu__shortcut">{entry.shortcut}</kbd>}
          </button>
        );
      })}
    </>
  );
}
