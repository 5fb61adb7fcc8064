// Stamping, for the reduced picture and large pictures: each colour's stitches
// are painted once per size into a 10 × 10 texture, and every chart cell
// copies one texture cell of its orientation, chosen by hash.
import type { Rgb } from "../../base/vocabulary";
import { blendPixel, newRgbaImage } from "../raster/picture";
import { hash32 } from "../raster/random";
import { lightAt } from "./blit";
import { paintFabric } from "./fabric";
import { pieceGeometry, type PieceGeometry } from "./geometry";
import { lightAtPoint } from "./light";
import { FABRIC_COLOUR } from "./options";
import { paintCells, type CellRange } from "./paint";
import type { PaintContext } from "./paint-context";
import { FinishedPalette, packRgb } from "./palette";
import type { ScaleCache, StampTexture } from "./scale-cache";
import type { FinishedScene } from "./scene";

const TEXTURE_CELLS = 10;

/** Stamps stand in for stitches only on plain grids of models that leave empty cells bare and lay no loom. */
export const stampsAllowed = (scene: FinishedScene, g: PieceGeometry): boolean =>
  !scene.model.drawsEmpty && g.offset === undefined && scene.model.ground !== "loom";

/** Paints the texture of one colour (none: the bare ground) at the scale's size. */
function paintTexture(scene: FinishedScene, scale: ScaleCache, key: number, colour: Rgb | null): StampTexture {
  const grid = { cols: TEXTURE_CELLS, rows: TEXTURE_CELLS, cellAspect: scene.source.grid.cellAspect };
  const g = pieceGeometry(grid, scale.geometry.c, 0, [0, 0, 0, 0], false);
  const picture = newRgbaImage(g.width, g.height, undefined, 0);
  const source = {
    grid,
    cells: new Uint16Array(TEXTURE_CELLS * TEXTURE_CELLS).fill(colour ? 1 : 0),
    palette: colour ? [{ key: 1, rgb: colour, symbolId: "", abbrev: "" }] : [],
  };
  const seed = hash32(scene.options.seed, key, 126);
  const textureScene: FinishedScene = {
    ...scene,
    source,
    options: { ...scene.options, seed, drape: false, edge: { kind: "plain" } },
    carries: false,
    palette: new FinishedPalette(source),
  };
  const box = [0, 0, g.width, g.height] as const;
  if (scene.model.ground === "fabric") {
    const fabric = scene.source.fabric?.color ?? FABRIC_COLOUR;
    paintFabric(picture, g, 0, 0, box, () => [0, g.width], {
      colour: fabric,
      seed,
      tiles: scale.fabricTiles,
      light: null,
    });
  }
  const texCtx: PaintContext = {
    scene: textureScene,
    scale,
    g,
    picture,
    offX: 0,
    offY: 0,
    box,
    field: null,
    map: null,
  };
  paintCells(texCtx, { c0: 0, c1: TEXTURE_CELLS - 1, r0: 0, r1: TEXTURE_CELLS - 1 });
  const byOrientation: [number, number][][] = Array.from({ length: scene.model.orientations }, () => []);
  for (let row = 1; row <= 8; row++)
    for (let col = 1; col <= 8; col++)
      byOrientation[scene.model.orientation(col, row, false, TEXTURE_CELLS)].push([col, row]);
  const first = byOrientation.find((group) => group.length > 0) ?? [[1, 1]];
  return {
    width: g.width,
    height: g.height,
    data: picture.data,
    groups: byOrientation.map((group) => (group.length > 0 ? group : first)),
  };
}

/** Copies a texture cell into every visible cell with a colour (every cell on fabric), lit when draped. */
export function stampCells(ctx: PaintContext, { c0, c1, r0, r1 }: CellRange): void {
  const { scene, scale, g, picture, box, offX, offY } = ctx;
  const { model, palette } = scene;
  const cells = scene.source.cells;
  const seed = scene.options.seed;
  const fabric = model.ground === "fabric";
  const data = picture.data;
  const width = picture.width;
  const perStitch = ctx.field?.perStitch ?? false;
  const map = ctx.map && !perStitch ? ctx.map : null;
  // Stamped grids are never staggered: a cell's box is ox + round(col × cw) to the next one.
  const lefts = new Int32Array(c1 - c0 + 2);
  for (let i = 0; i < lefts.length; i++) lefts[i] = g.ox + Math.round((c0 + i) * g.cw) + offX;
  const textureOf = (colour: Rgb | null): StampTexture => {
    const key = colour ? packRgb(colour) : -1;
    return scale.texture(key, () => paintTexture(scene, scale, key, colour));
  };
  // Textures of plain keys, looked up once per call (null: the key shows nothing).
  const byKey: (StampTexture | null | undefined)[] = [];
  for (let row = r0; row <= r1; row++) {
    const top = g.oy + Math.round(row * g.ch) + offY;
    const y0 = Math.max(box[1], top);
    const y1 = Math.min(box[3], g.oy + Math.round((row + 1) * g.ch) + offY);
    if (y1 <= y0) continue;
    for (let col = c0; col <= c1; col++) {
      const left = lefts[col - c0];
      const x0 = Math.max(box[0], left);
      const x1 = Math.min(box[2], lefts[col - c0 + 1]);
      if (x1 <= x0) continue;
      const key = cells[row * g.cols + col];
      let texture: StampTexture | null | undefined;
      if (palette.isVariegated(key)) texture = textureOf(palette.colourOf(key, col, row));
      else {
        texture = byKey[key];
        if (texture === undefined) {
          const colour = palette.colourOf(key, col, row);
          texture = colour || fabric ? textureOf(colour) : null;
          byKey[key] = texture;
        }
      }
      if (!texture) continue;
      const group = texture.groups[model.orientations === 1 ? 0 : model.orientation(col, row, key === 0, g.rows)];
      const [tc, tr] = group[hash32(seed, col, row, 60) % group.length];
      const dx = Math.round(tc * g.cw) - left;
      const dy = Math.round(tr * g.ch) - top;
      const single =
        perStitch && ctx.field
          ? Math.round(lightAtPoint(ctx.field, left - offX + g.cw / 2, top - offY + g.ch / 2) * 256)
          : 256;
      for (let y = y0; y < y1; y++) {
        const sy = y + dy;
        if (sy >= texture.height) break;
        let at = (y * width + x0) * 4;
        for (let x = x0; x < x1; x++, at += 4) {
          const sx = x + dx;
          if (sx >= texture.width) break;
          const s = (sy * texture.width + sx) * 4;
          const a = texture.data[s + 3];
          if (a === 0) continue;
          const f = map ? Math.round(lightAt(map, x, y) * 256) : single;
          const r = f === 256 ? texture.data[s] : Math.min(255, (texture.data[s] * f) >> 8);
          const gg = f === 256 ? texture.data[s + 1] : Math.min(255, (texture.data[s + 1] * f) >> 8);
          const b = f === 256 ? texture.data[s + 2] : Math.min(255, (texture.data[s + 2] * f) >> 8);
          if (a === 255) {
            data[at] = r;
            data[at + 1] = gg;
            data[at + 2] = b;
            data[at + 3] = 255;
          } else blendPixel(data, at, r, gg, b, a / 255);
        }
      }
    }
  }
}

/**
 * Paints the textures of every palette colour (and the bare fabric) ahead
 * of stamping, until the deadline passes (checked after each but the
 * first); true when all exist. The reduced picture's first bands would
 * otherwise paint them all at once.
 */
export function prepareTextures(scene: FinishedScene, scale: ScaleCache, deadline?: number): boolean {
  if (!stampsAllowed(scene, scale.geometry)) return true;
  const colours = new Map<number, Rgb | null>();
  if (scene.model.ground === "fabric") colours.set(-1, null);
  for (const entry of scene.source.palette)
    for (const rgb of entry.variegated && entry.variegated.length > 0 ? entry.variegated : [entry.rgb])
      colours.set(packRgb(rgb), rgb);
  let painted = 0;
  for (const [key, colour] of colours) {
    if (scale.hasTexture(key)) continue;
    if (deadline !== undefined && painted > 0 && performance.now() > deadline) return false;
    scale.texture(key, () => paintTexture(scene, scale, key, colour));
    painted++;
  }
  return true;
}
