import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { stripMnemonic } from "../../shell/commands";
import { useEditor } from "../view-kit/context";
import { closeContextMenu } from "../core/menus";
import { onMenuKey } from "../view-kit/menu-keys";
import { useUiState } from "../view-kit/use-store";
import type { ContextMenuItem } from "../core/ui-state";

const EDGE_GAP = 8;

/**
 * The editor's own context menu, shown when the host has no menus of its
 * own: placed invisibly first, then moved to keep 8 px inside the window.
 * An item whose registered command is disabled is shown but cannot be chosen.
 */
export function ContextMenu() {
  const { core, host, run, shortcutLabel } = useEditor();
  const menu = useUiState(core).contextMenu;
  const list = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ x: number; y: number } | null>(null);

  const enabled = (item: ContextMenuItem): boolean =>
    item.disabledReasonKey === undefined &&
    (item.run !== undefined || (host.commands?.get(item.commandId)?.isEnabled?.() ?? true));

  const close = (): void => {
    const back = menu?.returnFocus;
    closeContextMenu(core);
    if (back) back.focus();
    else core.hooks.focusCanvas?.();
  };

  useLayoutEffect(() => {
    setPlace(null);
    const el = list.current;
    if (!menu || !el) return;
    const box = el.getBoundingClientRect();
    const win = el.ownerDocument.defaultView ?? window;
    const x = Math.max(EDGE_GAP, Math.min(menu.x, win.innerWidth - box.width - EDGE_GAP));
    const y = Math.max(EDGE_GAP, Math.min(menu.y, win.innerHeight - box.height - EDGE_GAP));
    setPlace({ x, y });
  }, [menu]);

  // Focus moves in only once the menu is visible: a hidden element takes no focus.
  useEffect(() => {
    if (place) list.current?.querySelector<HTMLElement>('[role="menuitem"]:not([aria-disabled="true"])')?.focus();
  }, [place]);

  useEffect(() => {
    if (!menu) return;
    const doc = list.current?.ownerDocument ?? document;
    const onPress = (event: PointerEvent): void => {
      if (!list.current?.contains(event.target as Node)) closeContextMenu(core);
    };
    doc.addEventListener("pointerdown", onPress, true);
    return () => doc.removeEventListener("pointerdown", onPress, true);
  }, [menu, core]);

  if (!menu) return null;

  const onKey = (event: KeyboardEvent<HTMLDivElement>): void =>
    onMenuKey(event, list.current, '[role="menuitem"]:not([aria-disabled="true"])', close);

  const choose = (item: ContextMenuItem): void => {
    if (!enabled(item)) return;
    close();
    if (item.run) item.run();
    else run(item.commandId, item.args as Record<string, unknown> | undefined);
  };

  return (
    <div
      ref={list}
      className="vqe-context-menu"
      role="menu"
      aria-label={menu.title ?? host.t("canvas.contextMenu")}
      data-keys="local"
      style={{ left: place?.x ?? menu.x, top: place?.y ?? menu.y, visibility: place ? "visible" : "hidden" }}
      onKeyDown={onKey}
    >
      {menu.items.map((item, index) => {
        const on = enabled(item);
        const shortcut = shortcutLabel(item.commandId);
        return [
          item.separatorBefore && index > 0 ? (
            <div key={`sep-${index}`} role="separator" className="vqe-menu-separator" />
          ) : null,
          <div
            key={`${item.commandId}-${index}`}
            role="menuitem"
            tabIndex={-1}
            className="vqe-menu-item"
            aria-disabled={!on || undefined}
            aria-description={item.disabledReasonKey ? host.t(item.disabledReasonKey) : undefined}
            data-danger={item.danger || undefined}
            onClick={() => choose(item)}
            onKeyDown={(e) => {
              if (e.key === "Enter" || e.key === " ") {
                e.preventDefault();
                choose(item);
              }
            }}
            onPointerEnter={(e) => {
              if (on && e.pointerType !== "touch") e.currentTarget.focus();
            }}
            onFocus={() => item.onPreview?.(true)}
            onBlur={() => item.onPreview?.(false)}
          >
            <span className="vqe-menu-label">{stripMnemonic(host.t(item.labelKey, item.labelVars))}</span>
            {shortcut ? <span className="vqe-menu-shortcut">{shortcut}</span> : null}
          </div>,
        ];
      })}
    </div>
  );
}
