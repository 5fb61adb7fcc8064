// Fill-in texts: which way the words read, the room kept around them, the
// sizes tried, fitting new words into the room and placing them.
import { CoreError, type LetteringPlaceholder, type TextContent } from "../../document";
import type { CellStamp, LetteringFont, TextRaster } from "../raster/types";
import { countLetters, firstLetters } from "./letters";
import { drawnSize, renderWords, wordsSpanAtLeast, type FillChart } from "./render";

export type RoomAlign = "low" | "high" | "center";

/** How a text runs: across the chart or down it, forwards or backwards, and where it sits in its room. */
export interface Reading {
  readonly horizontal: boolean;
  readonly forwards: boolean;
  readonly align: RoomAlign;
}

/** The reading of a text from its total turn and alignment. */
export function readingOf(settings: {
  readonly quarterTurns?: unknown;
  readonly angle?: unknown;
  readonly align?: unknown;
}): Reading {
  const turns = typeof settings.quarterTurns === "number" ? settings.quarterTurns : 0;
  const angle = typeof settings.angle === "number" ? settings.angle : 0;
  const degrees = ((Math.round(turns * 90 + angle) % 360) + 360) % 360;
  const q = Math.floor((degrees + 45) / 90) % 4;
  const forwards = q === 0 || q === 1;
  const low =
    ((settings.align === "left" || settings.align === "justify" || settings.align === undefined) && forwards) ||
    (settings.align === "right" && !forwards);
  return { horizontal: q % 2 === 0, forwards, align: settings.align === "center" ? "center" : low ? "low" : "high" };
}

/** Lengths along and across the reading direction. */
const along = (r: Reading, s: { cols: number; rows: number }) => (r.horizontal ? s.cols : s.rows);
const across = (r: Reading, s: { cols: number; rows: number }) => (r.horizontal ? s.rows : s.cols);
const alongAt = (r: Reading, p: { col: number; row: number }) => (r.horizontal ? p.col : p.row);
const acrossAt = (r: Reading, p: { col: number; row: number }) => (r.horizontal ? p.row : p.col);
const offsetAlong = (r: Reading, d: { dx: number; dy: number }) => (r.horizontal ? d.dx : d.dy);
const offsetAcross = (r: Reading, d: { dx: number; dy: number }) => (r.horizontal ? d.dy : d.dx);
const point = (r: Reading, a: number, c: number) => (r.horizontal ? { col: a, row: c } : { col: c, row: a });

export type PlaceholderFrame = NonNullable<LetteringPlaceholder["frame"]>;

/** The words a placeholder's room must hold: "MAXIMILIANA" cut to its letters, or a date's samples given by the caller. */
export const LONG_SAMPLE = "MAXIMILIANA";

/** Before and after in reading order from the lower and upper ends of the axis. */
const inReadingOrder = (r: Reading, low: number, high: number) =>
  r.forwards ? { before: low, after: high } : { before: high, after: low };

/**
 * The room a fill-in keeps around its words: the longest sample (or the
 * words themselves) along the reading direction, the extra split by the
 * alignment within the chart, as before and after in reading order.
 */
export function placeholderFrame(
  text: TextContent,
  font: LetteringFont,
  samples: readonly string[],
  chart: FillChart,
): PlaceholderFrame {
  const r = readingOf(text.settings);
  const anchor = { col: text.col, row: text.row };
  const size = typeof text.settings.sizeRows === "number" ? text.settings.sizeRows : 7;
  const own = along(r, text.render.stamp);
  let longest = own;
  for (const sample of samples) {
    const drawn = renderWords(text, sample, size, anchor, font, chart);
    if (drawn) longest = Math.max(longest, along(r, drawn.stamp));
  }
  const start = alongAt(r, anchor) + offsetAlong(r, text.render);
  const roomBefore = Math.max(0, start);
  const roomAfter = Math.max(0, along(r, chart) - (start + own));
  const e = longest - own;
  let low = 0;
  let high = 0;
  if (r.align === "low") high = Math.min(e, roomAfter);
  else if (r.align === "high") low = Math.min(e, roomBefore);
  else low = high = Math.min(Math.floor(e / 2), roomBefore, roomAfter);
  return { ...inReadingOrder(r, low, high), sizeRows: Math.round(size) };
}

export const MAX_SIZES = 48;

/**
 * The sizes to try, largest first: every multiple of a stitch alphabet's
 * height down to one height, or every size of an outline font down to its
 * smallest readable rows; thinned to 48 evenly spread.
 */
export function sizesToTry(base: number, font: LetteringFont, minRows: number): number[] {
  const top = Math.round(Math.min(400, Math.max(1, Number.isFinite(base) ? base : 1)));
  const all: number[] = [];
  if ("alphabet" in font) {
    const h = font.alphabet.height;
    for (let size = drawnSize(font, top); size >= h; size -= h) all.push(size);
  } else {
    const floor = Math.min(top, Math.max(1, Math.round(minRows)));
    for (let size = top; size >= floor; size--) all.push(size);
  }
  if (all.length <= MAX_SIZES) return all;
  const thin: number[] = [];
  for (let k = 0; k < MAX_SIZES; k++) {
    const size = all[Math.round((k * (all.length - 1)) / (MAX_SIZES - 1))];
    if (thin[thin.length - 1] !== size) thin.push(size);
  }
  return thin;
}

export type FitResult =
  | { readonly ok: true; readonly raster: TextRaster; readonly size: number; readonly shrunk: boolean }
  | { readonly ok: false; readonly reason: "tooBig"; readonly maxLetters: number };

/** What fitting needs: the room along and across, how the text reads, what to do when too long. */
export interface FitBox {
  readonly along: number;
  readonly across: number;
  readonly reading: Reading;
  readonly overflow: "shrink" | "stop";
}

const fitsIn = (box: FitBox, stamp: CellStamp) =>
  along(box.reading, stamp) <= box.along && across(box.reading, stamp) <= box.across;

/**
 * Fits words into a box, trying the sizes in order ("stop" tries only the
 * first). When none fits, the answer counts the letters of the longest
 * start of the words that fits at the last size tried. `alongAtLeast`, when
 * given, tells without drawing at least how long the words run at a size
 * (null when it cannot tell); sizes it rules out are not drawn, which gives
 * the same answer sooner.
 */
export function fitPlaceholder(
  box: FitBox,
  words: string,
  sizes: readonly number[],
  render: (words: string, size: number) => TextRaster | null,
  alongAtLeast?: (words: string, size: number) => number | null,
): FitResult {
  if (sizes.length === 0) throw new RangeError("fitPlaceholder needs at least one size.");
  const tried = box.overflow === "stop" ? sizes.slice(0, 1) : sizes;
  for (const [i, size] of tried.entries()) {
    if ((alongAtLeast?.(words, size) ?? 0) > box.along) continue;
    const raster = render(words, size);
    if (raster && fitsIn(box, raster.stamp)) return { ok: true, raster, size, shrunk: i > 0 };
  }
  const last = tried[tried.length - 1];
  const fits = (n: number) => {
    const raster = render(firstLetters(words, n), last);
    return !!raster && fitsIn(box, raster.stamp);
  };
  let [lo, hi] = [0, countLetters(words) - 1];
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return { ok: false, reason: "tooBig", maxLetters: lo };
}

/** A font ready to fill with, and the smallest rows its letters stay readable at. */
export interface FillFont {
  readonly font: LetteringFont;
  readonly minRows: number;
}

export interface FillResult {
  readonly fit: FitResult;
  /** Characters the font lacks, from the words at the designer's size. */
  readonly missing: readonly string[];
  readonly size: number;
  readonly designerSize: number;
  /** The layer's new text record; absent when the words do not fit. */
  readonly text?: TextContent;
}

const renderCache = new WeakMap<
  TextContent,
  {
    font: LetteringFont;
    chart: FillChart;
    renders: Map<string, TextRaster | null>;
    spans: Map<string, number | null>;
  }
>();

/**
 * Draws a layer's words, remembering each drawing (and each span told
 * without drawing) by words, anchor and size while the layer, font and chart
 * stay.
 */
function cachedRender(text: TextContent, font: LetteringFont, chart: FillChart) {
  let entry = renderCache.get(text);
  const same =
    entry &&
    entry.font === font &&
    entry.chart.cols === chart.cols &&
    entry.chart.rows === chart.rows &&
    entry.chart.cellAspect === chart.cellAspect &&
    entry.chart.offset === chart.offset;
  if (!entry || !same) {
    entry = { font, chart, renders: new Map(), spans: new Map() };
    renderCache.set(text, entry);
  }
  const { renders, spans } = entry;
  const keyOf = (words: string, size: number, anchor: { col: number; row: number }) =>
    `${anchor.col},${anchor.row},${size}\u0000${words}`;
  return {
    draw(words: string, size: number, anchor: { col: number; row: number }) {
      const key = keyOf(words, size, anchor);
      if (!renders.has(key)) {
        if (renders.size > 2000) renders.clear();
        renders.set(key, renderWords(text, words, size, anchor, font, chart));
      }
      return renders.get(key)!;
    },
    /** At least how long the words run along `axis` (see `wordsSpanAtLeast`); null once they are drawn. */
    spanAtLeast(words: string, size: number, anchor: { col: number; row: number }, axis: "cols" | "rows") {
      const key = keyOf(words, size, anchor);
      if (renders.has(key)) return null;
      if (!spans.has(key)) {
        if (spans.size > 2000) spans.clear();
        spans.set(key, wordsSpanAtLeast(text, words, size, anchor, font, chart, axis));
      }
      return spans.get(key)!;
    },
  };
}

const clampTo = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(Math.max(lo, hi), v));

/**
 * Fills a fill-in text with new words: fitted into the room of its frame,
 * placed there by its alignment (even shifts along a staggered axis), and
 * answered as the layer's new text record with the room left recomputed.
 */
export function fillPlaceholder(text: TextContent, words: string, fill: FillFont, chart: FillChart): FillResult {
  const spec = text.placeholder;
  if (!spec) throw new CoreError("INVALID_ARGUMENT", "This text is not a fill-in.");
  const { font } = fill;
  const r = readingOf(text.settings);
  const { draw, spanAtLeast } = cachedRender(text, font, chart);
  const anchor = { col: text.col, row: text.row };
  const layerSize = typeof text.settings.sizeRows === "number" ? text.settings.sizeRows : 7;
  const designerSize = spec.frame?.sizeRows ?? layerSize;
  const sizes = sizesToTry(designerSize, font, fill.minRows);
  const lengthAlong = along(r, chart);
  const lengthAcross = across(r, chart);

  // The room, on the axis from its lower end.
  const frame = spec.frame ?? { before: 0, after: 0 };
  const low = r.forwards ? frame.before : frame.after;
  const high = r.forwards ? frame.after : frame.before;
  const start0 = alongAt(r, anchor) + offsetAlong(r, text.render);
  const roomStart = clampTo(start0 - low, 0, lengthAlong);
  const roomEnd = clampTo(start0 + along(r, text.render.stamp) + high, roomStart, lengthAlong);

  const box: FitBox = { along: roomEnd - roomStart, across: lengthAcross, reading: r, overflow: spec.overflow };
  const fit = fitPlaceholder(
    box,
    words,
    sizes,
    (w, size) => draw(w, size, anchor),
    (w, size) => spanAtLeast(w, size, anchor, r.horizontal ? "cols" : "rows"),
  );
  const atDesigner = draw(words, drawnSize(font, designerSize), anchor);
  const missing = atDesigner?.missing ?? [];
  if (!fit.ok) {
    const last = spec.overflow === "stop" ? sizes[0] : sizes[sizes.length - 1];
    return { fit, missing, size: last, designerSize };
  }

  let raster = fit.raster;
  const n = along(r, raster.stamp);
  const roomLength = roomEnd - roomStart;
  const wanted =
    r.align === "low" ? roomStart : r.align === "high" ? roomEnd - n : roomStart + Math.floor((roomLength - n) / 2);
  const target = clampTo(wanted, 0, lengthAlong - n);
  let anchorAlong = alongAt(r, anchor);
  let shift = target - (anchorAlong + offsetAlong(r, raster));
  let start = target;

  // Across: where the layer's words are, centred on the designer-size words when shrunk.
  const nAcross = across(r, raster.stamp);
  const ownAcross = acrossAt(r, anchor) + offsetAcross(r, raster);
  let wantedAcross = ownAcross;
  if (fit.shrunk && atDesigner) {
    wantedAcross =
      acrossAt(r, anchor) + offsetAcross(r, atDesigner) + Math.floor((across(r, atDesigner.stamp) - nAcross) / 2);
  }
  let acrossShift = clampTo(wantedAcross, 0, lengthAcross - nAcross) - ownAcross;

  // Staggered charts: letters keep their parity only when moved by an even number of cells along the stagger.
  const offset = chart.offset ?? "none";
  const staggerAlong = offset !== "none" && (offset === "columns") === r.horizontal;
  const staggerAcross = offset !== "none" && !staggerAlong;
  if (staggerAlong && shift % 2 !== 0) {
    const even = [shift + 1, shift - 1].find((s) => {
      const at = target + (s - shift);
      return at >= roomStart && at + n <= roomEnd;
    });
    if (even !== undefined) {
      start = target + (even - shift);
      shift = even;
    } else {
      const moved = point(r, anchorAlong + shift, acrossAt(r, anchor));
      const again = draw(words, fit.size, moved);
      if (again) raster = again;
      start = clampTo(target, 0, lengthAlong - along(r, raster.stamp));
    }
  }
  anchorAlong += shift;
  if (staggerAcross && acrossShift % 2 !== 0) {
    const even = [acrossShift + 1, acrossShift - 1].find((t) => {
      const at = ownAcross + t;
      return at >= 0 && at + nAcross <= lengthAcross;
    });
    if (even !== undefined) acrossShift = even;
  }

  const newAnchor = point(r, anchorAlong, acrossAt(r, anchor));
  const dAlong = start - anchorAlong;
  const dAcross = offsetAcross(r, raster) + acrossShift;
  const nNow = along(r, raster.stamp);
  const left = inReadingOrder(r, start - roomStart, Math.max(0, roomEnd - (start + nNow)));
  return {
    fit,
    missing,
    size: fit.size,
    designerSize,
    text: {
      ...text,
      settings: { ...text.settings, text: words, sizeRows: fit.size },
      col: newAnchor.col,
      row: newAnchor.row,
      render: r.horizontal
        ? { dx: dAlong, dy: dAcross, stamp: raster.stamp }
        : { dx: dAcross, dy: dAlong, stamp: raster.stamp },
      placeholder: { ...spec, frame: { ...left, sizeRows: Math.round(designerSize) } },
    },
  };
}
