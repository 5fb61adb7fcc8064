import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import { useEditor } from "../view-kit/context";
import { useViewRevision } from "../view-kit/use-store";
import { transform } from "../selection/actions";
import { angleStep, beginTurn, cancelTurn, dragAngle, endTurn, nudgeTurn, turnHandle, turnTo } from "../selection/turn";

/** Pointer travel, in CSS pixels, before a press on the knob becomes a turn. */
const TURN_START_PX = 4;

interface Gesture {
  readonly id: number;
  readonly x: number;
  readonly y: number;
  readonly centre: { readonly x: number; readonly y: number };
  readonly start: number;
  last: number;
  total: number;
  started: boolean;
}

/**
 * The knob above a floating piece: dragging it turns the piece around its
 * centre by whole degrees (Shift: by 15°); a tap or Enter turns it a
 * quarter turn clockwise; the arrow keys turn it by 1° (Shift: 15°).
 */
export function TurnHandleOverlay() {
  const { core } = useEditor();
  useViewRevision(core);
  const gesture = useRef<Gesture | null>(null);
  const handle = turnHandle(core);
  if (!handle) return null;
  const canvasAt = (e: PointerEvent): { x: number; y: number } => {
    const rect = core.hooks.getCanvasRect?.();
    return { x: e.clientX - (rect?.left ?? 0), y: e.clientY - (rect?.top ?? 0) };
  };
  const pointerAngle = (p: { x: number; y: number }, centre: { x: number; y: number }): number =>
    (Math.atan2(p.y - centre.y, p.x - centre.x) * 180) / Math.PI;
  const onPointerDown = (e: PointerEvent<HTMLButtonElement>): void => {
    if (e.button !== 0) return;
    e.preventDefault();
    e.stopPropagation();
    e.currentTarget.setPointerCapture?.(e.pointerId);
    const p = canvasAt(e);
    gesture.current = {
      id: e.pointerId,
      x: p.x,
      y: p.y,
      centre: handle.centre,
      start: handle.degrees,
      last: pointerAngle(p, handle.centre),
      total: 0,
      started: false,
    };
  };
  const onPointerMove = (e: PointerEvent<HTMLButtonElement>): void => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    const p = canvasAt(e);
    if (!g.started) {
      if (Math.hypot(p.x - g.x, p.y - g.y) < TURN_START_PX) return;
      if (!beginTurn(core)) {
        gesture.current = null;
        return;
      }
      g.started = true;
    }
    const now = pointerAngle(p, g.centre);
    g.total += angleStep(g.last, now);
    g.last = now;
    turnTo(core, dragAngle(g.start, g.total, e.shiftKey));
  };
  const onPointerUp = (e: PointerEvent<HTMLButtonElement>): void => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    gesture.current = null;
    if (g.started) endTurn(core);
    else transform(core, "rotateRight");
  };
  const onPointerCancel = (): void => {
    if (gesture.current?.started) cancelTurn(core);
    gesture.current = null;
  };
  const onKeyDown = (e: KeyboardEvent<HTMLButtonElement>): void => {
    const step = e.shiftKey ? 15 : 1;
    const by: Record<string, number> = { ArrowRight: step, ArrowUp: step, ArrowLeft: -step, ArrowDown: -step };
    if (!(e.key in by)) return;
    e.preventDefault();
    e.stopPropagation();
    nudgeTurn(core, by[e.key]);
  };
  const { pivot, knob, lean } = handle;
  const length = Math.hypot(knob.x - pivot.x, knob.y - pivot.y);
  return (
    <div className="vqe-turn-handle" data-degrees={handle.degrees}>
      <span
        className="vqe-turn-stem"
        aria-hidden="true"
        style={{ left: pivot.x, top: pivot.y, height: length, transform: `rotate(${lean + 180}deg)` }}
      />
      <button
        type="button"
        className="vqe-turn-knob"
        aria-label={core.t("piece.rotateHandle")}
        style={{ left: knob.x, top: knob.y }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerCancel}
        onKeyDown={onKeyDown}
        onClick={(e) => {
          // A pointer tap turns on release; this is the keyboard's activation.
          if (e.detail === 0) transform(core, "rotateRight");
        }}
      />
      <span className="vqe-turn-angle" style={{ left: knob.x + 18, top: knob.y - 12 }}>
        {`${handle.degrees < 0 ? "−" : ""}${Math.abs(handle.degrees)}°`}
      </span>
    </div>
  );
}
