import { describe, expect, it } from "vitest";
import { CLEAR, WHITE, solid, type Rgba } from "../testing/pictures";
import type { RgbaPicture } from "../types";
import { composePictures } from "./compose-pictures";
import {
  arrangePictures,
  canAddPicture,
  clampPlace,
  compositionKey,
  compositionPlan,
  compositionSize,
  isArranged,
  movePicture,
  rotatePlace,
  type ComposeLayer,
  type PictureLayer,
} from "./layers";

const layer = (id: number, width: number, height: number, more: Partial<PictureLayer> = {}): PictureLayer => ({
  id,
  name: `picture ${id}`,
  width,
  height,
  display: null,
  displayWidth: width,
  displayHeight: height,
  place: { x: 0, y: 0, width: 1, height: 1 },
  fit: "cover",
  opacity: 1,
  blend: "normal",
  ...more,
});

const pixel = (p: RgbaPicture, x: number, y: number) => [
  ...p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4),
];
const planLayer = (
  id: number,
  x: number,
  y: number,
  width: number,
  height: number,
  more: Partial<ComposeLayer> = {},
): ComposeLayer => ({
  id,
  x,
  y,
  width,
  height,
  fit: "cover",
  opacity: 1,
  blend: "normal",
  ...more,
});

describe("arranging pictures", () => {
  it("puts 1000 × 500 and 500 × 500 side by side in widths 2/3 and 1/3, aspect 3", () => {
    const { layers, aspect } = arrangePictures([layer(1, 1000, 500), layer(2, 500, 500)], "row");
    expect(aspect).toBeCloseTo(3, 12);
    expect(layers[0].place.width).toBeCloseTo(2 / 3, 12);
    expect(layers[1].place).toEqual({
      x: expect.closeTo(2 / 3, 12),
      y: 0,
      width: expect.closeTo(1 / 3, 12),
      height: 1,
    });
  });

  it("stacks them one above the other in heights by 1 / aspect", () => {
    const { layers, aspect } = arrangePictures([layer(1, 1000, 500), layer(2, 500, 500)], "column");
    expect(aspect).toBeCloseTo(1 / 1.5, 12);
    expect(layers.map((l) => l.place.height)).toEqual([expect.closeTo(1 / 3, 12), expect.closeTo(2 / 3, 12)]);
  });

  it("puts five pictures in three columns and two rows, the sixth cell empty", () => {
    const { layers, aspect } = arrangePictures(
      [1, 2, 3, 4, 5].map((id) => layer(id, 100, 100)),
      "grid",
    );
    expect(layers.map((l) => [l.place.x, l.place.y])).toEqual([
      [0, 0],
      [1 / 3, 0],
      [2 / 3, 0],
      [0, 0.5],
      [1 / 3, 0.5],
    ]);
    expect(aspect).toBeCloseTo(1.5, 12);
  });

  it("fades stacked pictures after the first to 0.5 and gives opacity 1 back in a row", () => {
    const three = [layer(1, 100, 50), layer(2, 100, 100), layer(3, 100, 100, { opacity: 0.3 })];
    const stacked = arrangePictures(three, "stack");
    expect(stacked.aspect).toBe(2);
    expect(stacked.layers.map((l) => [l.opacity, l.autoFaded ?? false])).toEqual([
      [1, false],
      [0.5, true],
      [0.3, false],
    ]);
    expect(isArranged(stacked.layers, "stack")).toBe(true);
    expect(isArranged(stacked.layers, "row")).toBe(false);
    const row = arrangePictures(stacked.layers, "row");
    expect(row.layers.map((l) => l.opacity)).toEqual([1, 1, 0.3]);
  });

  it("has nothing to arrange without pictures", () => {
    expect(arrangePictures([], "grid")).toEqual({ layers: [], aspect: 1 });
  });
});

describe("picture limits", () => {
  const twelve = Array.from({ length: 12 }, (_, i) => layer(i + 1, 10, 10));

  it.each([
    ["a 13th picture", "tooMany", twelve, 1, 1],
    ["a 12th picture", null, twelve.slice(1), 1, 1],
    ["a big picture that fits once scaled to 2,000 pixels", null, [layer(1, 5000, 5000)], 8000, 8000],
    ["a picture past 32 megapixels together", "setTooBig", [layer(1, 5000, 5000), layer(2, 2000, 1501)], 2000, 2000],
    ["a picture reaching exactly 32 megapixels", null, [layer(1, 5000, 5000), layer(2, 2000, 1500)], 2000, 2000],
  ] as const)("%s: %s", (_name, expected, layers, width, height) => {
    expect(canAddPicture(layers, width, height)).toBe(expected);
  });
});

describe("plans", () => {
  it.each([
    [
      { x: 0.9, y: -1, width: 0.5, height: 0.01 },
      { x: 0.5, y: 0, width: 0.5, height: 0.04 },
    ],
    [
      { x: Number.NaN, y: 0.2, width: Number.POSITIVE_INFINITY, height: 2 },
      { x: 0, y: 0, width: 1, height: 1 },
    ],
  ])("clamps %j to %j", (place, expected) => {
    expect(clampPlace(place)).toEqual(expected);
  });

  it("sizes the combination so no picture shrinks, at most 3,000 pixels long", () => {
    const { layers, aspect } = arrangePictures([layer(1, 1000, 500), layer(2, 500, 500)], "row");
    expect(compositionSize(layers, aspect)).toEqual({ width: 1500, height: 500 });
    const big = arrangePictures([layer(1, 4000, 2000), layer(2, 2000, 2000)], "row");
    expect(compositionSize(big.layers, big.aspect)).toEqual({ width: 3000, height: 1000 });
  });

  it("keys a plan by its size and layers to two decimals", () => {
    const plan = compositionPlan(
      [layer(7, 10, 10, { place: { x: 0.5, y: 0, width: 0.5, height: 1 }, opacity: 0.333 })],
      { width: 101, height: 50 },
    );
    expect(plan.layers[0]).toEqual(planLayer(7, 50.5, 0, 50.5, 50, { opacity: 0.333 }));
    expect(compositionKey(plan)).toBe("101|50|7:50.5,0,50.5,50,cover,0.33,normal");
  });

  it("turns places with the picture, and four turns come back", () => {
    const place = { x: 0.1, y: 0.2, width: 0.3, height: 0.4 };
    expect(rotatePlace(place, 1)).toEqual({ x: expect.closeTo(0.4, 12), y: 0.1, width: 0.4, height: 0.3 });
    let turned = place;
    for (let i = 0; i < 4; i++) turned = rotatePlace(turned, 1);
    for (const k of ["x", "y", "width", "height"] as const) expect(turned[k]).toBeCloseTo(place[k], 12);
  });

  it("moves a picture forward or back, and not past the ends", () => {
    const layers = [layer(1, 1, 1), layer(2, 1, 1), layer(3, 1, 1)];
    expect(movePicture(layers, 1, 1).map((l) => l.id)).toEqual([2, 1, 3]);
    expect(movePicture(layers, 3, 1).map((l) => l.id)).toEqual([1, 2, 3]);
    expect(movePicture(layers, 1, -1).map((l) => l.id)).toEqual([1, 2, 3]);
  });
});

describe("combining pictures", () => {
  const RED: Rgba = [200, 0, 0, 255];
  const GREY: Rgba = [128, 128, 128, 255];

  it("draws two pictures side by side into their frames", () => {
    const out = composePictures(
      new Map([
        [1, solid(4, 2, RED)],
        [2, solid(2, 2, WHITE)],
      ]),
      { width: 6, height: 2, layers: [planLayer(1, 0, 0, 4, 2), planLayer(2, 4, 0, 2, 2)] },
    );
    expect(pixel(out, 3, 1)).toEqual([...RED]);
    expect(pixel(out, 4, 1)).toEqual([...WHITE]);
  });

  it("leaves transparent margins around a contained picture, and cover clips to the frame", () => {
    const pictures = new Map([[1, solid(2, 1, RED)]]);
    const contained = composePictures(pictures, {
      width: 4,
      height: 4,
      layers: [planLayer(1, 0, 0, 4, 4, { fit: "contain" })],
    });
    expect(pixel(contained, 1, 0)).toEqual([...CLEAR]);
    expect(pixel(contained, 1, 2)).toEqual([...RED]);
    const covered = composePictures(pictures, { width: 8, height: 4, layers: [planLayer(1, 2, 0, 4, 4)] });
    expect(pixel(covered, 1, 2)[3]).toBe(0);
    expect(pixel(covered, 2, 2)).toEqual([...RED]);
    expect(pixel(covered, 6, 2)[3]).toBe(0);
  });

  it.each([
    ["normal", [200, 0, 0, 255]],
    ["multiply", [100, 0, 0, 255]],
    ["screen", [228, 128, 128, 255]],
  ] as const)("blends %s over grey", (blend, expected) => {
    const pictures = new Map([
      [1, solid(1, 1, GREY)],
      [2, solid(1, 1, RED)],
    ]);
    const out = composePictures(pictures, {
      width: 1,
      height: 1,
      layers: [planLayer(1, 0, 0, 1, 1), planLayer(2, 0, 0, 1, 1, { blend })],
    });
    expect(pixel(out, 0, 0)).toEqual(expected);
  });

  it("multiplies over a transparent place as drawing the picture unchanged, and fades by opacity", () => {
    const pictures = new Map([[2, solid(1, 1, RED)]]);
    const multiplied = composePictures(pictures, {
      width: 1,
      height: 1,
      layers: [planLayer(2, 0, 0, 1, 1, { blend: "multiply" })],
    });
    expect(pixel(multiplied, 0, 0)).toEqual([...RED]);
    const faded = composePictures(pictures, {
      width: 1,
      height: 1,
      layers: [planLayer(2, 0, 0, 1, 1, { opacity: 0.5 })],
    });
    expect(pixel(faded, 0, 0)).toEqual([200, 0, 0, 128]);
  });

  it("averages a shrunk picture over each box, weighting colour by alpha", () => {
    const picture = solid(4, 1, RED);
    picture.data.set(CLEAR, 4);
    picture.data.set(WHITE, 8);
    const out = composePictures(new Map([[1, picture]]), {
      width: 2,
      height: 1,
      layers: [planLayer(1, 0, 0, 2, 0.5, { fit: "contain" })],
    });
    expect(pixel(out, 0, 0)).toEqual([200, 0, 0, 128]);
    expect(pixel(out, 1, 0)).toEqual([228, 128, 128, 255]);
  });

  it("skips missing pictures and layers with no opacity", () => {
    const out = composePictures(new Map([[1, solid(1, 1, RED)]]), {
      width: 1,
      height: 1,
      layers: [planLayer(9, 0, 0, 1, 1), planLayer(1, 0, 0, 1, 1, { opacity: 0 })],
    });
    expect(pixel(out, 0, 0)).toEqual([...CLEAR]);
  });
});
