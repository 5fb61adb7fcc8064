import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type PointerEvent as ReactPointerEvent,
} from "react";
import type { LayerSummary } from "../../document";
import { resolveCssColor } from "../../render";
import { Icon } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { showToast } from "../gateway/notices";
import type { EditorCore } from "../core/core";
import { startPress, type Press } from "../gestures";
import { dropIndex, dropSlot } from "./drag";
import { LayerMenu } from "./LayerMenu";
import { addMenuItems, layerMenuItems } from "./menus";
import {
  activeLayer,
  LAYERS_CONFIG,
  layerList,
  moveLayerTo,
  renameLayerTo,
  setActiveLayer,
  setTracingOpacity,
  toggleLayerLocked,
  toggleLayerVisible,
} from "./operations";
import { tracingImage } from "./references";
import { layerThumbnail, photoAddress, THUMB_PX, thumbnailFit } from "./thumbnail";
import "./layers.css";

const NAME_MAX = 60;

type OpenMenu = { readonly kind: "add" } | { readonly kind: "layer"; readonly id: string } | null;

/** The layers summary of the default view: pressing it opens the layers panel. */
export function LayersSummaryRow() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const summary = summaryText(core);
  return (
    <button
      type="button"
      className="vqe-layers-summary"
      aria-label={core.t("layers.summaryLabel", { summary })}
      onClick={() => core.store.set({ layersOpen: true })}
    >
      <strong>{core.t("layers.title")}</strong>
      <span>{summary}</span>
    </button>
  );
}

function summaryText(core: EditorCore): string {
  const count = core.t("layers.count", { count: layerList(core).length });
  const active = activeLayer(core);
  return active ? core.t("layers.summary", { count, name: active.name }) : count;
}

function rowLabel(core: EditorCore, layer: LayerSummary, active: boolean, pos: number, count: number): string {
  const t = core.t;
  return t("layers.rowLabel", {
    name: layer.name,
    kind: t(`layers.kind.${layer.kind}`),
    active: active ? t("layers.active") : "",
    shown: t(layer.visible ? "layers.shown" : "layers.hidden"),
    locked: t(layer.locked ? "layers.locked" : "layers.unlocked"),
    pos,
    count,
  });
}

function RenameField({
  layer,
  onDone,
}: {
  readonly layer: LayerSummary;
  readonly onDone: (name: string | null) => void;
}) {
  const { core } = useEditor();
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);
  return (
    <input
      ref={field}
      className="vqe-layer-rename"
      aria-label={core.t("layers.renameField")}
      defaultValue={layer.name}
      maxLength={NAME_MAX}
      onBlur={(e) => onDone(e.currentTarget.value)}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === "Enter") onDone(e.currentTarget.value);
        else if (e.key === "Escape") onDone(null);
      }}
    />
  );
}

/** Draws a layer's thumbnail: its own cells, or a tracing photo's picture, on the chart's backdrop. */
function drawThumb(core: EditorCore, id: string, context: CanvasRenderingContext2D): () => void {
  const backdrop = resolveCssColor(core.props.renderTheme.chartBackdrop) ?? { r: 255, g: 255, b: 255 };
  const pixels = layerThumbnail(core.pattern, id, backdrop);
  if (pixels) {
    context.putImageData(new ImageData(pixels, THUMB_PX, THUMB_PX), 0, 0);
    return () => undefined;
  }
  context.clearRect(0, 0, THUMB_PX, THUMB_PX);
  const address = photoAddress(core.pattern, id);
  if (address === null) return () => undefined;
  let live = true;
  void tracingImage(core, address).then((image) => {
    if (!live || !image) return;
    const fit = thumbnailFit(image.width, image.height, 1);
    context.drawImage(image, fit.left, fit.top, fit.width, fit.height);
  });
  return () => {
    live = false;
  };
}

function LayerThumb({ layer }: { readonly layer: LayerSummary }) {
  const { core } = useEditor();
  const canvas = useRef<HTMLCanvasElement>(null);
  const revision = core.doc.revision;
  const backdrop = core.props.renderTheme.chartBackdrop;
  useEffect(() => {
    const context = canvas.current?.getContext("2d");
    return context ? drawThumb(core, layer.id, context) : undefined;
  }, [core, layer.id, revision, backdrop]);
  return (
    <span className="vqe-layer-thumb" aria-hidden="true">
      <canvas ref={canvas} width={THUMB_PX} height={THUMB_PX} />
      <span className="vqe-layer-kind" data-kind={layer.kind} />
    </span>
  );
}

function SeeThrough({ layer }: { readonly layer: LayerSummary }) {
  const { core } = useEditor();
  const t = core.t;
  const percent = Math.round((layer.opacity ?? LAYERS_CONFIG.tracingOpacityPercent / 100) * 100);
  return (
    <div className="vqe-layer-extra" role="group" aria-label={t("layers.seeThrough")}>
      <span>{t("layers.seeThrough")}</span>
      <button
        type="button"
        aria-label={t("layers.lessSeeThrough")}
        disabled={percent <= LAYERS_CONFIG.tracingOpacityMinPercent}
        onClick={() => setTracingOpacity(core, layer.id, percent - 10)}
      >
        −
      </button>
      <output>{t("layers.percent", { n: percent })}</output>
      <button
        type="button"
        aria-label={t("layers.moreSeeThrough")}
        disabled={percent >= LAYERS_CONFIG.tracingOpacityMaxPercent}
        onClick={() => setTracingOpacity(core, layer.id, percent + 10)}
      >
        +
      </button>
    </div>
  );
}

/**
 * The layers panel: the chart's layers top first, the active one chosen;
 * rows show, hide, lock, rename and reorder their layer (by drag or keys),
 * and each layer has its menu. A chart of one stitch layer shows one line.
 */
export function LayersPanel() {
  const { core, run, commandState, layerListKeys } = useEditor();
  const t = core.t;
  useDocumentRevision(core.doc);
  const renaming = useUiState(core).layerRenaming;
  const setRenaming = (id: string | null): void => core.store.set({ layerRenaming: id });
  const [menu, setMenu] = useState<OpenMenu>(null);
  const [slot, setSlot] = useState<number | null>(null);
  const press = useRef<Press | null>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const [collapsed, setCollapsed] = useState(false);
  const closeMenu = useCallback(() => setMenu(null), []);

  const layers = layerList(core);
  const shown = [...layers].reverse();
  const active = activeLayer(core);
  const count = layers.length;

  useEffect(() => {
    listRef.current?.querySelector(`[data-layer-id="${active?.id ?? ""}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [active?.id]);

  const addButton = (text: string) => (
    <button
      type="button"
      className="vqe-layers-add"
      aria-label={t("layers.addLayer")}
      aria-haspopup="menu"
      aria-expanded={menu?.kind === "add"}
      onClick={() => setMenu({ kind: "add" })}
    >
      {text}
    </button>
  );
  const addMenu =
    menu?.kind === "add" ? (
      <LayerMenu label={t("layers.addLayer")} items={addMenuItems(core)} onClose={closeMenu} />
    ) : null;

  if (count === 1 && layers[0].kind === "stitch") {
    return (
      <section className="vqe-layers" data-form="one-line" aria-labelledby="vqe-layers-title">
        <h2 id="vqe-layers-title">{t("layers.title")}</h2>
        <span>{t("layers.onOne")}</span>
        {addButton(t("layers.add"))}
        {addMenu}
      </section>
    );
  }

  const finishRename = (id: string, name: string | null): void => {
    setRenaming(null);
    const layer = layers.find((l) => l.id === id);
    if (layer && name !== null && name.trim() !== "" && name.trim() !== layer.name) renameLayerTo(core, id, name);
  };

  // The list's keys run the command table's layer commands; a command that
  // cannot act says why, as the operation it stands for would.
  const onListKey = (event: KeyboardEvent<HTMLUListElement>): void => {
    if (!active || renaming !== null || event.target !== event.currentTarget) return;
    const mod = event.ctrlKey || event.metaKey;
    const bound = layerListKeys.find((k) => k.key.toLowerCase() === event.key.toLowerCase() && !!k.mod === mod);
    if (!bound && event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    // Escape belongs to the list itself: it drops a drag under way.
    if (!bound) return cancelDrag();
    const state = commandState(bound.command);
    if (state.enabled) run(bound.command);
    else if (state.reasonKey) showToast(core, t(state.reasonKey));
  };

  const cancelDrag = (): void => press.current?.cancel();

  const rowMiddles = (): number[] =>
    [...(listRef.current?.querySelectorAll<HTMLElement>("[data-layer-id]") ?? [])].map((row) => {
      const box = row.getBoundingClientRect();
      return box.top + box.height / 2;
    });

  // A row's press: a tap chooses the layer, a drag moves it to the slot it
  // is dropped on, and a long press (finger or pen) chooses it and opens its menu.
  const onRowDown = (event: ReactPointerEvent<HTMLLIElement>, layer: LayerSummary, from: number): void => {
    if (event.button !== 0 || (event.target as HTMLElement).closest("button, input")) return;
    press.current = startPress(event.pointerType, event.clientY, {
      tap: () => setActiveLayer(core, layer.id),
      hold: () => {
        setActiveLayer(core, layer.id);
        setMenu({ kind: "layer", id: layer.id });
      },
      drag: (y) => setSlot(dropSlot(rowMiddles(), y)),
      drop: (y) => {
        const target = dropIndex(from, dropSlot(rowMiddles(), y), count);
        if (target !== count - 1 - from) moveLayerTo(core, layer.id, target);
      },
      end: () => {
        press.current = null;
        setSlot(null);
      },
    });
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };

  return (
    <section className="vqe-layers" data-form="full" aria-labelledby="vqe-layers-title">
      <header className="vqe-layers-head">
        <button
          type="button"
          className="vqe-layers-fold"
          aria-expanded={!collapsed}
          aria-label={t("layers.fold")}
          onClick={() => setCollapsed(!collapsed)}
        >
          {collapsed ? "▸" : "▾"}
        </button>
        <h2 id="vqe-layers-title">{t("layers.title")}</h2>
        <span className="vqe-layers-count">{collapsed ? summaryText(core) : t("layers.count", { count })}</span>
        {addButton("+")}
        <button
          type="button"
          aria-label={t("layers.menuFor", { name: active?.name ?? "" })}
          aria-haspopup="menu"
          disabled={!active}
          onClick={() => active && setMenu({ kind: "layer", id: active.id })}
        >
          …
        </button>
      </header>
      {addMenu}
      {menu?.kind === "layer" ? (
        <LayerMenu
          label={layers.find((l) => l.id === menu.id)?.name ?? ""}
          items={layerMenuItems(core, menu.id, () => setRenaming(menu.id))}
          onClose={closeMenu}
        />
      ) : null}
      {collapsed ? null : (
        <ul
          ref={listRef}
          className="vqe-layer-list"
          role="listbox"
          aria-label={t("layers.list")}
          aria-orientation="vertical"
          aria-activedescendant={active ? `vqe-layer-${active.id}` : undefined}
          tabIndex={0}
          data-keys="local"
          onKeyDown={onListKey}
        >
          {shown.map((layer, at) => {
            const isActive = layer.id === active?.id;
            return (
              <li
                key={layer.id}
                data-layer-id={layer.id}
                role="none"
                className="vqe-layer-row"
                data-active={isActive || undefined}
                data-drop-before={slot === at || undefined}
                data-drop-after={slot === count && at === count - 1 ? true : undefined}
                data-hidden={!layer.visible || undefined}
                onPointerDown={(e) => onRowDown(e, layer, at)}
                onPointerMove={(e) => press.current?.move(e.clientY)}
                onPointerUp={() => press.current?.up()}
                onPointerCancel={cancelDrag}
                onDoubleClick={(e) => {
                  if (!(e.target as HTMLElement).closest("button")) setRenaming(layer.id);
                }}
                onContextMenu={(e) => {
                  e.preventDefault();
                  setActiveLayer(core, layer.id);
                  setMenu({ kind: "layer", id: layer.id });
                }}
              >
                <div
                  id={`vqe-layer-${layer.id}`}
                  role="option"
                  className="vqe-layer-option"
                  aria-selected={isActive}
                  aria-label={rowLabel(core, layer, isActive, at + 1, count)}
                  title={
                    layer.kind === "reference"
                      ? t("layers.neverPrints")
                      : layer.hasContent
                        ? undefined
                        : t("layers.empty")
                  }
                >
                  <LayerThumb layer={layer} />
                  {renaming === layer.id ? (
                    <RenameField layer={layer} onDone={(name) => finishRename(layer.id, name)} />
                  ) : (
                    <span className="vqe-layer-name">{layer.name}</span>
                  )}
                  {layer.kind === "reference" && layer.opacity !== undefined ? (
                    <span className="vqe-layer-note">
                      {t("layers.percent", { n: Math.round(layer.opacity * 100) })}
                    </span>
                  ) : null}
                </div>
                <button
                  type="button"
                  className="vqe-layer-eye"
                  aria-pressed={!layer.visible}
                  aria-label={t(layer.visible ? "layers.hide" : "layers.show", { name: layer.name })}
                  onClick={() => toggleLayerVisible(core, layer.id)}
                >
                  {layer.visible ? "◉" : "◌"}
                </button>
                <button
                  type="button"
                  className="vqe-layer-lock"
                  aria-pressed={layer.locked}
                  aria-label={t(layer.locked ? "layers.unlock" : "layers.lock", { name: layer.name })}
                  onClick={() => toggleLayerLocked(core, layer.id)}
                >
                  {layer.locked ? <Icon name="lock" /> : "·"}
                </button>
                {isActive && layer.kind === "reference" ? <SeeThrough layer={layer} /> : null}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
