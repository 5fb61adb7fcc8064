import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { ChartRenderer, librarySymbolProvider } from "../../render";
import { useEditor } from "../view-kit/context";
import { useController } from "./controller-context";
import { useDocumentRevision, useUiState, useViewRevision } from "../view-kit/use-store";
import { fingerModeOf, gestureSinkOf } from "../controller/gesture-sink";
import { attachCanvasInput } from "../gestures";
import { isFinishedMode } from "../display/modes";
import { LensBanner } from "./LensBanner";
import { ColorCheckPanel } from "./ColorCheckPanel";
import { EnhancePanel } from "./EnhancePanel";
import { CloseLinesOverlay, CloseLinesPanel } from "./CloseLinesPanel";
import { ShadingPanel } from "./ShadingPanel";
import { OutlinePanel } from "./OutlinePanel";
import "./chart-tools.css";
import { cellsNoun } from "../helpers";
import { observeCanvasSize } from "./observe-size";
import { ColumnTag, RowNumbers } from "./RowNumbers";
import { ConstructionMarkers } from "./ConstructionMarkers";
import { TurnHandleOverlay } from "./TurnHandle";
import { ViewSwitch } from "./ViewSwitch";
import { ZoomBar } from "./ZoomBar";
import { PaletteStrip } from "../palette/PaletteStrip";
import { GradientLineOverlay } from "../gradients/GradientLine";
import { ChartTextInput } from "../lettering/ChartTextInput";
import { TextGradientLineOverlay } from "../lettering/TextGradientLine";

export interface CanvasAreaProps {
  /** The host's notices shown under the canvas. */
  readonly notices?: ReactNode;
}

const fitPaddingFor = (size: string): number => (size === "regular" ? 48 : 24);

/**
 * The middle of the editor: the chart canvas with its renderer, the
 * read-only banner, the zoom bar and the notices strip. It creates the
 * renderer when it mounts and destroys it when it goes.
 */
export function CanvasArea({ notices }: CanvasAreaProps) {
  const { host, layout } = useEditor();
  const ctl = useController();
  const ui = useUiState(ctl.core);
  useViewRevision(ctl.core);
  // The canvas's label names the chart's title and size.
  useDocumentRevision(ctl.doc);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const zoomRef = useRef<HTMLDivElement>(null);
  const rendererRef = useRef<ChartRenderer | null>(null);
  const [pan, setPan] = useState<"true" | "dragging" | undefined>(undefined);
  const t = host.t;
  const pattern = ctl.pattern;
  const finished = isFinishedMode(ui.displayMode);
  const showZoom = host.settings.showZoomSlider;

  useLayoutEffect(() => {
    const canvas = canvasRef.current!;
    let renderer: ChartRenderer | null = null;
    try {
      renderer = new ChartRenderer({
        canvas,
        source: ctl.sourceOf(),
        theme: host.renderTheme,
        mode: ctl.ui.displayMode,
        symbols: librarySymbolProvider,
        display: { fitPadding: fitPaddingFor(layout.size) },
        onViewportChange: () => ctl.runFrameSoon(),
      });
    } catch {
      renderer = null;
    }
    rendererRef.current = renderer;
    let held = false;
    let dragging = false;
    const showPan = (): void => setPan(dragging ? "dragging" : held ? "true" : undefined);
    ctl.setHooks({
      getCanvasRect: () => canvas.getBoundingClientRect(),
      isCanvasFocused: () => canvas.ownerDocument.activeElement === canvas,
      focusCanvas: () => canvas.focus({ preventScroll: true }),
      onPanMode: (on) => {
        held = on;
        showPan();
      },
      onPanDrag: (on) => {
        dragging = on;
        showPan();
      },
    });
    ctl.attachRenderer(renderer);
    const stopSize = renderer ? observeCanvasSize(renderer, canvas) : () => {};
    const win = canvas.ownerDocument.defaultView ?? window;
    const resized = new win.ResizeObserver(() => ctl.onCanvasResized());
    resized.observe(canvas);
    const input = attachCanvasInput(canvas, gestureSinkOf(ctl.core), {
      fingerMode: () => fingerModeOf(ctl.core),
      wheelMode: () => ctl.props.settings.wheel,
    });
    return () => {
      input.detach();
      stopSize();
      resized.disconnect();
      ctl.attachRenderer(null);
      ctl.setHooks({
        getCanvasRect: null,
        focusCanvas: null,
        onPanMode: null,
        onPanDrag: null,
        isCanvasFocused: () => false,
      });
      renderer?.destroy();
      rendererRef.current = null;
    };
    // The renderer lives as long as the controller; theme and layout follow below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ctl]);

  useEffect(() => {
    rendererRef.current?.setTheme(host.renderTheme);
  }, [host.renderTheme]);

  useEffect(() => {
    rendererRef.current?.setDisplay({ fitPadding: fitPaddingFor(layout.size) });
    ctl.onCanvasResized();
  }, [ctl, layout.size]);

  useEffect(() => {
    const canvas = canvasRef.current;
    const zoom = zoomRef.current;
    if (!canvas) return;
    const measure = (): void => {
      const bar = zoom?.getBoundingClientRect();
      const box = canvas.getBoundingClientRect();
      ctl.setZoomCardInsetBottom(bar && bar.height > 0 ? Math.max(0, box.bottom - bar.top) : 0);
    };
    const win = canvas.ownerDocument.defaultView ?? window;
    const observer = new win.ResizeObserver(measure);
    observer.observe(canvas);
    if (zoom) observer.observe(zoom);
    measure();
    return () => observer.disconnect();
  }, [ctl, showZoom, ui.displayMode, layout.size]);

  const readOnly = host.readOnly || ctl.doc.readOnly;
  const px = Math.round(ctl.blockScreenPx() * 10) / 10;
  const tinyKey =
    layout.size !== "regular"
      ? "canvas.tinyBlocks.compact"
      : px < 1
        ? "canvas.tinyBlocks.subPixel"
        : "canvas.tinyBlocks.small";
  const showTiny = !finished && !ui.tinyBlocksDismissed && ctl.blocksAreTiny();
  const label = t("canvas.label", {
    title: host.chartName || pattern.meta.title || t("tabs.start"),
    craft: t(`craft.${pattern.craft}.short`),
    cols: pattern.grid.cols,
    rows: pattern.grid.rows,
    cellsPlural: cellsNoun(t, pattern.craft),
  });

  return (
    <div className="vqe-canvas-area">
      <div
        className="vqe-canvas-wrap"
        data-pan={pan}
        data-finished={finished || undefined}
        data-zoom={showZoom || undefined}
      >
        <canvas
          ref={canvasRef}
          className="vqe-canvas"
          tabIndex={0}
          role="application"
          aria-roledescription={t("canvas.roleDescription")}
          aria-label={label}
        />
        {finished ? null : <RowNumbers anchor={canvasRef.current} />}
        {finished ? null : <ColumnTag />}
        {finished ? null : <ConstructionMarkers />}
        {readOnly ? (
          <div className="vqe-banner" role="note">
            {host.readOnlyMessage ?? t("canvas.readOnlyBanner")}
          </div>
        ) : (
          <LensBanner />
        )}
        <ColorCheckPanel />
        <EnhancePanel />
        <CloseLinesOverlay />
        <GradientLineOverlay />
        <CloseLinesPanel />
        <ShadingPanel />
        <OutlinePanel />
        <TurnHandleOverlay />
        <TextGradientLineOverlay />
        <ChartTextInput />
        <ViewSwitch />
        {showZoom ? <ZoomBar ref={zoomRef} /> : null}
      </div>
      <PaletteStrip />
      <div className="vqe-notices" aria-label={t("editor.notices")}>
        {showTiny ? (
          <div className="vqe-notice">
            <span>{t(tinyKey, { px })}</span>
            <button type="button" onClick={() => ctl.zoomToReadable()}>
              {t("canvas.tinyBlocks.zoom")}
            </button>
            <button type="button" onClick={() => ctl.store.set({ tinyBlocksDismissed: true })}>
              {t("canvas.tinyBlocks.dismiss")}
            </button>
          </div>
        ) : null}
        {notices}
        {host.canvasGuidance}
      </div>
    </div>
  );
}
