import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from "react";
import { Icon, OverlayPortal } from "../components";
import type { MenuEntry } from "./menu-entries";
import "./menu.css";

export interface PopupMenuProps {
  /** Accessible name of the menu. */
  readonly label: string;
  readonly entries: readonly MenuEntry[];
  /** Window coordinates of the menu's top-left corner. */
  readonly at: { readonly x: number; readonly y: number };
  readonly onClose: () => void;
  /** Moves the focus to the first entry on opening (keyboard-opened menus). */
  readonly focusFirst?: boolean;
  /** Gets the focus back when the menu closes. */
  readonly returnFocus?: HTMLElement | null;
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

  useLayoutEffect(() => {
    if (focusFirst) items(menu.current)[0]?.focus();
    else menu.current?.focus();
  }, [focusFirst]);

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
        style={{ left: at.x, top: at.y }}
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
