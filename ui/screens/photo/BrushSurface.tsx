import { useEffect, useRef, useState, type PointerEvent } from "react";
import type { PictureMask, Point } from "../../photo";
import { parseColor } from "./pick-draw";
import "./remove.css";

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
}

/** The painted cells in the accent colour, the rest clear. */
function painted(mask: PictureMask, accent: string): ImageData {
  const { r, g, b } = parseColor(accent);
  const pixels = new Uint8ClampedArray(mask.width * mask.height * 4);
  for (let i = 0; i < mask.data.length; i++) {
    if (mask.data[i] !== 0) pixels.set([r, g, b, 150], i * 4);
  }
  return new ImageData(pixels, mask.width, mask.height);
}

/**
 * The removal brush's layer over the photo: the painted cells, the brush
 * ring under the pointer, and strokes in grid cells. Positions are not
 * clamped: dabs beyond the picture paint nothing.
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
}: BrushSurfaceProps) {
  const surface = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const previous = useRef<Point | null>(null);
  const [ring, setRing] = useState<{ x: number; y: number; diameter: number } | null>(null);
  const radius = brush * Math.max(size.width, size.height);

  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context) return;
    element.width = size.width;
    element.height = size.height;
    if (!drawMask) return;
    const accent = getComputedStyle(document.documentElement).getPropertyValue("--color-accent").trim() || "#b23a26";
    context.putImageData(painted(drawMask, accent), 0, 0);
    // the mask is drawn again when its cells change, which `version` counts
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [version, size.width, size.height]);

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
    onPaint([point], radius);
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
      onPaint([previous.current, ...path], radius);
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
      className="vq-brush__surface"
      data-interactive={(painting && !filling) || undefined}
      role="application"
      aria-label={label}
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
          data-mode="remove"
          aria-hidden="true"
          style={{ left: ring.x, top: ring.y, width: ring.diameter, height: ring.diameter }}
        />
      )}
    </div>
  );
}
