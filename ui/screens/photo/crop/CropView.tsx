import { useEffect, useRef, type KeyboardEvent, type PointerEvent, type ReactNode } from "react";
import { toneCurve, type Crop } from "../../../photo";
import { useLinearFilter } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import {
  CROP_HANDLES,
  cropForKey,
  cropPercents,
  isWholeCrop,
  resizeCrop,
  resizeCropKeeping,
  type CropHandle,
} from "../settings/crop";
import { turnedSize } from "../settings/state";
import type { DisplayPicture } from "../kit/picture";
import "./crop.css";

interface CropViewProps {
  readonly display: DisplayPicture;
  /** Changes whenever the display's pixels were drawn anew in place. */
  readonly revision?: unknown;
  readonly rotation: number;
  readonly brightness: number;
  readonly contrast: number;
  readonly crop: Crop;
  /** The frame's width over its height, in fractions, while it keeps the chart's shape; null while free. */
  readonly aspect: number | null;
  /** The frame is shown and can be moved. */
  readonly interactive: boolean;
  readonly onCrop: (crop: Crop) => void;
  /** Drawn over the picture (the freehand outline). */
  readonly children?: ReactNode;
}

/** Draws the display picture turned by quarter turns clockwise into the canvas. */
function drawTurned(canvas: HTMLCanvasElement, display: DisplayPicture, rotation: number): void {
  const { width, height } = turnedSize(rotation, display.width, display.height);
  // The same size keeps the canvas's memory: a display redrawn on every move of a frame is copied that often.
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext("2d");
  if (!context) return;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, width, height);
  context.translate(width / 2, height / 2);
  context.rotate((rotation * Math.PI) / 2);
  context.drawImage(display, -display.width / 2, -display.height / 2);
}

/**
 * The photo pane's crop view: the picture turned and seen through the
 * same tone curve the conversion uses, with the crop frame over it. The
 * frame moves when dragged, its eight handles resize it; arrows move it,
 * Shift+arrows move its right or bottom edge, + and - grow and shrink it,
 * and each key change is announced. When the frame cannot be moved (on
 * the later steps) the part in use is still marked, the rest dimmed.
 */
export function CropView({
  display,
  revision,
  rotation,
  brightness,
  contrast,
  crop,
  aspect,
  interactive,
  onCrop,
  children,
}: CropViewProps) {
  const core = useCore();
  const { t } = core;
  const canvas = useRef<HTMLCanvasElement>(null);
  const drag = useRef<{ handle: CropHandle; x: number; y: number; start: Crop } | null>(null);
  const tone = useLinearFilter(brightness || contrast ? toneCurve({ brightness, contrast }) : null, "vq-crop__filters");
  const { width, height } = turnedSize(rotation, display.width, display.height);

  useEffect(() => {
    if (canvas.current) drawTurned(canvas.current, display, rotation);
  }, [display, rotation, revision]);

  const down = (handle: CropHandle) => (event: PointerEvent<HTMLElement>) => {
    if (!interactive || event.button !== 0) return;
    event.stopPropagation();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { handle, x: event.clientX, y: event.clientY, start: crop };
  };
  const move = (event: PointerEvent<HTMLElement>) => {
    const d = drag.current;
    const box = canvas.current?.getBoundingClientRect();
    if (!d || !box || box.width === 0 || box.height === 0) return;
    const dx = (event.clientX - d.x) / box.width;
    const dy = (event.clientY - d.y) / box.height;
    onCrop(
      aspect === null ? resizeCrop(d.start, d.handle, dx, dy) : resizeCropKeeping(d.start, d.handle, dx, dy, aspect),
    );
  };
  const up = () => {
    drag.current = null;
  };
  const key = (event: KeyboardEvent<HTMLElement>) => {
    const next = cropForKey(crop, event.key, event.shiftKey, aspect);
    if (!next) return;
    event.preventDefault();
    onCrop(next);
    core.overlays.announce(t("photo.crop.position", cropPercents(next)));
  };

  const pct = (v: number) => `${v * 100}%`;
  const place = { left: pct(crop.x), top: pct(crop.y), width: pct(crop.width), height: pct(crop.height) };
  return (
    <div
      className="vq-crop"
      style={{ width: `min(100cqw, ${width / height} * 100cqh)`, aspectRatio: `${width} / ${height}` }}
      onPointerMove={move}
      onPointerUp={up}
      onPointerCancel={up}
    >
      {tone.element}
      <canvas ref={canvas} className="vq-crop__picture" style={tone.style} />
      {!interactive && !isWholeCrop(crop) && <div className="vq-crop__mark" aria-hidden="true" style={place} />}
      {interactive && (
        <div
          className="vq-crop__frame"
          role="group"
          tabIndex={0}
          aria-label={t("photo.crop.frame")}
          style={place}
          onPointerDown={down("frame")}
          onKeyDown={key}
        >
          {CROP_HANDLES.map((h) => (
            <span
              key={h}
              className="vq-crop__handle"
              data-handle={h}
              aria-label={t(`photo.crop.handle.${h}`)}
              onPointerDown={down(h)}
            />
          ))}
        </div>
      )}
      {children}
    </div>
  );
}
