import { useEffect, useLayoutEffect, useRef, useState } from "react";
import type { ConversionResult } from "../../photo";
import { IconButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import {
  ZOOM_STEPS,
  canvasSize,
  chartGrid,
  displaySize,
  drawInStrips,
  wholeGrid,
  zoomIn,
  zoomOut,
  type Size,
} from "./preview-draw";

/** A yield to the interface between two strips: a macrotask, so input and painting get their turn. */
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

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
}: {
  readonly chart: ConversionResult | null;
  readonly cellAspect: number;
  readonly updating: boolean;
}) {
  const { t } = useCore();
  const frame = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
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

  const shown = chart && pane && pane.width > 0 ? displaySize(chart.cols, chart.rows, cellAspect, pane, zoom) : null;
  const size = chart ? canvasSize(chart.cols, chart.rows, shown, window.devicePixelRatio || 1) : null;
  const width = size?.width ?? 0;
  const height = size?.height ?? 0;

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
      drawInStrips(
        context,
        chartGrid(chart),
        { width, height },
        () => wholeGrid(chart.cols, chart.rows),
        nextTask,
        () => current,
      ).then(
        () => current && setFailed(false),
        () => current && setFailed(true),
      );
    } catch {
      setFailed(true);
    }
    return () => {
      current = false;
    };
  }, [chart, width, height]);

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
      <div className="vq-preview__frame" ref={frame}>
        {chart && (
          <canvas
            ref={canvas}
            className="vq-preview__canvas"
            role="img"
            aria-label={t("newPattern.cells", { cols: chart.cols, rows: chart.rows, cellsPlural: "" }).trim()}
            style={style}
          />
        )}
      </div>
      <div className="vq-preview__bar">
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
