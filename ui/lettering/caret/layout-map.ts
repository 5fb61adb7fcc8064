// Where the caret goes among a text's cells: one caret per position of the
// words, measured along each line and across it in the lettering's own
// layout, and the mapping of those positions onto the chart cells the
// letters were drawn into (turned, quarter-turned or staggered).
import type { OutlineFont, StitchAlphabet } from "../../fonts";
import { rotatePoint, inverseRotatePoint } from "../../document";
import { drawBitmapLayout, layoutBitmapText } from "../raster/bitmap";
import { columnShifted, rowShifted, type OffsetGeometry } from "../raster/geometry";
import { outlineToCells } from "../raster/outline-cells";
import { layoutOutlineText, type OutlineLayout } from "../raster/outline-layout";
import type { LetteringKeep } from "../raster/keep";
import { normalizeTurn, outlineOptions } from "../raster/text";
import type { LetteringFont, TextSettings } from "../raster/types";
import { turnedCellMap, type Point } from "../turn/caret-map";
import { turnPieces } from "../turn/pieces";

/** One line of the words and its carets. */
export interface CaretLine {
  /** Where the line starts and ends in the words (UTF-16 code units; `end` is before the line break). */
  readonly start: number;
  readonly end: number;
  /** The word index of every caret position of the line: one more than its characters. */
  readonly index: readonly number[];
  /** Each caret's position along the line, in layout units. */
  readonly along: readonly number[];
  /** The line's extent across, in layout units. */
  readonly top: number;
  readonly bottom: number;
}

/** The caret geometry of a text: its lines and the mapping between layout units and cells from the anchor. */
export interface TextLayoutMap {
  readonly lines: readonly CaretLine[];
  readonly length: number;
  readonly quarterTurns: number;
  readonly degrees: number;
  /** Layout units per cell along a line: 1 for stitch alphabets, the cell width for outline fonts. */
  readonly alongUnit: number;
  toCell(along: number, across: number): Point;
  fromCell(col: number, row: number): Point;
}

interface LineSpan {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

/** The words' lines: "\n" breaks them, a "\r" before it belongs to the break. */
function lineSpans(words: string): LineSpan[] {
  const spans: LineSpan[] = [];
  let start = 0;
  for (;;) {
    const br = words.indexOf("\n", start);
    const stop = br < 0 ? words.length : br;
    const end = br > 0 && words[br - 1] === "\r" ? stop - 1 : stop;
    spans.push({ start, end, text: words.slice(start, end) });
    if (br < 0) return spans;
    start = br + 1;
  }
}

/** The word index of each caret position of a line: its start and the end of every character. */
function caretIndexes(span: LineSpan): number[] {
  const index = [span.start];
  let at = span.start;
  for (const ch of span.text) index.push((at += ch.length));
  return index;
}

/** Fake bold moves every caret after the first half a cell on, and the last a whole cell. */
const bolden = (along: number[], cell: number): number[] =>
  along.map((a, k) => (k === 0 ? a : k === along.length - 1 ? a + cell : a + cell / 2));

function bitmapCarets(alphabet: StitchAlphabet, settings: TextSettings, spans: readonly LineSpan[]) {
  const layout = layoutBitmapText(alphabet, settings.text, {
    size: settings.sizeRows,
    letterSpacing: settings.letterSpacing,
    lineSpacing: settings.lineSpacing,
    align: settings.align,
  });
  const lines = spans.map((span, i) => {
    const byOffset = new Map((layout.lines[i] ?? []).map((g) => [g.at, g]));
    const along = [layout.starts[i] ?? 0];
    let waiting = [0];
    let end = along[0]!;
    let at = 0;
    for (const ch of span.text) {
      const glyph = byOffset.get(at);
      at += ch.length;
      if (!glyph) {
        waiting.push(along.length);
        along.push(along[along.length - 1]!);
        continue;
      }
      const middle = (end + glyph.x) / 2;
      for (const w of waiting) along[w] = middle;
      end = glyph.x + glyph.width;
      waiting = [along.length];
      along.push(end);
    }
    const top = i * layout.pitch;
    return { along, top, bottom: top + alphabet.height * layout.block };
  });
  return { layout, lines };
}

const quarterTo = (q: number, cols: number, rows: number, x: number, y: number): Point =>
  q === 1 ? { x: rows - y, y: x } : q === 2 ? { x: cols - x, y: rows - y } : q === 3 ? { x: y, y: cols - x } : { x, y };

const quarterFrom = (q: number, cols: number, rows: number, x: number, y: number): Point =>
  q === 1 ? { x: y, y: rows - x } : q === 2 ? { x: cols - x, y: rows - y } : q === 3 ? { x: cols - y, y: x } : { x, y };

function bitmapMap(alphabet: StitchAlphabet, settings: TextSettings, spans: readonly LineSpan[]) {
  const turn = normalizeTurn(settings.quarterTurns, settings.angle);
  const { layout, lines } = bitmapCarets(alphabet, settings, spans);
  const bold = settings.bold && turn.quarterTurns === 0 && turn.degrees === 0;
  const shaped = lines.map((l) => ({ ...l, along: bold ? bolden(l.along, 1) : l.along }));
  if (turn.degrees !== 0) {
    const turned = turnPieces(drawBitmapLayout(layout), turn.degrees, layout.block);
    const map = turnedCellMap(turned);
    return { lines: shaped, turn, alongUnit: 1, toCell: map.toCells, fromCell: map.fromCells };
  }
  const q = turn.quarterTurns;
  return {
    lines: shaped,
    turn,
    alongUnit: 1,
    toCell: (x: number, y: number) => quarterTo(q, layout.cols, layout.rows, x, y),
    fromCell: (c: number, r: number) => quarterFrom(q, layout.cols, layout.rows, c, r),
  };
}

function outlineCarets(layout: OutlineLayout, spans: readonly LineSpan[]) {
  return spans.map((span, i) => {
    const line = layout.lines[i];
    const carets = line?.carets ?? [0];
    const kept = new Set(line?.offsets ?? []);
    const along = [carets[0]!];
    let k = 0;
    let at = 0;
    for (const ch of span.text) {
      along.push(kept.has(at) ? carets[++k]! : along[along.length - 1]!);
      at += ch.length;
    }
    const baseline = (line?.baseline ?? i * layout.pitch) + layout.lift;
    return { along, top: baseline - layout.size, bottom: baseline + layout.descenderRows };
  });
}

/** Staggered rows and columns: a point's cell is measured from the half-cell shifted line it falls in. */
function staggered(g: OffsetGeometry, p: Point): Point {
  if (rowShifted(g, Math.floor(p.y))) return { x: p.x - 0.5, y: p.y };
  if (columnShifted(g, Math.floor(p.x))) return { x: p.x, y: p.y - 0.5 };
  return p;
}

function unstaggered(g: OffsetGeometry, p: Point): Point {
  if (rowShifted(g, Math.floor(p.y))) return { x: p.x + 0.5, y: p.y };
  if (columnShifted(g, Math.floor(p.x))) return { x: p.x, y: p.y + 0.5 };
  return p;
}

function outlineMap(
  font: OutlineFont,
  settings: TextSettings,
  g: OffsetGeometry,
  spans: readonly LineSpan[],
  keep: LetteringKeep | undefined,
) {
  const turn = normalizeTurn(settings.quarterTurns, settings.angle);
  const options = outlineOptions(settings, turn);
  const cellW = g.cellW;
  const fakeBold = settings.bold && !font.hasRealBold && turn.degrees === 0;
  if (turn.degrees !== 0) {
    const drawn = outlineToCells(font, settings.text, options, settings.edges, g, keep);
    if (drawn.turned) {
      // A pixel font is drawn upright in its working box (one cell before the text) and turned piece by piece.
      const map = turnedCellMap(drawn.turned);
      const lines = outlineCarets(drawn.layout, spans);
      return {
        lines,
        turn,
        alongUnit: cellW,
        toCell: (x: number, y: number) => map.toCells(x / cellW + 1, y + 1),
        fromCell: (c: number, r: number) => {
          const p = map.fromCells(c, r);
          return { x: (p.x - 1) * cellW, y: p.y - 1 };
        },
      };
    }
  }
  const lay = () => layoutOutlineText(font, settings.text, options, cellW);
  const layout = keep ? keep.layout(font, settings.text, options, cellW, lay) : lay();
  const lines = outlineCarets(layout, spans).map((l) => ({ ...l, along: fakeBold ? bolden(l.along, cellW) : l.along }));
  const q = turn.quarterTurns;
  const toLayout = (x: number, y: number): Point => {
    const [tx, ty] = q === 1 ? [-y, x] : q === 2 ? [-x, -y] : q === 3 ? [y, -x] : [x, y];
    return turn.degrees ? rotatePoint(tx, ty, turn.degrees) : { x: tx, y: ty };
  };
  const fromLayout = (x: number, y: number): Point => {
    const p = turn.degrees ? inverseRotatePoint(x, y, turn.degrees) : { x, y };
    return q === 1 ? { x: p.y, y: -p.x } : q === 2 ? { x: -p.x, y: -p.y } : q === 3 ? { x: -p.y, y: p.x } : p;
  };
  return {
    lines,
    turn,
    alongUnit: cellW,
    toCell: (x: number, y: number) => {
      const p = toLayout(x, y);
      return staggered(g, { x: (p.x + layout.shiftX) / cellW, y: p.y + layout.shiftY });
    },
    fromCell: (c: number, r: number) => {
      const p = unstaggered(g, { x: c, y: r });
      return fromLayout(p.x * cellW - layout.shiftX, p.y - layout.shiftY);
    },
  };
}

/**
 * The caret map of a text drawn with the font at the settings' size (words
 * already cut to lettering's limit): the carets of every line and how
 * they map onto cells numbered from the anchor, exactly as the letters
 * were drawn. With the keep the letters were drawn with, their layout is
 * not made again.
 */
export function textLayoutMap(
  font: LetteringFont,
  settings: TextSettings,
  g: OffsetGeometry,
  keep?: LetteringKeep,
): TextLayoutMap {
  const spans = lineSpans(settings.text);
  const built =
    "outline" in font ? outlineMap(font.outline, settings, g, spans, keep) : bitmapMap(font.alphabet, settings, spans);
  return {
    lines: spans.map((span, i) => ({
      start: span.start,
      end: span.end,
      index: caretIndexes(span),
      along: built.lines[i]!.along,
      top: built.lines[i]!.top,
      bottom: built.lines[i]!.bottom,
    })),
    length: settings.text.length,
    quarterTurns: built.turn.quarterTurns,
    degrees: built.turn.degrees,
    alongUnit: built.alongUnit,
    toCell: built.toCell,
    fromCell: built.fromCell,
  };
}
