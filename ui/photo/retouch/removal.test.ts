import { describe, expect, it } from "vitest";
import { dilateMask } from "../masks/mask";
import type { PictureMask, RgbaPicture } from "../types";
import { filledCrop, paintGrid, removalCrop } from "./removal";

const GREY = [128, 128, 128, 255] as const;
const RED = [255, 0, 0, 255] as const;

function solid(width: number, height: number, color: readonly number[] = GREY): RgbaPicture {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i++) data.set(color, i * 4);
  return { width, height, data };
}

/** A grid with the cells [x0..x1] × [y0..y1] painted. */
function painted(width: number, height: number, [x0, y0, x1, y1]: readonly number[]): PictureMask {
  const data = new Uint8Array(width * height);
  for (let y = y0; y <= y1; y++) data.fill(2, y * width + x0, y * width + x1 + 1);
  return { width, height, data };
}

const placeOf = (crop: ReturnType<typeof removalCrop>) =>
  crop && [crop.x, crop.y, crop.picture.width, crop.picture.height];

describe("the crop a fill sends", () => {
  it.each([
    // picture, painted cells, edges → x, y, width, height of the crop
    [
      "a small spot: the spot widened by one pixel, then 96 on every side",
      [1000, 600],
      [500, 300, 500, 300],
      0,
      [403, 203, 195, 195],
    ],
    ["a spot at the picture's edge gets fewer", [1000, 600], [10, 0, 10, 0], 0, [0, 0, 108, 98]],
    // cells 300..697 widened to 400 pixels: a margin of 399
    ["a region 400 wide", [1000, 1000], [300, 500, 697, 500], 0, [0, 100, 1000, 801]],
    // half a grid cell a pixel: each cell covers two pixels, widened by two
    ["a coarser grid", [2048, 1024], [100, 100, 100, 100], 0, [102, 102, 198, 198]],
    ["with a little of the edges", [2048, 1024], [100, 100, 100, 100], 0.006, [90, 90, 222, 222]],
  ])("%s", (_, [w, h], cells, edges, expected) => {
    const grid = paintGrid(w, h);
    expect(placeOf(removalCrop(solid(w, h), painted(grid.width, grid.height, cells), edges))).toEqual(expected);
  });

  it("samples and widens as the whole picture would, and nothing painted sends nothing", () => {
    const [w, h] = [1100, 700];
    const grid = paintGrid(w, h);
    expect([grid.width, grid.height]).toEqual([1024, 652]);
    const cells = painted(grid.width, grid.height, [400, 200, 430, 260]);
    cells.data.fill(2, 300 * grid.width + 600, 300 * grid.width + 603);
    const crop = removalCrop(solid(w, h), cells, 0.006)!;
    // the same done to the whole picture
    const full = new Uint8Array(w * h);
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++) {
        const at = Math.floor((y * grid.height) / h) * grid.width + Math.floor((x * grid.width) / w);
        if (cells.data[at]) full[y * w + x] = 255;
      }
    const widened = dilateMask({ width: w, height: h, data: full }, Math.round(0.006 * w) + Math.round(w / 1024));
    const cut = new Uint8Array(crop.mask.data.length);
    for (let y = 0; y < crop.mask.height; y++)
      for (let x = 0; x < crop.mask.width; x++)
        cut[y * crop.mask.width + x] = widened.data[(crop.y + y) * w + crop.x + x];
    expect(crop.mask.data).toEqual(cut);
    const set = (data: ArrayLike<number>) => Array.from(data).filter(Boolean).length;
    expect(set(widened.data)).toBe(set(cut));

    expect(removalCrop(solid(w, h), { ...grid, data: new Uint8Array(grid.width * grid.height) }, 0)).toBeNull();
  });

  it("changes only the masked pixels, and refuses a result of another size", () => {
    const crop = removalCrop(solid(300, 300), painted(300, 300, [150, 150, 150, 150]), 0)!;
    const after = filledCrop(crop, solid(crop.picture.width, crop.picture.height, RED));
    for (let i = 0; i < crop.mask.data.length; i++)
      expect([...after.data.subarray(i * 4, i * 4 + 4)]).toEqual(crop.mask.data[i] >= 128 ? RED : GREY);
    expect(() => filledCrop(crop, solid(10, 10, RED))).toThrow("size changed");
  });
});
