import { useEffect, useState, type MouseEvent } from "react";
import type { RecentEntry } from "../../app/persistence";
import { type AppCore, useCore } from "../../shell/core";
import { Icon, IconButton } from "../../shell/components";
import type { ContextMenuEntry } from "../../shell/overlays";
import { removeRecent } from "./recent-actions";

/** Whether the entry's file is there: unknown until the look-up answers, and a failed look-up counts as there. */
function useFileThere(core: AppCore, path: string): boolean {
  const [there, setThere] = useState(true);
  useEffect(() => {
    let live = true;
    core.services.files.stat(path).then(
      (status) => live && setThere(status !== null),
      () => live && setThere(true),
    );
    return () => void (live = false);
  }, [core, path]);
  return there;
}

function menuEntries(core: AppCore, entry: RecentEntry, there: boolean, open: () => void): ContextMenuEntry[] {
  const { t, recents } = core;
  const reveal = core.services.files.reveal;
  return [
    { kind: "action", label: t("start.recent.open"), disabled: !there, onSelect: open },
    ...(reveal && there
      ? [
          {
            kind: "action" as const,
            label: t("start.recent.showInFolder"),
            icon: "folder",
            onSelect: () => void reveal(entry.path).catch(() => undefined),
          },
        ]
      : []),
    {
      kind: "action",
      label: t(entry.pinned ? "start.recent.unpin" : "start.recent.pin"),
      onSelect: () => recents.pin(entry.path, !entry.pinned),
    },
    { kind: "separator" },
    { kind: "action", label: t("start.recent.remove"), onSelect: () => removeRecent(core, entry) },
  ];
}

/**
 * One recent chart: thumbnail (or a grid icon), name with a pin when
 * pinned, craft, size and progress. A missing file says so and offers to
 * find it or take it off the list; opening it also asks where it went.
 */
export function RecentTile({ entry, tabId }: { readonly entry: RecentEntry; readonly tabId: string }) {
  const core = useCore();
  const { t, documents } = core;
  const there = useFileThere(core, entry.path);
  const craft = entry.garment ? t("start.recent.garment") : t(`craft.${entry.craft}.short`);
  const cellsPlural = t(`noun.cellsPlural.${entry.craft}`);
  const open = () =>
    void (there ? documents.openPath(entry.path, { source: "recent" }) : documents.openWithPicker(tabId));
  const showMenu = (event: MouseEvent<HTMLElement>, x = event.clientX, y = event.clientY) => {
    event.preventDefault();
    core.overlays.showContextMenu({
      x,
      y,
      entries: menuEntries(core, entry, there, open),
      label: t("start.recent.more", { name: entry.name }),
      returnFocus: event.currentTarget,
    });
  };
  return (
    <li className="vq-recent" data-missing={there ? undefined : ""} onContextMenu={(event) => showMenu(event)}>
      <button
        type="button"
        className="vq-recent__open"
        onClick={open}
        title={t("start.recent.metaCells", { craft, cols: entry.cols, rows: entry.rows, cellsPlural })}
      >
        <span className="vq-recent__thumb">
          {entry.thumb ? <img src={entry.thumb} alt="" /> : <Icon name="grid-3x3" />}
        </span>
        <span className="vq-recent__name">
          {entry.pinned && <Icon name="pin" className="vq-recent__pin" />}
          {entry.name}
        </span>
        <span className="vq-recent__meta">{craft}</span>
        <span className="vq-recent__meta">
          {t("start.recent.size", { cols: entry.cols, rows: entry.rows, cellsPlural })}
        </span>
        {entry.progress !== undefined && (
          <span className="vq-recent__done">
            {t("start.recent.done", { percent: Math.round(entry.progress * 100) })}
          </span>
        )}
        {!there && <span className="vq-recent__missing">{t("start.recent.missing")}</span>}
      </button>
      {!there && (
        <span className="vq-recent__fix">
          <button
            type="button"
            className="vq-button vq-button--link vq-button--sm"
            onClick={() => void documents.openWithPicker(tabId)}
          >
            {t("start.recent.findIt")}
          </button>
          <button
            type="button"
            className="vq-button vq-button--link vq-button--sm"
            onClick={() => removeRecent(core, entry)}
          >
            {t("start.recent.remove")}
          </button>
        </span>
      )}
      <IconButton
        className="vq-recent__more"
        icon="ellipsis"
        label={t("start.recent.more", { name: entry.name })}
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          showMenu(event, box.left, box.bottom);
        }}
      />
    </li>
  );
}
