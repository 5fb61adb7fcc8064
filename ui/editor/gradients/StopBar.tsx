import type { Rgb } from "../../base/vocabulary";
import { useRef, useState, type MouseEvent, type PointerEvent } from "react";
import { useEditor } from "../view-kit/context";
import { effectiveStops, midpointOf, plainBlendCss, type GradientDraft } from "./colors";
import { moveStop, setMidpoint, type StopsPatch } from "./stops";

export const hex = ({ r, g, b }: Rgb): string => `#${[r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("")}`;

/** How far up or down from where its drag began a stop is pulled off the bar. */
const PULL_OFF = 48;

interface BarDrag {
  readonly kind: "stop" | "midpoint";
  readonly index: number;
  readonly pointerId: number;
  readonly startY: number;
  /** The stops patch the drag has reached, applied on release. */
  patch: StopsPatch | null;
  off: boolean;
}

interface StopBarProps {
  readonly gradient: GradientDraft;
  readonly selected: number | null;
  readonly onSelect: (i: number) => void;
  readonly onAdd: (location: number) => void;
  readonly onApply: (patch: StopsPatch) => void;
  /** Removes a shown stop; only offered while more than two are left. */
  readonly onRemove: (i: number) => void;
}

/**
 * The bar: the plain blend through the stops, a circle per stop and a
 * diamond per gap. A click on empty space adds a stop; a circle drags along
 * the bar (or off it, to remove the stop) and a diamond drags its gap's
 * midpoint. A drag shows on the bar as it goes and is applied once, on
 * release, so an opened gradient layer takes it as one undo step.
 */
export function StopBar({ gradient, selected, onSelect, onAdd, onApply, onRemove }: StopBarProps) {
  const { core } = useEditor();
  const t = core.t;
  const bar = useRef<HTMLDivElement>(null);
  const drag = useRef<BarDrag | null>(null);
  /** Set by a drag's end: the click that follows it is not a choice of the stop (a removed one stays unselected). */
  const dragged = useRef(false);
  const [preview, setPreview] = useState<{ readonly patch: StopsPatch | null; readonly off: boolean } | null>(null);
  const shown: GradientDraft = preview?.patch ? { ...gradient, ...preview.patch } : gradient;
  const stops = effectiveStops(shown);
  const removable = effectiveStops(gradient).length > 2;

  const locationAt = (clientX: number): number | null => {
    const box = bar.current?.getBoundingClientRect();
    return box && box.width > 0 ? (clientX - box.left) / box.width : null;
  };
  const click = (e: MouseEvent<HTMLDivElement>): void => {
    if (e.target !== e.currentTarget) return;
    const at = locationAt(e.clientX);
    if (at !== null) onAdd(at);
  };
  const begin =
    (kind: BarDrag["kind"], index: number) =>
    (e: PointerEvent<HTMLElement>): void => {
      if (e.button !== 0) return;
      e.currentTarget.setPointerCapture?.(e.pointerId);
      drag.current = { kind, index, pointerId: e.pointerId, startY: e.clientY, patch: null, off: false };
      dragged.current = false;
      if (kind === "stop") onSelect(index);
    };
  const move = (e: PointerEvent<HTMLElement>): void => {
    const d = drag.current;
    const at = locationAt(e.clientX);
    if (!d || d.pointerId !== e.pointerId || at === null) return;
    d.patch = d.kind === "stop" ? moveStop(gradient, d.index, at) : setMidpoint(gradient, d.index, at);
    d.off = d.kind === "stop" && removable && Math.abs(e.clientY - d.startY) > PULL_OFF;
    setPreview({ patch: d.patch, off: d.off });
  };
  /** Ends the drag; a release may pull the stop off, a cancel or a lost capture only keeps where it got to. */
  const end =
    (released: boolean) =>
    (e: PointerEvent<HTMLElement>): void => {
      const d = drag.current;
      if (!d || d.pointerId !== e.pointerId) return;
      drag.current = null;
      dragged.current = d.off || d.patch !== null;
      setPreview(null);
      if (released && d.off) onRemove(d.index);
      else if (d.patch) onApply(d.patch);
    };
  const handlers = (kind: BarDrag["kind"], index: number) => ({
    onPointerDown: begin(kind, index),
    onPointerMove: move,
    onPointerUp: end(true),
    onPointerCancel: end(false),
    onLostPointerCapture: end(false),
  });

  return (
    <div
      ref={bar}
      className="vqe-gradient-bar"
      role="group"
      aria-label={t("gradient.editor.bar")}
      style={{ background: plainBlendCss(shown) }}
      onClick={click}
    >
      {stops.map((s, i) => (
        <button
          key={`s${i}`}
          type="button"
          className="vqe-gradient-stop"
          data-leaving={preview?.off && drag.current?.index === i ? "true" : undefined}
          aria-pressed={selected === i}
          aria-label={t("gradient.editor.stop", { n: i + 1 })}
          style={{ left: `${s.location * 100}%`, background: hex(s.color) }}
          onClick={() => {
            if (!dragged.current) onSelect(i);
            dragged.current = false;
          }}
          {...handlers("stop", i)}
        />
      ))}
      {stops.slice(1).map((s, i) => {
        const m = midpointOf(shown, i);
        return (
          <span
            key={`m${i}`}
            className="vqe-gradient-midpoint"
            role="slider"
            aria-label={t("gradient.editor.midpoint", { n: i + 1 })}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(m * 100)}
            style={{ left: `${(stops[i].location + m * (s.location - stops[i].location)) * 100}%` }}
            {...handlers("midpoint", i)}
          />
        );
      })}
    </div>
  );
}
