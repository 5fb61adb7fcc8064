// The feature records that hold cell positions, carried onto a resized grid:
// the layer stack, no-stitch marks, backstitch, and (cell-entries.ts) part
// stitches and the lettering note and records. Each reads the source chart
// (a copy the resize owns) and writes its record into the new chart.
import {
  BackstitchLines,
  LayerStack,
  NoStitchMask,
  noStitchOf,
  readBackstitch,
  readLayers,
  writeBackstitch,
  writeLayers,
  writeNoStitch,
  type Grid,
  type Layer,
  type LetteringSettings,
  type Pattern,
  type TextContent,
  type TextRender,
} from "../../document";
import { carryCellEntries } from "./cell-entries";
import { CellMapping, placeDesign, type Placement } from "./placement";
import { resampleCells } from "./resample";

/** Re-stitches a text layer's words at new settings on the new grid; null when it cannot. */
export type RelayText = (
  text: TextContent,
  settings: LetteringSettings,
  anchor: { readonly col: number; readonly row: number },
  grid: Grid,
) => TextRender | null;

export interface TextReport {
  readonly layerId: string;
  readonly words: string;
  readonly sizeRows: number;
  readonly newSizeRows: number;
  /** "restitched" when the words were stitched again, else the old letters were resampled. */
  readonly how: "restitched" | "resampled";
  /** Below the font's readable size, or larger than the new chart. */
  readonly tooSmall: boolean;
  readonly minRows: number | null;
}

export interface TextOptions {
  readonly relayText?: RelayText;
  readonly minTextRows?: (text: TextContent) => number | null;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** The chart's marks resampled like the design: a marked new cell keeps its key under the mark and is emptied. */
function carryNoStitch(source: Pattern, target: Pattern, cells: Uint16Array, placement: Placement): void {
  const marks = noStitchOf(source);
  if (!marks) return;
  const { cols, rows } = source.grid;
  const mask = Uint8Array.from(placeDesign(marks.mask, cols, rows, placement, 0));
  const under = new Uint16Array(mask.length);
  for (let i = 0; i < mask.length; i++) {
    if (mask[i] === 0) continue;
    under[i] = cells[i];
    cells[i] = 0;
  }
  const moved = new NoStitchMask(placement.cols, placement.rows, mask, under);
  moved.names = marks.names.map(({ name, anchor }) => ({
    name,
    anchor: {
      col: clamp(placement.col + Math.floor((anchor.col + 0.5) * placement.factorCols), 0, placement.cols - 1),
      row: clamp(placement.row + Math.floor((anchor.row + 0.5) * placement.factorRows), 0, placement.rows - 1),
    },
  }));
  writeNoStitch(target, moved);
}

/** Backstitch ends (half cells) moved with the design; a line that shrinks to a point goes. */
function carryBackstitch(source: Pattern, target: Pattern, placement: Placement): void {
  const lines = readBackstitch(source);
  if (lines.isEmpty()) return;
  const x = (half: number) =>
    clamp(Math.round((placement.col + (half / 2) * placement.factorCols) * 2), 0, 2 * placement.cols);
  const y = (half: number) =>
    clamp(Math.round((placement.row + (half / 2) * placement.factorRows) * 2), 0, 2 * placement.rows);
  const moved = new BackstitchLines();
  for (const line of lines.lines())
    moved.add({ x0: x(line.x0), y0: y(line.y0), x1: x(line.x1), y1: y(line.y1), key: line.key });
  writeBackstitch(target, moved);
}

/** A text layer at the new size: stitched again when the caller can, else its letters resampled. */
function carryText(
  layer: Layer & { kind: "text" },
  placement: Placement,
  grid: Grid,
  options: TextOptions,
): { layer: Layer; report: TextReport } {
  const { text } = layer;
  const sizeRows = text.settings.sizeRows ?? 1;
  const newSizeRows = Math.max(1, Math.round(sizeRows * placement.scale));
  const settings: LetteringSettings = { ...text.settings, sizeRows: newSizeRows };
  const anchor = {
    col: placement.col + Math.round(text.col * placement.factorCols),
    row: placement.row + Math.round(text.row * placement.factorRows),
  };
  const relaid = options.relayText?.(text, settings, anchor, grid) ?? null;
  const render = relaid ?? resampledRender(text.render, placement.scale);
  const minRows = options.minTextRows?.(text) ?? null;
  const tooSmall =
    (minRows !== null && newSizeRows < minRows) ||
    render.stamp.cols > placement.cols ||
    render.stamp.rows > placement.rows;
  return {
    layer: { ...layer, text: { ...text, settings, col: anchor.col, row: anchor.row, render } },
    report: {
      layerId: layer.id,
      words: text.settings.text ?? "",
      sizeRows,
      newSizeRows,
      how: relaid ? "restitched" : "resampled",
      tooSmall,
      minRows,
    },
  };
}

function resampledRender(render: TextRender, scale: number): TextRender {
  const { stamp } = render;
  if (stamp.cols === 0 || stamp.rows === 0) return render;
  const cols = Math.max(1, Math.round(stamp.cols * scale));
  const rows = Math.max(1, Math.round(stamp.rows * scale));
  return {
    dx: Math.round(render.dx * scale),
    dy: Math.round(render.dy * scale),
    stamp: { cols, rows, cells: resampleCells(stamp.cells, stamp.cols, stamp.rows, cols, rows) },
  };
}

/**
 * The layer stack on the new grid: stitch layers resampled and placed (the
 * first on the background, its lettering protected), text layers at the new
 * size, tracing photos scaled and moved, positions the layers keep for
 * redrawing (an outline's selection, a gradient's ends) moved with them.
 * Gives the composite, or undefined for a chart without layers.
 */
function carryLayers(
  source: Pattern,
  target: Pattern,
  placement: Placement,
  mapping: CellMapping,
  fill: { readonly background: number; readonly protect: Uint8Array },
  options: TextOptions,
  reports: TextReport[],
): Uint16Array | undefined {
  const stack = readLayers(source);
  if (!stack) return undefined;
  const { cols, rows } = source.grid;
  const moveCol = (col: number) => placement.col + Math.round(col * placement.factorCols);
  const moveRow = (row: number) => placement.row + Math.round(row * placement.factorRows);
  let first = true;
  const layers = stack.layers.map((layer): Layer => {
    switch (layer.kind) {
      case "stitch": {
        const background = first ? fill.background : 0;
        const cells = placeDesign(layer.cells, cols, rows, placement, background, first ? fill.protect : undefined);
        first = false;
        const moved = { ...layer, cells };
        if (layer.outline?.selection)
          moved.outline = { ...layer.outline, selection: mapping.pullBytes(layer.outline.selection) };
        if (layer.gradient) {
          const { start, end } = layer.gradient;
          moved.gradient = {
            ...layer.gradient,
            start: { col: moveCol(start.col), row: moveRow(start.row) },
            end: { col: moveCol(end.col), row: moveRow(end.row) },
          };
        }
        return moved;
      }
      case "text": {
        const { layer: moved, report } = carryText(layer, placement, target.grid, options);
        reports.push(report);
        return moved;
      }
      case "reference": {
        const { x, y, w, h } = layer.reference.placement;
        const scaled = {
          x: placement.col + x * placement.factorCols,
          y: placement.row + y * placement.factorRows,
          w: w * placement.factorCols,
          h: h * placement.factorRows,
        };
        return { ...layer, reference: { ...layer.reference, placement: scaled } };
      }
      default:
        return { ...layer };
    }
  });
  const moved = new LayerStack(placement.cols, placement.rows, layers, {
    lastNumber: stack.lastNumber,
    nextId: stack.nextId,
  });
  writeLayers(target, moved);
  return moved.composite();
}

export interface CarriedRecords {
  readonly cells: Uint16Array;
  readonly text: TextReport[];
}

/**
 * Fills the new chart's cells and cell-positioned records from the source
 * chart. `design` is the source's cells with marked cells showing the key
 * under their mark; `protect` marks the cells stitched by a font.
 */
export function carryRecords(
  source: Pattern,
  target: Pattern,
  placement: Placement,
  design: { readonly cells: Uint16Array; readonly background: number; readonly protect: Uint8Array },
  options: TextOptions,
): CarriedRecords {
  const { cols, rows } = source.grid;
  const mapping = new CellMapping(cols, rows, placement);
  const text: TextReport[] = [];
  const cells =
    carryLayers(source, target, placement, mapping, design, options, text) ??
    placeDesign(design.cells, cols, rows, placement, design.background, design.protect);
  carryNoStitch(source, target, cells, placement);
  carryCellEntries(source, target, placement, mapping);
  carryBackstitch(source, target, placement);
  return { cells, text };
}
