import type { CellRect } from "../../base/vocabulary";
import { cellLeft, cellTop } from "../viewport/geometry";
import { frameBand } from "./bands";
import { fillCellIndices, type OverlayFrame } from "./context";
import { previewColor } from "./masks";

const rectBox = (f: OverlayFrame, r: CellRect) => ({
  x0: cellLeft(f.g, r.col),
  y0: cellTop(f.g, r.row),
  x1: cellLeft(f.g, r.col + r.cols),
  y1: cellTop(f.g, r.row + r.rows),
});

/** Widens a box about its centre so that its smaller side is at least `min`. */
function widenTo(box: { x0: number; y0: number; x1: number; y1: number }, min: number) {
  const grow = (a: number, b: number): [number, number] => {
    const extra = Math.max(0, min - (b - a)) / 2;
    return [Math.round(a - extra), Math.round(b + extra)];
  };
  const [x0, x1] = grow(box.x0, box.x1);
  const [y0, y1] = grow(box.y0, box.y1);
  return { x0, y0, x1, y1 };
}

/** Tracing pictures in cell units, turned by quarter turns about their box centre and mirrored after turning. */
export function drawReferenceImages(f: OverlayFrame): void {
  const { ctx, g } = f;
  for (const ref of f.overlays.referenceImages) {
    if (!(ref.w > 0) || !(ref.h > 0) || !(ref.opacity > 0)) continue;
    const x = g.ox + ref.x * g.cw;
    const y = g.oy + ref.y * g.ch;
    const w = ref.w * g.cw;
    const h = ref.h * g.ch;
    const turns = ((Math.round(ref.quarterTurns) % 4) + 4) % 4;
    // an odd turn draws the picture with its sides exchanged so it fills the box once turned
    const [dw, dh] = turns % 2 ? [h, w] : [w, h];
    ctx.save();
    ctx.globalAlpha = Math.min(1, ref.opacity);
    ctx.translate(x + w / 2, y + h / 2);
    ctx.rotate((turns * Math.PI) / 2);
    if (ref.flipX) ctx.scale(-1, 1);
    ctx.imageSmoothingEnabled = true;
    ctx.drawImage(ref.image, -dw / 2, -dh / 2, dw, dh);
    ctx.restore();
  }
}

/** Cells a chart tool would change, flagged cells, and the framed focus (at least 12 × ratio a side). */
export function drawReview(f: OverlayFrame): void {
  const review = f.overlays.review;
  if (!review) return;
  fillCellIndices(f, review.cells, f.theme.reviewMark ?? f.theme.accent, 0.42);
  if (review.flagged?.length) fillCellIndices(f, review.flagged, f.theme.reviewFlag ?? f.theme.accent, 0.75);
  if (review.focus) {
    const box = widenTo(rectBox(f, review.focus), 12 * f.g.dpr);
    frameBand(
      f.ctx,
      box,
      Math.max(2, Math.round(2 * f.g.dpr)),
      f.theme.reviewFlag ?? f.theme.accent,
      f.theme.accentOutline,
    );
  }
}

/** A stamp preview: its groups at full strength, then its own cells and rectangles, framed. */
export function drawGhost(f: OverlayFrame): void {
  const ghost = f.overlays.ghost;
  if (!ghost) return;
  const { ctx, g } = f;
  for (const group of ghost.groups ?? []) fillCellIndices(f, group.cells, previewColor(f, group.key), 1);
  const contact = ghost.mode === "contact";
  const alpha = ghost.key === 0 ? 0.7 : contact ? 0.8 : 0.55;
  const css = previewColor(f, ghost.key);
  if (ghost.cells?.length) fillCellIndices(f, ghost.cells, css, alpha);
  const rects = ghost.rects ?? [];
  if (rects.length === 0) return;
  ctx.beginPath();
  for (const r of rects) {
    const b = rectBox(f, r);
    ctx.rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }
  ctx.globalAlpha = alpha;
  ctx.fillStyle = css;
  ctx.fill();
  ctx.globalAlpha = 1;
  const w = contact ? Math.max(1, Math.round(2 * g.dpr)) : Math.max(1, Math.round(1.5 * g.dpr));
  for (const r of rects) frameBand(ctx, rectBox(f, r), w, f.theme.hoverOutline);
  const first = rectBox(f, rects[0]);
  const marker = 12 * g.dpr;
  if (first.x1 - first.x0 < marker || first.y1 - first.y0 < marker) {
    // tiny stamps stay visible: a square marker centred on the first rectangle
    const cx = (first.x0 + first.x1) / 2;
    const cy = (first.y0 + first.y1) / 2;
    const h = marker / 2;
    frameBand(
      ctx,
      { x0: Math.round(cx - h), y0: Math.round(cy - h), x1: Math.round(cx + h), y1: Math.round(cy + h) },
      w,
      f.theme.hoverOutline,
    );
  }
}
