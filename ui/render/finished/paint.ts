// Direct painting of a box of the piece: background, contact shadow, ground,
// stitches (or stamps) and edges, in that order.
import type { Rgb } from "../../base/vocabulary";
import { newRgbaImage, type RgbaPicture } from "../raster/picture";
import { hash32 } from "../raster/random";
import { blitSprite, type LightMap } from "./blit";
import { paintBorder, paintBorderRing, paintFringe, underColour } from "./edges";
import { paintFabric, paintLoomWarp, type FabricSpan } from "./fabric";
import { cellBox, intersectBoxes, type PixelBox } from "./geometry";
import { hoopFabricSpan, paintHoop } from "./hoop";
import { lightField, lightMapOf, type LightField } from "./light";
import { FABRIC_COLOUR } from "./options";
import { fillLit, stitchCorner, stitchLight, type PaintContext } from "./paint-context";
import { carryName, type ScaleCache } from "./scale-cache";
import type { FinishedScene } from "./scene";
import { paintContactShadow } from "./shadow";
import { stampCells, stampsAllowed } from "./stamp";

/** "clear" makes the box transparent, a colour fills it, null keeps what is there. */
export type PaintBackground = "clear" | Rgb | null;

export interface DirectPaint {
  readonly picture: RgbaPicture;
  readonly offX: number;
  readonly offY: number;
  readonly box: PixelBox;
  readonly background: PaintBackground;
  readonly stamps: boolean;
}

const ADHESIVE: Rgb = { r: 58, g: 56, b: 62 };
const WARP: Rgb = { r: 200, g: 193, b: 180 };

/** The cells whose stitches can reach into the box: inclusive column and row ranges, or null. */
export function cellsReaching(ctx: PaintContext): { c0: number; c1: number; r0: number; r1: number } | null {
  const { g, box, offX, offY } = ctx;
  const [left, top, right, bottom] = ctx.scale.reach;
  const e = ctx.field ? 0.21 : 0;
  const c0 = Math.max(0, Math.floor((box[0] - offX - g.ox) / g.cw - right - e) - 1);
  const c1 = Math.min(g.cols - 1, Math.ceil((box[2] - offX - g.ox) / g.cw + left + e) + 1);
  const r0 = Math.max(0, Math.floor((box[1] - offY - g.oy) / g.ch - bottom - e) - 1);
  const r1 = Math.min(g.rows - 1, Math.ceil((box[3] - offY - g.oy) / g.ch + top + e) + 1);
  return c1 >= c0 && r1 >= r0 ? { c0, c1, r0, r1 } : null;
}

function clearBox(picture: RgbaPicture, box: PixelBox, background: PaintBackground): void {
  if (background === null) return;
  const row = newRgbaImage(
    box[2] - box[0],
    1,
    background === "clear" ? undefined : background,
    background === "clear" ? 0 : 255,
  );
  for (let y = box[1]; y < box[3]; y++) picture.data.set(row.data, (y * picture.width + box[0]) * 4);
}

function fabricSpan(ctx: PaintContext): FabricSpan {
  const { scene, g, offX, offY, box } = ctx;
  if (!scene.presented) return () => [box[0], box[2]];
  if (scene.options.edge.kind === "hoop")
    return (y) => {
      const s = hoopFabricSpan(g, y - offY);
      return s && [s[0] + offX, s[1] + offX];
    };
  const [x0, y0, x1, y1] = g.box.map(Math.round);
  return (y) => (y >= y0 + offY && y < y1 + offY ? [x0 + offX, x1 + offX] : null);
}

export /**
 * Stamps cover every chart cell on fabric, so fabric is painted only round
 * the chart: rows above and below it whole, rows beside it on its left
 * (`side` "left") and right ("right").
 */
function besideChart(ctx: PaintContext, span: FabricSpan, side: "left" | "right"): FabricSpan {
  const { g, offX, offY } = ctx;
  const [x0, y0, x1, y1] = [g.ox + offX, g.oy + offY, g.ox + g.chartW + offX, g.oy + g.chartH + offY];
  return (y) => {
    const s = span(y);
    if (!s) return null;
    if (y < y0 || y >= y1) return side === "left" ? s : null;
    return side === "left" ? [s[0], Math.min(s[1], x0)] : [Math.max(s[0], x1), s[1]];
  };
}

export function groundColour(scene: FinishedScene, colour: Rgb): Rgb | null {
  switch (scene.model.ground) {
    case "under":
      return underColour(colour);
    case "adhesive":
      return ADHESIVE;
    case "warp":
      return WARP;
    default:
      return null;
  }
}

/** Paints `job.box` of the piece at the scale's size. */
export function paintDirect(scene: FinishedScene, scale: ScaleCache, job: DirectPaint): void {
  const box = intersectBoxes(job.box, [0, 0, job.picture.width, job.picture.height]);
  if (!box) return;
  const g = scale.geometry;
  const { picture, offX, offY } = job;
  clearBox(picture, box, job.background);
  const edge = scene.options.edge;
  const fabric = scene.model.ground === "fabric";
  if (scene.presented && edge.kind !== "hoop") {
    const grow = edge.kind === "border" ? edge.rounds * g.yarn : 0;
    const outline: PixelBox = [g.box[0] - grow, g.box[1] - grow, g.box[2] + grow, g.box[3] + grow];
    paintContactShadow(picture, g, offX, offY, box, {
      outline,
      fabric,
      bare: (col, row) => !scene.palette.colourAt(col, row),
    });
  }
  scale.prepare();
  const field: LightField | null = scene.options.drape ? lightField(scene, g) : null;
  const map: LightMap | null = field ? lightMapOf(field, box, offX, offY) : null;
  const ctx: PaintContext = { scene, scale, g, picture, offX, offY, box, field, map };

  const stamping = job.stamps && stampsAllowed(scene, g);
  if (fabric) {
    const colour = scene.source.fabric?.color ?? FABRIC_COLOUR;
    const span = fabricSpan(ctx);
    const paint = { colour, seed: scene.options.seed, tiles: scale.fabricTiles, light: scene.presented ? map : null };
    if (!stamping) paintFabric(picture, g, offX, offY, box, span, paint);
    else
      for (const side of ["left", "right"] as const)
        paintFabric(picture, g, offX, offY, box, besideChart(ctx, span, side), paint);
  }
  if (scene.model.ground === "loom") paintLoomWarp(picture, g, offX, offY, box);
  if (edge.kind === "border") paintBorderRing(ctx, edge.rounds, edge.colour);

  const cells = cellsReaching(ctx);
  if (cells) {
    if (stamping) stampCells(ctx, cells);
    else paintCells(ctx, cells);
  }

  if (edge.kind === "border") paintBorder(ctx, edge.rounds, edge.colour);
  else if (edge.kind === "fringe") paintFringe(ctx, edge.length, edge.colour);
  else if (edge.kind === "hoop") paintHoop(picture, g, offX, offY, box, scene.options.seed);
}

export type CellRange = { c0: number; c1: number; r0: number; r1: number };

/** Rows in the model's order: bottom-up models start at the last row. */
export function rowsInOrder(scene: FinishedScene, r0: number, r1: number): number[] {
  const rows: number[] = [];
  for (let r = r0; r <= r1; r++) rows.push(r);
  return scene.model.rowOrder === "bottomUp" ? rows.reverse() : rows;
}

/** The colour a cell's stitch is drawn in: its own, or the dominant colour on an empty cell of a model that draws them. */
function stitchColour(scene: FinishedScene, key: number, col: number, row: number): Rgb | null {
  if (key === 0) return scene.model.drawsEmpty ? scene.palette.dominantColour() : null;
  return scene.palette.colourOf(key, col, row);
}

export function paintCells(ctx: PaintContext, { c0, c1, r0, r1 }: CellRange): void {
  const { scene, g, scale } = ctx;
  const { model, palette, source } = scene;
  const seed = scene.options.seed;
  const cols = g.cols;
  const ground = model.ground;
  if (ground === "under" || ground === "adhesive" || ground === "warp") {
    for (let row = r0; row <= r1; row++) {
      for (let col = c0; col <= c1; col++) {
        const colour = palette.colourOf(source.cells[row * cols + col], col, row);
        const fill = colour && groundColour(scene, colour);
        if (!fill) continue;
        const cell = cellBox(g, col, row);
        const rect: PixelBox = [cell[0] + ctx.offX, cell[1] + ctx.offY, cell[2] + ctx.offX, cell[3] + ctx.offY];
        fillLit(ctx, rect, fill, stitchLight(ctx, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2));
      }
    }
  }
  if (scene.carries) paintCarriedStrands(ctx, { c0, c1, r0, r1 });
  const tints = model.tints;
  for (const row of rowsInOrder(scene, r0, r1)) {
    for (let col = c0; col <= c1; col++) {
      const key = source.cells[row * cols + col];
      const colour = stitchColour(scene, key, col, row);
      if (!colour) continue;
      const variant = hash32(seed, col, row, 81) % model.variants;
      const orientation = model.orientation(col, row, key === 0, g.rows);
      const tintIndex = tints ? hash32(seed, col, row, 122) % tints.length : 0;
      const sprite = scale.stitchSprite(variant * 8 + orientation, tintIndex, tints ? tints[tintIndex] : 1, colour);
      const [x, y] = stitchCorner(ctx, col, row);
      blitSprite(ctx.picture, sprite, x, y, ctx.box, stitchLight(ctx, x + g.cw / 2, y + g.ch / 2));
    }
  }
}

/** The nearest other colour within 6 cells along the line (+1, −1, +2, −2, …), or null. */
export function carriedColour(scene: FinishedScene, col: number, row: number): Rgb | null {
  const { cells, grid } = scene.source;
  const key = cells[row * grid.cols + col];
  const alongColumn = scene.options.turned !== undefined;
  for (let d = 1; d <= 6; d++) {
    for (const step of [d, -d]) {
      const c = alongColumn ? col : col + step;
      const r = alongColumn ? row + step : row;
      if (c < 0 || c >= grid.cols || r < 0 || r >= grid.rows) continue;
      const other = cells[r * grid.cols + c];
      if (other !== 0 && other !== key) return scene.palette.colourOf(other, c, r);
    }
  }
  return null;
}

function paintCarriedStrands(ctx: PaintContext, { c0, c1, r0, r1 }: CellRange): void {
  const { scene, g, scale } = ctx;
  const seed = scene.options.seed;
  for (const row of rowsInOrder(scene, r0, r1)) {
    for (let col = c0; col <= c1; col++) {
      if (!scene.palette.colourAt(col, row)) continue;
      const carried = carriedColour(scene, col, row);
      if (!carried) continue;
      const sprite = scale.sprite(carryName(scene.options.turned, hash32(seed, col, row, 202) & 1), 1, carried);
      const [x, y] = stitchCorner(ctx, col, row);
      blitSprite(ctx.picture, sprite, x, y, ctx.box, stitchLight(ctx, x + g.cw / 2, y + g.ch / 2));
    }
  }
}
