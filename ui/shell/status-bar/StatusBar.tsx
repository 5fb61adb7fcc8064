import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import type { ChartTab } from "../../app/manager";
import { type AppCore, useCore, useLayout, useSettings } from "../core";
import { Icon } from "../components";
import { sameApartFromCursorCell, type EditorStatus } from "../stores";
import { ZOOM_PRESETS, commandItem, runFromMenu, type MenuItem, type MenuItemModel } from "../menus";
import { MenuButton, useRegistryVersion } from "../tabs";
import { finishedSize } from "./finished-size";
import { saveWording, type SaveWording } from "./save-wording";
import "./status-bar.css";

export interface StatusBarProps {
  readonly tab: ChartTab;
  /** The "Fix" button's action: the frame moves the focus to the tab's notice bar. */
  readonly onFix: () => void;
  /** Items the screens add (boot's, through the frame), drawn before the save state. */
  readonly children?: ReactNode;
}

const SAVING_CLOCK_MS = 250;

/** The footer of a chart tab: what the editor reports, the finished size, the save state and the zoom. */
export function StatusBar({ tab, onFix, children }: StatusBarProps) {
  const core = useCore();
  const { t } = core;
  const { layout } = useLayout();
  const settings = useSettings();
  useRegistryVersion(core);
  const status = useBarStatus(core, tab.id);
  const now = useSavingClock(tab.save.state === "saving");
  const shown = useRef<SaveWording | null>(null);
  const wording = saveWording(tab, now, shown.current);
  shown.current = wording;

  const doc = tab.doc;
  if (!doc) return null;
  const pattern = doc.pattern;
  const regular = layout === "regular";
  const compact = layout === "compact";
  const size = regular ? finishedSize(pattern, settings.editor.units) : null;
  const piece = tab.garment ? pieceOf(tab.garment) : null;

  return (
    <footer className="vq-status-bar" aria-label={t("status.label")} data-region="status">
      {status?.finishedLook && <Item>{t("status.finishedLook")}</Item>}
      {status?.cursor && <CursorPosition core={core} tabId={tab.id} short={!regular} />}
      {status && !compact && <Item>{toolText(core, status)}</Item>}
      {piece && <Item>{t("status.piece", piece)}</Item>}
      {status?.hiddenLayers ? (
        <MenuButton
          label={t("layers.status.hidden", { count: status.hiddenLayers })}
          className="vq-status-chip"
          items={() => [
            worded(core, "layers.showAll", "layers.showAll"),
            worded(core, "layers.status.showWhich", "view.inspector"),
          ]}
        >
          {t("layers.status.hidden", { count: status.hiddenLayers })}
        </MenuButton>
      ) : null}
      {size && (
        <Item>
          {t("chart.size.finished", { width: size.width, height: size.height, unit: t(`unit.${size.unit}`) })}
        </Item>
      )}
      {status && !compact && status.blockPx < 2 && (
        <Item>{t("status.blockPx", { cell: t(`noun.cell.${pattern.craft}`), px: status.blockPx })}</Item>
      )}
      {status?.mirror && (
        <Chip
          text={t("status.mirror", { axis: t(`toolOptions.mirror.${status.mirror}`) })}
          offLabel={t("status.mirror.off")}
          onOff={() => runFromMenu(core, "tool.mirrorOff")}
        />
      )}
      {status?.spotlight && (
        <Chip
          text={t("status.spotlight", { name: status.spotlight.colorName, count: status.spotlight.joins })}
          offLabel={t("status.spotlight.off")}
          onOff={() => runFromMenu(core, "view.spotlight")}
        />
      )}
      <ListeningButton core={core} />
      {children}
      <SaveState core={core} wording={wording} onFix={onFix} />
      {status && !compact && <ZoomButton core={core} zoomPercent={status.zoomPercent} />}
    </footer>
  );
}

/**
 * The tab's status record as the bar is drawn from it: a record that differs
 * from the one drawn only in the cursor's cell is not taken, so a pointer
 * move draws nothing but the cell (`CursorPosition`).
 */
function useBarStatus(core: AppCore, tabId: string): EditorStatus | undefined {
  const drawn = useRef<EditorStatus | undefined>(undefined);
  const read = useCallback(() => {
    const next = core.status.getSnapshot().get(tabId);
    const kept = drawn.current;
    if (next !== undefined && kept !== undefined && sameApartFromCursorCell(kept, next)) return kept;
    drawn.current = next;
    return next;
  }, [core, tabId]);
  return useSyncExternalStore(core.status.subscribe, read);
}

/**
 * The pointer's cell. It changes at nearly every pointer move, so its text
 * is written into the item when the tab's record changes rather than by
 * drawing the item again; the bar mounts it while the record has a cursor.
 */
const CursorPosition = memo(function CursorPosition({
  core,
  tabId,
  short,
}: {
  readonly core: AppCore;
  readonly tabId: string;
  readonly short: boolean;
}) {
  const item = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const key = short ? "status.position.compact" : "status.position";
    let written: EditorStatus["cursor"] = null;
    const write = () => {
      const cursor = core.status.getSnapshot().get(tabId)?.cursor;
      const element = item.current;
      if (!cursor || !element || (written && cursor.row === written.row && cursor.col === written.col)) return;
      written = cursor;
      const text = core.t(key, { row: cursor.row, col: cursor.col });
      if (element.firstChild) element.firstChild.nodeValue = text;
      else element.textContent = text;
    };
    write();
    return core.status.subscribe(write);
  }, [core, tabId, short]);
  return <div className="vq-status-bar__item" ref={item} />;
});

/** Shown while any chart tab's microphone is open, whichever tab is in front; a click closes them all. */
const ListeningButton = memo(function ListeningButton({ core }: { readonly core: AppCore }) {
  const open = useSyncExternalStore(core.listening.subscribe, core.listening.getSnapshot);
  if (open.size === 0) return null;
  const label = core.t("status.listening.label");
  return (
    <button
      type="button"
      className="vq-status-chip vq-status-chip--listening"
      title={label}
      aria-label={label}
      onClick={() => core.listening.stopAll()}
    >
      <Icon name="mic" />
      {core.t("status.listening")}
    </button>
  );
});

/** Items are blocks, not spans: the desktop web view's accessibility tree leaves out the words of a footer's plain spans. */
function Item({ children }: { readonly children: ReactNode }) {
  return <div className="vq-status-bar__item">{children}</div>;
}

function Chip({
  text,
  offLabel,
  onOff,
}: {
  readonly text: string;
  readonly offLabel: string;
  readonly onOff: () => void;
}) {
  return (
    <div className="vq-status-chip">
      {text}
      <button type="button" className="vq-status-chip__off" aria-label={offLabel} title={offLabel} onClick={onOff}>
        <Icon name="x" />
      </button>
    </div>
  );
}

function SaveState({
  core,
  wording,
  onFix,
}: {
  readonly core: AppCore;
  readonly wording: SaveWording;
  readonly onFix: () => void;
}) {
  const { t } = core;
  switch (wording.kind) {
    case "failed":
      return (
        <div className="vq-status-bar__item vq-status-bar__save" data-save="failed">
          {t("save.failed")}{" "}
          <button type="button" className="vq-status-bar__fix" onClick={onFix}>
            <strong>{t("save.fix")}</strong>
          </button>
        </div>
      );
    case "readOnly":
      return <Item>{t("cp.disabled.readOnly")}</Item>;
    case "saving":
      return <Item>{t("save.saving")}</Item>;
    case "unsavedNew":
      return <Item>{t("save.unsaved.new")}</Item>;
    case "unsavedChanged":
      return <Item>{t("save.unsaved.changed")}</Item>;
    case "saved": {
      const time =
        wording.at === null
          ? null
          : new Date(wording.at).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
      return (
        <div className="vq-status-bar__item" title={time ? t("save.savedAt", { time }) : undefined}>
          {t("save.saved")}
        </div>
      );
    }
  }
}

const ZoomButton = memo(function ZoomButton({
  core,
  zoomPercent,
}: {
  readonly core: AppCore;
  readonly zoomPercent: number;
}) {
  const { t } = core;
  const items = (): MenuItemModel[] => {
    const list = ["view.zoomIn", "view.zoomOut", "view.zoomFit", "view.zoom100"].flatMap(
      (id) => commandItem(core, core.registry.get(id)) ?? [],
    );
    if (!core.registry.get("view.setZoom")) return list;
    const rounded = Math.round(zoomPercent);
    const steps = ZOOM_PRESETS.map(
      (percent): MenuItem => ({
        kind: "item",
        id: `zoom:${percent}`,
        label: t("zoom.percent", { percent }),
        mnemonicIndex: -1,
        checked: percent === rounded,
        onSelect: () => runFromMenu(core, "view.setZoom", { percent }),
      }),
    );
    return list.length ? [...list, { kind: "separator", id: "zoom-sep" }, ...steps] : steps;
  };
  return (
    <MenuButton label={t("zoom.presets")} className="vq-status-bar__zoom" items={items}>
      {t("zoom.percent", { percent: Math.round(zoomPercent) })}
    </MenuButton>
  );
});

/** A command under its own wording; disabled while the command is missing or disabled. */
function worded(core: AppCore, labelKey: string, id: string): MenuItem {
  const item = commandItem(core, core.registry.get(id), labelKey);
  return (
    item ?? { kind: "item", id, label: core.t(labelKey), mnemonicIndex: -1, disabled: true, onSelect: () => undefined }
  );
}

function toolText(core: AppCore, status: EditorStatus): string {
  const tool = core.t(`tool.${status.toolId}.name`);
  return status.layerName ? core.t("layers.status.on", { tool, name: status.layerName }) : tool;
}

function pieceOf(garment: NonNullable<ChartTab["garment"]>): { name: string; n: number; count: number } | null {
  const index = garment.pieces.findIndex((piece) => piece.key === garment.active);
  const piece = garment.pieces[index];
  return piece ? { name: piece.name, n: index + 1, count: garment.pieces.length } : null;
}

/** The time, re-read every 250 ms while a save runs. */
function useSavingClock(saving: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!saving) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), SAVING_CLOCK_MS);
    return () => clearInterval(timer);
  }, [saving]);
  return saving ? now : Date.now();
}
