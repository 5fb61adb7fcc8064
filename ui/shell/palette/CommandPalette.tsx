import { useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent } from "react";
import { Icon } from "../components";
import { hasCommandModifier } from "../keys";
import { useOverlayEnvironment } from "../overlays";
import { currentUiMode } from "../editing-mode";
import { modeCoreOf } from "../app-commands";
import { useCore, useDocuments, useSettings } from "../core";
import { useRegistryVersion } from "../tabs";
import { helpArticleUrl, helpSearchUrl, openHelp } from "../help-links";
import { buildPaletteItems, SUGGESTED_COMMANDS } from "./items";
import { paletteRows, recordChoice, type PaletteRow } from "./list";
import type { PaletteItem } from "./search";
import "./palette.css";

const LIST_ID = "vq-palette-list";

/** The palette's items, built again only when one of their sources changes. */
function usePaletteItems(): readonly PaletteItem[] {
  const core = useCore();
  const registryVersion = useRegistryVersion(core);
  const documents = useDocuments();
  const settings = useSettings();
  const recents = useSyncExternalStore(
    (listener) => core.recents.subscribe(listener),
    () => core.recents.list(),
  );
  return useMemo(() => {
    const { t, overlays, services } = core;
    const close = () => overlays.setPalette(false);
    const notify = (message: string) => void overlays.showToast({ message });
    return buildPaletteItems({
      registry: core.registry,
      t,
      platform: core.platform,
      settings,
      simpleMode: currentUiMode(modeCoreOf(core)) === "simple",
      updateSettings: (change) => core.settings.update(change),
      tabs: documents.tabs.map((tab) => ({
        id: tab.id,
        kind: tab.kind,
        name: "name" in tab ? tab.name : undefined,
        path: "path" in tab ? tab.path : null,
      })),
      recent: recents,
      // The active chart's selection, as its editor last reported it for the status bar.
      hasSelection: () =>
        documents.activeId !== null && Boolean(core.status.getSnapshot().get(documents.activeId)?.selection),
      close,
      activateTab: (id) => core.documents.activate(id),
      openPath: (path) => void core.documents.openPath(path, { source: "palette" }),
      startNew: (project) => {
        core.documents.openStartTab();
        overlays.setStartIntent(project);
      },
      openHelpArticle: (slug) => void openHelp((url) => services.shell.openUrl(url), t, notify, helpArticleUrl(slug)),
    });
    // registryVersion: the commands' labels and states change with it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [core, registryVersion, documents, settings, recents]);
}

/**
 * The modal search over every command, open chart, recent file, new-chart
 * path, help article and a few settings. Mounted by the overlay layer while
 * the overlay store's palette flag is set; closes itself through that flag.
 */
export function CommandPalette() {
  const core = useCore();
  const { t, overlays } = core;
  const env = useOverlayEnvironment();
  const items = usePaletteItems();
  const [query, setQuery] = useState("");
  const [active, setActive] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const close = () => overlays.setPalette(false);

  const rows = useMemo(() => {
    const helpSearch = (text: string): PaletteItem => ({
      id: "help:search",
      label: t("cp.help.search", { query: text }),
      keywords: [],
      group: "help",
      icon: "external-link",
      enabled: true,
      contextual: false,
      advancedTag: false,
      run: () => {
        close();
        void openHelp(
          (url) => core.services.shell.openUrl(url),
          t,
          (message) => void overlays.showToast({ message }),
          helpSearchUrl(text),
        );
      },
    });
    return paletteRows(items, query, core.settings.get().palette, Date.now(), SUGGESTED_COMMANDS, helpSearch);
    // The settings are read when the query or the items change; a choice closes the palette or keeps the rows.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [items, query]);

  useLayoutEffect(() => {
    const remembered = document.activeElement as HTMLElement | null;
    const release = env.suspendKeys?.() ?? null;
    (env.coarsePointer ? list.current : input.current)?.focus();
    return () => {
      release?.();
      if (remembered?.isConnected) remembered.focus();
    };
    // Once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    list.current?.querySelector(`[data-index="${active}"]`)?.scrollIntoView({ block: "nearest" });
  }, [active]);

  const choose = (row: PaletteRow | undefined, withModifier: boolean) => {
    if (!row) return;
    const { item } = row;
    // A disabled item never runs and its choice is not recorded; saying why
    // answers the Enter that would otherwise do nothing.
    if (!item.enabled) {
      if (item.reason) void overlays.showToast({ message: item.reason, kind: "info" });
      return;
    }
    core.settings.update((current) => ({ ...current, palette: recordChoice(current.palette, item.id, Date.now()) }));
    if (withModifier && item.id.startsWith("color")) void core.registry.execute(item.id);
    else item.run();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.nativeEvent.isComposing) return;
    const last = rows.length - 1;
    switch (event.key) {
      case "ArrowDown":
        setActive((i) => Math.min(last, i + 1));
        break;
      case "ArrowUp":
        setActive((i) => Math.max(0, i - 1));
        break;
      case "Enter": {
        const modifierOnly = hasCommandModifier(event, core.platform) && !event.shiftKey && !event.altKey;
        choose(rows[active], modifierOnly);
        break;
      }
      case "Escape":
        event.stopPropagation();
        close();
        break;
      case "Tab": {
        const group = rows[active]?.group;
        const next = rows.findIndex((row, i) => i > active && row.group !== group);
        setActive(next === -1 ? 0 : next);
        break;
      }
      default:
        return;
    }
    event.preventDefault();
  };

  return (
    <div className="vq-palette-backdrop" onPointerDown={(event) => event.target === event.currentTarget && close()}>
      <div
        role="dialog"
        aria-modal="true"
        aria-label={t("topbar.search.label")}
        data-keys="local"
        className="vq-palette"
        onKeyDown={onKeyDown}
      >
        <div className="vq-palette__search">
          <Icon name="search" className="vq-palette__search-icon" />
          <input
            ref={input}
            className="vq-palette__input"
            role="combobox"
            aria-expanded="true"
            aria-controls={LIST_ID}
            aria-activedescendant={rows[active] ? `cp-${rows[active].item.id}` : undefined}
            placeholder={t("cp.placeholder")}
            spellCheck={false}
            autoComplete="off"
            enterKeyHint="go"
            value={query}
            onChange={(event) => {
              setQuery(event.target.value);
              setActive(0);
            }}
          />
        </div>
        <div ref={list} id={LIST_ID} role="listbox" tabIndex={-1} className="vq-palette__list">
          {rows.map((row, i) => (
            <PaletteRowView
              key={`${row.group}:${row.item.id}`}
              row={row}
              index={i}
              active={i === active}
              heading={i === 0 || rows[i - 1].group !== row.group}
              onHover={() => setActive(i)}
              onChoose={() => choose(row, false)}
            />
          ))}
        </div>
        {query.trim() === "" && <p className="vq-palette__hint">{t("cp.hint")}</p>}
        <footer className="vq-palette__footer">{t("cp.footer")}</footer>
      </div>
    </div>
  );
}

interface RowProps {
  readonly row: PaletteRow;
  readonly index: number;
  readonly active: boolean;
  readonly heading: boolean;
  readonly onHover: () => void;
  readonly onChoose: () => void;
}

function PaletteRowView({ row, index, active, heading, onHover, onChoose }: RowProps) {
  const { t } = useCore();
  const { item } = row;
  return (
    <>
      {heading && (
        <div className="vq-palette__heading" role="presentation">
          {t(`cp.group.${row.group}`)}
        </div>
      )}
      <div
        id={`cp-${item.id}`}
        data-index={index}
        role="option"
        aria-selected={active}
        aria-disabled={item.enabled ? undefined : true}
        className="vq-palette__row"
        onPointerMove={onHover}
        onClick={onChoose}
      >
        <Icon name={item.icon} className="vq-palette__icon" />
        <span className="vq-palette__label">{item.label}</span>
        {!item.enabled && item.reason && <span className="vq-palette__reason">{item.reason}</span>}
        {item.advancedTag && <span className="vq-palette__tag">{t("cp.tag.advanced")}</span>}
        {item.caption && <span className="vq-palette__caption">{item.caption}</span>}
        {item.shortcut && <kbd className="vq-palette__keys">{item.shortcut}</kbd>}
      </div>
    </>
  );
}
