// The finishing edges drawn over the piece: crochet border rounds and fringe
// tassels, each from its prepared masks, placed, drape-shifted and lit.
import type { Rgb } from "../../base/vocabulary";
import { toLinear, toSrgbByte } from "../raster/linear";
import { hash32 } from "../raster/random";
import type { EdgeSide } from "../yarn/edges";
import { blitSprite } from "./blit";
import { fringeLengthCells, type PixelBox } from "./geometry";
import { FABRIC_COLOUR } from "./options";
import { drapeShift } from "./light";
import { fillLit, stitchLight, type PaintContext } from "./paint-context";

const TINTS = [0.95, 1, 1.05];
const SIDE_INDEX: Record<EdgeSide, number> = { top: 1, left: 2, right: 3, bottom: 4 };

/** The ground under a stitch colour: the colour at a fifth of its linear light. */
export const underColour = (c: Rgb): Rgb => ({
  r: toSrgbByte(toLinear(c.r) * 0.2),
  g: toSrgbByte(toLinear(c.g) * 0.2),
  b: toSrgbByte(toLinear(c.b) * 0.2),
});

/** The drape shift of what lies over the chart cell nearest a target point; none undraped. */
function shiftAt(ctx: PaintContext, x: number, y: number): readonly [number, number] {
  if (!ctx.field) return [0, 0];
  const { g } = ctx;
  const col = Math.min(g.cols - 1, Math.max(0, Math.floor((x - ctx.offX - g.ox) / g.cw)));
  const row = Math.min(g.rows - 1, Math.max(0, Math.floor((y - ctx.offY - g.oy) / g.ch)));
  return drapeShift(ctx.scene.options.seed, g, col, row);
}

/** The ring between the piece box and the outline in the border's ground colour. */
export function paintBorderRing(ctx: PaintContext, rounds: number, colour: Rgb): void {
  const { g, offX, offY } = ctx;
  const grow = Math.round(rounds * g.yarn);
  const [X0, Y0, X1, Y1] = [g.box[0] + offX, g.box[1] + offY, g.box[2] + offX, g.box[3] + offY];
  const ground = underColour(colour);
  const light = ctx.map;
  const bands: PixelBox[] = [
    [X0 - grow, Y0 - grow, X1 + grow, Y0],
    [X0 - grow, Y1, X1 + grow, Y1 + grow],
    [X0 - grow, Y0, X0, Y1],
    [X1, Y0, X1 + grow, Y1],
  ];
  for (const band of bands) fillLit(ctx, band, ground, light);
}

/** Border rounds from the inside out: rows along the top and bottom, columns down the sides. */
export function paintBorder(ctx: PaintContext, rounds: number, colour: Rgb): void {
  const { g, offX, offY, box, scale } = ctx;
  const y = g.yarn;
  const f = 1.125 * y;
  const margin = 1.2 * y;
  const [X0, Y0, X1, Y1] = [g.box[0] + offX, g.box[1] + offY, g.box[2] + offX, g.box[3] + offY];
  const seed = ctx.scene.options.seed;
  for (let e = 0; e < rounds; e++) {
    const inner = e * y;
    const outer = (e + 1) * y;
    const lines: { side: EdgeSide; start: number; length: number; at: number; across: boolean }[] = [
      { side: "top", start: X0 - outer, length: X1 - X0 + 2 * outer, at: Y0 - outer, across: true },
      { side: "left", start: Y0 - inner, length: Y1 - Y0 + 2 * inner, at: X0 - outer, across: false },
      { side: "right", start: Y0 - inner, length: Y1 - Y0 + 2 * inner, at: X1 + inner, across: false },
      { side: "bottom", start: X0 - outer, length: X1 - X0 + 2 * outer, at: Y1 + inner, across: true },
    ];
    for (const line of lines) {
      const n = Math.max(1, Math.round(line.length / f));
      const step = line.length / n;
      for (let k = 0; k < n; k++) {
        const along = line.start + k * step;
        const [x, yy] = line.across ? [along, line.at] : [line.at, along];
        const [w, h] = line.across ? [step, y] : [y, step];
        if (x + w + margin < box[0] || x - margin > box[2] || yy + h + margin < box[1] || yy - margin > box[3])
          continue;
        const hk = hash32(e, SIDE_INDEX[line.side], k);
        const variant = hash32(seed, hk, 176) % 3;
        const tint = TINTS[hash32(seed, hk, 177) % 3];
        const sprite = scale.sprite(`b|${line.side}|${variant}`, tint, colour);
        const [dx, dy] = shiftAt(ctx, x + w / 2, yy + h / 2);
        const px = Math.round(x) + dx;
        const py = Math.round(yy) + dy;
        blitSprite(ctx.picture, sprite, px, py, box, stitchLight(ctx, px + w / 2, py + h / 2));
      }
    }
  }
}

/** Tassels along the fringed sides, each coloured like the edge cell it hangs from. */
export function paintFringe(ctx: PaintContext, length: "short" | "long", edgeColour: Rgb | undefined): void {
  const { g, offX, offY, box, scale, scene } = ctx;
  const seed = scene.options.seed;
  const reach = fringeLengthCells(length) * g.yarn * 1.2 + 2 * g.yarn;
  const fallback = scene.model.ground === "fabric" ? FABRIC_COLOUR : null;
  for (const side of scene.fringeSides) {
    const ends = side === "left" || side === "right";
    const count = Math.ceil((ends ? g.rows : g.cols) / 2);
    for (let j = 0; j < count; j++) {
      const line = Math.min((ends ? g.rows : g.cols) - 1, 2 * j);
      const col = ends ? (side === "left" ? 0 : g.cols - 1) : line;
      const row = ends ? line : side === "top" ? 0 : g.rows - 1;
      const colour = edgeColour ?? scene.palette.colourAt(col, row) ?? fallback;
      if (!colour) continue;
      const x = ends
        ? side === "left"
          ? g.box[0]
          : g.box[2]
        : g.ox + Math.min(g.chartW - 0.5 * g.cw, (2 * j + 1) * g.cw);
      const y = ends
        ? g.oy + Math.min(g.chartH - 0.5 * g.ch, (2 * j + 1) * g.ch)
        : side === "top"
          ? g.box[1]
          : g.box[3];
      const ax = Math.round(x + offX);
      const ay = Math.round(y + offY);
      if (ax + reach < box[0] || ax - reach > box[2] || ay + reach < box[1] || ay - reach > box[3]) continue;
      const index = j + (side === "right" || side === "bottom" ? 100_000 : 0);
      const variant = hash32(seed, index, side.length, 247) % 4;
      const tint = TINTS[hash32(seed, index, side.length, 248) % 3];
      const sprite = scale.sprite(`t|${side}|${variant}|${length}`, tint, colour);
      if (ax + sprite.ox + sprite.w <= box[0] || ax + sprite.ox >= box[2]) continue;
      if (ay + sprite.oy + sprite.h <= box[1] || ay + sprite.oy >= box[3]) continue;
      blitSprite(ctx.picture, sprite, ax, ay, box, stitchLight(ctx, ax, ay));
    }
  }
}
