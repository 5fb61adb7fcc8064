import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { IconButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { MenuAction, MenuContextInfo } from "./actions";
import { ActionIcon } from "./icons";
import { dragIndex, moveEntry, tickAction } from "./lists";

export interface ActionFacts {
  readonly label: string;
  readonly shortcut: string | null;
  readonly notHere: boolean;
}

interface ColumnProps {
  readonly context: MenuContextInfo;
  readonly list: readonly string[];
  readonly onList: (list: readonly string[]) => void;
  readonly factsOf: (action: MenuAction) => ActionFacts;
}

function ActionText({ action, facts }: { readonly action: MenuAction; readonly facts: ActionFacts }) {
  const { t } = useCore();
  return (
    <>
      <ActionIcon name={action.icon} />
      <span className="vq-menu-customize__label">{facts.label}</span>
      {facts.notHere && <span className="vq-menu-customize__note">{t("selectionMenu.dialog.notHere")}</span>}
      {facts.shortcut && <kbd className="vq-menu-customize__key">{facts.shortcut}</kbd>}
    </>
  );
}

/**
 * The chosen menu's list, top to bottom. A row moves by dragging its handle
 * (the pointer is captured until it is released), by the handle's Up and
 * Down keys, or by its arrow buttons; "Customize menu…" always ends the menu
 * and does not move.
 */
export function YourMenu({ context, list, onList, factsOf }: ColumnProps) {
  const { t } = useCore();
  const rows = useRef<HTMLOListElement>(null);
  const [dragged, setDragged] = useState<string | null>(null);
  const entries = list
    .map((id) => ({ id, action: context.actions.find((a) => a.id === id) }))
    .filter((e) => e.action !== undefined);

  const move = (from: number, to: number) => onList(moveEntry(list, from, to));
  const onPointerDown = (event: PointerEvent<HTMLButtonElement>, id: string) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    setDragged(id);
  };
  const onPointerMove = (event: PointerEvent<HTMLButtonElement>) => {
    if (dragged === null || !rows.current) return;
    const middles = [...rows.current.querySelectorAll<HTMLElement>("[data-entry]")].map((row) => {
      const box = row.getBoundingClientRect();
      return box.top + box.height / 2;
    });
    const from = list.indexOf(dragged);
    const to = dragIndex(middles, from, event.clientY);
    if (to !== from) move(from, to);
  };
  const endDrag = () => setDragged(null);
  const onHandleKey = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const step = event.key === "ArrowUp" ? -1 : event.key === "ArrowDown" ? 1 : 0;
    if (step === 0) return;
    event.preventDefault();
    move(index, index + step);
  };

  return (
    <section className="vq-menu-customize__column" aria-labelledby="vq-menu-customize-yours">
      <h3 id="vq-menu-customize-yours" className="vq-menu-customize__heading">
        {t("selectionMenu.dialog.yourMenu")}{" "}
        <span className="vq-menu-customize__note">{t("selectionMenu.dialog.topToBottom")}</span>
      </h3>
      {entries.length === 0 && <p className="vq-menu-customize__empty">{t("selectionMenu.dialog.empty")}</p>}
      <ol className="vq-menu-customize__list" ref={rows}>
        {entries.map(({ id, action }, index) => {
          const facts = factsOf(action!);
          const name = facts.label;
          return (
            <li key={id} className="vq-menu-customize__row" data-entry={id} data-dragging={dragged === id || undefined}>
              <button
                type="button"
                className="vq-menu-customize__handle"
                title={t("selectionMenu.dialog.drag", { name })}
                aria-label={t("selectionMenu.dialog.drag", { name })}
                onPointerDown={(event) => onPointerDown(event, id)}
                onPointerMove={onPointerMove}
                onPointerUp={endDrag}
                onPointerCancel={endDrag}
                onLostPointerCapture={endDrag}
                onKeyDown={(event) => onHandleKey(event, index)}
              >
                <ActionIcon name="grip-vertical" />
              </button>
              <ActionText action={action!} facts={facts} />
              <span className="vq-menu-customize__buttons">
                <IconButton
                  size="sm"
                  icon="chevron-up"
                  label={t("selectionMenu.dialog.moveUp", { name })}
                  disabled={index === 0}
                  onClick={() => move(index, index - 1)}
                />
                <IconButton
                  size="sm"
                  icon="chevron-down"
                  label={t("selectionMenu.dialog.moveDown", { name })}
                  disabled={index === entries.length - 1}
                  onClick={() => move(index, index + 1)}
                />
                <IconButton
                  size="sm"
                  icon="x"
                  label={t("selectionMenu.dialog.remove", { name })}
                  onClick={() => onList(tickAction(list, id, false))}
                />
              </span>
            </li>
          );
        })}
        <li className="vq-menu-customize__row vq-menu-customize__row--fixed">
          <ActionIcon name="sliders-horizontal" />
          <span className="vq-menu-customize__label">{t("selectionMenu.customize")}</span>
          <span className="vq-menu-customize__note">{t("selectionMenu.dialog.alwaysLast")}</span>
        </li>
      </ol>
      <p className="vq-menu-customize__hint">{t("selectionMenu.dialog.hint")}</p>
    </section>
  );
}

/** Every action of the chosen menu under its heading, ticked when the menu shows it. */
export function ActionsColumn({ context, list, onList, factsOf }: ColumnProps) {
  const { t } = useCore();
  return (
    <section className="vq-menu-customize__column" aria-labelledby="vq-menu-customize-actions">
      <h3 id="vq-menu-customize-actions" className="vq-menu-customize__heading">
        {t("selectionMenu.dialog.actions")}{" "}
        <span className="vq-menu-customize__note">{t("selectionMenu.dialog.forWhatYouSelected")}</span>
      </h3>
      {context.groups.map((group) => (
        <fieldset key={group} className="vq-menu-customize__group">
          <legend>{t(`selectionMenu.group.${group}`)}</legend>
          {context.actions
            .filter((action) => action.group === group)
            .map((action) => (
              <label key={action.id} className="vq-menu-customize__choice">
                <input
                  type="checkbox"
                  checked={list.includes(action.id)}
                  onChange={(event) => onList(tickAction(list, action.id, event.target.checked))}
                />
                <ActionText action={action} facts={factsOf(action)} />
              </label>
            ))}
        </fieldset>
      ))}
    </section>
  );
}
