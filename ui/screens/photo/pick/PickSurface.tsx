import { useEffect, useRef, useState, type PointerEvent } from "react";
import type { AiPrompt } from "../../../base/services/types";
import type { PictureMask } from "../../../photo";
import { maskOverlay, parseColor, type MaskColors } from "../kit/pick-draw";
import "./pick.css";
import { LONG_PRESS_MS, heldLong, movedTo, pressed, released, type PickGesture, type PickPress } from "./pick-gesture";

export interface PickSurfaceProps {
  /** The prepared picture's size: the hooks work in its pixels. */
  readonly size: { readonly width: number; readonly height: number };
  readonly mask: PictureMask | null;
  readonly hover: PictureMask | null;
  readonly points: AiPrompt["points"];
  readonly interactive: boolean;
  readonly adding: boolean;
  readonly onClick: (x: number, y: number, keep: boolean) => void;
  readonly onBox: (rect: readonly [number, number, number, number]) => void;
  readonly onHover: (x: number, y: number) => void;
  readonly onHoverOff: () => void;
  readonly chip: (keep: boolean) => string;
  readonly label: string;
  readonly markerLabels: { readonly add: string; readonly takeAway: string };
  readonly dim?: boolean;
}

function pageColors(style: "pick" | "hover"): MaskColors {
  const css = getComputedStyle(document.documentElement);
  const read = (name: string, fallback: string) => parseColor(css.getPropertyValue(name).trim() || fallback);
  return {
    dim: read("--color-dim-overlay", "rgba(0,0,0,0.45)"),
    line: read(style === "pick" ? "--color-on-accent" : "--color-accent", "#ffffff"),
    ink: read("--color-ink", "#000000"),
  };
}

/** One mask drawn at its own size; the page stretches it over the picture. */
function MaskCanvas({ mask, style, dim }: { mask: PictureMask | null; style: "pick" | "hover"; dim: boolean }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  // One picture-sized buffer, reused by every mask of its size.
  const pixels = useRef<ImageData | null>(null);
  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context) return;
    if (!mask) {
      context.clearRect(0, 0, element.width, element.height);
      return;
    }
    if (element.width !== mask.width || element.height !== mask.height) {
      element.width = mask.width;
      element.height = mask.height;
    }
    let image = pixels.current;
    if (image?.width !== mask.width || image.height !== mask.height) {
      image = new ImageData(mask.width, mask.height);
      pixels.current = image;
    }
    maskOverlay(mask, style, dim, pageColors(style), image.data);
    context.putImageData(image, 0, 0);
  }, [mask, style, dim]);
  return <canvas ref={canvas} className={`vq-pick__${style === "pick" ? "mask" : "hover"}`} aria-hidden="true" />;
}

/**
 * The picker's layer over the photo: the picked thing outlined and the rest
 * dimmed, the thing under the mouse outlined, a marker per point, and the
 * clicks, boxes and long presses that change the prompt. Pointer positions
 * are fractions of the shown picture times the picture's size, clamped to it.
 */
export function PickSurface({
  size,
  mask,
  hover,
  points,
  interactive,
  adding,
  onClick,
  onBox,
  onHover,
  onHoverOff,
  chip,
  label,
  markerLabels,
  dim = true,
}: PickSurfaceProps) {
  const surface = useRef<HTMLDivElement>(null);
  const press = useRef<PickPress | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [box, setBox] = useState<PickPress | null>(null);
  const [chipAt, setChipAt] = useState<{ x: number; y: number; keep: boolean } | null>(null);
  useEffect(() => () => clearTimeout(timer.current ?? undefined), []);

  /** The pointer in picture pixels; null over a surface with no size yet, where no fraction exists. */
  const at = (event: PointerEvent<HTMLDivElement>) => {
    const rect = surface.current?.getBoundingClientRect();
    if (!rect || rect.width <= 0 || rect.height <= 0) return null;
    const unit = (v: number) => Math.min(1, Math.max(0, v));
    return {
      x: unit((event.clientX - rect.left) / rect.width) * size.width,
      y: unit((event.clientY - rect.top) / rect.height) * size.height,
    };
  };
  const send = (gesture: PickGesture | null) => {
    if (gesture?.kind === "click") onClick(gesture.x, gesture.y, gesture.keep);
    else if (gesture?.kind === "box") onBox(gesture.rect);
  };
  const stopTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  const down = (event: PointerEvent<HTMLDivElement>) => {
    if (!interactive || (event.pointerType === "mouse" && event.button !== 0)) return;
    const where = at(event);
    if (!where) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    press.current = pressed(where, { x: event.clientX, y: event.clientY }, event.altKey);
    setChipAt(null);
    if (event.pointerType !== "mouse") {
      timer.current = setTimeout(() => {
        timer.current = null;
        if (!press.current) return;
        const held = heldLong(press.current);
        press.current = held.press;
        send(held.gesture);
      }, LONG_PRESS_MS);
    }
  };
  const move = (event: PointerEvent<HTMLDivElement>) => {
    if (!interactive) return;
    const where = at(event);
    if (!where) return;
    const current = press.current;
    if (current) {
      const next = movedTo(current, { x: event.clientX, y: event.clientY }, where);
      if (next.boxTo && !current.boxTo) stopTimer();
      press.current = next;
      if (next.boxTo) setBox(next);
    } else if (event.pointerType === "mouse") {
      const rect = surface.current!.getBoundingClientRect();
      setChipAt({ x: event.clientX - rect.left + 14, y: event.clientY - rect.top + 14, keep: adding && !event.altKey });
      onHover(where.x, where.y);
    }
  };
  const up = (event: PointerEvent<HTMLDivElement>) => {
    stopTimer();
    const current = press.current;
    press.current = null;
    setBox(null);
    if (current) send(released(current, adding, event.altKey));
  };
  const cancel = () => {
    stopTimer();
    press.current = null;
    setBox(null);
  };

  const pct = (v: number, whole: number) => `${(v / whole) * 100}%`;
  const boxStyle = box?.boxTo && {
    left: pct(Math.min(box.at.x, box.boxTo.x), size.width),
    top: pct(Math.min(box.at.y, box.boxTo.y), size.height),
    width: pct(Math.abs(box.boxTo.x - box.at.x), size.width),
    height: pct(Math.abs(box.boxTo.y - box.at.y), size.height),
  };
  return (
    <div
      ref={surface}
      className="vq-pick__surface"
      data-interactive={interactive || undefined}
      {...(interactive && { role: "application", "aria-label": label })}
      onPointerDown={down}
      onPointerMove={move}
      onPointerUp={up}
      onPointerCancel={cancel}
      onPointerLeave={() => {
        setChipAt(null);
        onHoverOff();
      }}
    >
      <MaskCanvas mask={mask} style="pick" dim={dim} />
      {interactive && <MaskCanvas mask={hover} style="hover" dim={dim} />}
      {points.map((p, i) => (
        <span
          key={i}
          className="vq-pick__marker"
          data-keep={p.keep || undefined}
          role="img"
          aria-label={p.keep ? markerLabels.add : markerLabels.takeAway}
          style={{ left: pct(p.x, size.width), top: pct(p.y, size.height) }}
        >
          {p.keep ? "+" : "\u2212"}
        </span>
      ))}
      {boxStyle && <div className="vq-pick__box" style={boxStyle} />}
      {chipAt && (
        <span className="vq-pick__chip" style={{ left: chipAt.x, top: chipAt.y }}>
          {chip(chipAt.keep)}
        </span>
      )}
    </div>
  );
}
