import { useEffect, useRef, useState, type PointerEvent, type RefObject } from "react";
import type { ShadingState } from "../chart-tools";
import {
  dialAngle,
  pictureBlocks,
  pictureCells,
  pictureLayout,
  PICTURE_FALLBACK,
} from "../chart-tools/shading-pictures";
import { useEditor } from "../view-kit/context";

/** The box's size in CSS pixels, following it as it changes. */
function useBoxSize(box: RefObject<HTMLElement | null>): { width: number; height: number } {
  const [size, setSize] = useState<{ width: number; height: number }>(PICTURE_FALLBACK);
  useEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      const { width, height } = el.getBoundingClientRect();
      setSize(width > 0 && height > 0 ? { width, height } : PICTURE_FALLBACK);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [box]);
  return size;
}

/** One small picture of the selection rectangle, before or after the plan. */
function Picture({ state, which, label }: { state: ShadingState; which: "before" | "after"; label: string }) {
  const { core } = useEditor();
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const size = useBoxSize(box);
  const { result, area } = state;
  useEffect(() => {
    const el = canvas.current;
    const context = el?.getContext("2d");
    if (!el || !context || !result) return;
    const ratio = window.devicePixelRatio || 1;
    el.width = Math.round(size.width * ratio);
    el.height = Math.round(size.height * ratio);
    context.clearRect(0, 0, el.width, el.height);
    const { cells, palette } = pictureCells(result, which);
    const colours = new Map<number, string>(palette.map((e) => [e.key, `rgb(${e.rgb.r} ${e.rgb.g} ${e.rgb.b})`]));
    const layout = pictureLayout(area.cols, area.rows, core.pattern.grid.cellAspect, el.width, el.height);
    for (const block of pictureBlocks(cells, result.source.grid.cols, area, layout)) {
      context.fillStyle = colours.get(block.key) ?? "transparent";
      context.fillRect(block.x, block.y, block.width, block.height);
    }
  }, [result, area, which, size, core]);
  return (
    <figure className="vqe-sh-picture">
      <div ref={box} className="vqe-sh-picture-box">
        <canvas ref={canvas} role="img" aria-label={label} />
      </div>
      <figcaption>{label}</figcaption>
    </figure>
  );
}

/** The Before and After pictures of the selection. */
export function ShadingPictures({ state }: { state: ShadingState }) {
  const { host } = useEditor();
  return (
    <div className="vqe-sh-pictures">
      <Picture state={state} which="before" label={host.t("shading.show.before")} />
      <Picture state={state} which="after" label={host.t("shading.show.after")} />
    </div>
  );
}

/** The light dial: a drag points the light at the pointer. */
export function LightDial({
  angle,
  label,
  onChange,
}: {
  angle: number;
  label: string;
  onChange: (angle: number) => void;
}) {
  const dragging = useRef(false);
  const pointTo = (e: PointerEvent<SVGSVGElement>) => {
    const box = e.currentTarget.getBoundingClientRect();
    onChange(dialAngle(e.clientX - (box.left + box.width / 2), e.clientY - (box.top + box.height / 2)));
  };
  const radians = (angle * Math.PI) / 180;
  return (
    <svg
      className="vqe-sh-dial"
      viewBox="-1 -1 2 2"
      role="img"
      aria-label={label}
      onPointerDown={(e) => {
        dragging.current = true;
        e.currentTarget.setPointerCapture?.(e.pointerId);
        pointTo(e);
      }}
      onPointerMove={(e) => {
        if (dragging.current) pointTo(e);
      }}
      onPointerUp={() => (dragging.current = false)}
      onPointerCancel={() => (dragging.current = false)}
    >
      <circle r={0.92} className="vqe-sh-dial-face" />
      <line x1={0} y1={0} x2={0.7 * Math.cos(radians)} y2={-0.7 * Math.sin(radians)} className="vqe-sh-dial-hand" />
      <circle cx={0.7 * Math.cos(radians)} cy={-0.7 * Math.sin(radians)} r={0.16} className="vqe-sh-dial-sun" />
    </svg>
  );
}
