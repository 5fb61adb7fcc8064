import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import type { Point } from "../../base/page-geometry";
import { useStageGeometry } from "./PhotoStage";

export interface PhotoMarkerProps {
  /** Where it sits, in picture pixels. */
  readonly at: Point;
  /** Its accessible name. */
  readonly label: string;
  /** A letter shown on it. */
  readonly letter?: string;
  /** Told each new place, already inside the picture. */
  readonly onMove: (at: Point) => void;
}

const ARROWS: Readonly<Record<string, Point>> = {
  ArrowLeft: { x: -1, y: 0 },
  ArrowRight: { x: 1, y: 0 },
  ArrowUp: { x: 0, y: -1 },
  ArrowDown: { x: 0, y: 1 },
};

interface Drag {
  readonly pointer: number;
  readonly clientX: number;
  readonly clientY: number;
  readonly from: Point;
}

/**
 * A round button at a point of the photo on its stage. A pointer drag moves
 * it by the pointer's travel in picture pixels; the arrow keys by one
 * screen pixel, ten with Shift; it never leaves the picture.
 */
export function PhotoMarker({ at, label, letter, onMove }: PhotoMarkerProps) {
  const { scale, width, height } = useStageGeometry();
  const drag = useRef<Drag | null>(null);
  const moveTo = (x: number, y: number) =>
    onMove({ x: Math.min(width, Math.max(0, x)), y: Math.min(height, Math.max(0, y)) });

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.focus();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { pointer: event.pointerId, clientX: event.clientX, clientY: event.clientY, from: at };
  };
  const onPointerMove = (event: PointerEvent<HTMLButtonElement>) => {
    const held = drag.current;
    if (!held || held.pointer !== event.pointerId) return;
    moveTo(held.from.x + (event.clientX - held.clientX) / scale, held.from.y + (event.clientY - held.clientY) / scale);
  };
  const onPointerEnd = (event: PointerEvent<HTMLButtonElement>) => {
    if (drag.current?.pointer === event.pointerId) drag.current = null;
  };
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const arrow = Object.prototype.hasOwnProperty.call(ARROWS, event.key) ? ARROWS[event.key] : undefined;
    if (!arrow) return;
    event.preventDefault();
    const step = (event.shiftKey ? 10 : 1) / scale;
    moveTo(at.x + arrow.x * step, at.y + arrow.y * step);
  };

  return (
    <button
      type="button"
      className="vq-photo-marker"
      aria-label={label}
      style={{ left: at.x * scale, top: at.y * scale }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onKeyDown={onKeyDown}
    >
      {letter ? <span aria-hidden="true">{letter}</span> : null}
    </button>
  );
}
