// Every stitch model by name, the masks of one cell as the finished look
// builds them, and a contact sheet laying each model out at several sizes,
// for tests, the bench and review by eye.
import { hash32 } from "../raster/random";
import { colourMask, type YarnSprite } from "../yarn/colour";
import { chooseYarnModel } from "../yarn/looks";
import { rasterizeMask, supersamplingFor, type YarnMask } from "../yarn/mask";
import type { YarnModel } from "../yarn/model";
import { randomStream } from "../raster/random";

const row = (rowStitch: string, turned?: "left" | "right") =>
  chooseYarnModel({ craft: "graphghan", rowStitch, turned, cols: 10 });

/** Each model with its mask key, named for reports. */
export const NAMED_YARN_MODELS: readonly {
  readonly name: string;
  readonly model: YarnModel;
  readonly maskKey: number;
}[] = [
  { name: "cross", ...chooseYarnModel({ craft: "crossStitch" }) },
  { name: "crochet sc", ...row("sc") },
  { name: "crochet hdc", ...row("hdc") },
  { name: "crochet sc turned left", ...row("sc", "left") },
  { name: "crochet hdc turned right", ...row("hdc", "right") },
  { name: "tunisian", ...chooseYarnModel({ craft: "tunisian" }) },
  { name: "c2c", ...chooseYarnModel({ craft: "c2c" }) },
  { name: "filet", ...chooseYarnModel({ craft: "filet" }) },
  { name: "granny", ...chooseYarnModel({ craft: "grannyPixel" }) },
  { name: "knit", ...chooseYarnModel({ craft: "knitStranded" }) },
  { name: "bead", ...chooseYarnModel({ craft: "beadLoom" }) },
  { name: "beadUpright", ...chooseYarnModel({ craft: "beadBrick" }) },
  { name: "drill", ...chooseYarnModel({ craft: "diamondPainting" }) },
  { name: "weave", ...chooseYarnModel({ craft: "weaving" }) },
];

/** The mask of one variant and orientation at w × h, from the stream the finished look seeds with seed, mask key, variant and orientation. */
export function stitchMask(
  model: YarnModel,
  maskKey: number,
  seed: number,
  variant: number,
  orientation: number,
  w: number,
  h: number,
): YarnMask {
  const rng = randomStream(hash32(seed, maskKey, variant, orientation));
  return rasterizeMask(model.build(w, h, variant, orientation, rng), supersamplingFor(Math.min(w, h)));
}

export interface SheetPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray<ArrayBuffer>;
}

/** Lays a premultiplied sprite with its shadow over an opaque picture at (x, y). */
function composite(
  picture: SheetPicture,
  sprite: YarnSprite,
  x: number,
  y: number,
  clip: readonly [number, number, number, number],
): void {
  for (let j = 0; j < sprite.h; j++) {
    const py = y + sprite.oy + j;
    if (py < clip[1] || py >= clip[3]) continue;
    for (let i = 0; i < sprite.w; i++) {
      const px = x + sprite.ox + i;
      if (px < clip[0] || px >= clip[2]) continue;
      const s = 4 * (j * sprite.w + i);
      const d = 4 * (py * picture.width + px);
      const keep = ((255 - sprite.shadow[j * sprite.w + i]) / 255) * ((255 - sprite.rgba[s + 3]) / 255);
      for (let c = 0; c < 3; c++) picture.data[d + c] = sprite.rgba[s + c] + picture.data[d + c] * keep;
    }
  }
}

const SIZES = [8, 24, 48];
const BLOCK_COLS = 3;
const BLOCK_ROWS = 2;
const GAP = 12;
const COLOUR = { r: 196, g: 84, b: 62 };
const BACKGROUND = [236, 232, 224];

/**
 * One line per model and orientation; on each line a block of 3 × 2 cells at
 * 8, 24 and 48 pixels, variants picked per cell as the finished look picks
 * them, rows drawn in the model's order, clipped to the block.
 */
export function yarnContactSheet(seed = 5707716): SheetPicture {
  const lines = NAMED_YARN_MODELS.flatMap((entry) =>
    Array.from({ length: entry.model.orientations }, (_, o) => ({ ...entry, orientation: o })),
  );
  const lineHeight = BLOCK_ROWS * SIZES[SIZES.length - 1] + GAP;
  const width = GAP + SIZES.reduce((sum, z) => sum + BLOCK_COLS * z + GAP, 0);
  const height = GAP + lines.length * lineHeight;
  const picture: SheetPicture = { width, height, data: new Uint8ClampedArray(width * height * 4) };
  for (let i = 0; i < width * height; i++) picture.data.set([...BACKGROUND, 255], 4 * i);
  lines.forEach(({ model, maskKey, orientation }, line) => {
    let left = GAP;
    for (const z of SIZES) {
      const top = GAP + line * lineHeight;
      const clip = [left, top, left + BLOCK_COLS * z, top + BLOCK_ROWS * z] as const;
      const sprites = new Map<number, YarnSprite>();
      const rows = model.rowOrder === "bottomUp" ? [1, 0] : [0, 1];
      for (const r of rows) {
        for (let c = 0; c < BLOCK_COLS; c++) {
          const variant = hash32(seed, c, r, 81) % model.variants;
          let sprite = sprites.get(variant);
          if (!sprite) {
            sprite = colourMask(stitchMask(model, maskKey, seed, variant, orientation, z, z), COLOUR, 1);
            sprites.set(variant, sprite);
          }
          composite(picture, sprite, left + c * z, top + r * z, clip);
        }
      }
      left += BLOCK_COLS * z + GAP;
    }
  });
  return picture;
}
