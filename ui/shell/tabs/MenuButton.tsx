import { useRef, useState, type ReactNode } from "react";
import { cx } from "../components";
import type { MenuEntry } from "./menu-entries";
import { PopupMenu } from "./PopupMenu";

export interface MenuButtonProps {
  /** Accessible name of the button (and of its menu unless `menuLabel` is given). */
  readonly label: string;
  readonly menuLabel?: string;
  /** Built when the menu opens, so it shows the states of that moment. */
  readonly entries: () => readonly MenuEntry[];
  readonly className?: string;
  readonly title?: string;
  readonly children: ReactNode;
  /** Keyboard-opened menus focus their first entry unless this is false. */
  readonly focusFirstOnKeys?: boolean;
  readonly extra?: Readonly<Record<`data-${string}`, string>>;
}

/** A button that opens a popup menu below itself. */
export function MenuButton({ label, menuLabel, entries, className, title, children, focusFirstOnKeys = true, extra }: MenuButtonProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState<{ readonly x: number; readonly y: number; readonly above: number; readonly byKeys: boolean } | null>(null);
  return (
    <>
      <button
        ref={button}
        type="button"
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={open !== null}
        title={title}
        className={cx("vq-menu-button", className)}
        {...extra}
        onClick={(event) => {
          if (open) return setOpen(null);
          const box = event.currentTarget.getBoundingClientRect();
          setOpen({ x: box.left, y: box.bottom, above: box.top, byKeys: event.detail === 0 });
        }}
      >
        {children}
      </button>
      {open && (
        <PopupMenu
          label={menuLabel ?? label}
          entries={entries()}
          at={open}
          focusFirst={open.byKeys && focusFirstOnKeys}
          returnFocus={button.current}
          onClose={() => setOpen(null)}
        />
      )}
    </>
  );
}
