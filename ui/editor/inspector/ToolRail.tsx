import { memo, useEffect, useRef, useState, type KeyboardEvent } from "react";
import type { Craft } from "../../base/vocabulary";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { cellNoun, cellsNoun } from "../helpers";
import { fitPanelLevels } from "./fit";
import { railGroups, type ToolbarTool } from "./rail";
import { ToolIcon } from "./tool-icons";

interface RailButtonProps {
  readonly entry: ToolbarTool;
  readonly focusable: boolean;
  /** Whether the entry's tool is the chosen one; undefined for an entry that is no tool. */
  readonly pressed: boolean | undefined;
  readonly enabled: boolean;
  readonly reasonKey: string | undefined;
  readonly craft: Craft;
}

/** The rail's entries are made afresh at each draw of the rail: the same entry is the same fields. */
const sameButton = (a: RailButtonProps, b: RailButtonProps): boolean =>
  a.entry.id === b.entry.id &&
  a.entry.command === b.entry.command &&
  a.entry.icon === b.entry.icon &&
  a.entry.labelKey === b.entry.labelKey &&
  a.entry.hintKey === b.entry.hintKey &&
  a.entry.tool === b.entry.tool &&
  a.focusable === b.focusable &&
  a.pressed === b.pressed &&
  a.enabled === b.enabled &&
  a.reasonKey === b.reasonKey &&
  a.craft === b.craft;

/**
 * Memoised on what it shows: the rail is drawn again at every change of the
 * view state and, while a stroke runs, of the document, and most of those
 * change no button. The rest it reads (wording, shortcuts) comes through the
 * editor's context, whose change draws every button again.
 */
const RailButton = memo(function RailButton({ entry, focusable, pressed, enabled, reasonKey, craft }: RailButtonProps) {
  const { core, run, shortcutLabel, shortcutAria } = useEditor();
  const t = core.t;
  const label = t(entry.labelKey);
  const hint = entry.hintKey ? t(entry.hintKey, { cell: cellNoun(t, craft), cellsPlural: cellsNoun(t, craft) }) : "";
  const reason = reasonKey ? t(reasonKey) : "";
  const shortcut = shortcutLabel(entry.command);
  const tip = [label, reason || hint, shortcut].filter(Boolean).join(" — ");
  return (
    <button
      type="button"
      className="vqe-rail-button"
      data-tool={entry.id}
      aria-label={label}
      aria-pressed={pressed}
      aria-disabled={!enabled || undefined}
      aria-keyshortcuts={shortcutAria(entry.command)}
      title={tip}
      tabIndex={focusable ? 0 : -1}
      onClick={() => {
        if (enabled) run(entry.command);
      }}
    >
      <ToolIcon name={entry.icon} />
      {entry.id === "clipArt" ? <span className="vqe-rail-label">{label}</span> : null}
    </button>
  );
}, sameButton);

/** Arrow keys move among the enabled buttons with wrap-around; Home and End go to the ends. */
function moveFocus(event: KeyboardEvent<HTMLElement>, vertical: boolean): void {
  const keys = vertical ? { next: "ArrowDown", prev: "ArrowUp" } : { next: "ArrowRight", prev: "ArrowLeft" };
  const buttons = [
    ...event.currentTarget.querySelectorAll<HTMLButtonElement>("button.vqe-rail-button:not([aria-disabled])"),
  ];
  const at = buttons.indexOf(event.target as HTMLButtonElement);
  if (buttons.length === 0 || at < 0) return;
  let next = -1;
  if (event.key === keys.next) next = (at + 1) % buttons.length;
  else if (event.key === keys.prev) next = (at - 1 + buttons.length) % buttons.length;
  else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = buttons.length - 1;
  if (next < 0) return;
  event.preventDefault();
  for (const b of buttons) b.tabIndex = -1;
  buttons[next].tabIndex = 0;
  buttons[next].focus();
}

/** The "More tools" menu of the horizontal toolbar. */
function MoreMenu({ tools }: { readonly tools: readonly ToolbarTool[] }) {
  const { core, run, commandState } = useEditor();
  const ui = useUiState(core);
  const [open, setOpen] = useState(false);
  if (tools.length === 0) return null;
  return (
    <div className="vqe-rail-more">
      <button
        type="button"
        className="vqe-rail-button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={core.t("tool.more")}
        title={core.t("tool.more")}
        tabIndex={-1}
        onClick={() => setOpen(!open)}
      >
        <ToolIcon name="more" />
      </button>
      {open ? (
        <div role="menu" className="vqe-rail-menu">
          {tools.map((entry) => (
            <button
              key={entry.id}
              type="button"
              role="menuitemradio"
              aria-checked={ui.tool === entry.tool}
              aria-disabled={!commandState(entry.command).enabled || undefined}
              onClick={() => {
                setOpen(false);
                if (commandState(entry.command).enabled) run(entry.command);
              }}
            >
              {core.t(entry.labelKey)}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

/** The column of tool buttons beside the canvas (a row of them in the compact layout). */
export function ToolRail() {
  const { core, layout, commandState } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const craft = core.pattern.craft;
  const buttonState = (entry: ToolbarTool): Omit<RailButtonProps, "focusable"> => {
    const state = commandState(entry.command);
    return {
      entry,
      pressed: entry.tool !== undefined ? ui.tool === entry.tool : undefined,
      enabled: state.enabled,
      reasonKey: state.reasonKey,
      craft,
    };
  };
  const vertical = layout.size !== "compact";
  const groups = railGroups(core, vertical);
  const el = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!vertical || !el.current) return;
    return fitPanelLevels(el.current, 3, "avoid");
  }, [vertical]);
  const all = [...groups.main, ...groups.history];
  const first = all.findIndex((e) => e.tool === core.ui.tool);
  return (
    <div
      ref={el}
      className="vqe-rail"
      role="toolbar"
      aria-orientation={vertical ? "vertical" : "horizontal"}
      aria-label={core.t("tool.rail")}
      onKeyDown={(e) => moveFocus(e, vertical)}
    >
      {groups.main.map((entry, i) => (
        <RailButton key={entry.id} {...buttonState(entry)} focusable={i === Math.max(0, first)} />
      ))}
      <MoreMenu tools={groups.more} />
      <div className="vqe-rail-divider" role="separator" />
      {groups.history.map((entry) => (
        <RailButton key={entry.id} {...buttonState(entry)} focusable={false} />
      ))}
    </div>
  );
}
