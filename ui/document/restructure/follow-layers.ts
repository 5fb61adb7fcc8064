import { transformCells, type ArrayTransformOp } from "../cells/transform";
import type { GridMaps } from "../features/grid-maps";
import { LayerStack, rasterizeText } from "../features/layers/stack";
import type { Layer, ReferenceContent, StitchLayer, TextContent, TextLayer } from "../features/layers/types";
import { firstSurvivingOffset, runOffset, transformPoint } from "../features/cell-maps";

/** A moved stack, and the layers that had to turn from text into stitches on the way. */
export interface MovedLayers {
  readonly stack: LayerStack;
  readonly rasterized: readonly StitchLayer[];
}

/** A text layer's drawn stamp as a stitch layer, leaving the layer itself untouched (undo may bring it back). */
function rasterizedCopy(layer: TextLayer, cols: number, rows: number): StitchLayer {
  return rasterizeText({ ...layer }, cols, rows);
}

/** Grid cells moved like the chart's across a restructure. */
export function restructureCells<T extends Uint16Array | Uint8Array>(cells: T, maps: GridMaps): T {
  const out = new (cells.constructor as new (length: number) => T)(maps.newCols * maps.newRows);
  for (let r = 0; r < maps.newRows; r++) {
    const oldRow = maps.rowMap[r];
    if (oldRow < 0) continue;
    for (let c = 0; c < maps.newCols; c++) {
      const oldCol = maps.colMap[c];
      if (oldCol >= 0) out[r * maps.newCols + c] = cells[oldRow * maps.oldCols + oldCol];
    }
  }
  return out;
}

/** An outline layer's per-cell selection moves with the cells it describes. */
function withOutlineCells(layer: StitchLayer, move: (cells: Uint8Array) => Uint8Array): StitchLayer {
  const selection = layer.outline?.selection;
  return selection ? { ...layer, outline: { ...layer.outline!, selection: move(selection) } } : layer;
}

function movePhoto(reference: ReferenceContent, dx: number, dy: number): ReferenceContent {
  const { placement } = reference;
  return { ...reference, placement: { ...placement, x: placement.x + dx, y: placement.y + dy } };
}

/**
 * The stack across a restructure. A text layer whose drawn columns and rows
 * survive as unbroken runs in order moves with them; any other becomes
 * stitches first. Photos move by the offset of the first surviving column
 * and row. The stack keeps its numbering.
 */
export function restructureLayers(stack: LayerStack, maps: GridMaps): MovedLayers {
  const rasterized: StitchLayer[] = [];
  const layers = stack.layers.map((layer): Layer => {
    if (layer.kind === "text") {
      const { col, row, render } = layer.text;
      const left = col + render.dx;
      const top = row + render.dy;
      const dc = runOffset(maps.invCol, left, left + render.stamp.cols);
      const dr = runOffset(maps.invRow, top, top + render.stamp.rows);
      if (dc !== undefined && dr !== undefined)
        return { ...layer, text: { ...layer.text, col: col + dc, row: row + dr } };
      const flat = rasterizedCopy(layer, maps.oldCols, maps.oldRows);
      const moved = { ...flat, cells: restructureCells(flat.cells, maps) };
      rasterized.push(moved);
      return moved;
    }
    if (layer.kind === "stitch")
      return withOutlineCells({ ...layer, cells: restructureCells(layer.cells, maps) }, (c) =>
        restructureCells(c, maps),
      );
    if (layer.kind === "reference") {
      return {
        ...layer,
        reference: movePhoto(layer.reference, firstSurvivingOffset(maps.invCol), firstSurvivingOffset(maps.invRow)),
      };
    }
    return { ...layer };
  });
  return {
    stack: new LayerStack(maps.newCols, maps.newRows, layers, { lastNumber: stack.lastNumber, nextId: stack.nextId }),
    rasterized,
  };
}

/** A text layer turned a quarter: its stamp turns, its anchor is the moved corner and its offsets 0. */
function turnText(text: TextContent, op: "rotateCW" | "rotateCCW", cols: number, rows: number): TextContent {
  const { stamp } = text.render;
  const left = text.col + text.render.dx;
  const top = text.row + text.render.dy;
  const corner = op === "rotateCW" ? { c: left, r: top + stamp.rows - 1 } : { c: left + stamp.cols - 1, r: top };
  const anchor = transformPoint(op, cols, rows, corner.c, corner.r);
  const turns = ((text.settings.quarterTurns ?? 0) + (op === "rotateCW" ? 1 : 3)) % 4;
  return {
    ...text,
    col: anchor.col,
    row: anchor.row,
    settings: { ...text.settings, quarterTurns: turns },
    render: {
      dx: 0,
      dy: 0,
      stamp: { cols: stamp.rows, rows: stamp.cols, cells: transformCells(stamp.cells, stamp.cols, stamp.rows, op) },
    },
  };
}

function transformPhoto(
  reference: ReferenceContent,
  op: ArrayTransformOp,
  cols: number,
  rows: number,
): ReferenceContent {
  const { x, y, w, h } = reference.placement;
  const quarterTurns = reference.transform?.quarterTurns ?? 0;
  const flipX = reference.transform?.flipX ?? false;
  const turned = (placement: ReferenceContent["placement"], turns: number, flip: boolean): ReferenceContent => ({
    ...reference,
    placement,
    transform: { quarterTurns: (quarterTurns + turns) % 4, flipX: flip },
  });
  switch (op) {
    case "flipH":
      return turned({ x: cols - x - w, y, w, h }, 0, !flipX);
    case "flipV":
      return turned({ x, y: rows - y - h, w, h }, 2, !flipX);
    case "rotateCW":
      return turned({ x: rows - y - h, y: x, w: h, h: w }, 1, flipX);
    case "rotateCCW":
      return turned({ x: y, y: cols - x - w, w: h, h: w }, 3, flipX);
  }
}

/**
 * The stack turned with the chart: flips make text layers stitches, quarter
 * turns turn their stamps; stitch cells and photos turn with the chart.
 */
export function transformLayers(stack: LayerStack, op: ArrayTransformOp): MovedLayers {
  const { cols, rows } = stack;
  const rasterized: StitchLayer[] = [];
  const turn = (cells: Uint16Array) => transformCells(cells, cols, rows, op);
  const layers = stack.layers.map((layer): Layer => {
    if (layer.kind === "text") {
      if (op === "rotateCW" || op === "rotateCCW") return { ...layer, text: turnText(layer.text, op, cols, rows) };
      const flat = rasterizedCopy(layer, cols, rows);
      const moved = { ...flat, cells: turn(flat.cells) };
      rasterized.push(moved);
      return moved;
    }
    if (layer.kind === "stitch")
      return withOutlineCells({ ...layer, cells: turn(layer.cells) }, (c) => transformCells(c, cols, rows, op));
    if (layer.kind === "reference") return { ...layer, reference: transformPhoto(layer.reference, op, cols, rows) };
    return { ...layer };
  });
  const turned = op === "rotateCW" || op === "rotateCCW";
  const next = new LayerStack(turned ? rows : cols, turned ? cols : rows, layers, {
    lastNumber: stack.lastNumber,
    nextId: stack.nextId,
  });
  return { stack: next, rasterized };
}
