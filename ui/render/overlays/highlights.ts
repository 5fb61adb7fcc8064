import type { BackstitchLine } from "../../base/vocabulary";
import { lutCss } from "../source/palette-lut";
import { cellLeft, cellTop, halfEdgeX, halfEdgeY, lineRect } from "../viewport/geometry";
import { colorsAroundColumn, colorsAroundDiagonal, colorsAroundRow } from "./accent-outline";
import { frameBand } from "./bands";
import { cellBox, inRange, type OverlayFrame } from "./context";
import { diagonalCells, diagonalOf, diagonalSpan } from "./diagonals";
import type { StartCorner } from "./types";

const ratioWidth = (f: OverlayFrame, k: number, min: number): number => Math.max(min, Math.round(k * f.g.dpr));

/** The outline colour when the accent needs one around this highlight, else null. */
function outlineFor(f: OverlayFrame, key: string, around: () => ReturnType<typeof colorsAroundRow>): string | null {
  const needed = f.outlines.needs(f.paints.accent, key, f.cellsVersion, f.display.accentOutlineDeltaE, around);
  return needed ? f.theme.accentOutline : null;
}

/** Frames a whole row (or the span from..to) in the accent. */
function frameRow(f: OverlayFrame, row: number, from?: number, to?: number): void {
  const { g, source, lut } = f;
  if (row < 0 || row >= g.rows) return;
  const c0 = Math.max(0, from ?? 0);
  const c1 = Math.min(g.cols, to ?? g.cols);
  if (c0 >= c1) return;
  const outline = outlineFor(f, `row:${row}:${from ?? ""}:${to ?? ""}`, () =>
    colorsAroundRow(source, lut, f.paints.backdrop, row, from, to),
  );
  const stagger = g.offset === "columns" ? 1 : 0;
  const box = {
    x0: cellLeft(g, c0, row),
    x1: cellLeft(g, c1, row),
    y0: halfEdgeY(g, 2 * row),
    y1: halfEdgeY(g, 2 * row + 2 + stagger),
  };
  frameBand(f.ctx, box, ratioWidth(f, 2, 2), f.theme.accent, outline);
}

function frameColumn(f: OverlayFrame, col: number): void {
  const { g, source, lut } = f;
  if (col < 0 || col >= g.cols) return;
  const outline = outlineFor(f, `col:${col}`, () => colorsAroundColumn(source, lut, f.paints.backdrop, col));
  const stagger = g.offset === "rows" ? 1 : 0;
  const box = {
    x0: halfEdgeX(g, 2 * col),
    x1: halfEdgeX(g, 2 * col + 2 + stagger),
    y0: cellTop(g, 0, col),
    y1: cellTop(g, g.rows, col),
  };
  frameBand(f.ctx, box, ratioWidth(f, 2, 2), f.theme.accent, outline);
}

/** Visible cells filled in the accent at alpha 0.22, each framed (over an outline when one is needed). */
function highlightCells(f: OverlayFrame, cells: readonly { col: number; row: number }[], outline: string | null): void {
  const { ctx, g } = f;
  if (cells.length === 0) return;
  ctx.beginPath();
  for (const c of cells) {
    const b = cellBox(g, c.col, c.row);
    ctx.rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }
  ctx.globalAlpha = 0.22;
  ctx.fillStyle = f.theme.accent;
  ctx.fill();
  ctx.globalAlpha = 1;
  const w = ratioWidth(f, 1.5, 1);
  if (outline) for (const c of cells) frameBand(ctx, cellBox(g, c.col, c.row), w + 2, outline);
  for (const c of cells) frameBand(ctx, cellBox(g, c.col, c.row), w, f.theme.accent);
}

function highlightDiagonal(f: OverlayFrame, d: number, corner: StartCorner): void {
  const { g, source, lut } = f;
  const outline = outlineFor(f, `diag:${corner}:${d}`, () =>
    colorsAroundDiagonal(source, lut, f.paints.backdrop, d, corner),
  );
  highlightCells(f, diagonalCells(d, g.cols, g.rows, corner, f.range), outline);
}

function highlightPeyotePass(f: OverlayFrame, pass: number): void {
  const { g, source, lut } = f;
  const row = Math.floor(pass / 2);
  if (row < 0 || row >= g.rows) return;
  const cells: { col: number; row: number }[] = [];
  for (let col = pass % 2; col < g.cols; col += 2) if (inRange(f.range, col, row)) cells.push({ col, row });
  const outline = outlineFor(f, `pass:${pass}`, () => colorsAroundRow(source, lut, f.paints.backdrop, row));
  highlightCells(f, cells, outline);
}

/** Corner-to-corner guides: every diagonal, every fifth, or none, by cell size; then the current and hovered diagonals. */
export function drawC2CGuides(f: OverlayFrame): void {
  const guide = f.overlays.c2c;
  if (!guide) return;
  const { ctx, g, range } = f;
  const corner = guide.startCorner;
  if (guide.showDiagonals) {
    const c = Math.min(g.cw, g.ch) / g.dpr;
    const min = f.display.c2cGuideMinPx;
    const step = c >= min ? 1 : 5 * c >= min ? 5 : 0;
    if (step > 0) {
      const span = diagonalSpan(range, g.cols, g.rows, corner);
      const first = Math.max(1, step === 5 ? Math.ceil(span.first / 5) * 5 : span.first);
      const centre = (p: { col: number; row: number }) => {
        const b = cellBox(g, p.col, p.row);
        return { x: (b.x0 + b.x1) / 2, y: (b.y0 + b.y1) / 2 };
      };
      const half = Math.max(1, 0.2 * Math.min(g.cw, g.ch));
      // moving along a diagonal from its start side: one column toward the start side, one row away from it
      const dx = (corner.endsWith("Right") ? 1 : -1) * g.cw;
      const dy = (corner.startsWith("bottom") ? -1 : 1) * g.ch;
      const len = Math.hypot(dx, dy);
      ctx.beginPath();
      for (let d = first; d <= span.last; d += step) {
        const cells = diagonalCells(d, g.cols, g.rows, corner, range);
        if (cells.length === 0) continue;
        const a = centre(cells[0]);
        if (cells.length === 1) {
          ctx.moveTo(a.x - (dx / len) * half, a.y - (dy / len) * half);
          ctx.lineTo(a.x + (dx / len) * half, a.y + (dy / len) * half);
        } else {
          const b = centre(cells[cells.length - 1]);
          ctx.moveTo(a.x, a.y);
          ctx.lineTo(b.x, b.y);
        }
      }
      ctx.globalAlpha = 0.55;
      ctx.strokeStyle = f.theme.gridLineMajor;
      ctx.lineWidth = Math.max(1, Math.round(g.dpr));
      ctx.lineCap = "butt";
      ctx.stroke();
      ctx.globalAlpha = 1;
    }
  }
  if (guide.current !== null) highlightDiagonal(f, guide.current, corner);
  const hover = f.overlays.hover;
  if (guide.highlightHover && hover && hover.col >= 0 && hover.row >= 0 && hover.col < g.cols && hover.row < g.rows) {
    const d = diagonalOf(hover.col, hover.row, g.cols, g.rows, corner);
    if (d !== guide.current) highlightDiagonal(f, d, corner);
  }
}

/** The row, column, peyote pass or diagonal being worked. */
export function drawProgressLine(f: OverlayFrame): void {
  const p = f.overlays.progress;
  if (!p || p.current === null) return;
  if (p.unit === "rows") frameRow(f, p.current);
  else if (p.unit === "columns") frameColumn(f, p.current);
  else if (p.unit === "peyote") highlightPeyotePass(f, p.current);
  else highlightDiagonal(f, p.current, p.startCorner ?? "bottomRight");
}

export function drawLineHighlight(f: OverlayFrame): void {
  const h = f.overlays.lineHighlight;
  if (!h) return;
  if (h.row !== undefined) frameRow(f, h.row, h.from, h.to);
  if (h.col !== undefined) frameColumn(f, h.col);
}

/** The keyboard cell cursor, always outlined. */
export function drawCellCursor(f: OverlayFrame): void {
  const c = f.overlays.cellCursor;
  if (!c || c.col < 0 || c.row < 0 || c.col >= f.g.cols || c.row >= f.g.rows) return;
  frameBand(
    f.ctx,
    cellBox(f.g, c.col, c.row),
    ratioWidth(f, 2, 2),
    f.theme.cellCursor ?? f.theme.accent,
    f.theme.accentOutline,
  );
}

/** Accent dots where the spotlit colour meets itself only corner to corner. */
export function drawSpotlightJoins(f: OverlayFrame): void {
  const joins = f.joins;
  if (!joins || joins.count === 0) return;
  const { ctx, g } = f;
  const radius = 0.14 * Math.min(g.cw, g.ch);
  if (radius < 1.25) return;
  ctx.beginPath();
  for (const j of joins.joins.values()) {
    if (!inRange(f.range, j.col, j.row, 1)) continue;
    const x = cellLeft(g, j.col, j.row - 1);
    const y = cellTop(g, j.row, j.col - 1);
    ctx.moveTo(x + radius, y);
    ctx.arc(x, y, radius, 0, 2 * Math.PI);
  }
  ctx.fillStyle = f.theme.accent;
  ctx.fill();
  ctx.strokeStyle = f.theme.accentOutline;
  ctx.lineWidth = Math.max(1, 0.4 * radius);
  ctx.stroke();
}

/** Backstitch lines grouped by colour, the dashed preview line and the lattice snap point. */
export function drawBackstitch(f: OverlayFrame): void {
  const { ctx, g, range, lut } = f;
  const at = (x: number, y: number) => ({ x: g.ox + (x * g.cw) / 2, y: g.oy + (y * g.ch) / 2 });
  const width = Math.max(Math.max(1, g.dpr), 0.14 * Math.min(g.cw, g.ch));
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  const lines = f.source.backstitch?.lines() ?? [];
  if (lines.length > 0 && Math.min(g.cw, g.ch) >= 3) {
    const byKey = new Map<number, BackstitchLine[]>();
    for (const line of lines) {
      if (line.key <= 0 || line.key >= lut.size || !lut.entries[line.key]) continue;
      const minX = Math.min(line.x0, line.x1) / 2;
      const maxX = Math.max(line.x0, line.x1) / 2;
      const minY = Math.min(line.y0, line.y1) / 2;
      const maxY = Math.max(line.y0, line.y1) / 2;
      if (maxX < range.col0 - 1 || minX > range.col1 + 1 || maxY < range.row0 - 1 || minY > range.row1 + 1) continue;
      const list = byKey.get(line.key) ?? [];
      list.push(line);
      byKey.set(line.key, list);
    }
    ctx.lineWidth = width;
    for (const [key, group] of byKey) {
      ctx.beginPath();
      for (const line of group) {
        const a = at(line.x0, line.y0);
        const b = at(line.x1, line.y1);
        ctx.moveTo(a.x, a.y);
        ctx.lineTo(b.x, b.y);
      }
      ctx.strokeStyle = lutCss(lut, key);
      ctx.stroke();
    }
  }
  const preview = f.overlays.backstitchPreview;
  if (preview) {
    const known = preview.key > 0 && preview.key < lut.size && !!lut.entries[preview.key];
    const dash = Math.max(3, 2.5 * width);
    const a = at(preview.x0, preview.y0);
    const b = at(preview.x1, preview.y1);
    ctx.beginPath();
    ctx.moveTo(a.x, a.y);
    ctx.lineTo(b.x, b.y);
    ctx.setLineDash([dash, dash]);
    ctx.lineWidth = width;
    ctx.strokeStyle = known ? lutCss(lut, preview.key) : f.theme.accent;
    ctx.stroke();
    ctx.setLineDash([]);
  }
  const snap = f.overlays.latticeSnap;
  if (snap) {
    const p = at(snap.x, snap.y);
    ctx.beginPath();
    ctx.arc(p.x, p.y, Math.max(2, 0.9 * width), 0, 2 * Math.PI);
    ctx.fillStyle = f.theme.accent;
    ctx.fill();
    ctx.lineWidth = Math.max(1, Math.round(g.dpr));
    ctx.strokeStyle = f.theme.accentOutline;
    ctx.stroke();
  }
}

/** A band across the whole chart at a row or column boundary, following each cell's stagger. */
export function drawInsertionPreview(f: OverlayFrame): void {
  const ins = f.overlays.insertionPreview;
  if (!ins) return;
  const { ctx, g } = f;
  const bands = (thick: number): [number, number, number, number][] => {
    const out: [number, number, number, number][] = [];
    const w = Math.max(1, Math.round(thick * g.dpr));
    if (ins.kind === "row") {
      for (let col = 0; col < g.cols; col++) {
        if (!inRange(f.range, col, f.range.row0)) continue;
        const band = lineRect(cellTop(g, ins.at, col), w);
        out.push([cellLeft(g, col), band.start, cellLeft(g, col + 1) - cellLeft(g, col), band.size]);
      }
    } else {
      for (let row = 0; row < g.rows; row++) {
        if (!inRange(f.range, f.range.col0, row)) continue;
        const band = lineRect(cellLeft(g, ins.at, row), w);
        out.push([band.start, cellTop(g, row), band.size, cellTop(g, row + 1) - cellTop(g, row)]);
      }
    }
    return out;
  };
  for (const [thick, css] of [
    [6, f.theme.accentOutline || f.theme.chartBackdrop],
    [3, f.theme.accent],
  ] as const) {
    ctx.beginPath();
    for (const [x, y, w, h] of bands(thick)) ctx.rect(x, y, w, h);
    ctx.fillStyle = css;
    ctx.fill();
  }
}
