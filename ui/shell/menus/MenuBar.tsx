import {
  useCallback,
  useImperativeHandle,
  useRef,
  useState,
  useSyncExternalStore,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
} from "react";
import { parseMnemonic } from "../commands";
import { APP_MENU } from "./app-menu";
import { buildMenuItems } from "./build-menu";
import type { MenusCore } from "./core";
import { MenuPopup, type MenuCloseReason } from "./MenuPopup";
import "./menus.css";

/** What the key dispatcher reaches through the bar: Alt and F10 toggle it, Alt+letter opens a menu. */
export interface MenuBarApi {
  activate(): void;
  openByMnemonic(letter: string): boolean;
}

export interface MenuBarProps {
  readonly core: MenusCore & { readonly documents: { subscribe(listener: () => void): () => void } };
  readonly apiRef: { current: MenuBarApi | null };
}

interface OpenMenu {
  readonly index: number;
  readonly fromKeyboard: boolean;
}

const wrap = (index: number) => (index + APP_MENU.length) % APP_MENU.length;

/**
 * The in-window menu bar: one button per menu, a roving tab stop, mnemonics
 * shown while it is used from the keyboard, and the open menu below its
 * button. It gives the focus back to where it was when it closes.
 */
/**
 * Where the keyboard goes when the menus close with nothing to go back to
 * (they were opened with the mouse, or the focus had fallen to the page):
 * the chart's canvas, else the first control of the workspace shown.
 */
function focusWorkspace(doc: Document): void {
  const workspace = [...doc.querySelectorAll<HTMLElement>('[data-region="workspace"]')].find(
    (region) => region.getClientRects().length > 0,
  );
  const target =
    workspace?.querySelector<HTMLElement>(".vqe-canvas") ??
    workspace?.querySelector<HTMLElement>('button:not([disabled]), a[href], [tabindex="0"]');
  target?.focus({ preventScroll: true });
}

export function MenuBar({ core, apiRef }: MenuBarProps) {
  const bar = useRef<HTMLDivElement>(null);
  const origin = useRef<Element | null>(null);
  const [open, setOpen] = useState<OpenMenu | null>(null);
  const [current, setCurrent] = useState(0);
  const [mnemonics, setMnemonics] = useState(false);
  // Only an open menu shows the commands' states and the documents; the bar
  // alone shows the menus' names, so it is not drawn again while a stroke
  // turns commands off and on.
  useSyncExternalStore(core.registry.subscribe, () => (open ? core.registry.version : -1));
  useSyncExternalStore(core.documents.subscribe, () => (open ? core.documents.getSnapshot() : null));

  const labels = APP_MENU.map((menu) => {
    const parsed = parseMnemonic(core.t(menu.labelKey));
    return {
      text: parsed.text,
      index: core.platform === "macos" ? -1 : parsed.index,
      letter: core.platform === "macos" ? "" : parsed.letter,
    };
  });

  const button = (index: number) =>
    bar.current?.querySelectorAll<HTMLButtonElement>("[data-menu-button]")[index] ?? null;
  const focusButton = (index: number) => {
    setCurrent(index);
    button(index)?.focus();
  };
  const remember = () => {
    if (!origin.current) origin.current = document.activeElement;
  };
  const openMenu = (index: number, fromKeyboard: boolean) => {
    setCurrent(index);
    setOpen({ index, fromKeyboard });
  };

  const closeAll = useCallback(() => {
    setOpen(null);
    setMnemonics(false);
    const back = origin.current;
    origin.current = null;
    const usable = back instanceof HTMLElement && back.isConnected && back !== document.body;
    if (usable && !bar.current?.contains(back)) back.focus();
    else focusWorkspace(document);
  }, []);

  const openByMnemonic = (letter: string): boolean => {
    const index = labels.findIndex((label) => label.letter !== "" && label.letter === letter.toLowerCase());
    if (index < 0) return false;
    remember();
    setMnemonics(true);
    openMenu(index, true);
    return true;
  };

  const activate = () => {
    if (open || bar.current?.contains(document.activeElement)) {
      closeAll();
      return;
    }
    origin.current = document.activeElement;
    setMnemonics(true);
    focusButton(0);
  };

  const api = useRef<MenuBarApi>({ activate, openByMnemonic });
  api.current = { activate, openByMnemonic };
  useImperativeHandle(
    apiRef,
    () => ({ activate: () => api.current.activate(), openByMnemonic: (letter) => api.current.openByMnemonic(letter) }),
    [],
  );

  const onClose = (reason: MenuCloseReason) => {
    if (reason === "escape") {
      const index = open?.index ?? current;
      setOpen(null);
      focusButton(index);
    } else if (reason === "outside") {
      setOpen(null);
      setMnemonics(false);
      origin.current = null;
    } else closeAll();
  };

  const onKeyDown = (index: number, event: KeyboardEvent) => {
    const key = event.key;
    if (key === "ArrowRight" || key === "ArrowLeft") focusButton(wrap(index + (key === "ArrowRight" ? 1 : -1)));
    else if (key === "ArrowDown" || key === "Enter" || key === " ") {
      remember();
      openMenu(index, true);
    } else if (key === "Escape") closeAll();
    else if (key.length === 1 && !event.ctrlKey && !event.metaKey) {
      if (!openByMnemonic(key)) return;
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };

  const onClick = (index: number, event: MouseEvent) => {
    if (open?.index === index) {
      closeAll();
      return;
    }
    remember();
    openMenu(index, event.detail === 0);
  };

  // Leaving the bar for anything but a menu, with no menu open, ends the keyboard use of the bar.
  const onBlur = (event: FocusEvent) => {
    const next = event.relatedTarget as Element | null;
    if (open || (next && (bar.current?.contains(next) || next.closest("[data-vq-menu]")))) return;
    setMnemonics(false);
    origin.current = null;
  };

  const anchorButton = open ? button(open.index) : null;
  const rect = anchorButton?.getBoundingClientRect();
  const menu = open ? APP_MENU[open.index] : undefined;

  return (
    <div
      ref={bar}
      role="menubar"
      aria-label={core.t("a11y.menubar")}
      className="vq-menubar"
      data-vq-menu=""
      data-mnemonics={mnemonics ? "on" : "off"}
      onBlur={onBlur}
    >
      {APP_MENU.map((entry, index) => (
        <button
          key={entry.id}
          type="button"
          role="menuitem"
          className="vq-menubar__button"
          data-menu-button={entry.id}
          tabIndex={index === current ? 0 : -1}
          aria-haspopup="menu"
          aria-expanded={open?.index === index}
          onPointerDown={(event) => {
            if (event.button === 0) event.preventDefault();
          }}
          onPointerEnter={() => {
            if (open && open.index !== index) openMenu(index, false);
          }}
          onClick={(event) => onClick(index, event)}
          onKeyDown={(event) => onKeyDown(index, event)}
        >
          {labels[index].index < 0 ? (
            labels[index].text
          ) : (
            <>
              {labels[index].text.slice(0, labels[index].index)}
              <span className="vq-menu__mnemonic">{labels[index].text[labels[index].index]}</span>
              {labels[index].text.slice(labels[index].index + 1)}
            </>
          )}
        </button>
      ))}
      {open && menu && rect && (
        <MenuPopup
          key={`${menu.id}-${open.fromKeyboard}`}
          items={buildMenuItems(core, menu, origin.current)}
          anchor={{ x: rect.left, y: rect.bottom, rect }}
          label={labels[open.index].text}
          onClose={onClose}
          mnemonics={mnemonics}
          focusFirst={open.fromKeyboard}
          onSideways={(direction) => openMenu(wrap(open.index + direction), true)}
        />
      )}
    </div>
  );
}
