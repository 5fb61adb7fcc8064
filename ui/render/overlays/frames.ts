import { roundedRect } from "../paint/path-helpers";
import { cellLeft, cellTop } from "../viewport/geometry";
import type { OverlayFrame } from "./context";
import type { CellCoord, FrameOverlay } from "./types";

/** Font of piece tags. */
export const PIECE_TAG_FONT = '"Schibsted Grotesk Variable", "Schibsted Grotesk", system-ui, sans-serif';

const point = (f: OverlayFrame, p: CellCoord) => ({ x: f.g.ox + p.col * f.g.cw, y: f.g.oy + p.row * f.g.ch });

function polygon(f: OverlayFrame, points: readonly CellCoord[]): void {
  points.forEach((p, i) => {
    const q = point(f, p);
    if (i === 0) f.ctx.moveTo(q.x, q.y);
    else f.ctx.lineTo(q.x, q.y);
  });
  f.ctx.closePath();
}

function outlinePoints(frame: FrameOverlay): CellCoord[] {
  if (frame.quad && frame.quad.length === 4) return [...frame.quad];
  const r = frame.rect;
  return [
    { col: r.col, row: r.row },
    { col: r.col + r.cols, row: r.row },
    { col: r.col + r.cols, row: r.row + r.rows },
    { col: r.col, row: r.row + r.rows },
  ];
}

/** A caret width snapped to whole pixels: odd widths sit on half pixels. */
const snap = (v: number, width: number): number => (width % 2 ? Math.floor(v) + 0.5 : Math.round(v));

function drawCaret(f: OverlayFrame, frame: FrameOverlay): void {
  const { ctx, g } = f;
  let a: CellCoord;
  let b: CellCoord;
  if (frame.caretLine) {
    a = { col: frame.caretLine.col0, row: frame.caretLine.row0 };
    b = { col: frame.caretLine.col1, row: frame.caretLine.row1 };
  } else if (frame.caret) {
    const c = frame.caret;
    if (c.rows === 0 && c.cols > 0) {
      a = { col: c.col, row: c.row };
      b = { col: c.col + c.cols, row: c.row };
    } else {
      a = { col: c.col, row: c.row };
      b = { col: c.col, row: c.row + Math.max(1, c.rows) };
    }
  } else return;
  const s = Math.max(2, Math.round(2 * g.dpr));
  const pa = point(f, a);
  const pb = point(f, b);
  const vertical = pa.x === pb.x;
  const horizontal = pa.y === pb.y;
  const x0 = vertical ? snap(pa.x, s) : pa.x;
  const x1 = vertical ? snap(pb.x, s) : pb.x;
  const y0 = horizontal ? snap(pa.y, s) : pa.y;
  const y1 = horizontal ? snap(pb.y, s) : pb.y;
  for (const [width, css, alpha] of [
    [s + 2 * Math.max(1, Math.round(g.dpr)), f.theme.chartBackdrop, 0.9],
    [s, f.theme.accent, 1],
  ] as const) {
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.globalAlpha = alpha;
    ctx.lineWidth = width;
    ctx.strokeStyle = css;
    ctx.stroke();
  }
  ctx.globalAlpha = 1;
}

function drawLabel(f: OverlayFrame, frame: FrameOverlay, points: readonly CellCoord[]): void {
  if (!frame.label) return;
  const { ctx, g } = f;
  const r = g.dpr;
  const ps = points.map((p) => point(f, p));
  const cx = (Math.min(...ps.map((p) => p.x)) + Math.max(...ps.map((p) => p.x))) / 2;
  const bottom = Math.max(...ps.map((p) => p.y));
  ctx.font = `500 ${11 * r}px ${f.display.fontFamily}`;
  const h = 23 * r;
  const w = ctx.measureText(frame.label).width + 16 * r;
  const y = bottom + 6 * r;
  ctx.beginPath();
  roundedRect(ctx, cx - w / 2, y, w, h, Math.min(8 * r, h / 2));
  ctx.fillStyle = f.theme.hoverOutline;
  ctx.fill();
  ctx.fillStyle = f.theme.chartBackdrop;
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.fillText(frame.label, cx, y + h / 2);
}

/** Object frames: selected parts, a halo and a dashed outline, handles, caret, grips and the label. */
export function drawFrames(f: OverlayFrame): void {
  const { ctx, g } = f;
  const r = g.dpr;
  for (const frame of f.overlays.frames) {
    const quiet = frame.tone === "quiet";
    if (frame.selection?.length || frame.selectionQuads?.length) {
      ctx.beginPath();
      for (const s of frame.selection ?? []) {
        const x0 = cellLeft(g, s.col);
        const y0 = cellTop(g, s.row);
        ctx.rect(x0, y0, cellLeft(g, s.col + s.cols) - x0, cellTop(g, s.row + s.rows) - y0);
      }
      for (const q of frame.selectionQuads ?? []) polygon(f, q);
      ctx.fillStyle = f.theme.selectionFill;
      ctx.fill();
    }
    const points = outlinePoints(frame);
    const w = quiet ? Math.max(1, Math.round(r)) : Math.max(1, Math.round(1.5 * r));
    ctx.beginPath();
    polygon(f, points);
    ctx.lineJoin = "miter";
    ctx.globalAlpha = quiet ? 0.5 : 0.8;
    ctx.lineWidth = w + 2 * r;
    ctx.strokeStyle = f.theme.chartBackdrop;
    ctx.stroke();
    ctx.globalAlpha = quiet ? 0.7 : 1;
    ctx.setLineDash([4 * r, 3 * r]);
    ctx.lineWidth = w;
    ctx.strokeStyle = f.theme.hoverOutline;
    ctx.stroke();
    ctx.setLineDash([]);
    ctx.globalAlpha = 1;
    if (frame.handles) {
      const side = 8 * r;
      ctx.beginPath();
      for (const p of points.map((q) => point(f, q))) ctx.rect(p.x - side / 2, p.y - side / 2, side, side);
      ctx.fillStyle = f.theme.chartBackdrop;
      ctx.fill();
      ctx.lineWidth = Math.max(1, Math.round(1.25 * r));
      ctx.strokeStyle = f.theme.hoverOutline;
      ctx.stroke();
    }
    drawCaret(f, frame);
    for (const grip of frame.grips ?? []) {
      const p = point(f, grip);
      for (const [radius, css] of [
        [8 * r, f.theme.chartBackdrop],
        [7 * r, f.theme.accent],
      ] as const) {
        ctx.beginPath();
        ctx.arc(p.x, p.y, radius, 0, 2 * Math.PI);
        ctx.fillStyle = css;
        ctx.fill();
      }
    }
    drawLabel(f, frame, points);
  }
}

/** Pills naming garment pieces, above (or below) their cell. */
export function drawPieceTags(f: OverlayFrame): void {
  const tags = f.overlays.pieceTags?.tags;
  if (!tags?.length) return;
  const { ctx, g } = f;
  const r = g.dpr;
  const h = 19 * r;
  const pad = 6 * r;
  const size = 11 * r;
  ctx.textBaseline = "middle";
  ctx.textAlign = "left";
  for (const t of tags) {
    const bold = `700 ${size}px ${PIECE_TAG_FONT}`;
    const plain = `500 ${size}px ${PIECE_TAG_FONT}`;
    ctx.font = bold;
    const tagW = ctx.measureText(t.tag).width;
    ctx.font = plain;
    const gap = t.tag && t.name ? 0.4 * size : 0;
    const nameW = ctx.measureText(t.name).width;
    const w = tagW + gap + nameW + 2 * pad;
    const cx = (cellLeft(g, t.col, t.row) + cellLeft(g, t.col + 1, t.row)) / 2;
    const y = t.below ? cellTop(g, t.row + 1, t.col) + 6 * r : cellTop(g, t.row, t.col) - 6 * r - h;
    const x = cx - w / 2;
    ctx.beginPath();
    roundedRect(ctx, x, y, w, h, Math.min(6 * r, h / 2));
    ctx.fillStyle = f.theme.chartBackdrop;
    ctx.fill();
    ctx.lineWidth = Math.max(1, Math.round(r));
    ctx.strokeStyle = t.current ? f.theme.accent : f.theme.gridLineMajor;
    ctx.stroke();
    const ink = t.current ? f.theme.accent : f.theme.hoverOutline;
    ctx.fillStyle = ink;
    ctx.font = bold;
    ctx.fillText(t.tag, x + pad, y + h / 2);
    ctx.font = plain;
    ctx.fillText(t.name, x + pad + tagW + gap, y + h / 2);
  }
}
