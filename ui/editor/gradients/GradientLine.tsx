import { useEffect, useRef, type KeyboardEvent, type PointerEvent } from "react";
import { useEditor } from "../view-kit/context";
import { displayCell } from "../core/status";
import { useDocumentRevision, useUiState, useViewRevision } from "../view-kit/use-store";
import { LineStops } from "./LineStops";
import {
  beginGradientLineDrag,
  cancelGradientLineDrag,
  commitGradientLineDrag,
  gradientHandleCellAt,
  gradientLineScreen,
  gradientLineSpec,
  moveGradientLineEnd,
  updateGradientLineDraft,
} from "./line";

type End = "start" | "end";

const ARROWS: Readonly<Record<string, readonly [number, number]>> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/**
 * The opened gradient layer's line over the canvas, with a handle at each
 * end. Dragging a handle (pointer capture) moves that end to the cell under
 * the pointer, previewed as it goes; the release changes the layer once,
 * a cancelled or lost pointer leaves it as it was. An arrow key on a
 * focused handle moves its end by a cell, one undo step each.
 */
export function GradientLineOverlay() {
  const { core, host } = useEditor();
  useUiState(core);
  useViewRevision(core);
  useDocumentRevision(core.doc);
  const dragging = useRef<{ readonly end: End; readonly pointerId: number } | null>(null);
  const screen = gradientLineScreen(core);
  const canvas = core.hooks.getCanvasRect?.();
  const spec = gradientLineSpec(core);
  const showing =
    screen !== null && canvas !== undefined && canvas !== null && spec !== null && !host.readOnly && !core.doc.readOnly;
  // The line going away mid-drag (another tool, another layer) takes its handles' pointer with it: the drag is dropped.
  useEffect(() => {
    if (showing || !dragging.current) return;
    dragging.current = null;
    cancelGradientLineDrag(core);
  }, [core, showing]);
  if (!showing) return null;
  const local = (p: { x: number; y: number }) => ({ x: p.x - canvas.left, y: p.y - canvas.top });
  const [a, b] = [local(screen.start), local(screen.end)];
  const t = core.t;

  const begin =
    (end: End) =>
    (e: PointerEvent<HTMLButtonElement>): void => {
      if (e.button !== 0 || !beginGradientLineDrag(core)) return;
      e.preventDefault();
      e.currentTarget.setPointerCapture?.(e.pointerId);
      dragging.current = { end, pointerId: e.pointerId };
    };
  const move = (e: PointerEvent<HTMLButtonElement>): void => {
    const d = dragging.current;
    const cell = d && d.pointerId === e.pointerId ? gradientHandleCellAt(core, e.clientX, e.clientY) : null;
    if (!d || !cell) return;
    const now = core.ui.gradientLineDraft?.[d.end];
    if (now?.col !== cell.col || now?.row !== cell.row) updateGradientLineDraft(core, { [d.end]: cell });
  };
  const finish =
    (released: boolean) =>
    (e: PointerEvent<HTMLButtonElement>): void => {
      const d = dragging.current;
      if (!d || d.pointerId !== e.pointerId) return;
      dragging.current = null;
      if (released) commitGradientLineDrag(core);
      else cancelGradientLineDrag(core);
    };
  const keys =
    (end: End) =>
    (e: KeyboardEvent<HTMLButtonElement>): void => {
      const step = ARROWS[e.key];
      if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
      e.preventDefault();
      e.stopPropagation();
      const { cols, rows } = core.pattern.grid;
      const at = spec[end];
      moveGradientLineEnd(core, end, {
        col: Math.max(0, Math.min(cols - 1, at.col + step[0])),
        row: Math.max(0, Math.min(rows - 1, at.row + step[1])),
      });
    };
  const handle = (end: End, p: { x: number; y: number }) => (
    <button
      type="button"
      className="vqe-gradient-handle"
      data-end={end}
      aria-label={t(`gradient.line.${end}`, { ...displayCell(core.pattern, spec[end]) })}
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
      <LineStops core={core} local={local} start={screen.start} end={screen.end} showing={showing} />
      {handle("start", a)}
      {handle("end", b)}
    </div>
  );
}
