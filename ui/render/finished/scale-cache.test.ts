import { describe, expect, it } from "vitest";
import { randomChart } from "../testing/random-chart";
import { SCALE_COLOUR_BYTES, ScaleCache } from "./scale-cache";
import { makeScene, sceneGeometry } from "./scene";

describe("the sprites of a scale", () => {
  it("drop the least recently used past the budget and keep the memory within it", () => {
    const scene = makeScene({ ...randomChart(20, 20, 4), craft: "graphghan" }, {});
    const cache = new ScaleCache(scene, sceneGeometry(scene, 48));
    cache.prepare();
    const maskBytes = cache.bytes;
    const colour = (k: number) => ({ r: k & 255, g: k >> 8, b: 7 });
    const first = cache.stitchSprite(0, 0, 1, colour(0));
    const kept = cache.stitchSprite(0, 1, 1.2, colour(0));
    const spriteBytes = first.w * first.h * 5;
    let most = 0;
    for (let k = 1; k <= Math.ceil(SCALE_COLOUR_BYTES / spriteBytes) + 10; k++) {
      cache.stitchSprite(0, 0, 1, colour(k));
      // the sprite in use stays the same object while older ones go
      expect(cache.stitchSprite(0, 1, 1.2, colour(0))).toBe(kept);
      most = Math.max(most, cache.bytes - maskBytes);
    }
    expect(most).toBeLessThanOrEqual(SCALE_COLOUR_BYTES + spriteBytes);
    expect(cache.bytes - maskBytes).toBeLessThan(SCALE_COLOUR_BYTES);
    const again = cache.stitchSprite(0, 0, 1, colour(0));
    expect(again).not.toBe(first);
    expect(again.rgba).toEqual(first.rgba);
  });
});
