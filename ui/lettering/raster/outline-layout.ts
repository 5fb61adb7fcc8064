import { rotatePoint } from "../../document";
import type { OutlineFont } from "../../fonts";
import { justifyShifts } from "./bitmap";
import type { Polygon } from "./coverage";
import { flattenOutline } from "./flatten";
import type { TextAlign } from "./types";

export interface OutlineOptions {
  readonly sizeRows: number;
  readonly bold: boolean;
  readonly letterSpacing: number;
  readonly lineSpacing: number;
  readonly align: TextAlign;
  readonly quarterTurns: number;
  /** Free degrees (not a multiple of 90), 0 for none. */
  readonly degrees: number;
}

/** An outline text laid out in row units, turned and shifted so that its left and top edges are at 0 or just past. */
export interface OutlineLayout {
  readonly polygons: Polygon[];
  readonly missing: string[];
  /** The size in rows (capital letters' height). */
  readonly size: number;
  readonly descenderRows: number;
  readonly pitch: number;
  /** The right and bottom edges of the outline. */
  readonly maxX: number;
  readonly maxY: number;
  /** Each line's carets before the lift and the turn, for typing on the chart. */
  readonly lines: readonly OutlineLineCarets[];
  /** Rows the text was moved down so that it starts at 0, and the whole-cell shift after the turn. */
  readonly lift: number;
  readonly shiftX: number;
  readonly shiftY: number;
}

/** The characters of a line the font has (by their offset in the line) and their carets in row units, the pen's shift added. */
export interface OutlineLineCarets {
  readonly offsets: readonly number[];
  /** One more than `offsets`: caret k before the k-th character drawn, the last after the line. */
  readonly carets: readonly number[];
  readonly baseline: number;
}

const whole = (v: number): number => (Number.isFinite(v) ? Math.round(v) : 0);

function bounds(polygons: readonly Polygon[]) {
  let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const p of polygons)
    for (let k = 0; k < p.length; k += 2) {
      minX = Math.min(minX, p[k]!);
      maxX = Math.max(maxX, p[k]!);
      minY = Math.min(minY, p[k + 1]!);
      maxY = Math.max(maxY, p[k + 1]!);
    }
  return { minX, minY, maxX, maxY };
}

const mapPoints = (polygons: readonly Polygon[], map: (x: number, y: number) => [number, number]): void => {
  for (const p of polygons) for (let k = 0; k < p.length; k += 2) [p[k], p[k + 1]] = map(p[k]!, p[k + 1]!);
};

/** The size of capitals in rows, clamped to 1..400; a size that is not a number counts as 7. */
export const outlineSize = (sizeRows: number): number =>
  Number.isFinite(sizeRows) ? Math.min(400, Math.max(1, Math.round(sizeRows))) : 7;

/** Rows from one line to the next: max(1, size + descender rows + line spacing). */
export function outlinePitch(font: OutlineFont, sizeRows: number, lineSpacing: number) {
  const size = outlineSize(sizeRows);
  const scale = font.capHeight > 0 ? size / font.capHeight : 0;
  const descenderRows = Math.max(0, Math.ceil(font.descenderDepth * scale - 1e-6) || 0);
  return { size, scale, descenderRows, pitch: Math.max(1, size + descenderRows + whole(lineSpacing)) };
}

/**
 * A caret per position of a line: the font's own when it gives one for
 * every position, else the advance of the characters before plus half the
 * extra letter advance, the last one the full advance.
 */
function characterCarets(own: readonly number[], count: number, advance: number, extra: number): number[] {
  if (own.length === count + 1) return [...own];
  const step = count > 0 ? advance / count : 0;
  return Array.from({ length: count + 1 }, (_, k) => (k === count ? advance : k === 0 ? 0 : k * step + extra / 2));
}

/**
 * Lays the text out with the font, line by line: characters the font lacks
 * are left out (and listed once, spaces never), curves flattened to 1/64
 * row, lines aligned or justified in whole cells, the text lifted to y ≥ 0,
 * turned, and shifted by whole cells so that its outline starts at 0 or
 * just past it.
 */
export function layoutOutlineText(
  font: OutlineFont,
  text: string,
  options: OutlineOptions,
  cellW: number,
): OutlineLayout {
  const { size, scale, descenderRows, pitch } = outlinePitch(font, options.sizeRows, options.lineSpacing);
  const missing: string[] = [];
  const empty = {
    polygons: [],
    missing,
    size,
    descenderRows,
    pitch,
    maxX: 0,
    maxY: 0,
    lines: [],
    lift: 0,
    shiftX: 0,
    shiftY: 0,
  };
  if (!(scale > 0) || !Number.isFinite(scale)) return empty;
  const extraAdvance = (whole(options.letterSpacing) * cellW) / scale;
  const caretLines: OutlineLineCarets[] = [];
  const lines = text.split(/\r?\n/).map((line, index) => {
    const characters: string[] = [];
    const offsets: number[] = [];
    let at = 0;
    for (const ch of line) {
      if (font.hasChar(ch)) {
        characters.push(ch);
        offsets.push(at);
      } else if (ch !== " " && !missing.includes(ch)) missing.push(ch);
      at += ch.length;
    }
    const laid = font.layoutLine(characters.join(""), { bold: options.bold && font.hasRealBold, extraAdvance });
    const carets = characterCarets(laid.carets, characters.length, laid.advance, extraAdvance).map((c) => c * scale);
    caretLines.push({ offsets, carets, baseline: index * pitch });
    if (characters.every((ch) => ch.trim() === "")) return null;
    const polygons = flattenOutline(laid.commands, scale);
    const { minX, maxX } = bounds(polygons);
    return { characters, carets, polygons, width: (maxX - minX) / cellW, index };
  });
  const drawn = lines.filter((l) => l !== null && l.polygons.length > 0);
  const widest = Math.max(0, ...drawn.map((l) => l!.width));
  const polygons: Polygon[] = [];
  lines.forEach((line, index) => {
    if (!line || line.polygons.length === 0) return;
    const spare = widest - line.width;
    const y = index * pitch;
    const caretLine = caretLines[index]!;
    if (options.align === "justify" && index < lines.length - 1) {
      const shifts = justifyShifts(line.characters, whole(spare));
      caretLines[index] = {
        ...caretLine,
        carets: caretLine.carets.map((c, k) => c + (shifts[Math.min(k, shifts.length - 1)] ?? 0) * cellW),
      };
      for (const p of line.polygons) {
        const { minX, maxX } = bounds([p]);
        const centre = (minX + maxX) / 2;
        let k = 0;
        while (k < line.characters.length - 1 && line.carets[k + 1]! <= centre) k++;
        const dx = (shifts[k] ?? 0) * cellW;
        mapPoints([p], (px, py) => [px + dx, py + y]);
      }
    } else {
      const cells = options.align === "center" ? whole(spare / 2) : options.align === "right" ? whole(spare) : 0;
      caretLines[index] = { ...caretLine, carets: caretLine.carets.map((c) => c + cells * cellW) };
      mapPoints(line.polygons, (px, py) => [px + cells * cellW, py + y]);
    }
    polygons.push(...line.polygons);
  });
  if (polygons.length === 0) return empty;
  const lift = Math.ceil(-bounds(polygons).minY - 1e-6);
  const q = ((options.quarterTurns % 4) + 4) % 4;
  mapPoints(polygons, (x, y0) => {
    const y = y0 + lift;
    const [tx, ty] = q === 1 ? [-y, x] : q === 2 ? [-x, -y] : q === 3 ? [y, -x] : [x, y];
    if (!options.degrees) return [tx, ty];
    const p = rotatePoint(tx, ty, options.degrees);
    return [p.x, p.y];
  });
  const turned = bounds(polygons);
  const shiftX = Math.ceil(-turned.minX / cellW - 1e-9) * cellW;
  const shiftY = Math.ceil(-turned.minY - 1e-9);
  mapPoints(polygons, (x, y) => [x + shiftX, y + shiftY]);
  return {
    polygons,
    missing,
    size,
    descenderRows,
    pitch,
    maxX: turned.maxX + shiftX,
    maxY: turned.maxY + shiftY,
    lines: caretLines,
    lift,
    shiftX,
    shiftY,
  };
}
