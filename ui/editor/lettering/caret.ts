// The caret geometry of the open text on the chart: its caret map (kept
// while the text's settings and the cell shape stay the same), the caret and the
// selection as frame overlays, and the caret's box on screen.
import {
  caretSegment,
  cutText,
  indexAtPoint,
  offsetGeometry,
  selectionQuads,
  textLayoutMap,
  textSize,
  type CellPoint,
  type ObjectDraft,
  type TextLayoutMap,
} from "../../lettering";
import type { FrameOverlay } from "../../render";
import type { EditorCore } from "../core/core";
import { specFont } from "./fonts";
import { letteringOf } from "./state";

const anchorOf = (d: ObjectDraft): CellPoint => d.anchor ?? { col: d.col, row: d.row };

/** The open draft's caret map, or null without one (no font yet, blank words, colour 0, nothing drawn). */
export function draftLayoutMap(core: EditorCore): TextLayoutMap | null {
  const st = letteringOf(core);
  const d = st.draft;
  if (!d || d.stamp.cols === 0) return null;
  const spec = d.spec;
  const { cellAspect, offset } = core.pattern.grid;
  const anchor = anchorOf(d);
  const font = specFont(core, spec);
  const fontValue = font.state === "ready" ? ("outline" in font.font ? font.font.outline : font.font.alphabet) : null;
  const key = [spec, cellAspect, offset, anchor.col & 1, anchor.row & 1, fontValue];
  const cached = st.typing.map;
  if (cached && cached.key.length === key.length && cached.key.every((v, i) => v === key[i])) return cached.map;
  let map: TextLayoutMap | null = null;
  if (font.state === "ready" && spec.text.trim() !== "" && spec.key) {
    const settings = { ...spec, text: cutText(spec.text), sizeRows: textSize(spec, font.font) };
    map = textLayoutMap(font.font, settings, offsetGeometry(cellAspect, offset ?? "none", anchor), st.keep);
  }
  st.typing.map = { key, map };
  return map;
}

/** The word index nearest a chart point in fractional cells; the end of the words without a caret map. */
export function textIndexAt(core: EditorCore, col: number, row: number): number {
  const d = letteringOf(core).draft;
  const map = draftLayoutMap(core);
  if (!d || !map) return core.ui.textSpec.text.length;
  const a = anchorOf(d);
  return indexAtPoint(map, col - a.col, row - a.row);
}

/** The caret of an index as a segment of chart cells (from the line's top to its bottom). */
export function caretOnChart(core: EditorCore, index: number): readonly [CellPoint, CellPoint] | null {
  const d = letteringOf(core).draft;
  const map = draftLayoutMap(core);
  if (!d || !map) return null;
  const a = anchorOf(d);
  const [p, q] = caretSegment(map, index);
  return [
    { col: p.x + a.col, row: p.y + a.row },
    { col: q.x + a.col, row: q.y + a.row },
  ];
}

/** The plain caret of a draft without caret geometry: the column after the stamp, as tall as the text (at most the stamp). */
function plainCaret(d: ObjectDraft): FrameOverlay["caret"] {
  const rows = Math.min(d.spec.sizeRows, Math.max(1, d.stamp.rows));
  const a = anchorOf(d);
  return d.stamp.cols > 0
    ? { col: d.col + d.stamp.cols, row: d.row, cols: 0, rows }
    : { col: a.col, row: a.row, cols: 0, rows: d.spec.sizeRows };
}

/** What the draft's frame shows while typing: the caret (while the blink is on) or the selection, and the grips. */
export function typingFrame(core: EditorCore, d: ObjectDraft): Partial<FrameOverlay> {
  const t = letteringOf(core).typing;
  if (!t.where.panel && !t.where.chart) return {};
  const map = draftLayoutMap(core);
  const { anchor, focus } = t.sel;
  if (!map) return t.caretOn ? { caret: plainCaret(d) } : {};
  const a = anchorOf(d);
  if (anchor === focus) {
    if (!t.caretOn) return {};
    const [p, q] = caretSegment(map, focus);
    return { caretLine: { col0: p.x + a.col, row0: p.y + a.row, col1: q.x + a.col, row1: q.y + a.row } };
  }
  const quads = selectionQuads(map, anchor, focus).map((quad) =>
    quad.map((p) => ({ col: p.x + a.col, row: p.y + a.row })),
  );
  if (!t.grips) return { selectionQuads: quads };
  const ends = [caretSegment(map, anchor)[1], caretSegment(map, focus)[1]];
  return { selectionQuads: quads, grips: ends.map((p) => ({ col: p.x + a.col, row: p.y + a.row })) };
}

/** A chart point (fractional cells) on screen, in client pixels. */
export function clientPoint(core: EditorCore, col: number, row: number): { x: number; y: number } | null {
  const r = core.renderer;
  if (!r) return null;
  const c = Math.floor(col);
  const w = Math.floor(row);
  const box = r.clientRectForCell(c, w);
  return { x: box.x + (col - c) * box.width, y: box.y + (row - w) * box.height };
}

/** The caret's box on screen: its top point and a height of at least 8 pixels. */
export function textCaretBox(core: EditorCore): { x: number; y: number; height: number } | null {
  const seg = caretOnChart(core, letteringOf(core).typing.sel.focus);
  if (!seg) return null;
  const [p, q] = [clientPoint(core, seg[0].col, seg[0].row), clientPoint(core, seg[1].col, seg[1].row)];
  if (!p || !q) return null;
  return { x: Math.min(p.x, q.x), y: Math.min(p.y, q.y), height: Math.max(8, Math.abs(q.y - p.y)) };
}
