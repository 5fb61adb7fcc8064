import { useEffect, useRef, useState, type PointerEvent } from "react";
import { useBoxSize } from "../../../shell/components";
import {
  drawGarmentScene,
  FINISHED_GARMENT,
  sceneLayout,
  type GarmentScene,
  type SceneLayout,
  type SceneView,
} from "../../../video/garment";
import { MAX_PIXEL_RATIO, paintOrder, pieceAt, placementRings } from "./show";

/** Device pixels of the current piece's outline. */
const OUTLINE_PX = 2;

/** Traces each ring of pixel x, y pairs as a closed subpath. */
function tracePath(ctx: CanvasRenderingContext2D, rings: readonly number[][]) {
  ctx.beginPath();
  for (const ring of rings) {
    if (ring.length < 6) continue;
    ctx.moveTo(ring[0], ring[1]);
    for (let i = 2; i + 1 < ring.length; i += 2) ctx.lineTo(ring[i], ring[i + 1]);
    ctx.closePath();
  }
}

/**
 * The current piece outlined in the accent colour: each of its regions
 * stroked apart, with what the regions painted after it cover cut away.
 */
function outlinePiece(ctx: CanvasRenderingContext2D, layout: SceneLayout, pieceId: string, colour: string) {
  const { width, height } = ctx.canvas;
  const layer = document.createElement("canvas");
  [layer.width, layer.height] = [width, height];
  const pen = layer.getContext("2d");
  if (!pen) return;
  for (const laid of layout) {
    const ordered = paintOrder(laid.placements).filter((p) => !p.hidden);
    ordered.forEach((placement, k) => {
      if (placement.pieceId !== pieceId) return;
      pen.clearRect(0, 0, width, height);
      pen.globalCompositeOperation = "source-over";
      pen.strokeStyle = colour;
      pen.lineWidth = OUTLINE_PX;
      pen.lineJoin = "round";
      tracePath(pen, placementRings(placement, laid));
      pen.stroke();
      pen.globalCompositeOperation = "destination-out";
      for (const later of ordered.slice(k + 1)) {
        tracePath(pen, placementRings(later, laid));
        pen.fill("evenodd");
      }
      ctx.drawImage(layer, 0, 0);
    });
  }
}

/**
 * The scene painted at the stage's size times the device pixel ratio (at
 * most 2), the current piece outlined; with `onPick`, a hand over a piece and
 * a primary click picking the topmost region's piece.
 */
export function FinishedPicture({
  scene,
  view,
  current,
  label,
  onPick,
}: {
  readonly scene: GarmentScene;
  readonly view: SceneView;
  readonly current: string | null;
  readonly label: string;
  readonly onPick?: (pieceId: string) => void;
}) {
  const { element, box } = useBoxSize<HTMLDivElement>();
  const canvas = useRef<HTMLCanvasElement>(null);
  const layout = useRef<SceneLayout>([]);
  const [hand, setHand] = useState(false);
  const ratio = Math.min(MAX_PIXEL_RATIO, window.devicePixelRatio || 1);
  const width = Math.round(box.width * ratio);
  const height = Math.round(box.height * ratio);
  useEffect(() => {
    const target = canvas.current;
    const ctx = target?.getContext("2d");
    if (!target || !ctx || width === 0 || height === 0) return;
    [target.width, target.height] = [width, height];
    const picture = { width, height, data: new Uint8ClampedArray(width * height * 4) };
    drawGarmentScene(picture, scene, view, FINISHED_GARMENT);
    ctx.putImageData(new ImageData(picture.data, width, height), 0, 0);
    layout.current = sceneLayout(scene, view, width, height, FINISHED_GARMENT);
    const accent = getComputedStyle(target).getPropertyValue("--color-accent").trim() || "#b85c38";
    if (current !== null) outlinePiece(ctx, layout.current, current, accent);
  }, [scene, view, current, width, height]);

  const pieceUnder = (event: PointerEvent<HTMLCanvasElement>) => {
    const rect = event.currentTarget.getBoundingClientRect();
    const x = ((event.clientX - rect.left) / Math.max(1, rect.width)) * width;
    const y = ((event.clientY - rect.top) / Math.max(1, rect.height)) * height;
    return pieceAt(layout.current, x, y);
  };
  return (
    <div ref={element} className="vq-finished__stage">
      <canvas
        ref={canvas}
        className="vq-finished__picture"
        role="img"
        aria-label={label}
        data-view={view}
        style={{ cursor: onPick && hand ? "pointer" : undefined }}
        onPointerMove={onPick && ((event) => setHand(pieceUnder(event) !== null))}
        onPointerLeave={() => setHand(false)}
        onPointerUp={
          onPick &&
          ((event) => {
            if (event.button !== 0) return;
            const pieceId = pieceUnder(event);
            if (pieceId !== null) onPick(pieceId);
          })
        }
      />
    </div>
  );
}
