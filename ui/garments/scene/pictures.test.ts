// Garment scenes of drafted garments painted by the scene painter, kept as
// build/screenshots/garment-regions-*.png to look at: every garment covered
// at its default size, front and back; with one piece left out; and with a
// piece edited wider than drafted; and a few drafted with options that
// change their regions. And four garments as the print cover
// (1,400 pixels on the longer side) and the pattern maker's preview
// (700 × 600), front, back and both, whole and with a piece missing, kept as
// build/screenshots/garment-drafted-*.png.
import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import {
  coverPictureSize,
  drawGarmentScene,
  garmentSceneAspect,
  PATTERN_MAKER_PREVIEW,
  PRINT_COVER,
  type GarmentScene,
  type PieceChart,
  type SceneView,
} from "../../video/garment";
import { writePng } from "../../video/garment/testing";
import { buildGarmentScene, SCENE_GARMENTS } from "./index";
import { draftedSet, widened } from "./testing/sets";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const PAPER = { r: 250, g: 248, b: 244 };
const PREFIX = "garment-regions-";
const DRAFTED = "garment-drafted-";

/** A picture of the paper colour, in the form the painter paints into. */
function paper(width: number, height: number): Parameters<typeof drawGarmentScene>[0] {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < data.length; i += 4) data.set([PAPER.r, PAPER.g, PAPER.b, 255], i);
  return { width, height, data };
}

/** Whether two pictures hold the same pixels. */
function same(a: { readonly data: Uint8ClampedArray }, b: { readonly data: Uint8ClampedArray }): boolean {
  return Buffer.from(a.data.buffer).equals(Buffer.from(b.data.buffer));
}

/** The piece with the most stitches in front: the one left out and widened. */
function largestPiece(scene: GarmentScene): string {
  return scene.placements.front.reduce((best, placement) => (placement.n > best.n ? placement : best)).pieceId;
}

/** The pictures without one piece's. */
function without(pictures: ReadonlyMap<string, PieceChart>, piece: string): Map<string, PieceChart> {
  const left = new Map(pictures);
  left.delete(piece);
  return left;
}

/** Garments drafted with an option that changes their regions, pictured under their option's name. */
const OPTIONS: readonly (readonly [garmentId: string, name: string, input: Record<string, unknown>])[] = [
  ["varsity-jacket-mens", "finished-preview", { finishedPreview: 2 }],
  ["pullover-sweater-kids", "open-neck", { size: "3M" }],
  ["skirt-womens", "tiered", { skirtStyle: "tiered" }],
  ["lounge-pants-adult", "drawstring", { drawstring: true }],
  ["beanie-hat", "folded-brim", { brim: "folded" }],
];

// Whole pictures are painted here: on a loaded machine a case can take many seconds.
describe("pictures of drafted garments' scenes", { timeout: 60_000 }, () => {
  it("paints every covered garment whole, with a piece left out and with a piece widened", () => {
    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith(PREFIX))) rmSync(join(screenshots, old));
    for (const id of SCENE_GARMENTS) {
      const { set, pictures } = draftedSet(id);
      // The piece left out and the piece widened: the one with the most stitches in front.
      const piece = largestPiece(buildGarmentScene(set, pictures)!.scene);
      const wider = new Map(pictures).set(
        piece,
        widened(pictures.get(piece)!, Math.ceil(pictures.get(piece)!.cols / 3)),
      );
      for (const [name, given] of [
        ["whole", pictures],
        ["missing", without(pictures, piece)],
        ["wider", wider],
      ] as const) {
        const result = buildGarmentScene(set, given)!;
        expect(result).toBeDefined();
        const picture = paper(PATTERN_MAKER_PREVIEW.width, PATTERN_MAKER_PREVIEW.height);
        drawGarmentScene(picture, result.scene, result.scene.views.length > 1 ? "both" : "front", {
          margin: PATTERN_MAKER_PREVIEW.margin,
        });
        writePng(join(screenshots, `${PREFIX}${id}-${name}.png`), picture);
      }
    }
    // And garments drafted with the options that change their regions.
    for (const [id, name, input] of OPTIONS) {
      const { set, pictures } = draftedSet(id, input);
      const result = buildGarmentScene(set, pictures)!;
      expect(result.missing).toEqual([]);
      const picture = paper(PATTERN_MAKER_PREVIEW.width, PATTERN_MAKER_PREVIEW.height);
      drawGarmentScene(picture, result.scene, "both", { margin: PATTERN_MAKER_PREVIEW.margin });
      writePng(join(screenshots, `${PREFIX}${id}-${name}.png`), picture);
    }
    expect(readdirSync(screenshots).filter((f) => f.startsWith(PREFIX))).toHaveLength(
      SCENE_GARMENTS.length * 3 + OPTIONS.length,
    );
  });

  it.each([
    ["varsity-jacket-mens", {}],
    ["zip-hood-hoodie", { letterChest: "KNIT", letterSleeve: "C" }],
    ["fit-flare-dress-womens", {}],
    ["beanie-hat", {}],
  ] as const)("paints %s's views as the print cover and the preview, whole and with a piece missing", (id, input) => {
    const prefix = `${DRAFTED}${id}-`;
    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith(prefix))) rmSync(join(screenshots, old));
    let written = 0;
    const { set, pictures } = draftedSet(id, input);
    const whole = buildGarmentScene(set, pictures)!.scene;
    const piece = largestPiece(whole);
    const missing = buildGarmentScene(set, without(pictures, piece))!.scene;
    expect(missing.pieces.filter((p) => !p.present).map((p) => p.id)).toEqual([piece]);
    const views: SceneView[] = whole.views.length > 1 ? [...whole.views, "both"] : [...whole.views];
    for (const view of views) {
      const cover = coverPictureSize(garmentSceneAspect(whole, view));
      for (const [kind, width, height, margin] of [
        ["cover", cover.width, cover.height, PRINT_COVER.margin],
        ["preview", PATTERN_MAKER_PREVIEW.width, PATTERN_MAKER_PREVIEW.height, PATTERN_MAKER_PREVIEW.margin],
      ] as const) {
        const [painted, dashed] = [whole, missing].map((scene) => {
          const picture = paper(width, height);
          drawGarmentScene(picture, scene, view, { margin });
          return picture;
        });
        // something is painted, and where the missing piece shows, its dashed region is not the piece
        expect(same(painted, paper(width, height))).toBe(false);
        const shown = view === "back" ? whole.placements.back : whole.placements.front;
        expect(same(dashed, painted)).toBe(!shown.some((placement) => placement.pieceId === piece));
        writePng(join(screenshots, `${prefix}${view}-${kind}.png`), painted);
        writePng(join(screenshots, `${prefix}${view}-${kind}-missing.png`), dashed);
        written += 2;
      }
    }
    expect(readdirSync(screenshots).filter((f) => f.startsWith(prefix))).toHaveLength(written);
  });
});
