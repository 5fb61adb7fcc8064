// Garment scenes painted as the print cover (1,400 pixels on the longer side)
// and the pattern maker's preview (700 × 600), front, back and both, kept as
// build/screenshots/garment-scene-*.png to look at: every piece in its place,
// no gaps between neighbouring stitches, seams on the outlines.
import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { newRgbaImage } from "../../render";
import {
  coverPictureSize,
  drawGarmentScene,
  garmentSceneAspect,
  PATTERN_MAKER_PREVIEW,
  PRINT_COVER,
  type GarmentScene,
  type SceneView,
} from ".";
import { writePng } from "./testing";
import { beanieScene, fitAndFlareDressScene, varsityJacketScene, zipHoodieScene } from "./testing/scenes";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const PAPER = { r: 250, g: 248, b: 244 };

const GARMENTS: readonly (readonly [name: string, scene: GarmentScene])[] = [
  ["varsity-jacket", varsityJacketScene()],
  ["zip-hoodie", zipHoodieScene()],
  ["fit-and-flare-dress", fitAndFlareDressScene()],
  ["beanie", beanieScene()],
];
const VIEWS: readonly SceneView[] = ["front", "back", "both"];

// Whole pictures are painted here: on a loaded machine a case can take many seconds.
describe("pictures of garment scenes", { timeout: 60_000 }, () => {
  it("paints each garment's views as the cover and the preview", () => {
    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith("garment-scene-")))
      rmSync(join(screenshots, old));
    for (const [name, scene] of GARMENTS) {
      expect(scene.pieces.filter((p) => !p.present)).toHaveLength(1);
      for (const view of VIEWS) {
        const cover = coverPictureSize(garmentSceneAspect(scene, view));
        expect(Math.max(cover.width, cover.height)).toBe(PRINT_COVER.longSide);
        const sizes = [
          ["cover", cover.width, cover.height, PRINT_COVER.margin],
          ["preview", PATTERN_MAKER_PREVIEW.width, PATTERN_MAKER_PREVIEW.height, PATTERN_MAKER_PREVIEW.margin],
        ] as const;
        for (const [kind, width, height, margin] of sizes) {
          const picture = newRgbaImage(width, height, PAPER);
          drawGarmentScene(picture, scene, view, { margin });
          writePng(join(screenshots, `garment-scene-${name}-${view}-${kind}.png`), picture);
          // the corners lie in the margin
          for (const [x, y] of [
            [0, 0],
            [width - 1, height - 1],
          ])
            expect([...picture.data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)]).toEqual([250, 248, 244]);
        }
      }
    }
    expect(readdirSync(screenshots).filter((f) => f.startsWith("garment-scene-"))).toHaveLength(
      GARMENTS.length * VIEWS.length * 2,
    );
  });
});
