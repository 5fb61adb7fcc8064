import { describe, expect, it } from "vitest";
import type { GarmentInput } from "../framework";
import {
  childrensIllustration,
  HOODIE_SCALE,
  hoodieFrame,
  hoodieIllustration,
  mensCardiganIllustration,
  mensPulloverIllustration,
  stripeParts,
} from "../illustrations";
import {
  hoodieEngine,
  kidsJacketEngine,
  kidsPulloverEngine,
  mensCardiganEngine,
  mensPulloverEngine,
  womensJacketEngine,
} from "../engines";
import type { Point } from "../maths";
import {
  childrensLayers,
  darken,
  hoodieLayers,
  mensCardiganLayers,
  defaultMarks,
  isSafeColour,
  lighten,
  luminance,
  mensJacketLayers,
  mensJacketSleeveAngle,
  mensPulloverLayers,
  ridgeLines,
  safeColour,
  scaleBarOf,
  strokeOver,
  viewBoxOf,
  womensJacketLayers,
  type LayersGeometry,
} from "./index";

const M: GarmentInput = { size: "M" };
const LETTERED: GarmentInput = { size: "M", letterChest: "AB", letterHood: "X", letterSleeve: "7" };
const ids = (geometry: LayersGeometry | undefined) => geometry!.layers.map((layer) => layer.id);

describe("the ids the garment scene looks up", () => {
  it.each([
    [
      "men's pullover front",
      mensPulloverLayers(M),
      ["body", "sleeve_-1", "sleeve_1", "cuff_-1", "cuff_1", "hem", "neckband"],
    ],
    [
      "women's jacket front",
      womensJacketLayers(M),
      [
        "snap_band",
        "body_-1",
        "body_1",
        "pocket_welt_-1",
        "pocket_welt_1",
        "collar_-1",
        "collar_1",
        "collar_inside",
        "waistband",
      ],
    ],
    ["women's jacket back", womensJacketLayers(M, { view: "back" }), ["body", "collar_back", "waistband"]],
    [
      "men's jacket front",
      mensJacketLayers(M),
      ["snap_band", "body_-1", "body_1", "collar_-1", "collar_1", "collar_inside", "waistband"],
    ],
    ["men's jacket back", mensJacketLayers(M, "back"), ["body", "collar_back", "waistband"]],
    [
      "hoodie front",
      hoodieLayers(M),
      ["body_-1", "body_1", "pocket_-1", "pocket_1", "pocket_edging_-1", "pocket_edging_1", "hood_-1", "hood_1"],
    ],
    ["hoodie front, hood up", hoodieLayers(M, "front", true), ["body_-1", "body_1", "hood_border", "mask_1"]],
    ["hoodie back", hoodieLayers(M, "back"), ["back", "hood_-1", "hood_1", "hem"]],
  ])("%s", (_, geometry, expected) => {
    expect(ids(geometry)).toEqual(expect.arrayContaining(expected));
    expect(new Set(ids(geometry)).size).toBe(ids(geometry).length);
  });

  it.each([
    ["men's pullover", mensPulloverEngine, M, mensPulloverIllustration(M)],
    ["children's pullover", kidsPulloverEngine, { size: "6" }, childrensIllustration({ size: "6" }, "pullover")],
    ["children's jacket", kidsJacketEngine, { size: "6" }, childrensIllustration({ size: "6" }, "jacket")],
    [
      "children's pullover with an envelope neck",
      kidsPulloverEngine,
      { size: "2T" },
      childrensIllustration({ size: "2T" }, "pullover"),
    ],
    ["men's cardigan", mensCardiganEngine, M, mensCardiganIllustration(M)],
    ["hoodie", hoodieEngine, LETTERED, hoodieIllustration(LETTERED, { hoodUp: true })],
  ] as const)("every region of the %s names a piece the engine drafts", (_, engine, input, drawing) => {
    const pieces = new Set(engine.draft(input).pieces.map((piece) => piece.id));
    for (const region of drawing.regions) expect(pieces).toContain(region.pieceId);
  });

  it("no path holds a number that is not finite", () => {
    const all = [
      mensPulloverLayers(M),
      womensJacketLayers(M),
      womensJacketLayers(M, { view: "back" }),
      mensJacketLayers(M)!,
      mensCardiganLayers(M),
      mensCardiganLayers({ size: "5X" }),
      hoodieLayers(LETTERED, "front", true),
      hoodieLayers({ size: "5X" }, "back", false),
    ];
    for (const geometry of all) {
      for (const layer of geometry.layers) {
        for (const point of [...layer.polygon, ...(layer.holes ?? []).flat()])
          expect(point.every(Number.isFinite)).toBe(true);
      }
    }
  });
});

describe("stripe layers", () => {
  const corners: Point[] = [
    [0, 0],
    [9, 0],
    [9, 2],
    [0, 2],
  ];
  // A cuff nine stitches high, striped in its third, fifth and seventh column.
  const columns = ["cuffs", "cuffs", "stripeA", "cuffs", "stripeB", "cuffs", "stripeA", "cuffs", "cuffs"];

  it("a cuff's along a→b and d→c, one for each column of another section", () => {
    expect(stripeParts("cuff_1", corners, columns, "cuffs", "cuff")).toEqual([
      {
        id: "cuff_1_stripe_2",
        section: "stripeA",
        polygon: [
          [2, 0],
          [3, 0],
          [3, 2],
          [2, 2],
        ],
      },
      {
        id: "cuff_1_stripe_4",
        section: "stripeB",
        polygon: [
          [4, 0],
          [5, 0],
          [5, 2],
          [4, 2],
        ],
      },
      {
        id: "cuff_1_stripe_6",
        section: "stripeA",
        polygon: [
          [6, 0],
          [7, 0],
          [7, 2],
          [6, 2],
        ],
      },
    ]);
  });

  it("a waistband's along a→d and b→c", () => {
    const [first] = stripeParts("waistband", corners, columns, "cuffs", "waistband");
    expect(first.polygon).toEqual([
      [0, (2 * 2) / 9],
      [9, (2 * 2) / 9],
      [9, (3 * 2) / 9],
      [0, (3 * 2) / 9],
    ]);
  });

  it("the women's jacket takes its cuff's and waistband's columns from the drafted pieces", () => {
    const cuff = womensJacketEngine.draft(M).pieces.find((piece) => piece.id === "cuff")!;
    const striped = cuff.sectionByColumn.flatMap((section, k) => (section === "cuffs" ? [] : [`cuff_1_stripe_${k}`]));
    expect(striped.length).toBeGreaterThan(0);
    expect(ids(womensJacketLayers(M)).filter((id) => id.startsWith("cuff_1_stripe_"))).toEqual(striped);
    expect(
      womensJacketLayers(M)
        .layers.filter((l) => l.id.includes("_stripe_"))
        .every((l) => l.outline === false),
    ).toBe(true);
  });
});

describe("the children's jacket", () => {
  it("shades the collar's inside 0.62 and its back 0.78, leaves the collar sides without ridges, and stripes cuffs and waistband", () => {
    const layers = Object.fromEntries(
      childrensLayers({ size: "6" }, "jacket").layers.map((layer) => [layer.id, layer]),
    );
    expect([layers.collar_inside.shade, layers.collar_back.shade]).toEqual([0.62, 0.78]);
    expect([layers.collar_1.noRidges, layers["collar_-1"].noRidges]).toEqual([true, true]);
    const waistband = kidsJacketEngine.draft({ size: "6" }).pieces.find((piece) => piece.id === "waistband")!;
    const striped = waistband.sectionByColumn.flatMap((section, k) =>
      section === "waistband" ? [] : [`hem_stripe_${k}`],
    );
    expect(Object.keys(layers).filter((id) => id.startsWith("hem_stripe_"))).toEqual(striped);
    expect(Object.keys(layers).some((id) => id.startsWith("cuff_1_stripe_"))).toBe(true);
  });

  it("refuses what its engine refuses", () => {
    expect(() => childrensLayers({ size: "QQ" }, "jacket")).toThrow(
      kidsJacketEngine.validate({ size: "QQ" }).errors[0].message,
    );
  });
});

describe("the men's cardigan", () => {
  it("buttons at each buttonhole's start along the band, 0.625 in across", () => {
    const band = mensCardiganEngine.draft(M).pieces.find((piece) => piece.id === "front_neck_band")!;
    const perInch = band.gauge.stitchesPer4in / 4;
    const buttons = mensCardiganIllustration(M).buttons!;
    expect(buttons.map((b) => b.centre[1])).toEqual(band.cardiganBand!.holeStarts.map((start) => start / perInch));
    expect(new Set(buttons.map((b) => b.diameter))).toEqual(new Set([0.625]));
    expect(mensCardiganLayers(M).snaps).toEqual(buttons.map((b) => b.centre));
  });

  it("draws the patch pockets unless they are turned off", () => {
    const pockets = (input: GarmentInput) => ids(mensCardiganLayers(input)).filter((id) => id.startsWith("pocket_"));
    expect(pockets(M)).toEqual(["pocket_-1", "pocket_1"]);
    expect(pockets({ size: "M", pockets: false })).toEqual([]);
  });
});

describe("the zip hoodie", () => {
  it("stripes its cuffs from the cuff piece's columns, ribbed and without an outline", () => {
    const cuff = hoodieEngine.draft(M).pieces.find((piece) => piece.id === "cuff")!;
    const geometry = hoodieLayers(M);
    const region = hoodieIllustration(M).regions.find((r) => r.id === "cuff_1")!;
    const expected = stripeParts("cuff_1", region.outline, cuff.sectionByColumn, cuff.section, "cuff");
    expect(expected.length).toBeGreaterThan(0);
    const stripes = geometry.layers.filter((layer) => layer.id.startsWith("cuff_1_stripe_"));
    expect(stripes).toEqual(expected.map((stripe) => ({ ...stripe, ribbed: true, outline: false })));
    expect(geometry.layers.find((layer) => layer.id === "hem")?.ribbed).toBe(true);
  });

  it("splits each letter patch into its runs of equal cells, unoutlined, covering every cell of the patch", () => {
    const patch = hoodieEngine.draft(LETTERED).pieces.find((piece) => piece.id === "hoodie_letter_chest_1")!;
    const runs = hoodieLayers(LETTERED).layers.filter((layer) => layer.id.startsWith("hoodie_letter_chest_1"));
    expect(runs.some((layer) => layer.id === "hoodie_letter_chest_1")).toBe(false);
    expect(new Set(runs.map((layer) => layer.section))).toEqual(new Set(["letteringFill", "letteringOutline"]));
    expect(runs.every((layer) => layer.outline === false && !layer.ribbed)).toBe(true);
    const region = hoodieIllustration(LETTERED).regions.find((r) => r.id === "hoodie_letter_chest_1")!;
    const cellWidth = (region.outline[1][0] - region.outline[0][0]) / patch.sectionByCell![0].length;
    const covered = runs.reduce((sum, layer) => sum + (layer.polygon[1][0] - layer.polygon[0][0]) / cellWidth, 0);
    const filled = patch.sectionByCell!.flat().filter((cell) => cell !== "").length;
    expect(covered).toBeCloseTo(filled, 6);
  });

  it("draws its zips in the zipper colour and keeps its input to redraw with the hood up", () => {
    const geometry = hoodieLayers(M);
    expect(geometry.zippers?.map((zip) => zip.color)).toEqual(["#ac894e", "#ac894e"]);
    expect(geometry.zippers?.[0].pull).toBeDefined();
    expect(hoodieLayers(M, "front", true).zippers).toHaveLength(1);
    expect(hoodieLayers(M, "back").zippers).toEqual([]);
    expect(geometry.hoodieInput).toBe(M);
  });

  it("marks the head across the hood and the mask height and eye gap 1 in either side of the centre", () => {
    const f = hoodieFrame(M);
    const s = HOODIE_SCALE;
    const { maskHeight, eyeGap } = f.inputs.measurements;
    const marks = hoodieLayers(M, "front", true).marks!;
    expect(marks.maskHeight.pts).toEqual([
      [-1, f.top * s],
      [-1, (f.top + maskHeight) * s],
    ]);
    expect(marks.eyeGap.pts[0]).toEqual([1, (f.top + maskHeight) * s]);
    expect(marks.eyeGap.pts[1][1]).toBeCloseTo((f.top + maskHeight + eyeGap) * s, 9);
    expect(marks.headCircumference.wrap).toBe(true);
    const [[x0], [x1]] = marks.headCircumference.pts;
    expect(x0).toBeCloseTo(-x1, 9);
    expect(x1).toBeGreaterThan(f.neck * s);
    for (const field of ["chest", "hips", "upperArm", "armholeDepth", "neckToWrist", "backWaistLength"])
      expect(marks[field]).toBeDefined();
  });

  it("refuses what its engine refuses", () => {
    expect(() => hoodieLayers({ size: "QQ" })).toThrow(hoodieEngine.validate({ size: "QQ" }).errors[0].message);
  });
});

describe("the men's varsity jacket drawing", () => {
  it("hangs the sleeve where its cuff clears the body, within 8 to 42 degrees", () => {
    const shape = { C2: 10, D2: 11, E2: 10.5, yTop: 20, cuffH: 2.5 };
    const angle = mensJacketSleeveAngle(shape);
    const length = shape.yTop + shape.cuffH;
    expect(shape.C2 + length * Math.sin((angle * Math.PI) / 180)).toBeCloseTo(11 + 0.5 + 0.24 * length, 6);
    expect(mensJacketSleeveAngle({ ...shape, C2: 40 })).toBeCloseTo(8, 6);
    expect(mensJacketSleeveAngle({ ...shape, C2: 0 })).toBeCloseTo(42, 6);
  });

  it("pads the stripes to nine collar and ten cuff columns and numbers its seven measurements", () => {
    const geometry = mensJacketLayers(M)!;
    const stripeIndex = (prefix: string) =>
      ids(geometry)
        .filter((id) => id.startsWith(prefix))
        .map((id) => Number(id.slice(prefix.length)));
    expect(Math.max(...stripeIndex("cuff_1_stripe_"))).toBeLessThan(10);
    expect(Math.max(...stripeIndex("collar_1_stripe_"))).toBeLessThan(9);
    expect(Object.keys(geometry.marks!).sort()).toEqual([
      "armholeDepth",
      "chest",
      "crossBack",
      "hips",
      "neckToWrist",
      "upperArm",
      "waist",
    ]);
  });

  it("is not drawn for an input that does not draft", () => {
    expect(mensJacketLayers({ size: "QQ" })).toBeUndefined();
  });
});

describe("default marks", () => {
  it("are none for a geometry without anchors", () => {
    const { anchors: _, ...bare } = mensPulloverLayers(M);
    expect(defaultMarks(bare)).toEqual({});
  });

  it("place the women's jacket's measurements from its anchors", () => {
    const geometry = womensJacketLayers(M);
    const a = geometry.anchors!;
    const marks = defaultMarks(geometry);
    expect(marks.chest.pts).toEqual([
      [-a.d2, a.yUa - 1],
      [a.d2, a.yUa - 1],
    ]);
    expect(marks.chest.wrap).toBe(true);
    expect(marks.backWaistLength.pts).toEqual([
      [0, a.cbnY],
      [0, a.waistY],
    ]);
    expect(marks.apexSpacing.noTicks).toBe(true);
    expect(marks.crossBack.pts[0]).toEqual([-a.crossBack! / 2, a.ySp - 0.1]);
    // The hips across the waistband, 0.2 in in from each side.
    expect(marks.hips.pts).toEqual([
      [-geometry.finished.F / 2 + 0.2, a.hemMidY],
      [geometry.finished.F / 2 - 0.2, a.hemMidY],
    ]);
    const [from, to] = marks.upperArm.pts;
    expect(to[0] - from[0]).toBeGreaterThan(3);
    expect(marks.neckToWrist.pts).toHaveLength(3);
    expect(marks.neckToWrist.dot).toBe(true);
  });
});

describe("colours", () => {
  it.each([
    ["darkened", darken("#20334a", 0.88), "#1c2d41"],
    ["lightened", lighten("#20334a", 0.07), "#304157"],
    ["a named colour kept when darkened", darken("navy", 0.5), "navy"],
    ["a safe named colour", safeColour("Tomato", "#000000"), "Tomato"],
    ["url() refused", safeColour("url(x)", "#20334a"), "#20334a"],
    ["var() refused", safeColour("var(--x)", "#20334a"), "#20334a"],
    ["an expression refused", safeColour("rgb(1,2,3)", "#20334a"), "#20334a"],
    ["the ridges of a named colour", strokeOver("navy", 0.4, "strong"), "strong"],
    ["the ridges of a dark colour lighter", strokeOver("#20334a", 0.4, "strong"), lighten("#20334a", 0.5)],
    ["the ridges of a light colour darker", strokeOver("#eeeeee", 0.4, "strong"), darken("#eeeeee", 0.6)],
  ])("%s", (_, actual, expected) => expect(actual).toBe(expected));

  it("luminance weighs red, green and blue 3 : 6 : 1, and 0.8 for a name", () => {
    expect(luminance("#ff0000")).toBeCloseTo(0.3, 9);
    expect(luminance("#00ff00")).toBeCloseTo(0.6, 9);
    expect(luminance("white")).toBe(0.8);
    expect(isSafeColour(42)).toBe(false);
  });
});

describe("the scale bar", () => {
  // 40 in across at 20 units an inch: an element w px wide shows w / 40 px an inch, and the bar may be w − 64 px.
  const viewBox = { x: 0, y: 0, width: 800, height: 800 };
  it.each([
    [400, false, undefined, 10, "10 in"],
    [400, false, "10 inches", 10, "10 inches"],
    [80, false, undefined, 5, "5 in"],
    [70, false, "10 Zoll", 2, "2 Zoll"],
    [400, true, undefined, 10, "10 cm"],
    [68, true, "10 cm", 5, "5 cm"],
  ])("at %s px (metric %s, label %s) shows %s", (size, metric, label, value, text) => {
    expect(scaleBarOf({ elementWidth: size, elementHeight: size, viewBox, metric, label })).toMatchObject({
      value,
      text,
    });
  });

  it("is hidden when not even one unit fits", () => {
    expect(scaleBarOf({ elementWidth: 65, elementHeight: 65, viewBox, metric: false })).toBeUndefined();
  });

  it("takes the view box around the bounds, widened 1.2 in each side, 0.8 above and 0.6 below", () => {
    expect(viewBoxOf({ minX: -10, minY: 0, maxX: 10, maxY: 30 })).toEqual({
      x: -224,
      y: -616,
      width: 448,
      height: 628,
    });
  });
});

describe("ridges", () => {
  it("of a ring run from each outer point to the hole's", () => {
    const band = mensPulloverLayers(M).layers.find((layer) => layer.id === "neckband")!;
    const lines = ridgeLines(band);
    expect(lines).toHaveLength(81);
    expect(lines[0]).toEqual([band.polygon[0], band.holes![0][0]]);
  });

  it.each([
    ["across a waistband 2.4 in long", "waistband", false, 11],
    ["along a cuff 0.48 in high", "cuffs", false, 3],
    ["along a band told so", "waistband", true, 3],
  ])("%s", (_, section, ridgesAlong, count) => {
    const polygon: Point[] = [
      [0, 0],
      [2.4, 0],
      [2.4, 0.48],
      [0, 0.48],
    ];
    expect(ridgeLines({ id: "x", section, polygon, ridgesAlong })).toHaveLength(count);
  });

  it("are none when the layer says so", () => {
    expect(
      ridgeLines({
        id: "x",
        section: "cuffs",
        polygon: [
          [0, 0],
          [1, 0],
          [1, 1],
          [0, 1],
        ],
        noRidges: true,
      }),
    ).toEqual([]);
  });
});
