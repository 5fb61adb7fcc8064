import { useEffect, useRef, type KeyboardEvent, type PointerEvent } from "react";
import { useEditor } from "../view-kit/context";
import { displayCell } from "../core/status";
import { useDocumentRevision, useUiState, useViewRevision } from "../view-kit/use-store";
import { LineStops } from "./LineStops";
import { gradientLayerStops, type GradientLineStops } from "./line-stops";
import { gradientHandleCellAt, gradientLayerLine, lineOnScreen, type GradientLineTarget, type LineEnd } from "./line";

const ARROWS: Readonly<Record<string, readonly [number, number]>> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/**
 * A gradient's line over the canvas, with a handle at each end. Dragging a
 * handle (pointer capture) moves that end to the cell under the pointer,
 * previewed as it goes; the release keeps it as one step, a cancelled or
 * lost pointer leaves the gradient as it was. An arrow key on a focused
 * handle moves its end by a cell, one undo step each. `stops`, when given,
 * are shown along it to be added, dragged, removed and recoloured.
 */
export function GradientLineView({
  target,
  stops,
}: {
  readonly target: GradientLineTarget | null;
  readonly stops: GradientLineStops | null;
}) {
  const { core, host } = useEditor();
  const dragging = useRef<{
    readonly end: LineEnd;
    readonly pointerId: number;
    readonly target: GradientLineTarget;
  } | null>(null);
  const screen = target ? lineOnScreen(core, target.start, target.end) : null;
  const canvas = core.hooks.getCanvasRect?.();
  const showing =
    screen !== null &&
    canvas !== undefined &&
    canvas !== null &&
    target !== null &&
    !host.readOnly &&
    !core.doc.readOnly;
  // The line going away mid-drag (another tool, another layer) takes its handles' pointer with it: the drag is dropped.
  useEffect(() => {
    const d = dragging.current;
    if (showing || !d) return;
    dragging.current = null;
    d.target.cancel();
  }, [showing]);
  if (!showing) return null;
  const local = (p: { x: number; y: number }) => ({ x: p.x - canvas.left, y: p.y - canvas.top });
  const [a, b] = [local(screen.start), local(screen.end)];
  const t = core.t;

  const begin =
    (end: LineEnd) =>
    (e: PointerEvent<HTMLButtonElement>): void => {
      if (e.button !== 0 || !target.begin()) return;
      e.preventDefault();
      e.currentTarget.setPointerCapture?.(e.pointerId);
      dragging.current = { end, pointerId: e.pointerId, target };
    };
  const move = (e: PointerEvent<HTMLButtonElement>): void => {
    const d = dragging.current;
    const cell = d && d.pointerId === e.pointerId ? gradientHandleCellAt(core, e.clientX, e.clientY) : null;
    if (d && cell) d.target.drag(d.end, cell);
  };
  const finish =
    (released: boolean) =>
    (e: PointerEvent<HTMLButtonElement>): void => {
      const d = dragging.current;
      if (!d || d.pointerId !== e.pointerId) return;
      dragging.current = null;
      if (released) d.target.commit();
      else d.target.cancel();
    };
  const keys =
    (end: LineEnd) =>
    (e: KeyboardEvent<HTMLButtonElement>): void => {
      const step = ARROWS[e.key];
      if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
      e.preventDefault();
      e.stopPropagation();
      const { cols, rows } = core.pattern.grid;
      const at = target[end];
      target.step(end, {
        col: Math.max(0, Math.min(cols - 1, at.col + step[0])),
        row: Math.max(0, Math.min(rows - 1, at.row + step[1])),
      });
    };
  const handle = (end: LineEnd, p: { x: number; y: number }) => (
    <button
      type="button"
      className="vqe-gradient-handle"
      data-end={end}
      aria-label={t(`gradient.line.${end}`, { ...displayCell(core.pattern, target[end]) })}
      style={{ left: p.x, top: p.y }}
      onPointerDown={begin(end)}
      onPointerMove={move}
      onPointerUp={finish(true)}
      onPointerCancel={finish(false)}
      onLostPointerCapture={finish(false)}
      onKeyDown={keys(end)}
    />
  );
  return (
    <div className="vqe-gradient-line" role="group" aria-label={t("gradient.line")} data-keys="local">
      <svg aria-hidden="true">
        <line x1={a.x} y1={a.y} x2={b.x} y2={b.y} className="vqe-gradient-line-outline" />
        <line x1={a.x} y1={a.y} x2={b.x} y2={b.y} className="vqe-gradient-line-stroke" />
      </svg>
      {stops ? <LineStops stops={stops} t={t} local={local} showing={showing} /> : null}
      {handle("start", a)}
      {handle("end", b)}
    </div>
  );
}

/** The opened gradient layer's line, with its stops. */
export function GradientLineOverlay() {
  const { core } = useEditor();
  useUiState(core);
  useViewRevision(core);
  useDocumentRevision(core.doc);
  return <GradientLineView target={gradientLayerLine(core)} stops={gradientLayerStops(core)} />;
}
