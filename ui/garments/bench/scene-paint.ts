// Times the scene painter on the men's varsity jacket drafted at 5X, its
// scene built by `buildGarmentScene` from the charts the pattern maker makes:
// both views as the 1,400-pixel print cover (target under 250 ms) and the
// front as the pattern maker's 700 × 600 preview (target under 40 ms).
// Yardstick: cairo replaying the painter's fills (bench-support's
// cairo-yardstick). Run through bench/garment-scene;
// GARMENT_SCENE_BENCH_RUNS changes the number of timed runs (default 15).
import { register } from "node:module";

register("./record-hooks.mjs", import.meta.url);
const { paper, versusCairo } = await import("../../bench-support/cairo-yardstick");
const { coverPictureSize, drawGarmentScene, garmentSceneAspect, PATTERN_MAKER_PREVIEW, PRINT_COVER } = await import(
  "../../video/garment"
);
const { buildGarmentScene } = await import("../scene");
const { draftedSet } = await import("../scene/testing/sets");
type SceneView = import("../../video/garment").SceneView;

const RUNS = Number(process.env.GARMENT_SCENE_BENCH_RUNS ?? 15);

const { set, pictures } = draftedSet("varsity-jacket-mens", { size: "5X" });
const built = buildGarmentScene(set, pictures);
if (!built || built.approximate || built.missing.length > 0) throw new Error("no exact scene of the 5X jacket");
const jacket = built.scene;

function bench(name: string, view: SceneView, width: number, height: number, margin: number) {
  return versusCairo(
    name,
    width,
    height,
    async () => {
      const picture = paper(width, height);
      const start = performance.now();
      drawGarmentScene(picture, jacket, view, { margin });
      return { picture, ms: performance.now() - start };
    },
    RUNS,
  );
}

const cover = coverPictureSize(garmentSceneAspect(jacket, "both"));
await bench("garment scene 5X jacket both views 1400 px", "both", cover.width, cover.height, PRINT_COVER.margin);
const { width, height, margin } = PATTERN_MAKER_PREVIEW;
await bench("garment scene 5X jacket front 700x600", "front", width, height, margin);
