import { useMemo, useRef, useState, type PointerEvent } from "react";
import type { PictureMask, Point } from "../../../photo";
import type { KeepFace, ProtectMode } from "./keep-details";
import { rgbaWord, useMaskCanvas, wholeMask, type MaskRender, type PixelRect } from "../kit/mask-canvas";
import { parseColor } from "../kit/pick-draw";
import "../remove/remove.css";
import "./keep.css";

export interface ProtectOverlayProps {
  readonly drawMask: PictureMask;
  /** Counts changes of `drawMask`; the canvas is drawn again on each. */
  readonly version: number;
  readonly faces: readonly KeepFace[];
  readonly painting: boolean;
  readonly mode: ProtectMode;
  /** The brush radius as a fraction of the mask's longer side. */
  readonly brush: number;
  readonly showTint: boolean;
  readonly showOutlines: boolean;
  readonly onPaint: (points: readonly Point[], radius: number, mode: ProtectMode) => void;
  readonly onStrokeEnd: () => void;
  readonly label: string;
}

/** The inner tint's opacity; the protected area's edge is drawn solid. */
const INNER_ALPHA = Math.round(0.38 * 255);

/** The protected area within `rect` in the accent colour, solid where a 4-neighbour inside the mask is clear. */
export function protectTint(
  mask: PictureMask,
  accent: { r: number; g: number; b: number },
  words: Uint32Array,
  rect: PixelRect = wholeMask(mask),
): void {
  const { width, height, data } = mask;
  const solid = rgbaWord(accent, 255);
  const inner = rgbaWord(accent, INNER_ALPHA);
  for (let y = rect.y0; y < rect.y1; y++) {
    for (let x = rect.x0; x < rect.x1; x++) {
      const i = y * width + x;
      if (data[i] === 0) words[i] = 0;
      else
        words[i] =
          (x > 0 && data[i - 1] === 0) ||
          (x < width - 1 && data[i + 1] === 0) ||
          (y > 0 && data[i - width] === 0) ||
          (y < height - 1 && data[i + width] === 0)
            ? solid
            : inner;
    }
  }
}

const clear: MaskRender = (mask, words, rect) => {
  for (let y = rect.y0; y < rect.y1; y++) words.fill(0, y * mask.width + rect.x0, y * mask.width + rect.x1);
};

const tint: MaskRender = (mask, words, rect) =>
  protectTint(
    mask,
    parseColor(getComputedStyle(document.documentElement).getPropertyValue("--color-accent").trim() || "#b23a26"),
    words,
    rect,
  );

/** The dabs from `from` to `to` (itself included, `from` not) at most max(1, radius / 3) apart. */
export function dabsBetween(from: Point, to: Point, radius: number): Point[] {
  const step = Math.max(1, radius / 3);
  const n = Math.max(1, Math.ceil(Math.hypot(to[0] - from[0], to[1] - from[1]) / step));
  return Array.from({ length: n }, (_, k): Point => {
    const t = (k + 1) / n;
    return [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
  });
}

function drawOutlines(context: CanvasRenderingContext2D, faces: readonly KeepFace[], width: number, height: number) {
  const line = Math.max(1.5, width / 300);
  context.save();
  context.strokeStyle =
    getComputedStyle(document.documentElement).getPropertyValue("--color-accent").trim() || "#b23a26";
  context.lineWidth = line;
  context.setLineDash([3 * line, 2 * line]);
  for (const { box } of faces) {
    const [x0, y0, x1, y1] = box;
    context.beginPath();
    context.ellipse(
      ((x0 + x1) / 2) * width,
      ((y0 + y1) / 2) * height,
      1.15 * ((x1 - x0) / 2) * width,
      1.3 * ((y1 - y0) / 2) * height,
      0,
      0,
      2 * Math.PI,
    );
    context.stroke();
  }
  context.restore();
}

/**
 * Keep details over the photo: the protected area as a tint, the faces
 * found as dashed outlines, and, while painting, protect or erase strokes
 * whose dabs lie close enough along the pointer's path to leave no gaps.
 */
export function ProtectOverlay({
  drawMask,
  version,
  faces,
  painting,
  mode,
  brush,
  showTint,
  showOutlines,
  onPaint,
  onStrokeEnd,
  label,
}: ProtectOverlayProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const previous = useRef<Point | null>(null);
  const [ring, setRing] = useState<{ x: number; y: number; diameter: number } | null>(null);
  const { width, height } = drawMask;
  const radius = brush * Math.max(width, height);

  // Outlines are drawn over the tint after each drawing; a change of faces or of what shows draws it all again.
  const touched = useMaskCanvas(
    canvas,
    drawMask,
    version,
    showTint ? tint : clear,
    useMemo(() => ({ faces, showTint, showOutlines }), [faces, showTint, showOutlines]),
    showOutlines ? (context) => drawOutlines(context, faces, width, height) : undefined,
  );
  const paint = (points: readonly Point[]) => {
    touched(points, radius);
    onPaint(points, radius, mode);
  };

  const at = (event: PointerEvent<HTMLCanvasElement>): Point | null => {
    const rect = event.currentTarget.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return null;
    return [((event.clientX - rect.left) / rect.width) * width, ((event.clientY - rect.top) / rect.height) * height];
  };
  const down = (event: PointerEvent<HTMLCanvasElement>) => {
    if (!painting || (event.pointerType === "mouse" && event.button !== 0)) return;
    const point = at(event);
    if (!point) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    previous.current = point;
    paint([point]);
  };
  const move = (event: PointerEvent<HTMLCanvasElement>) => {
    const point = at(event);
    const rect = event.currentTarget.getBoundingClientRect();
    if (!point) return;
    setRing({ x: event.clientX - rect.left, y: event.clientY - rect.top, diameter: (2 * radius * rect.width) / width });
    if (!previous.current) return;
    paint(dabsBetween(previous.current, point, radius));
    previous.current = point;
  };
  const up = () => {
    if (!previous.current) return;
    previous.current = null;
    onStrokeEnd();
  };

  return (
    <div className="vq-brush__surface vq-protect__surface" data-interactive={painting || undefined}>
      <canvas
        ref={canvas}
        className="vq-brush vq-protect"
        data-painting={painting || undefined}
        {...(painting ? { role: "img", "aria-label": label } : { "aria-hidden": true })}
        onPointerDown={down}
        onPointerMove={move}
        onPointerUp={up}
        onPointerCancel={up}
        onPointerLeave={() => setRing(null)}
      />
      {ring && painting && (
        <span
          className="vq-subject__ring"
          data-mode={mode === "protect" ? "keep" : "remove"}
          aria-hidden="true"
          style={{ left: ring.x, top: ring.y, width: ring.diameter, height: ring.diameter }}
        />
      )}
    </div>
  );
}
