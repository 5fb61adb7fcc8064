import type { MouseEvent, PointerEvent } from "react";
import { Icon, hasIcon } from "../components";
import type { MenuItemModel } from "./model";

export interface MenuEntryRowProps {
  readonly item: MenuItemModel;
  readonly index: number;
  readonly idBase: string;
  readonly active: boolean;
  readonly expanded: boolean;
  readonly onPointerEnter: (event: PointerEvent) => void;
  readonly onClick: (event: MouseEvent) => void;
}

/** The label with its mnemonic letter wrapped, so the style sheet can underline it while mnemonics show. */
function MnemonicLabel({ label, index }: { readonly label: string; readonly index: number }) {
  if (index < 0 || index >= label.length) return <>{label}</>;
  return (
    <>
      {label.slice(0, index)}
      <span className="vq-menu__mnemonic">{label[index]}</span>
      {label.slice(index + 1)}
    </>
  );
}

function Lead({ item }: { readonly item: MenuItemModel }) {
  if (item.kind !== "item" && item.kind !== "submenu") return null;
  const checked = item.kind === "item" && item.checked;
  return (
    <span className="vq-menu__lead" aria-hidden="true">
      {checked ? (
        <Icon name="check" />
      ) : item.icon && hasIcon(item.icon) ? (
        <Icon name={item.icon} />
      ) : item.swatch ? (
        <span className="vq-menu__swatch" style={{ background: item.swatch }} />
      ) : null}
    </span>
  );
}

/** One row of a popup: an item, a submenu entry, a separator or a heading. */
export function MenuEntryRow({ item, index, idBase, active, expanded, onPointerEnter, onClick }: MenuEntryRowProps) {
  if (item.kind === "separator") return <div role="separator" className="vq-menu__separator" />;
  if (item.kind === "heading")
    return (
      <div role="presentation" className="vq-menu__heading">
        {item.label}
      </div>
    );
  const reasonId = item.disabled && item.reason ? `${idBase}-reason-${index}` : undefined;
  const isItem = item.kind === "item";
  const role = isItem && item.checked !== undefined ? "menuitemcheckbox" : "menuitem";
  return (
    <div
      role={role}
      tabIndex={-1}
      className="vq-menu__entry"
      data-index={index}
      data-active={active ? "" : undefined}
      data-danger={isItem && item.danger ? "" : undefined}
      aria-checked={role === "menuitemcheckbox" && isItem ? item.checked : undefined}
      aria-disabled={item.disabled ? true : undefined}
      aria-describedby={reasonId}
      aria-haspopup={isItem ? undefined : "menu"}
      aria-expanded={isItem ? undefined : expanded}
      onPointerEnter={onPointerEnter}
      onClick={onClick}
    >
      <Lead item={item} />
      <span className="vq-menu__text">
        <span className="vq-menu__label">
          <MnemonicLabel label={item.label} index={item.mnemonicIndex} />
          {isItem && item.note && <span className="vq-menu__note"> {item.note}</span>}
        </span>
        {/* Shown under the label for everyone; kept out of the entry's name, which stays the label. */}
        {reasonId && (
          <span id={reasonId} className="vq-menu__reason" aria-hidden="true">
            {item.reason}
          </span>
        )}
      </span>
      {item.swatch && item.icon && hasIcon(item.icon) && (
        <span className="vq-menu__swatch" style={{ background: item.swatch }} aria-hidden="true" />
      )}
      {isItem && item.detail && <span className="vq-menu__detail">{item.detail}</span>}
      {isItem && item.shortcut && <kbd className="vq-menu__shortcut">{item.shortcut}</kbd>}
      {!isItem && <Icon name="chevron-right" className="vq-menu__chevron" />}
    </div>
  );
}
