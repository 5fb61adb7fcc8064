import {
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type PointerEvent,
} from "react";
import { OverlayPortal } from "../components";
import { MenuEntryRow } from "./MenuEntryRow";
import { nextByLetter, nextIndex, type NavigationKey } from "./navigation";
import type { MenuItemModel, MenuSubmenu } from "./model";
import { placePopup, type PopupAnchor } from "./placement";
import "./menus.css";

export type MenuCloseReason = "select" | "escape" | "tab" | "outside" | "left";

export interface MenuPopupProps {
  readonly items: readonly MenuItemModel[];
  readonly anchor: PopupAnchor;
  /** Accessible name of the menu. */
  readonly label: string;
  readonly onClose: (reason: MenuCloseReason) => void;
  /** Underline the mnemonic letters. */
  readonly mnemonics?: boolean;
  readonly focusFirst?: boolean;
  /** 0 for a top popup. */
  readonly level?: number;
  /** The menu bar's neighbouring menus (−1 or +1). */
  readonly onSideways?: (direction: -1 | 1) => void;
}

/** Delays of the pointer: a submenu opens after resting on its entry, and closes after leaving for another entry. */
export const SUBMENU_OPEN_MS = 150;
export const SUBMENU_CLOSE_MS = 250;

const NAVIGATION: Readonly<Record<string, NavigationKey>> = {
  ArrowDown: "next",
  ArrowUp: "previous",
  Home: "first",
  End: "last",
};

const isChoosable = (item: MenuItemModel | undefined) => item?.kind === "item" || item?.kind === "submenu";

/**
 * A menu of a control may be no taller than the larger room beside it, so a
 * long menu scrolls below its button instead of covering it.
 */
function roomFor(anchor: PopupAnchor, level: number): number | undefined {
  if (!anchor.rect || level > 0 || typeof window === "undefined") return undefined;
  return Math.max(window.innerHeight - anchor.rect.bottom - 8, anchor.rect.top - 8);
}

interface OpenSubmenu {
  readonly index: number;
  readonly fromKeyboard: boolean;
}

/**
 * One popup menu: placed beside its anchor within the window, keyboard and
 * pointer navigation, mnemonics and type-ahead, submenus with pointer
 * delays. Choosing an item closes the popup first and runs the item after.
 */
export function MenuPopup({
  items,
  anchor,
  label,
  onClose,
  mnemonics = false,
  focusFirst = true,
  level = 0,
  onSideways,
}: MenuPopupProps) {
  const element = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const [active, setActive] = useState<number>(() => (focusFirst ? items.findIndex(isChoosable) : -1));
  const [submenu, setSubmenu] = useState<OpenSubmenu | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const idBase = useId();

  const clearTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => clearTimer, []);

  // Placement: measured off-screen first, again when the window or the popup changes size.
  const anchorKey = JSON.stringify([
    anchor.x,
    anchor.y,
    anchor.rect?.left,
    anchor.rect?.top,
    anchor.rect?.right,
    anchor.rect?.bottom,
  ]);
  const anchorNow = useRef(anchor);
  anchorNow.current = anchor;
  useLayoutEffect(() => {
    const popup = element.current;
    if (!popup) return;
    const place = () => {
      const box = popup.getBoundingClientRect();
      const next = placePopup(
        anchorNow.current,
        { w: box.width, h: box.height },
        { w: window.innerWidth, h: window.innerHeight },
        level,
      );
      setPosition((previous) =>
        previous && previous.left === next.left && previous.top === next.top ? previous : next,
      );
    };
    place();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(place);
    observer?.observe(popup);
    window.addEventListener("resize", place);
    return () => {
      observer?.disconnect();
      window.removeEventListener("resize", place);
    };
  }, [anchorKey, level]);

  // The active entry (or the popup itself) holds the focus once placed.
  useLayoutEffect(() => {
    if (!position || submenu?.fromKeyboard) return;
    const target =
      active >= 0 ? element.current?.querySelector<HTMLElement>(`[data-index="${active}"]`) : element.current;
    target?.focus();
  }, [position, active, submenu]);

  // The active item's preview.
  const activeItem = items[active];
  const preview = activeItem?.kind === "item" && !activeItem.disabled ? activeItem.onPreview : undefined;
  useEffect(() => {
    if (!preview) return;
    preview(true);
    return () => preview(false);
  }, [preview]);

  // A top popup closes on a press outside every menu and when the window loses the focus.
  useEffect(() => {
    if (level > 0) return;
    const outside = (event: globalThis.PointerEvent) => {
      const target = event.target as Element | null;
      if (target?.closest?.("[data-vq-menu]")) return;
      close.current("outside");
    };
    const blur = () => close.current("outside");
    document.addEventListener("pointerdown", outside, true);
    window.addEventListener("blur", blur);
    return () => {
      document.removeEventListener("pointerdown", outside, true);
      window.removeEventListener("blur", blur);
    };
  }, [level]);

  const choose = useCallback(
    (index: number, fromKeyboard: boolean) => {
      const item = items[index];
      if (!item || (item.kind !== "item" && item.kind !== "submenu") || item.disabled) return;
      if (item.kind === "submenu") {
        clearTimer();
        setActive(index);
        setSubmenu({ index, fromKeyboard });
        return;
      }
      close.current("select");
      queueMicrotask(item.onSelect);
    },
    [items],
  );

  const onKeyDown = (event: KeyboardEvent) => {
    const key = event.key;
    const move = NAVIGATION[key];
    if (move) setActive(nextIndex(items, active, move));
    else if (key === "Enter" || key === " ") {
      if (active >= 0) choose(active, true);
    } else if (key === "ArrowRight") {
      const item = items[active];
      if (item?.kind === "submenu" && !item.disabled) choose(active, true);
      else onSideways?.(1);
    } else if (key === "ArrowLeft") {
      if (level > 0) onClose("left");
      else onSideways?.(-1);
    } else if (key === "Escape") onClose("escape");
    else if (key === "Tab") onClose("tab");
    else if (key.length === 1 && !event.ctrlKey && !event.metaKey) {
      const found = nextByLetter(items, active, key.toLowerCase());
      if (found.index < 0) return;
      setActive(found.index);
      if (found.only) choose(found.index, true);
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };

  const onEntryPointer = (index: number, event: PointerEvent) => {
    if (event.pointerType === "touch") return;
    setActive(index);
    clearTimer();
    const item = items[index];
    if (item?.kind === "submenu" && !item.disabled) {
      if (submenu?.index !== index)
        timer.current = setTimeout(() => setSubmenu({ index, fromKeyboard: false }), SUBMENU_OPEN_MS);
    } else if (submenu) {
      timer.current = setTimeout(() => setSubmenu(null), SUBMENU_CLOSE_MS);
    }
  };

  const closeSubmenu = (reason: MenuCloseReason) => {
    const index = submenu?.index ?? -1;
    setSubmenu(null);
    if (reason === "left" || reason === "escape") {
      setActive(index);
      element.current?.querySelector<HTMLElement>(`[data-index="${index}"]`)?.focus();
    } else onClose(reason);
  };

  const open = submenu ? (items[submenu.index] as MenuSubmenu | undefined) : undefined;
  const openRow = submenu ? element.current?.querySelector<HTMLElement>(`[data-index="${submenu.index}"]`) : null;
  const openRect = openRow?.getBoundingClientRect();

  return (
    <OverlayPortal>
      <div
        ref={element}
        role="menu"
        aria-label={label}
        tabIndex={-1}
        className="vq-menu"
        data-vq-menu=""
        data-mnemonics={mnemonics ? "on" : "off"}
        data-level={level}
        style={{
          ...(position ? { left: position.left, top: position.top } : { left: -9999, top: -9999 }),
          maxBlockSize: roomFor(anchor, level),
        }}
        onKeyDown={onKeyDown}
        onContextMenu={(event) => event.preventDefault()}
      >
        {items.map((item, index) => (
          <MenuEntryRow
            key={item.id}
            item={item}
            index={index}
            idBase={idBase}
            active={index === active}
            expanded={submenu?.index === index}
            onPointerEnter={(event) => onEntryPointer(index, event)}
            onClick={(event) => choose(index, event.detail === 0)}
          />
        ))}
      </div>
      {open?.kind === "submenu" && openRect && (
        <MenuPopup
          items={open.items}
          anchor={{ x: openRect.right, y: openRect.top, rect: openRect }}
          label={open.label}
          onClose={closeSubmenu}
          mnemonics={mnemonics}
          focusFirst={submenu?.fromKeyboard ?? false}
          level={level + 1}
        />
      )}
    </OverlayPortal>
  );
}
