import { useEffect, useMemo, useRef } from "react";
import { ChartRenderer, type FrameStats, type RenderSource } from "../../render";
import type { ChartDocument } from "../../document";
import { renderThemeFor, useTheme } from "../theme-context";

const sourceOf = (doc: ChartDocument): RenderSource => {
  const { grid, cells, palette, craft, gauge, fabric } = doc.pattern;
  return { grid: { ...grid }, cells, palette, craft, ...(gauge ? { gauge } : {}), ...(fabric ? { fabric } : {}) };
};

/**
 * The chart drawn by the live renderer, view only, fitted to its area; it
 * follows the document's changes and the theme. Stands in for the editor
 * in chart tabs when the editor could not be loaded.
 */
export interface ChartPreviewProps {
  readonly doc: ChartDocument;
  readonly label: string;
  /** Told once, after the first frame that painted cells. */
  readonly onFirstPaint?: () => void;
}

export function ChartPreview({ doc, label, onFirstPaint }: ChartPreviewProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const renderer = useRef<ChartRenderer | null>(null);
  const firstPaint = useRef(onFirstPaint);
  const theme = useTheme();
  const colors = useMemo(() => renderThemeFor(theme), [theme]);

  useEffect(() => {
    const element = canvas.current;
    if (!element) return;
    const onFrame = (stats: FrameStats) => {
      if (stats.level === "empty" || !firstPaint.current) return;
      firstPaint.current();
      firstPaint.current = undefined;
    };
    const live = new ChartRenderer({ canvas: element, source: sourceOf(doc), theme: colors, mode: "blocks", onFrame });
    renderer.current = live;
    const fit = () => {
      const box = element.getBoundingClientRect();
      live.resize(box.width, box.height, window.devicePixelRatio || 1);
      live.zoomToFit();
    };
    const observer = new ResizeObserver(fit);
    observer.observe(element);
    const stop = doc.subscribe((changes) => {
      for (const change of changes) {
        if (change.kind === "cells") live.invalidate(change.dirty);
        else if (change.kind === "grid" || change.kind === "palette") live.setSource(sourceOf(doc));
      }
    });
    return () => {
      stop();
      observer.disconnect();
      live.destroy();
      renderer.current = null;
    };
    // The theme reaches a live renderer through the effect below.
  }, [doc]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => renderer.current?.setTheme(colors), [colors]);

  return (
    <canvas ref={canvas} className="vq-chart-preview" role="img" aria-label={label} tabIndex={0} data-canvas="chart" />
  );
}
