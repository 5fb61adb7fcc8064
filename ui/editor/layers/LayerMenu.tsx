import { useEffect, useRef, type KeyboardEvent } from "react";
import { onMenuKey } from "../view-kit/menu-keys";
import type { LayerMenuItem } from "./menus";

/**
 * A menu of the layers panel, below the button that opened it: arrow keys
 * move between its items, Escape or a press outside closes it. A disabled
 * item shows its reason as its description.
 */
export function LayerMenu({
  label,
  items,
  onClose,
}: {
  readonly label: string;
  readonly items: readonly LayerMenuItem[];
  readonly onClose: () => void;
}) {
  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    list.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    const doc = list.current?.ownerDocument ?? document;
    const onPress = (event: PointerEvent): void => {
      if (!list.current?.contains(event.target as Node)) onClose();
    };
    doc.addEventListener("pointerdown", onPress, true);
    return () => doc.removeEventListener("pointerdown", onPress, true);
  }, [onClose]);

  const onKey = (event: KeyboardEvent<HTMLDivElement>): void =>
    onMenuKey(event, list.current, '[role="menuitem"]', onClose);

  const choose = (item: LayerMenuItem): void => {
    if (item.reason !== null) return;
    onClose();
    item.run();
  };

  return (
    <div ref={list} className="vqe-layer-menu" role="menu" aria-label={label} data-keys="local" onKeyDown={onKey}>
      {items.map((item, index) => [
        item.separatorBefore && index > 0 ? (
          <div key={`sep-${item.id}`} role="separator" className="vqe-menu-separator" />
        ) : null,
        <div
          key={item.id}
          role="menuitem"
          tabIndex={-1}
          className="vqe-menu-item"
          aria-disabled={item.reason !== null || undefined}
          aria-description={item.reason ?? item.hint}
          data-danger={item.danger || undefined}
          onClick={() => choose(item)}
          onKeyDown={(e) => {
            if (e.key === "Enter" || e.key === " ") {
              e.preventDefault();
              choose(item);
            }
          }}
        >
          <span className="vqe-menu-label">{item.label}</span>
          {(item.reason ?? item.hint) ? (
            <small className="vqe-layer-menu-note">{item.reason ?? item.hint}</small>
          ) : null}
        </div>,
      ])}
    </div>
  );
}
