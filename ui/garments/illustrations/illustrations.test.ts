import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../framework";
import { hoodieEngine, mensPulloverEngine, womensJacketEngine } from "../engines";
import {
  boundsOf,
  HOODIE_SCALE,
  hoodieFrame,
  hoodieIllustration,
  mensPulloverIllustration,
  SLEEVE_ANGLE_MESSAGE,
  womensJacketIllustration,
} from "./index";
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

describe("the zip hoodie drawing", () => {
  const lettered: GarmentInput = {
    size: "M",
    letterChest: "AB",
    letterHood: "X",
    letterHoodBack: "YZ",
    letterSleeve: "7",
  };
  const views = [
    ["front, hood down", { view: "front", hoodUp: false }],
    ["front, hood up", { view: "front", hoodUp: true }],
    ["back, hood down", { view: "back", hoodUp: false }],
    ["back, hood up", { view: "back", hoodUp: true }],
  ] as const;

  it.each(views)("%s: every region shows a drafted piece in that piece's section, and a copy", (_, options) => {
    const pieces = new Map(hoodieEngine.draft(lettered).pieces.map((piece) => [piece.id, piece]));
    const drawing = hoodieIllustration(lettered, options);
    for (const region of drawing.regions) {
      expect(pieces.get(region.pieceId!)?.section).toBe(region.section);
      expect(region.copy).toBeLessThan(pieces.get(region.pieceId!)!.qty);
    }
    expect(new Set(drawing.regions.map((region) => region.id)).size).toBe(drawing.regions.length);
    expect(drawing.bounds).toEqual(boundsOf(drawing.regions.flatMap((r) => [r.outline, ...(r.holes ?? [])])));
  });

  it("is drawn at 0.78 scale, the wearer's right piece left of the centre in front and right of it behind", () => {
    const f = hoodieFrame(M);
    const front = hoodieIllustration(M);
    const right = front.regions.find((region) => region.id === "body_-1")!;
    expect(right.pieceId).toBe("front_right");
    expect(Math.min(...right.outline.map(([x]) => x))).toBeCloseTo(-f.half * HOODIE_SCALE, 9);
    expect(Math.max(...right.outline.map(([, y]) => y))).toBeCloseTo(f.top * HOODIE_SCALE, 9);
    const back = hoodieIllustration(M, { view: "back" });
    expect(back.regions.find((region) => region.id === "sleeve_1")?.copy).toBe(0);
    expect(front.regions.find((region) => region.id === "sleeve_1")?.copy).toBe(1);
  });

  it("shows each area's letters where they can be seen: the hood's with the hood up only", () => {
    const letters = (options: (typeof views)[number][1]) =>
      hoodieIllustration(lettered, options)
        .regions.filter((region) => region.id.startsWith("hoodie_letter_"))
        .map((region) => region.id);
    expect(letters(views[0][1])).toEqual(["hoodie_letter_chest_1", "hoodie_letter_chest_2", "hoodie_letter_sleeve_1"]);
    expect(letters(views[1][1])).toContain("hoodie_letter_hood_1");
    expect(letters(views[2][1])).toEqual([]);
    expect(letters(views[3][1])).toEqual(["hoodie_letter_hoodBack_1", "hoodie_letter_hoodBack_2"]);
  });

  it("marks the zip up the front: to the neck and up the standing mask with the hood down, one zip with it up", () => {
    const f = hoodieFrame(M);
    const s = HOODIE_SCALE;
    const down = hoodieIllustration(M).marks!;
    expect(down.map((mark) => mark.id)).toEqual(["zip", "zip_mask"]);
    expect(down[0].path).toEqual([
      [0, 0],
      [0, f.top * s],
    ]);
    const up = hoodieIllustration(M, { hoodUp: true }).marks!;
    expect(up.map((mark) => mark.path.at(-1)![1])).toEqual([(f.top + f.inputs.measurements.maskHeight) * s]);
    expect(hoodieIllustration(M, { view: "back" }).marks).toEqual([]);
    expect(hoodieIllustration({ ...M, hoodUp: true }).marks).toEqual(up);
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
    ["hoodie, unknown size", () => hoodieIllustration({ size: "QQ" }), { size: "QQ" }, hoodieEngine],
    [
      "hoodie, chest letters that do not fit",
      () => hoodieIllustration({ size: "XS", letterChest: "ABCDEFGHIJKLMNOPQRSTUVWXYZ" }),
      { size: "XS", letterChest: "ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
      hoodieEngine,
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
