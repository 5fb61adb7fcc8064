import { useRef, useState, type ReactNode } from "react";
import { cx } from "../components";
import { MenuPopup, type MenuItemModel } from "../menus";

export interface MenuButtonProps {
  /** Accessible name of the button and of its menu. */
  readonly label: string;
  /** Built when the menu opens, so it shows the states of that moment. */
  readonly items: () => readonly MenuItemModel[];
  /** Whether the menu moves the focus to its first entry when it opens. */
  readonly focusFirst?: boolean;
  readonly className?: string;
  readonly children: ReactNode;
  readonly extra?: Readonly<Record<`data-${string}`, string>>;
}

type Box = { readonly left: number; readonly top: number; readonly right: number; readonly bottom: number };

/** A button that opens a popup menu below itself (above when there is no room); the focus comes back to it. */
export function MenuButton({ label, items, focusFirst = true, className, children, extra }: MenuButtonProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState<Box | null>(null);
  return (
    <>
      <button
        ref={button}
        type="button"
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={open !== null}
        className={cx("vq-menu-button", className)}
        {...extra}
        onClick={(event) => {
          const { left, top, right, bottom } = event.currentTarget.getBoundingClientRect();
          setOpen(open ? null : { left, top, right, bottom });
        }}
      >
        {children}
      </button>
      {open && (
        <MenuPopup
          items={items()}
          anchor={{ x: open.left, y: open.bottom, rect: open }}
          label={label}
          focusFirst={focusFirst}
          onClose={(reason) => {
            setOpen(null);
            if (reason !== "outside") button.current?.focus();
          }}
        />
      )}
    </>
  );
}
