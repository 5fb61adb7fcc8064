import { useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent } from "react";
import { simulateVision, type PaletteEntry } from "../../document";
import { inkFor, symbolById } from "../../render";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { showMenu } from "../core/menus";
import { orderedPalette } from "../core/palette";
import { showsSymbols } from "../display";
import { entryYarnCode } from "../helpers";
import { openColor, selectColor } from "../tools/colors";
import { noStitchAvailable } from "../tools/tools";
import { AddColorPopover } from "./AddColorPopover";
import { dropPosition } from "./entries";
import { HighlightColor } from "./HighlightColor";
import { moveColorTo } from "./operations";
import { useStashEntries } from "./stash";
import { colorMenu, DRAG_THRESHOLD_PX, dropSlot, stripSummary, swatchLabel, swatchTooltip } from "./strip";
import "./palette.css";

const TOUCH_ARM_MS = 300;
const TOUCH_MENU_MS = 500;

interface Drag {
  readonly key: number;
  readonly from: number;
  readonly x: number;
  readonly y: number;
  readonly pointerId: number;
  armed: boolean;
  moving: boolean;
  slot: number | null;
  timer?: ReturnType<typeof setTimeout>;
}

function SwatchBlock({ entry, symbols }: { readonly entry: PaletteEntry; readonly symbols: boolean }) {
  const { rgb } = entry;
  const symbol = symbols && entry.symbolId ? symbolById(entry.symbolId) : undefined;
  return (
    <span className="vqe-swatch-block" style={{ background: `rgb(${rgb.r} ${rgb.g} ${rgb.b})` }}>
      {symbol ? (
        <svg viewBox="0 0 100 100" aria-hidden="true">
          <path d={symbol.d} fill={inkFor(rgb)} fillRule="evenodd" />
        </svg>
      ) : null}
    </span>
  );
}

/**
 * The row of colour swatches under the chart: choosing the current colour,
 * opening a colour's panel and menu, dragging colours into a new order,
 * adding a colour and switching the highlight view.
 */
export function PaletteStrip() {
  const { core, run, commandState } = useEditor();
  const ui = useUiState(core);
  const stash = useStashEntries(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const [expanded, setExpanded] = useState(false);
  const [dropAt, setDropAt] = useState<number | null>(null);
  const [dragKey, setDragKey] = useState<number | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const drag = useRef<Drag | null>(null);
  const swallowClick = useRef(false);
  const entries = orderedPalette(core.pattern);
  const seen = entries.map((e) => (ui.lens ? { ...e, rgb: simulateVision(e.rgb, ui.lens) } : e));
  const editable = commandState("color.add").enabled;
  const noStitchOn = ui.tool === "noStitch";
  const symbols = showsSymbols(ui.displayMode);

  const swatchButtons = (): HTMLElement[] => [
    ...(list.current?.querySelectorAll<HTMLElement>("[data-swatch-key]") ?? []),
  ];

  const openMenu = (key: number, x: number, y: number, from: HTMLElement | null) => {
    showMenu(core, colorMenu(core, key), x, y, from, "palette.menu", { name: core.colorName(key) });
  };

  const onClick = (entry: PaletteEntry) => {
    if (swallowClick.current) {
      swallowClick.current = false;
      return;
    }
    if (entry.key === ui.currentKey && !noStitchOn) openColor(core, entry.key);
    else selectColor(core, entry.key);
  };

  const onContextMenu = (event: MouseEvent<HTMLButtonElement>, key: number) => {
    event.preventDefault();
    const el = event.currentTarget;
    if (event.clientX === 0 && event.clientY === 0) {
      const box = el.getBoundingClientRect();
      openMenu(key, box.left + box.width / 2, box.top, el);
    } else openMenu(key, event.clientX, event.clientY, el);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.ctrlKey || event.metaKey) return;
    const buttons = swatchButtons();
    const at = buttons.indexOf(event.currentTarget);
    const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: buttons.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    buttons[Math.max(0, Math.min(buttons.length - 1, to))]?.focus();
  };

  const endDrag = () => {
    const d = drag.current;
    if (d?.timer) clearTimeout(d.timer);
    drag.current = null;
    setDropAt(null);
    setDragKey(null);
  };

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>, key: number, from: number) => {
    if (event.button !== 0) return;
    const d: Drag = {
      key,
      from,
      x: event.clientX,
      y: event.clientY,
      pointerId: event.pointerId,
      armed: event.pointerType !== "touch",
      moving: false,
      slot: null,
    };
    if (event.pointerType === "touch") {
      const el = event.currentTarget;
      d.timer = setTimeout(() => {
        d.armed = true;
        d.timer = setTimeout(() => {
          if (d.moving) return;
          swallowClick.current = true;
          const box = el.getBoundingClientRect();
          openMenu(key, box.left + box.width / 2, box.top, el);
          endDrag();
        }, TOUCH_MENU_MS - TOUCH_ARM_MS);
      }, TOUCH_ARM_MS);
    }
    drag.current = editable ? d : null;
  };

  const onPointerMove = (event: PointerEvent<HTMLButtonElement>) => {
    const d = drag.current;
    if (!d || d.pointerId !== event.pointerId) return;
    const far = Math.hypot(event.clientX - d.x, event.clientY - d.y) >= DRAG_THRESHOLD_PX;
    if (!d.moving) {
      if (!far) return;
      if (!d.armed) {
        endDrag();
        return;
      }
      d.moving = true;
      if (d.timer) clearTimeout(d.timer);
      event.currentTarget.setPointerCapture?.(event.pointerId);
      setDragKey(d.key);
    }
    const middles = swatchButtons().map((b) => {
      const box = b.getBoundingClientRect();
      return box.left + box.width / 2;
    });
    d.slot = dropSlot(middles, event.clientX);
    setDropAt(d.slot);
  };

  const onPointerUp = (event: PointerEvent<HTMLButtonElement>) => {
    const d = drag.current;
    if (!d || d.pointerId !== event.pointerId) return;
    if (d.moving && d.slot !== null) {
      swallowClick.current = true;
      const to = dropPosition(d.from, d.slot);
      if (to !== d.from) moveColorTo(core, d.key, to);
    }
    endDrag();
  };

  const spotlightTip = ui.spotlightOn
    ? t("palette.highlight.off")
    : t("palette.highlight.tip", { name: core.colorName(ui.currentKey) });
  return (
    <section className="vqe-strip" aria-label={t("palette.region")} data-expanded={expanded || undefined}>
      {entries.length === 0 ? (
        <p className="vqe-palette-empty">{t("palette.empty")}</p>
      ) : (
        <div
          ref={list}
          className="vqe-swatches"
          role="toolbar"
          aria-label={t("palette.region")}
          onWheel={(e) => {
            // The one-line strip has no bar to drag: a plain mouse wheel moves it sideways.
            if (!expanded && e.deltaX === 0 && list.current) list.current.scrollLeft += e.deltaY;
          }}
        >
          {entries.map((entry, index) => {
            const code = entryYarnCode(entry);
            return (
              <button
                key={entry.key}
                type="button"
                className="vqe-swatch"
                data-swatch-key={entry.key}
                data-highlighted={ui.highlightKey === entry.key || undefined}
                data-dragging={dragKey === entry.key || undefined}
                data-drop-before={dropAt === index || undefined}
                data-drop-after={dropAt === entries.length && index === entries.length - 1 ? true : undefined}
                aria-pressed={entry.key === ui.currentKey && !noStitchOn}
                aria-label={swatchLabel(core, entry)}
                title={swatchTooltip(core, entry, stash)}
                onClick={() => onClick(entry)}
                onDoubleClick={() => openColor(core, entry.key)}
                onContextMenu={(e) => onContextMenu(e, entry.key)}
                onKeyDown={onKeyDown}
                onPointerDown={(e) => onPointerDown(e, entry.key, index)}
                onPointerMove={onPointerMove}
                onPointerUp={onPointerUp}
                onPointerCancel={endDrag}
              >
                <SwatchBlock entry={seen[index]} symbols={symbols} />
                <span className="vqe-swatch-name">{entry.name}</span>
                {code ? <span className="vqe-swatch-code">{code}</span> : null}
              </button>
            );
          })}
        </div>
      )}
      {noStitchAvailable(core) ? (
        <button
          type="button"
          className="vqe-swatch vqe-swatch-nostitch"
          aria-pressed={noStitchOn}
          title={t("palette.noStitch.tip")}
          onClick={() => run("tool.noStitch")}
        >
          {t("palette.noStitch")}
        </button>
      ) : null}
      <div className="vqe-palette-actions">
        <button type="button" aria-expanded={ui.addColorOpen} disabled={!editable} onClick={() => run("color.add")}>
          + {t("palette.add")}
        </button>
        <button
          type="button"
          aria-pressed={ui.spotlightOn}
          disabled={entries.length === 0}
          title={spotlightTip}
          onClick={() => run("view.spotlight")}
        >
          {t("palette.highlight")}
        </button>
        {ui.spotlightOn ? <HighlightColor /> : null}
        <span className="vqe-palette-summary">{stripSummary(core)}</span>
        <button type="button" aria-pressed={expanded} onClick={() => setExpanded(!expanded)}>
          {expanded ? t("palette.showFewer") : t("palette.showAll")}
        </button>
      </div>
      {ui.addColorOpen ? (
        <AddColorPopover
          {...(ui.addColorSeed !== null && core.entry(ui.addColorSeed)
            ? { seed: core.entry(ui.addColorSeed)!.rgb }
            : {})}
          onClose={() => core.store.set({ addColorOpen: false, addColorSeed: null })}
        />
      ) : null}
    </section>
  );
}
