import { useState, type KeyboardEvent } from "react";
import { modeCoreOf } from "../../shell/app-commands";
import { Button, PrimaryButton } from "../../shell/components";
import { describeCommand, isCommandVisible, stripMnemonic } from "../../shell/commands";
import { currentUiMode } from "../../shell/editing-mode";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { MENU_CONTEXTS, menuContext, type MenuAction, type MenuContext } from "./actions";
import { listsFromSettings, withLists, type MenuLists } from "./lists";
import { ActionsColumn, YourMenu, type ActionFacts } from "./MenuColumns";
import "./menu-customize.css";

/**
 * Edits the chart editor's three right-click menus: which actions each
 * shows and in what order. The dialog works on a copy of the three lists
 * and stores them in one settings change on Done; Cancel, the close button
 * and Escape drop the copy.
 */
export function MenuCustomizeDialog({ onClose }: { readonly onClose: () => void }) {
  const core = useCore();
  const { t, settings } = core;
  const [chosen, setChosen] = useState<MenuContext>("selection");
  const [lists, setLists] = useState<MenuLists>(() => listsFromSettings(settings.get()));
  const context = menuContext(chosen);
  const list = lists[chosen];
  const setList = (next: readonly string[]) => setLists((all) => ({ ...all, [chosen]: next }));
  const mode = currentUiMode(modeCoreOf(core));

  /** The label, shortcut and "not in this chart" note of an action, from its command when a chart has it registered. */
  const factsOf = (action: MenuAction): ActionFacts => {
    const label = stripMnemonic(t(action.dialogLabelKey ?? action.labelKey));
    const definition = action.command ? core.registry.get(action.command) : undefined;
    if (!definition) return { label, shortcut: null, notHere: false };
    // Hidden and context-only commands still act here: only the command's own visibility rule counts.
    const notHere =
      !isCommandVisible({ ...definition, hidden: false, contextOnly: false }) ||
      (definition.advanced === true && mode === "simple");
    return { label, shortcut: describeCommand(definition, t, core.platform).shortcut, notHere };
  };

  const done = () => {
    settings.update((current) => withLists(current, lists));
    onClose();
  };

  const onTabKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const at = MENU_CONTEXTS.findIndex((c) => c.id === chosen);
    const next = MENU_CONTEXTS[(at + step + MENU_CONTEXTS.length) % MENU_CONTEXTS.length];
    setChosen(next.id);
    event.currentTarget.querySelector<HTMLElement>(`[data-context="${next.id}"]`)?.focus();
  };

  return (
    <DialogFrame
      title={t("selectionMenu.dialog.title")}
      description={t("selectionMenu.dialog.desc")}
      size="lg"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      className="vq-menu-customize"
      footerStart={
        <Button variant="ghost" icon="rotate-ccw" onClick={() => setList(context.defaults)}>
          {t("selectionMenu.dialog.reset")}
        </Button>
      }
      footer={
        <>
          <Button onClick={onClose}>{t("action.cancel")}</Button>
          <PrimaryButton onClick={done}>{t("action.done")}</PrimaryButton>
        </>
      }
    >
      <div
        className="vq-menu-customize__tabs"
        role="tablist"
        aria-label={t("selectionMenu.dialog.contextLabel")}
        onKeyDown={onTabKey}
      >
        {MENU_CONTEXTS.map((c) => (
          <button
            key={c.id}
            type="button"
            role="tab"
            data-context={c.id}
            aria-selected={c.id === chosen}
            tabIndex={c.id === chosen ? 0 : -1}
            className="vq-menu-customize__tab"
            onClick={() => setChosen(c.id)}
          >
            {t(c.labelKey)}
          </button>
        ))}
      </div>
      <div className="vq-menu-customize__columns" role="tabpanel" aria-label={t(context.labelKey)}>
        <YourMenu context={context} list={list} onList={setList} factsOf={factsOf} />
        <ActionsColumn context={context} list={list} onList={setList} factsOf={factsOf} />
      </div>
    </DialogFrame>
  );
}
