import { describe, expect, it } from "vitest";
import { randomStream } from "../raster/random";
import { borderStitch, carriedStrand, fringeTassel } from "./edges";
import { chooseYarnModel } from "./looks";
import { rasterizeMask, type YarnMask } from "./mask";
import { crossModel } from "./models/cross";
import { filetModel } from "./models/filet";
import { NAMED_YARN_MODELS } from "../testing/yarn-sheet";
import type { Tube, YarnPrimitive } from "./primitives";

/** A stream that counts how many numbers were drawn from it. */
function countingStream(seed = 7) {
  const next = randomStream(seed);
  const stream = { draws: 0, rng: () => (stream.draws++, next()) };
  return stream;
}

const pixel = (mask: YarnMask, x: number, y: number) => {
  const at = (y - mask.oy) * mask.w + (x - mask.ox);
  return { a: mask.a[at], light: mask.l[at] / mask.a[at], shadow: mask.shadow[at] };
};

describe("the cross", () => {
  const [under, over] = crossModel.build(24, 24, 0, 0, randomStream(11)) as Tube[];
  const both = rasterizeMask([under, over], 1);
  const underAlone = rasterizeMask([under], 1);
  const overAlone = rasterizeMask([over], 1);

  it("lays the bottom-left to top-right leg first", () => {
    expect(under.points[0]).toBeLessThan(under.points[under.points.length - 2]);
    expect(under.points[1]).toBeGreaterThan(under.points[under.points.length - 1]);
    expect(over.points[1]).toBeLessThan(over.points[over.points.length - 1]);
  });

  it("shows the second leg where the legs cross", () => {
    const centre = pixel(both, 12, 12);
    expect(centre.a).toBeGreaterThan(0.99);
    expect(centre.light).toBeCloseTo(pixel(overAlone, 12, 12).light, 5);
  });

  it("darkens the first leg under the second leg's cast shadow", () => {
    // Pixels the first leg covers fully, outside the second leg, in its shadow.
    const shaded: [number, number][] = [];
    for (let y = 0; y < 24; y++)
      for (let x = 0; x < 24; x++) {
        const u = pixel(underAlone, x, y);
        const o = pixel(overAlone, x, y);
        if (u.a > 0.99 && !(o.a > 0.02) && o.shadow > 20) shaded.push([x, y]);
      }
    expect(shaded.length).toBeGreaterThan(0);
    for (const [x, y] of shaded)
      expect(pixel(both, x, y).light).toBeLessThan(pixel(underAlone, x, y).light * (1 - (0.5 * 0.62 * 20) / 255));
  });
});

describe("filet", () => {
  it.each([
    ["a filled cell draws a block", false, 0, 5, 0.15],
    ["an empty cell draws the open mesh", true, 1, 2, 0.1],
  ])("%s", (_name, empty, orientation, tubes, barRadius) => {
    expect(filetModel.orientation(3, 4, empty, 10)).toBe(orientation);
    const built = filetModel.build(20, 20, 0, orientation, randomStream(3)) as Tube[];
    expect(built).toHaveLength(tubes);
    expect(built[built.length - 1].r).toBeCloseTo(barRadius * 20);
  });

  it("draws empty cells, the mesh post at the right of the cell", () => {
    expect(filetModel.drawsEmpty).toBe(true);
    const [post] = filetModel.build(20, 20, 0, 1, randomStream(3)) as Tube[];
    expect(post.points[0] / 20).toBeCloseTo(0.88, 1);
  });
});

describe("random draws", () => {
  // The order of draws fixes which variant looks how: each build takes exactly this many numbers.
  it.each([
    ["cross", 0, 0, 14],
    ["crochet sc", 0, 0, 43],
    ["crochet sc", 0, 1, 43],
    ["crochet hdc", 0, 0, 43],
    ["crochet hdc", 0, 1, 53],
    ["crochet sc turned left", 0, 1, 43],
    ["tunisian", 0, 0, 6],
    ["c2c", 0, 1, 17],
    ["filet", 0, 0, 11],
    ["filet", 0, 1, 5],
    ["granny", 0, 0, 50],
    ["knit", 0, 0, 7],
    ["bead", 0, 0, 6],
    ["beadUpright", 0, 0, 6],
    ["drill", 3, 0, 5],
    ["drill", 4, 0, 6],
    ["weave", 0, 1, 3],
  ])("%s variant %i orientation %i draws %i numbers", (name, variant, orientation, draws) => {
    const { model } = NAMED_YARN_MODELS.find((m) => m.name === name)!;
    const stream = countingStream();
    model.build(24, 20, variant, orientation, stream.rng);
    expect(stream.draws).toBe(draws);
  });

  it.each([
    ["border stitch", (rng: () => number) => borderStitch(20, 16, "left", rng), 43],
    ["fringe tassel", (rng: () => number) => fringeTassel(30, 10, 6, "bottom", rng), 14],
    ["carried strand", (rng: () => number) => carriedStrand(20, 16, rng, "right"), 4],
  ])("the %s draws %i numbers", (_name, build, draws) => {
    const stream = countingStream();
    build(stream.rng);
    expect(stream.draws).toBe(draws);
  });
});

const firstPoint = (tubes: YarnPrimitive[]) => (tubes[0] as Tube).points.slice(0, 2);

describe("turned models and edges", () => {
  it("builds a turned row stitch for the turned cell and rotates it a quarter turn", () => {
    const plain = chooseYarnModel({ craft: "graphghan" }).model.build(16, 24, 0, 0, randomStream(5));
    const left = chooseYarnModel({ craft: "graphghan", turned: "left", cols: 8 }).model.build(
      24,
      16,
      0,
      0,
      randomStream(5),
    );
    const right = chooseYarnModel({ craft: "graphghan", turned: "right", cols: 8 }).model.build(
      24,
      16,
      0,
      0,
      randomStream(5),
    );
    const [x, y] = firstPoint(plain);
    expect(firstPoint(left)).toEqual([y, 16 - x]);
    expect(firstPoint(right)).toEqual([24 - y, x]);
  });

  it.each([
    ["left", 7, 0],
    ["left", 6, 1],
    ["right", 0, 0],
    ["right", 1, 1],
  ] as const)("turned %s, column %i of 8 takes orientation %i", (turned, col, orientation) => {
    expect(chooseYarnModel({ craft: "tapestry", turned, cols: 8 }).model.orientation(col, 3, false, 5)).toBe(
      orientation,
    );
  });

  it("alternates rows from the bottom row up", () => {
    const { model } = chooseYarnModel({ craft: "tapestry" });
    expect([4, 3, 2].map((row) => model.orientation(0, row, false, 5))).toEqual([0, 1, 0]);
  });

  it.each([
    ["bottom", (x: number, y: number) => [20 - x, 16 - y]],
    ["left", (x: number, y: number) => [y, 20 - x]],
    ["right", (x: number, y: number) => [16 - y, x]],
  ] as const)("turns the border stitch outward on the %s", (side, map) => {
    const [x, y] = firstPoint(borderStitch(20, 16, "top", randomStream(9)));
    expect(firstPoint(borderStitch(20, 16, side, randomStream(9)))).toEqual(map(x, y));
  });

  it.each([
    ["top", (x: number, y: number) => [x, -y]],
    ["left", (x: number, y: number) => [-y, x]],
    ["right", (x: number, y: number) => [y, x]],
  ] as const)("hangs the fringe tassel from the %s", (side, map) => {
    const [x, y] = firstPoint(fringeTassel(30, 10, 6, "bottom", randomStream(2)));
    const [tx, ty] = firstPoint(fringeTassel(30, 10, 6, side, randomStream(2)));
    const [ex, ey] = map(x, y);
    expect(tx).toBeCloseTo(ex, 12);
    expect(ty).toBeCloseTo(ey, 12);
  });
});
