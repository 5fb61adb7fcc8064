// A piece chart in the form a garment scene draws: its cells and worked
// cells, its colours, the inches one cell covers, how its rows are worked,
// and which cells the maker added over the drafted chart. Charts come from
// users' files: every field is read on its own and checked.
import type { Rgb } from "../../base/vocabulary";
import {
  isPaletteKeyValue,
  noStitchOf,
  ownField,
  parseConstructionDirection,
  readLayers,
  readLetteringRecords,
  type ConstructionDirection,
  type Pattern,
} from "../../document";
import type { ColumnRange, PieceChart } from "../../video/garment";
import { pieceRecordOf } from "./sets";

/** The inches a cell covers when the chart has no gauge. */
export const NO_GAUGE_CELL = 0.25;
/** The smallest and largest width or height of a usable picture, inches. */
export const PICTURE_MIN = 0.0001;
export const PICTURE_MAX = 10000;

const WORKED_SIDEWAYS: readonly unknown[] = ["sideways", "folded"];

const positive = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;

/** The inches of one cell across and along, a sideways band's gauge turned; 0.25 each without a gauge. */
function cellSize(chart: Pattern, sideways: boolean): { stitchW: number; stitchH: number } {
  const gauge = chart.gauge;
  if (!gauge) return { stitchW: NO_GAUGE_CELL, stitchH: NO_GAUGE_CELL };
  const across = (4 / gauge.stitchesPer4in) * gauge.cellStitches;
  const along = (4 / gauge.rowsPer4in) * gauge.cellRows;
  return sideways ? { stitchW: along, stitchH: across } : { stitchW: across, stitchH: along };
}

function faceRange(value: unknown, cols: number): ColumnRange | undefined {
  if (!Array.isArray(value) || value.length !== 2) return undefined;
  const [from, to] = value as unknown[];
  return Number.isInteger(from) && Number.isInteger(to) && (from as number) >= 0 && (from as number) < (to as number)
    ? [from as number, Math.min(cols, to as number)]
    : undefined;
}

function sleeveFacesOf(value: unknown, cols: number): PieceChart["sleeveFaces"] {
  const front = faceRange(ownField(value, "front"), cols);
  const back = faceRange(ownField(value, "back"), cols);
  return front && back ? { front, back } : undefined;
}

/**
 * The cells the maker added over the drafted chart: those a visible text layer or a pasted stitch layer
 * shows, and those still holding what lettering wrote; every stitched cell of a hoodie's letter piece.
 */
function patchOf(chart: Pattern, pieceId: string, place: Uint8Array): Uint8Array {
  const n = place.length;
  if (pieceId.startsWith("hoodie_letter_")) return place.slice();
  const patch = new Uint8Array(n);
  const stack = readLayers(chart);
  if (stack && stack.layers.some((layer) => layer.kind === "text" || (layer.kind === "stitch" && layer.pasted))) {
    for (let i = 0; i < n; i++) {
      const at = stack.sourceIndexAt(i);
      const layer = at < 0 ? undefined : stack.layers[at];
      if (layer && (layer.kind === "text" || (layer.kind === "stitch" && layer.pasted === true))) patch[i] = 1;
    }
  }
  for (const record of readLetteringRecords(chart)) {
    record.cells.forEach((cell, k) => {
      if (cell < n && chart.cells[cell] === record.wrote[k]) patch[cell] = 1;
    });
  }
  return patch;
}

/**
 * The picture of a garment piece chart, or nothing: a chart that is not a garment piece, an as-worn chart
 * without a valid direction, or a grid whose cells do not fill it.
 */
export function piecePicture(chart: Pattern): PieceChart | undefined {
  const record = pieceRecordOf(chart);
  if (!record) return undefined;
  const { cols, rows } = chart.grid;
  if (!Number.isSafeInteger(cols) || !Number.isSafeInteger(rows) || cols <= 0 || rows <= 0) return undefined;
  if (!(chart.cells instanceof Uint16Array) || chart.cells.length !== cols * rows) return undefined;
  let direction: ConstructionDirection | undefined;
  if (ownField(record, "chartOrientation") === "asWorn") {
    direction = parseConstructionDirection(ownField(record, "constructionDirection"));
    if (!direction) return undefined;
  }
  const worked = ownField(record, "worked");
  const sideways = direction?.kind === "sidewaysBand";
  const { stitchW, stitchH } = cellSize(chart, sideways);
  if (!positive(stitchW) || !positive(stitchH)) return undefined;
  const place = new Uint8Array(cols * rows).fill(1);
  const marks = noStitchOf(chart);
  if (marks && marks.mask.length === place.length) for (const i of marks.marked()) place[i] = 0;
  const rgb = new Map<number, Rgb>();
  for (const entry of Array.isArray(chart.palette) ? chart.palette : []) {
    const key = ownField(entry, "key");
    const colour = ownField(entry, "rgb");
    if (isPaletteKeyValue(key) && isRgb(colour)) rgb.set(key, { r: colour.r, g: colour.g, b: colour.b });
  }
  const pieceId = String(ownField(record, "pieceId"));
  const faces = sleeveFacesOf(ownField(record, "sleeveFaces"), cols);
  const instructions = chart.instructions;
  const patch = patchOf(chart, pieceId, place);
  return {
    pieceId,
    ...(direction && { constructionDirection: direction }),
    cols,
    rows,
    ...(faces && { sleeveFaces: faces }),
    cells: chart.cells.slice(),
    place,
    rgb,
    stitchW,
    stitchH,
    numbering: instructions.rowNumbering === "bottomUp" ? "bottomUp" : "topDown",
    rowOrder: instructions.rowOrder,
    leftHanded: instructions.leftHanded === true,
    ribbed: WORKED_SIDEWAYS.includes(worked) || sideways || ownField(record, "backLoopOnly") === true,
    ...(patch.includes(1) && { patch }),
  };
}

function isRgb(value: unknown): value is Rgb {
  const channel = (key: string) => {
    const v = ownField(value, key);
    return Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 255;
  };
  return channel("r") && channel("g") && channel("b");
}

/** Whether a picture's width and height both lie between 0.0001 and 10,000 inches. */
export function usablePicture(picture: PieceChart): boolean {
  const width = picture.cols * picture.stitchW;
  const height = picture.rows * picture.stitchH;
  return width >= PICTURE_MIN && width <= PICTURE_MAX && height >= PICTURE_MIN && height <= PICTURE_MAX;
}
