import { useRef, useState, type PointerEvent } from "react";
import type { PictureMask, Point } from "../../../photo";
import { rgbaWord, useMaskCanvas, type MaskRender } from "./mask-canvas";
import { parseColor, subjectOverlay } from "./pick-draw";
import "../remove/remove.css";

export interface BrushSurfaceProps {
  readonly drawMask: PictureMask | null;
  /** The paint grid: positions are grid cells. */
  readonly size: { readonly width: number; readonly height: number };
  /** Counts changes of the painted cells; the canvas is drawn again on each. */
  readonly version: number;
  readonly painting: boolean;
  readonly filling: boolean;
  /** The brush radius as a fraction of the grid's larger side. */
  readonly brush: number;
  readonly onPaint: (points: readonly Point[], radius: number) => void;
  readonly onStrokeEnd: () => void;
  readonly label: string;
  /**
   * "painted": the painted cells in the accent colour; "subject": a subject
   * mask, its edge in the accent colour and the rest dimmed.
   */
  readonly look?: "painted" | "subject";
  /** What the brush does, shown by its ring. */
  readonly mode?: "keep" | "remove";
}

const styleColor = (name: string, fallback: string) =>
  parseColor(getComputedStyle(document.documentElement).getPropertyValue(name).trim() || fallback);

/** The painted cells in the accent colour, the rest clear. */
const painted: MaskRender = (mask, words, rect) => {
  const ink = rgbaWord(styleColor("--color-accent", "#b23a26"), 150);
  const { width, data } = mask;
  for (let y = rect.y0; y < rect.y1; y++)
    for (let p = y * width + rect.x0, end = y * width + rect.x1; p < end; p++) words[p] = data[p] !== 0 ? ink : 0;
};

const subject: MaskRender = (mask, words, rect) =>
  subjectOverlay(
    mask,
    { accent: styleColor("--color-accent", "#b23a26"), dim: styleColor("--color-dim-overlay", "#00000073") },
    words,
    rect,
  );

/**
 * A brush layer over the photo (the removal brush's, the subject's
 * touch-ups): the mask, the brush ring under the pointer, and strokes in
 * grid cells. Positions are not clamped: dabs beyond the picture paint
 * nothing. It takes no pointer while not painting.
 */
export function BrushSurface({
  drawMask,
  size,
  version,
  painting,
  filling,
  brush,
  onPaint,
  onStrokeEnd,
  label,
  look = "painted",
  mode = "remove",
}: BrushSurfaceProps) {
  const surface = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const previous = useRef<Point | null>(null);
  const [ring, setRing] = useState<{ x: number; y: number; diameter: number } | null>(null);
  const radius = brush * Math.max(size.width, size.height);

  const touched = useMaskCanvas(canvas, drawMask, version, look === "subject" ? subject : painted, look);
  const paint = (points: readonly Point[]) => {
    touched(points, radius);
    onPaint(points, radius);
  };

  const at = (event: { readonly clientX: number; readonly clientY: number }): Point | null => {
    const rect = surface.current?.getBoundingClientRect();
    if (!rect || rect.width <= 0 || rect.height <= 0) return null;
    return [
      ((event.clientX - rect.left) / rect.width) * size.width,
      ((event.clientY - rect.top) / rect.height) * size.height,
    ];
  };

  const down = (event: PointerEvent<HTMLDivElement>) => {
    if (!painting || filling || (event.pointerType === "mouse" && event.button !== 0)) return;
    const point = at(event);
    if (!point) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    previous.current = point;
    paint([point]);
  };
  const move = (event: PointerEvent<HTMLDivElement>) => {
    const point = at(event);
    const rect = surface.current?.getBoundingClientRect();
    if (!point || !rect) return;
    setRing({
      x: event.clientX - rect.left,
      y: event.clientY - rect.top,
      diameter: (2 * radius * rect.width) / size.width,
    });
    if (previous.current) {
      // A busy page gets one move a frame; the moves merged into it keep the
      // stroke's corners where the pointer really went.
      const merged = event.nativeEvent.getCoalescedEvents?.() ?? [];
      const path = merged.length > 0 ? merged.map(at).filter((p): p is Point => p !== null) : [point];
      paint([previous.current, ...path]);
      previous.current = path[path.length - 1] ?? point;
    }
  };
  const up = () => {
    if (!previous.current) return;
    previous.current = null;
    onStrokeEnd();
  };

  return (
    <div
      ref={surface}
      className={look === "subject" ? "vq-brush__surface vq-subject" : "vq-brush__surface"}
      data-interactive={(painting && !filling) || undefined}
      role={painting ? "application" : undefined}
      aria-label={painting ? label : undefined}
      aria-hidden={painting ? undefined : true}
      onPointerDown={down}
      onPointerMove={move}
      onPointerUp={up}
      onPointerCancel={up}
      onPointerLeave={() => setRing(null)}
    >
      <canvas ref={canvas} className="vq-brush" aria-hidden="true" />
      {ring && painting && (
        <span
          className="vq-subject__ring"
          data-mode={mode}
          aria-hidden="true"
          style={{ left: ring.x, top: ring.y, width: ring.diameter, height: ring.diameter }}
        />
      )}
    </div>
  );
}
