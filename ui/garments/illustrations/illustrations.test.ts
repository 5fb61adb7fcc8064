import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../framework";
import { mensPulloverEngine, womensJacketEngine } from "../engines";
import { boundsOf, mensPulloverIllustration, SLEEVE_ANGLE_MESSAGE, womensJacketIllustration } from "./index";
import type { Point } from "../maths";

const M: GarmentInput = { size: "M" };
const regionOf = (id: string) => mensPulloverIllustration(M).regions.find((region) => region.id === id)!;
const close = (actual: readonly Point[], expected: readonly Point[]) => {
  expect(actual).toHaveLength(expected.length);
  actual.forEach(([x, y], i) => {
    expect(x).toBeCloseTo(expected[i][0], 3);
    expect(y).toBeCloseTo(expected[i][1], 3);
  });
};

describe("the men's pullover drawing", () => {
  const { finished: f } = mensPulloverIllustration(M);
  // Size M at the default gauge: the rib is 14 stitches in 4 in, so the hem band is 10 / 3.5 in high. The
  // finished values are to 1/1000 in.
  const hemH = 10 / 3.5;
  const top = f.J;

  it("stands on the hem rib's trapezoid, from the relaxed rib width up to the body's", () => {
    close(regionOf("hem").outline, [
      [-f.F / 2, 0],
      [f.F / 2, 0],
      [f.E / 2, hemH],
      [-f.E / 2, hemH],
    ]);
  });

  it("draws the neckband as a ring of 81 points with the band's height cut out of it", () => {
    const band = regionOf("neckband");
    expect(band.outline).toHaveLength(81);
    expect(band.holes).toHaveLength(1);
    const [hole] = band.holes!;
    expect(hole).toHaveLength(81);
    close(
      [band.outline[0], hole[0]],
      [
        [f.A / 2, top],
        [f.A / 2 - f.B, top],
      ],
    );
    // The front of the ring dips by the front neck depth, the hole by that less the band.
    expect(Math.min(...band.outline.map(([, y]) => y))).toBeCloseTo(top - f.K, 3);
    expect(Math.min(...hole.map(([, y]) => y))).toBeCloseTo(top - (f.K - f.B), 3);
  });

  it("hangs the sleeves at 45 degrees from the shoulder points, mirrored", () => {
    const h = Math.sqrt(0.5);
    const length = f.G - f.H;
    const right = regionOf("sleeve_1").outline;
    const [sx, sy] = right[0];
    expect(sx).toBeCloseTo(f.C / 2, 3);
    const end: Point = [sx + length * h, sy - length * h];
    const inner: Point = [end[0] - f.M * h, end[1] - f.M * h];
    close(right.slice(0, 3), [[sx, sy], end, inner]);
    close(regionOf("sleeve_-1").outline.slice(0, 3), [
      [-sx, sy],
      [-end[0], end[1]],
      [-inner[0], inner[1]],
    ]);
    close(regionOf("cuff_1").outline, [
      end,
      [end[0] + f.H * h, end[1] - f.H * h],
      [end[0] + f.H * h - f.M * h, end[1] - f.H * h - f.M * h],
      inner,
    ]);
  });
});

describe("the women's varsity jacket drawing", () => {
  it.each([29, 81, Number.NaN])("refuses a sleeve hanging at %s degrees", (angle) => {
    expect(() => womensJacketIllustration(M, { sleeveAngleDegrees: angle })).toThrow(SLEEVE_ANGLE_MESSAGE);
  });

  it("hangs the sleeves at 60 degrees unless told, and the limits themselves are accepted", () => {
    expect(womensJacketIllustration(M)).toEqual(womensJacketIllustration(M, { sleeveAngleDegrees: 60 }));
    expect(womensJacketIllustration(M, { sleeveAngleDegrees: 30 }).layers).not.toEqual(
      womensJacketIllustration(M, { sleeveAngleDegrees: 80 }).layers,
    );
  });

  it("names the edge each part is sewn to", () => {
    const joins = Object.fromEntries(womensJacketIllustration(M).layers.map((layer) => [layer.id, layer.joins]));
    expect(joins).toMatchObject({
      sleeve_1: "body.armhole",
      cuff_1: "sleeve_1.bottom",
      "cuff_-1": "sleeve_-1.bottom",
      waistband: "body.hem",
      snap_band: "front.center",
      pocket_welt_1: "front.pocketSlit",
      collar_1: "body.neck",
    });
    expect(womensJacketIllustration(M, { view: "back" }).layers.find((l) => l.id === "collar_back")?.joins).toBe(
      "back.neck",
    );
  });
});

describe("refused inputs", () => {
  const cases: [string, () => unknown, GarmentInput, typeof mensPulloverEngine][] = [
    [
      "pullover, gauge too fine",
      () => mensPulloverIllustration({ size: "M", gauge: { stitchesPer4in: 61, rowsPer4in: 16 } } as GarmentInput),
      { size: "M", gauge: { stitchesPer4in: 61, rowsPer4in: 16 } } as GarmentInput,
      mensPulloverEngine,
    ],
    ["pullover, unknown size", () => mensPulloverIllustration({ size: "QQ" }), { size: "QQ" }, mensPulloverEngine],
    [
      "women's jacket, unknown size",
      () => womensJacketIllustration({ size: "QQ" }),
      { size: "QQ" },
      womensJacketEngine,
    ],
    [
      "women's jacket, no gauge",
      () => womensJacketIllustration({ size: "M", gauge: { stitchesPer4in: 0, rowsPer4in: 0 } } as GarmentInput),
      { size: "M", gauge: { stitchesPer4in: 0, rowsPer4in: 0 } } as GarmentInput,
      womensJacketEngine,
    ],
  ];
  it.each(cases)("%s: the engine's first error is thrown", (_, draw, input, engine) => {
    const [first] = engine.validate(input).errors;
    expect(first).toBeDefined();
    let thrown: unknown;
    try {
      draw();
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(DraftError);
    expect((thrown as DraftError).code).toBe(first.code);
  });
});

describe("bounds", () => {
  it("cover the holes as well as the outlines", () => {
    const outline: Point[] = [
      [0, 0],
      [1, 0],
      [1, 1],
    ];
    const hole: Point[] = [
      [0.5, -2],
      [3, 0.5],
    ];
    expect(boundsOf([outline, hole])).toEqual({ minX: 0, minY: -2, maxX: 3, maxY: 1 });
  });

  it("of a drawing reach every region and hole", () => {
    const drawing = mensPulloverIllustration(M);
    const all = drawing.regions.flatMap((region) => [region.outline, ...(region.holes ?? [])]);
    expect(drawing.bounds).toEqual(boundsOf(all));
    expect(drawing.bounds.minY).toBe(0);
  });
});
