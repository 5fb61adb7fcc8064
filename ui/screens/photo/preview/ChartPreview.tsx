import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import type { ConversionResult } from "../../../photo";
import { IconButton } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import {
  ZOOM_STEPS,
  canvasSize,
  changedGrid,
  changedLook,
  chartGrid,
  displaySize,
  drawInStrips,
  outlineChanged,
  stripYield,
  wholeGrid,
  zoomIn,
  zoomOut,
  type Size,
} from "./preview-draw";

/** Between two charts side by side, and the height of their captions, in CSS pixels. */
const BESIDE_GAP = 16;
const BESIDE_CAPTION = 28;

/** Draws the chart into the canvas at the given size, stopping when a newer drawing starts. */
function useChartDrawing(
  canvas: RefObject<HTMLCanvasElement | null>,
  chart: ConversionResult | null,
  width: number,
  height: number,
  onDrawn: (ok: boolean) => void,
  changed?: Uint8Array | null,
) {
  const told = useRef(onDrawn);
  told.current = onDrawn;
  useEffect(() => {
    const target = canvas.current;
    if (!chart || !target || width === 0) return;
    let current = true;
    try {
      const context = target.getContext("2d");
      if (!context) throw new Error("no 2d context");
      if (target.width !== width || target.height !== height) {
        target.width = width;
        target.height = height;
      }
      const size = { width, height };
      const outlined = changed && changedLook(chart.cols, chart.rows, size) === "outline";
      // Cells drawn larger than a pixel stay sharp; a smaller drawing is smoothed.
      context.imageSmoothingEnabled = width < chart.cols;
      const yieldNow = stripYield();
      drawInStrips(
        context,
        changed ? changedGrid(chart, changed, !outlined) : chartGrid(chart),
        size,
        () => wholeGrid(chart.cols, chart.rows),
        yieldNow,
        () => current,
      )
        .then((drawn) =>
          drawn && outlined
            ? outlineChanged(context, changed, chart.cols, chart.rows, size, yieldNow, () => current)
            : drawn,
        )
        .then(
          () => current && told.current(true),
          () => current && told.current(false),
        );
    } catch {
      told.current(false);
    }
    return () => {
      current = false;
    };
  }, [canvas, chart, width, height, changed]);
}

/**
 * A chart to compare with the shown one and the words around it: under a
 * movable divider when it is named, else beside it.
 */
export interface ChartComparison {
  readonly chart: ConversionResult;
  readonly before: string;
  readonly after: string;
  readonly divider?: string;
}

/**
 * The chart pane's preview: each cell in its colour, fitted into the pane
 * with the craft's cell shape and zoomed by steps (the pane scrolls when the
 * preview outgrows it); drawn in strips so a large chart does not hold the
 * interface, a newer chart stopping the drawing of the one before; "Updating…"
 * while a newer run works.
 */
export function ChartPreview({
  chart,
  cellAspect,
  updating,
  compare = null,
  changed = null,
  onDrawn,
}: {
  readonly chart: ConversionResult | null;
  readonly cellAspect: number;
  readonly updating: boolean;
  /** Shown left of the divider over the chart, when of the chart's size. */
  readonly compare?: ChartComparison | null;
  /** The stitches to mark (one byte a cell, set where changed); the others are softened. */
  readonly changed?: Uint8Array | null;
  /** Told each time a chart has been drawn whole into the canvas. */
  readonly onDrawn?: () => void;
}) {
  const { t } = useCore();
  const frame = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const beforeCanvas = useRef<HTMLCanvasElement>(null);
  const [split, setSplit] = useState(50);
  const [pane, setPane] = useState<Size | null>(null);
  const [zoom, setZoom] = useState(ZOOM_STEPS[0]);
  const [failed, setFailed] = useState(false);

  useLayoutEffect(() => {
    const element = frame.current;
    if (!element) return;
    const measure = () =>
      setPane((was) =>
        was && was.width === element.clientWidth && was.height === element.clientHeight
          ? was
          : { width: element.clientWidth, height: element.clientHeight },
      );
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  // Side by side, each chart has half the frame, less the gap and its caption.
  const beside = compare !== null && compare.divider === undefined;
  const room = pane && beside ? { width: (pane.width - BESIDE_GAP) / 2, height: pane.height - BESIDE_CAPTION } : pane;
  const shown = chart && room && room.width > 0 ? displaySize(chart.cols, chart.rows, cellAspect, room, zoom) : null;
  const size = chart ? canvasSize(chart.cols, chart.rows, shown, window.devicePixelRatio || 1, Boolean(changed)) : null;
  const width = size?.width ?? 0;
  const height = size?.height ?? 0;

  const drawn = (ok: boolean) => setFailed(!ok);
  useChartDrawing(
    canvas,
    chart,
    width,
    height,
    (ok) => {
      drawn(ok);
      if (ok) onDrawn?.();
    },
    changed,
  );
  useChartDrawing(beforeCanvas, compare?.chart ?? null, width, height, drawn);

  const cellsLabel = chart ? t("newPattern.cells", { cols: chart.cols, rows: chart.rows, cellsPlural: "" }).trim() : "";
  const style = shown
    ? { width: `${shown.width}px`, height: `${shown.height}px` }
    : chart
      ? {
          width: `min(100%, ${(chart.cols * cellAspect) / chart.rows} * 100cqh)`,
          aspectRatio: `${chart.cols * cellAspect} / ${chart.rows}`,
        }
      : undefined;
  return (
    <div className="vq-preview" data-state={updating ? "updating" : chart ? "ready" : "none"} data-zoom={zoom}>
      <div className="vq-preview__frame" data-beside={beside || undefined} ref={frame}>
        {chart && compare && beside && (
          <figure className="vq-preview__side">
            <figcaption>{compare.before}</figcaption>
            <div className="vq-preview__chart" style={style}>
              <canvas ref={beforeCanvas} className="vq-preview__canvas" role="img" aria-label={compare.before} />
            </div>
          </figure>
        )}
        {chart && beside && (
          <figure className="vq-preview__side">
            <figcaption>{compare.after}</figcaption>
            <div className="vq-preview__chart" style={style}>
              <canvas ref={canvas} className="vq-preview__canvas" role="img" aria-label={cellsLabel} />
            </div>
          </figure>
        )}
        {chart && !beside && (
          <div className="vq-preview__chart" style={style}>
            <canvas ref={canvas} className="vq-preview__canvas" role="img" aria-label={cellsLabel} />
            {compare && (
              <>
                <canvas
                  ref={beforeCanvas}
                  className="vq-preview__canvas vq-preview__before"
                  role="img"
                  aria-label={compare.before}
                  style={{ clipPath: `inset(0 ${100 - split}% 0 0)` }}
                />
                <span className="vq-preview__line" style={{ left: `${split}%` }} />
                <span className="vq-preview__tag" data-side="before">
                  {compare.before}
                </span>
                <span className="vq-preview__tag" data-side="after">
                  {compare.after}
                </span>
              </>
            )}
          </div>
        )}
      </div>
      <div className="vq-preview__bar">
        {chart && compare?.divider !== undefined && (
          <input
            className="vq-preview__divider"
            type="range"
            min={0}
            max={100}
            value={split}
            aria-label={compare.divider}
            onChange={(event) => setSplit(Number(event.target.value))}
          />
        )}
        {failed && <p className="vq-preview__note">{t("photo.preview.failed")}</p>}
        {updating && (
          <p className="vq-preview__note" role="status">
            {t("photo.updating")}
          </p>
        )}
        <div className="vq-preview__zoom">
          <IconButton
            icon="zoom-out"
            size="sm"
            label={t("cmd.zoomOut")}
            disabled={!chart || zoom === ZOOM_STEPS[0]}
            onClick={() => setZoom(zoomOut)}
          />
          <IconButton
            icon="zoom-in"
            size="sm"
            label={t("cmd.zoomIn")}
            disabled={!chart || zoom === ZOOM_STEPS[ZOOM_STEPS.length - 1]}
            onClick={() => setZoom(zoomIn)}
          />
          <IconButton
            icon="maximize"
            size="sm"
            label={t("cmd.zoomFit")}
            disabled={!chart || zoom === ZOOM_STEPS[0]}
            onClick={() => setZoom(ZOOM_STEPS[0])}
          />
        </div>
      </div>
    </div>
  );
}
