import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { Translate } from "../helpers";
import type { ScreenPoint } from "./line";
import {
  addGradientLineStop,
  dragGradientLineMark,
  gradientLineMarks,
  gradientLineProjection,
  removeGradientLineStop,
  STOP_PULL_OFF,
  type GradientLineStops,
} from "./line-stops";
import { hex } from "./StopBar";

type Kind = "stop" | "midpoint";

/** Stops stand this far beside the line, so those at its ends leave the end handles free. */
const BESIDE = 16;

/** The offset of a point beside the line from start to end (below a horizontal line). */
function beside(a: ScreenPoint, b: ScreenPoint): ScreenPoint {
  const [dx, dy] = [b.x - a.x, b.y - a.y];
  const length = Math.hypot(dx, dy);
  return length < 1e-6
    ? { x: 0, y: BESIDE }
    : { x: (-dy / length) * BESIDE * Math.sign(dx || 1), y: (dx / length) * BESIDE * Math.sign(dx || 1) };
}

interface MarkDrag {
  readonly kind: Kind;
  readonly index: number;
  readonly pointerId: number;
}

interface LineStopsProps {
  readonly stops: GradientLineStops;
  readonly t: Translate;
  /** Client point to the overlay's own coordinates. */
  readonly local: (p: ScreenPoint) => ScreenPoint;
  /** Whether the overlay is still shown: a drag is dropped when it goes. */
  readonly showing: boolean;
}

/**
 * The stops and blend points on a gradient line, and the wide
 * invisible line a press on which adds a stop there. A stop is selected by
 * a press and drags along the line (kept inside its neighbours); released
 * more than 48 pixels off the line it is removed, never below two stops. A
 * blend point drags between its two stops. Every drag previews as it goes
 * and changes the gradient once, on release; a cancelled or lost pointer
 * leaves it as it was. Delete or Backspace on a stop removes it, a double
 * click opens its colour choice.
 */
export function LineStops({ stops, t, local, showing }: LineStopsProps) {
  // The handlers of a drag read the stops as last drawn (each preview draws them again).
  const latest = useRef(stops);
  latest.current = stops;
  const drag = useRef<MarkDrag | null>(null);
  const [leaving, setLeaving] = useState<number | null>(null);
  useEffect(() => {
    if (showing || !drag.current) return;
    drag.current = null;
    setLeaving(null);
    latest.current.cancel();
  }, [showing]);
  const marks = gradientLineMarks(stops);
  const removable = marks.stops.length > 2;
  const offLine = (e: PointerEvent): boolean =>
    removable && gradientLineProjection(latest.current.screen, e.clientX, e.clientY).off > STOP_PULL_OFF;

  const addAt = (e: PointerEvent<SVGLineElement>): void => {
    if (e.button !== 0) return;
    e.preventDefault();
    addGradientLineStop(stops, gradientLineProjection(stops.screen, e.clientX, e.clientY).fraction);
  };
  const begin =
    (kind: Kind, index: number) =>
    (e: PointerEvent<HTMLElement>): void => {
      if (e.button !== 0 || !stops.begin()) return;
      e.currentTarget.setPointerCapture?.(e.pointerId);
      drag.current = { kind, index, pointerId: e.pointerId };
      if (kind !== "stop") return;
      // Focused, so Delete or Backspace then removes the stop just chosen (not the cells of a selection).
      e.currentTarget.focus({ preventScroll: true });
      stops.select(index);
    };
  const move = (e: PointerEvent<HTMLElement>): void => {
    const d = drag.current;
    if (!d || d.pointerId !== e.pointerId) return;
    dragGradientLineMark(latest.current, d.kind, d.index, e.clientX, e.clientY);
    setLeaving(d.kind === "stop" && offLine(e) ? d.index : null);
  };
  const finish =
    (released: boolean) =>
    (e: PointerEvent<HTMLElement>): void => {
      const d = drag.current;
      if (!d || d.pointerId !== e.pointerId) return;
      drag.current = null;
      setLeaving(null);
      const now = latest.current;
      if (released && d.kind === "stop" && offLine(e)) {
        now.cancel();
        removeGradientLineStop(latest.current, d.index);
      } else if (released) now.commit();
      else now.cancel();
    };
  const keys =
    (index: number) =>
    (e: KeyboardEvent<HTMLButtonElement>): void => {
      if ((e.key !== "Delete" && e.key !== "Backspace") || e.altKey || e.ctrlKey || e.metaKey) return;
      e.preventDefault();
      e.stopPropagation();
      removeGradientLineStop(stops, index);
    };
  const handlers = (kind: Kind, index: number) => ({
    onPointerDown: begin(kind, index),
    onPointerMove: move,
    onPointerUp: finish(true),
    onPointerCancel: finish(false),
    onLostPointerCapture: finish(false),
  });
  const [a, b] = [local(stops.screen.start), local(stops.screen.end)];
  const shift = beside(a, b);
  return (
    <>
      <svg className="vqe-gradient-line-hits" aria-hidden="true">
        <line x1={a.x} y1={a.y} x2={b.x} y2={b.y} className="vqe-gradient-line-hit" onPointerDown={addAt} />
        {marks.stops.map((s, i) => {
          const p = local(s);
          return (
            <line
              key={`t${i}`}
              x1={p.x}
              y1={p.y}
              x2={p.x + shift.x}
              y2={p.y + shift.y}
              className="vqe-gradient-line-tick"
            />
          );
        })}
      </svg>
      {marks.midpoints.map((m, i) => {
        const p = local(m);
        return (
          <span
            key={`m${i}`}
            className="vqe-gradient-line-midpoint"
            role="slider"
            aria-label={t("gradient.line.midpoint", { n: i + 1 })}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(m.value * 100)}
            style={{ left: p.x, top: p.y }}
            {...handlers("midpoint", i)}
          />
        );
      })}
      {marks.stops.map((s, i) => {
        const p = local(s);
        const q = { x: p.x + shift.x, y: p.y + shift.y };
        return (
          <button
            key={`s${i}`}
            type="button"
            className="vqe-gradient-line-stop"
            aria-pressed={s.selected}
            aria-label={t("gradient.line.stop", { n: i + 1 })}
            data-leaving={leaving === i ? "true" : undefined}
            style={{ left: q.x, top: q.y, background: hex(s.color) }}
            onDoubleClick={() => stops.openAt(i)}
            onKeyDown={keys(i)}
            {...handlers("stop", i)}
          />
        );
      })}
    </>
  );
}
