import { useRef, type KeyboardEvent, type MouseEvent } from "react";
import type { Tab } from "../../app/manager";
import type { AppCore } from "../core";
import { Icon, useTooltip } from "../components";
import { useContextMenu } from "../menus";
import { tabMenuEntries } from "./tab-menu";
import { canRenameTab, renameTarget, tabLabel, tabMark, tabName, tabTooltip } from "./tab-model";

export interface TabButtonProps {
  readonly core: AppCore;
  readonly tab: Tab;
  readonly active: boolean;
  /** The one tab button in the keyboard's tab order. */
  readonly focusable: boolean;
  readonly renaming: boolean;
  /** The file's folder, when another tab has the same name. */
  readonly folder?: string;
  readonly onFocused: () => void;
}

/** One tab: its button (or the rename field) and its close button. */
export function TabButton({ core, tab, active, focusable, renaming, folder, onFocused }: TabButtonProps) {
  const { t, documents, overlays } = core;
  const tooltip = useTooltip();
  const label = tabLabel(tab, t);
  const name = tabName(tab, t, folder);
  const menu = useContextMenu(overlays, () => tabMenuEntries(core, tab), label);
  const mark = tabMark(tab);
  const tip = tabTooltip(tab, t, core.services.files.inMemory, folder);
  return (
    <div
      role="presentation"
      className="vq-tab"
      data-active={active ? "" : undefined}
      data-mark={mark ?? undefined}
      {...menu}
      onContextMenu={(event: MouseEvent<HTMLDivElement>) => {
        documents.activate(tab.id);
        menu.onContextMenu(event);
      }}
      onPointerDown={(event) => {
        if (event.pointerType === "touch") documents.activate(tab.id);
        menu.onPointerDown(event);
      }}
    >
      {renaming && tab.kind === "chart" ? (
        <RenameField core={core} tabId={tab.id} name={tab.name} />
      ) : (
        <button
          type="button"
          role="tab"
          id={`tab-${tab.id}`}
          aria-selected={active}
          aria-controls={`view-${tab.id}`}
          aria-label={tab.kind === "pdf" || folder ? tip.label : undefined}
          tabIndex={focusable ? 0 : -1}
          className="vq-tab__button"
          onClick={() => documents.activate(tab.id)}
          onFocus={(event) => {
            onFocused();
            if (event.currentTarget.matches(":focus-visible")) tooltip?.focus(event.currentTarget, tip);
          }}
          onBlur={(event) => tooltip?.hide(event.currentTarget)}
          onPointerEnter={(event) =>
            event.pointerType !== "touch" && tooltip?.pointerEnter(event.currentTarget, tip, event.pointerType)
          }
          onPointerLeave={(event) => tooltip?.pointerLeave(event.currentTarget)}
          onDoubleClick={() => {
            if (canRenameTab(tab)) overlays.setRenaming(tab.id);
          }}
        >
          {mark && <span className={`vq-tab__dot vq-tab__dot--${mark}`} aria-hidden="true" />}
          {tab.kind === "pdf" && <Icon name="file-text" className="vq-tab__kind-icon" />}
          <span className="vq-tab__label">{label}</span>
          {tab.kind === "pdf" && (
            <span className="vq-tab__kind" aria-hidden="true">
              {t("tabs.pdfKind")}
            </span>
          )}
          {folder && (
            <span className="vq-tab__folder" aria-hidden="true">
              {folder}
            </span>
          )}
          {mark && (
            <span className="vq-visually-hidden">{t(mark === "failed" ? "tabs.notSaved" : "tabs.hasUnsaved")}</span>
          )}
        </button>
      )}
      <button
        type="button"
        tabIndex={-1}
        className="vq-tab__close"
        aria-label={t("tabs.close", { name })}
        onClick={() => void documents.closeTab(tab.id)}
      >
        <Icon name="x" />
      </button>
    </div>
  );
}

/** The tab's name as an editable field; Enter or leaving keeps a real change, Escape drops it. */
function RenameField({ core, tabId, name }: { readonly core: AppCore; readonly tabId: string; readonly name: string }) {
  const ended = useRef(false);
  const end = (typed: string | null) => {
    if (ended.current) return;
    ended.current = true;
    core.overlays.setRenaming(null);
    const target = typed === null ? null : renameTarget(typed, name);
    if (target !== null) void core.documents.rename(tabId, target);
  };
  return (
    <input
      className="vq-tab__rename"
      aria-label={core.t("tabs.rename")}
      data-keys="local"
      defaultValue={name}
      ref={(input) => {
        if (input && !ended.current && document.activeElement !== input) {
          input.focus();
          input.select();
        }
      }}
      onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
        if (event.key === "Enter") {
          event.preventDefault();
          end(event.currentTarget.value);
        } else if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          end(null);
        }
      }}
      onBlur={(event) => end(event.currentTarget.value)}
    />
  );
}
