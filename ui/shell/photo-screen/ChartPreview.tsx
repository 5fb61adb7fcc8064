import { useEffect, useRef, useState } from "react";
import type { ConversionResult } from "../../photo";
import { useCore } from "../frame/core-context";

/** The largest preview canvas: a side and an area. */
export const PREVIEW_MAX_SIDE = 4096;
export const PREVIEW_MAX_AREA = 16_000_000;

/** One pixel per cell, scaled down so the canvas stays within its limits. */
export function previewCanvasSize(cols: number, rows: number): { width: number; height: number } {
  const scale = Math.min(1, PREVIEW_MAX_SIDE / cols, PREVIEW_MAX_SIDE / rows, Math.sqrt(PREVIEW_MAX_AREA / (cols * rows)));
  return { width: Math.max(1, Math.floor(cols * scale)), height: Math.max(1, Math.floor(rows * scale)) };
}

/** The chart's cells as RGBA pixels, one per cell; empty cells stay transparent. */
export function chartPixels(chart: ConversionResult): Uint8ClampedArray<ArrayBuffer> {
  const pixels = new Uint8ClampedArray(chart.cols * chart.rows * 4);
  chart.cells.forEach((key, i) => {
    const color = key > 0 ? chart.colors[key - 1] : undefined;
    if (!color) return;
    pixels.set([color.rgb.r, color.rgb.g, color.rgb.b, 255], i * 4);
  });
  return pixels;
}

/**
 * The chart pane's preview: each cell in its colour, shown at the pane's
 * size with the craft's cell shape; "Updating…" while a newer run works.
 */
export function ChartPreview({ chart, cellAspect, updating }: { readonly chart: ConversionResult | null; readonly cellAspect: number; readonly updating: boolean }) {
  const { t } = useCore();
  const canvas = useRef<HTMLCanvasElement>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    const target = canvas.current;
    if (!chart || !target) return;
    try {
      const full = new ImageData(chartPixels(chart), chart.cols, chart.rows);
      const size = previewCanvasSize(chart.cols, chart.rows);
      target.width = size.width;
      target.height = size.height;
      const context = target.getContext("2d");
      if (!context) throw new Error("no 2d context");
      if (size.width === chart.cols && size.height === chart.rows) context.putImageData(full, 0, 0);
      else {
        const whole = document.createElement("canvas");
        whole.width = chart.cols;
        whole.height = chart.rows;
        whole.getContext("2d")?.putImageData(full, 0, 0);
        context.drawImage(whole, 0, 0, size.width, size.height);
      }
      setFailed(false);
    } catch {
      setFailed(true);
    }
  }, [chart]);

  return (
    <div className="vq-preview" data-state={updating ? "updating" : chart ? "ready" : "none"}>
      {chart && (
        <canvas
          ref={canvas}
          className="vq-preview__canvas"
          role="img"
          aria-label={t("newPattern.cells", { cols: chart.cols, rows: chart.rows, cellsPlural: "" }).trim()}
          style={{ width: `min(100%, ${(chart.cols * cellAspect) / chart.rows} * 100cqh)`, aspectRatio: `${chart.cols * cellAspect} / ${chart.rows}` }}
        />
      )}
      {failed && <p className="vq-preview__note">{t("photo.preview.failed")}</p>}
      {updating && <p className="vq-preview__note" role="status">{t("photo.updating")}</p>}
    </div>
  );
}
