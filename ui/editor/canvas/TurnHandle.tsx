import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { EditorCore } from "../core/core";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";
import { transform } from "../selection/actions";
import {
  angleStep,
  beginTurn,
  cancelTurn,
  degreesText,
  dragAngle,
  endTurn,
  nudgeTurn,
  turnHandle,
  turnTo,
  type TurnHandle,
} from "../selection/turn";
import {
  beginTextTurn,
  cancelTextTurn,
  endTextTurn,
  nudgeTextTurn,
  textTurnHandle,
  turnTextTo,
} from "../lettering/turn";

/** Pointer travel, in CSS pixels, before a press on the knob becomes a turn. */
const TURN_START_PX = 4;

/** What a knob turns: a floating piece or the open text. */
interface Turner {
  readonly handle: TurnHandle;
  readonly label: string;
  /** The angle tag shows only while a drag runs (a piece's always shows). */
  readonly tagWhileTurning: boolean;
  begin(): boolean;
  to(degrees: number): void;
  end(): void;
  cancel(): void;
  nudge(delta: number): void;
  /** A tap or Enter on the knob; none for text. */
  readonly tap?: () => void;
}

function turnerOf(core: EditorCore): Turner | undefined {
  const piece = turnHandle(core);
  if (piece) {
    return {
      handle: piece,
      label: core.t("piece.rotateHandle"),
      tagWhileTurning: false,
      begin: () => beginTurn(core),
      to: (deg) => turnTo(core, deg),
      end: () => endTurn(core),
      cancel: () => cancelTurn(core),
      nudge: (delta) => nudgeTurn(core, delta),
      tap: () => transform(core, "rotateRight"),
    };
  }
  const text = textTurnHandle(core);
  if (!text) return undefined;
  return {
    handle: text,
    label: core.t("text.turnHandle"),
    tagWhileTurning: true,
    begin: () => beginTextTurn(core),
    to: (deg) => turnTextTo(core, deg),
    end: () => endTextTurn(core),
    cancel: () => cancelTextTurn(core),
    nudge: (delta) => nudgeTextTurn(core, delta),
  };
}

interface Gesture {
  readonly id: number;
  readonly x: number;
  readonly y: number;
  readonly centre: { readonly x: number; readonly y: number };
  readonly start: number;
  last: number;
  total: number;
  started: boolean;
  /** The angle waiting for the next display frame, and that frame's request. */
  pending: number | null;
  frame: number | null;
}

/**
 * The knob above a floating piece or the open text: dragging it turns
 * around the centre by whole degrees (Shift: to the nearest 15°), at most
 * once per display frame; the arrow keys turn by 1° (Shift: 15°). On a
 * piece, a tap or Enter turns a quarter turn clockwise.
 */
export function TurnHandleOverlay() {
  const { core } = useEditor();
  useViewRevision(core);
  useUiState(core);
  const gesture = useRef<Gesture | null>(null);
  const [turning, setTurning] = useState(false);
  useEffect(
    () => () => {
      const frame = gesture.current?.frame;
      if (frame != null) cancelAnimationFrame(frame);
    },
    [],
  );
  const turner = turnerOf(core);
  if (!turner) return null;
  const { handle } = turner;
  const canvasAt = (e: PointerEvent): { x: number; y: number } => {
    const rect = core.hooks.getCanvasRect?.();
    return { x: e.clientX - (rect?.left ?? 0), y: e.clientY - (rect?.top ?? 0) };
  };
  const pointerAngle = (p: { x: number; y: number }, centre: { x: number; y: number }): number =>
    (Math.atan2(p.y - centre.y, p.x - centre.x) * 180) / Math.PI;
  const applyPending = (g: Gesture): void => {
    if (g.frame !== null) cancelAnimationFrame(g.frame);
    g.frame = null;
    if (g.pending !== null) turner.to(g.pending);
    g.pending = null;
  };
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
      pending: null,
      frame: null,
    };
  };
  const onPointerMove = (e: PointerEvent<HTMLButtonElement>): void => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    const p = canvasAt(e);
    if (!g.started) {
      if (Math.hypot(p.x - g.x, p.y - g.y) < TURN_START_PX) return;
      if (!turner.begin()) {
        gesture.current = null;
        return;
      }
      g.started = true;
      setTurning(true);
    }
    const now = pointerAngle(p, g.centre);
    g.total += angleStep(g.last, now);
    g.last = now;
    g.pending = dragAngle(g.start, g.total, e.shiftKey);
    g.frame ??= requestAnimationFrame(() => {
      g.frame = null;
      applyPending(g);
    });
  };
  const onPointerUp = (e: PointerEvent<HTMLButtonElement>): void => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    gesture.current = null;
    setTurning(false);
    if (g.started) {
      applyPending(g);
      turner.end();
    } else turner.tap?.();
  };
  const onPointerCancel = (): void => {
    const g = gesture.current;
    gesture.current = null;
    setTurning(false);
    if (!g?.started) return;
    g.pending = null;
    applyPending(g);
    turner.cancel();
  };
  const onKeyDown = (e: KeyboardEvent<HTMLButtonElement>): void => {
    const step = e.shiftKey ? 15 : 1;
    const by: Record<string, number> = { ArrowRight: step, ArrowUp: step, ArrowLeft: -step, ArrowDown: -step };
    if (!(e.key in by) || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    turner.nudge(by[e.key]!);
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
        aria-label={turner.label}
        title={turner.tap ? undefined : turner.label}
        style={{ left: knob.x, top: knob.y }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerCancel}
        onKeyDown={onKeyDown}
        onClick={(e) => {
          // A pointer tap turns on release; this is the keyboard's activation.
          if (e.detail === 0) turner.tap?.();
        }}
      />
      {turner.tagWhileTurning && !turning ? null : (
        <span className="vqe-turn-angle" style={{ left: knob.x + 18, top: knob.y - 12 }}>
          {`${degreesText(handle.degrees)}°`}
        </span>
      )}
    </div>
  );
}
