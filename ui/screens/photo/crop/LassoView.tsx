import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { Point } from "../../../photo";
import { useCore } from "../../../shell/core";
import { CLOSE_NEAR_PX, DRAG_START_PX, closeOutline, farEnough, moveCross } from "./freehand";
import "./crop.css";

interface LassoViewProps {
  /** The closed outline, dimming the picture outside it. */
  readonly outline: readonly Point[] | null;
  /** Points can be drawn. */
  readonly interactive: boolean;
  readonly onOutline: (outline: readonly Point[]) => void;
}

const polygon = (points: readonly Point[]) => points.map(([x, y]) => `${x},${y}`).join(" ");

/**
 * The freehand outline over the crop view. A press adds a point, a drag
 * draws a run of points and its release closes the outline, and a press
 * near the first point closes it; from the keyboard, arrows move a cross,
 * Space adds a point there, Backspace takes the last one back, Enter closes
 * and Escape clears what is not closed yet.
 */
export function LassoView({ outline, interactive, onOutline }: LassoViewProps) {
  const core = useCore();
  const { t } = core;
  const surface = useRef<SVGSVGElement>(null);
  const [points, setPoints] = useState<readonly Point[]>([]);
  const [cross, setCross] = useState<Point | null>(null);
  const press = useRef<{ x: number; y: number; at: Point; drag: boolean } | null>(null);

  const at = (event: PointerEvent<SVGSVGElement>): Point => {
    const box = surface.current!.getBoundingClientRect();
    const unit = (v: number) => Math.min(1, Math.max(0, v));
    return [unit((event.clientX - box.left) / (box.width || 1)), unit((event.clientY - box.top) / (box.height || 1))];
  };
  const add = (next: readonly Point[]) => {
    setPoints(next);
    core.overlays.announce(t("photo.crop.lassoPoints", { count: next.length }));
  };
  const close = (drawn: readonly Point[]) => {
    const closed = closeOutline(drawn);
    if (!closed) return core.overlays.announce(t("photo.crop.lassoNeedMore"));
    setPoints([]);
    setCross(null);
    onOutline(closed);
    core.overlays.announce(t("photo.crop.lassoClosed"));
  };
  const nearFirst = (event: PointerEvent<SVGSVGElement>) => {
    const box = surface.current!.getBoundingClientRect();
    const [fx, fy] = points[0];
    return (
      Math.hypot(event.clientX - (box.left + fx * box.width), event.clientY - (box.top + fy * box.height)) <=
      CLOSE_NEAR_PX
    );
  };

  const down = (event: PointerEvent<SVGSVGElement>) => {
    if (event.button !== 0) return;
    if (points.length >= 3 && nearFirst(event)) return close(points);
    event.currentTarget.setPointerCapture?.(event.pointerId);
    press.current = { x: event.clientX, y: event.clientY, at: at(event), drag: false };
  };
  const move = (event: PointerEvent<SVGSVGElement>) => {
    const p = press.current;
    if (!p) return;
    if (!p.drag && Math.hypot(event.clientX - p.x, event.clientY - p.y) <= DRAG_START_PX) return;
    if (!p.drag) {
      p.drag = true;
      setPoints((drawn) => [...drawn, p.at]);
    }
    const next = at(event);
    setPoints((drawn) => (farEnough(drawn[drawn.length - 1], next) ? [...drawn, next] : drawn));
  };
  const up = () => {
    const p = press.current;
    press.current = null;
    if (!p) return;
    if (p.drag) close(points);
    else add([...points, p.at]);
  };
  const key = (event: KeyboardEvent<SVGSVGElement>) => {
    const moved = moveCross(cross ?? points[points.length - 1] ?? [0.5, 0.5], event.key, event.shiftKey);
    if (moved) setCross(moved);
    else if (event.key === " " && cross) add([...points, cross]);
    else if (event.key === "Backspace" && points.length > 0) add(points.slice(0, -1));
    else if (event.key === "Enter") close(points);
    else if (event.key === "Escape" && (points.length > 0 || cross)) {
      setPoints([]);
      setCross(null);
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <svg
      ref={surface}
      className="vq-lasso"
      viewBox="0 0 1 1"
      preserveAspectRatio="none"
      role={interactive ? "application" : undefined}
      aria-label={interactive ? t("photo.crop.lassoLabel") : undefined}
      aria-hidden={interactive ? undefined : true}
      tabIndex={interactive ? 0 : undefined}
      data-interactive={interactive || undefined}
      onPointerDown={interactive ? down : undefined}
      onPointerMove={interactive ? move : undefined}
      onPointerUp={interactive ? up : undefined}
      onPointerCancel={() => (press.current = null)}
      onKeyDown={interactive ? key : undefined}
    >
      {outline && (
        <>
          <path
            className="vq-lasso__outside"
            fillRule="evenodd"
            d={`M0,0H1V1H0Z M${polygon(outline).replace(/ /g, " L")}Z`}
          />
          <polygon className="vq-lasso__line" points={polygon(outline)} />
        </>
      )}
      {points.length > 0 && <polyline className="vq-lasso__line" points={polygon(points)} />}
      {points.map(([x, y], i) => (
        <circle key={i} className="vq-lasso__point" cx={x} cy={y} r={0.006} />
      ))}
      {cross && (
        <path
          className="vq-lasso__cross"
          d={`M${cross[0] - 0.02},${cross[1]}h0.04M${cross[0]},${cross[1] - 0.02}v0.04`}
        />
      )}
    </svg>
  );
}
