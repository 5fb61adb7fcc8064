import { useEffect, useRef } from "react";
import type { Rgb } from "../../base/vocabulary";
import { Button, IconButton } from "../../shell/components";
import type { StashRemoval, StashStore } from "../../yarn/stores";
import { allLotted, countText, gramsOf, lotsText, rowCodeText, type StashRow, type Translate } from "./model";

/** A colour chip, or an empty mark for a shade without a colour. */
export function Chip({ rgb }: { readonly rgb: Rgb | undefined }) {
  return rgb ? (
    <span className="vq-my-yarn__chip" style={{ background: `rgb(${rgb.r} ${rgb.g} ${rgb.b})` }} aria-hidden="true" />
  ) : (
    <span className="vq-my-yarn__chip vq-my-yarn__chip--none" aria-hidden="true" />
  );
}

export interface StashRowProps {
  readonly row: StashRow;
  readonly store: StashStore;
  readonly t: Translate;
  readonly menuOpen: boolean;
  readonly onMenu: (open: boolean) => void;
  readonly onRemoved: (removal: StashRemoval, name: string) => void;
  readonly onChange: () => void;
  readonly onLots: () => void;
}

/** The row menu: "Change" for own entries, "Dye lots…" and "Remove". */
function RowMenu({
  own,
  t,
  onClose,
  onChange,
  onLots,
  onRemove,
}: {
  readonly own: boolean;
  readonly t: Translate;
  readonly onClose: () => void;
  readonly onChange: () => void;
  readonly onLots: () => void;
  readonly onRemove: () => void;
}) {
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus(), []);
  const item = (label: string, run: () => void, danger = false) => (
    <button
      type="button"
      role="menuitem"
      className={danger ? "vq-my-yarn__menu-item vq-my-yarn__menu-item--danger" : "vq-my-yarn__menu-item"}
      onClick={() => {
        onClose();
        run();
      }}
    >
      {label}
    </button>
  );
  return (
    <div
      ref={menu}
      role="menu"
      className="vq-my-yarn__menu"
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.stopPropagation();
        onClose();
      }}
    >
      {own ? item(t("myYarn.menu.change"), onChange) : null}
      {item(t("myYarn.menu.lots"), onLots)}
      {item(t("myYarn.menu.remove"), onRemove, true)}
    </div>
  );
}

/** One stash entry: chip, name, code, amount or stepper, menu, and its dye lots. */
export function StashRowView({ row, store, t, menuOpen, onMenu, onRemoved, onChange, onLots }: StashRowProps) {
  const { entry, name } = row;
  const remove = () => {
    const removal = store.remove(entry.id);
    if (removal) onRemoved(removal, name);
  };
  const byGrams = entry.kind === "own" && entry.itemKind === "beads" && entry.beadUnit === "grams";
  return (
    <li className="vq-my-yarn__row" data-entry={entry.id}>
      <Chip rgb={row.rgb} />
      <div className="vq-my-yarn__names">
        <span className="vq-my-yarn__name">
          {name}
          {row.discontinued ? ` · ${t("myYarn.row.discontinued")}` : ""}
        </span>
        <span className="vq-my-yarn__code">{rowCodeText(row, t)}</span>
      </div>
      {byGrams ? (
        <span className="vq-my-yarn__grams">{t("myYarn.row.grams", { n: gramsOf(entry) })}</span>
      ) : (
        <div className="vq-my-yarn__stepper">
          <IconButton
            icon="minus"
            size="sm"
            label={t(entry.count === "bitLeft" ? "myYarn.step.remove" : "myYarn.step.less", { name })}
            disabledReason={allLotted(entry) ? t("myYarn.step.allLotted", { name }) : null}
            onClick={() => {
              const removal = store.stepDown(entry.id);
              if (removal) onRemoved(removal, name);
            }}
          />
          <span className="vq-my-yarn__count">{countText(entry.count, t)}</span>
          <IconButton
            icon="plus"
            size="sm"
            label={t("myYarn.step.more", { name })}
            onClick={() => store.stepUp(entry.id)}
          />
        </div>
      )}
      <div
        className="vq-my-yarn__menu-anchor"
        // A press inside keeps the focus where it is, so only leaving for elsewhere closes the menu.
        onMouseDown={(event) => event.preventDefault()}
        onBlur={(event) => {
          // Focus leaving the button and its menu closes the menu.
          if (menuOpen && !event.currentTarget.contains(event.relatedTarget as Node | null)) onMenu(false);
        }}
      >
        <IconButton
          icon="ellipsis"
          size="sm"
          label={t("myYarn.menu", { name })}
          aria-haspopup="menu"
          aria-expanded={menuOpen}
          onClick={() => onMenu(!menuOpen)}
        />
        {menuOpen ? (
          <RowMenu
            own={entry.kind === "own"}
            t={t}
            onClose={() => onMenu(false)}
            onChange={onChange}
            onLots={onLots}
            onRemove={remove}
          />
        ) : null}
      </div>
      {entry.lots !== undefined ? (
        <Button
          variant="ghost"
          size="sm"
          icon="tag"
          className="vq-my-yarn__lots"
          aria-label={t("myYarn.lots.button", { name, lots: lotsText(entry, t) })}
          onClick={onLots}
        >
          {lotsText(entry, t)}
        </Button>
      ) : null}
    </li>
  );
}
