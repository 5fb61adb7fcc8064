import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../framework";
import { findGarmentEngine } from "../registry";
import { validatedScarf } from "../engines";
import { polylineLength, type Point } from "../maths";
import {
  BELL_HEM_SCALE,
  BRIM_FOLD_AT,
  dressIllustration,
  hatIllustration,
  loungePantsIllustration,
  overallsIllustration,
  ponchoIllustration,
  scarfIllustration,
  skirtIllustration,
  type Illustration,
} from "./index";

type Builder = (engineId: string, input: GarmentInput, view: "front" | "back") => Illustration;
const hats: Builder = (id, input) => hatIllustration(id as "beanie-hat", input);
const scarves: Builder = (id, input) => scarfIllustration(id as "scarf", input);

/** Every engine these builders draw, the builder, a small and a large size and the views it draws. */
const ENGINES: readonly [string, Builder, readonly string[], readonly ("front" | "back")[]][] = [
  ["beanie-hat", hats, ["NB", "XL"], ["front"]],
  ["slouchy-hat", hats, ["3M", "L"], ["front"]],
  ["earflap-hat", hats, ["2Y", "L"], ["front"]],
  ["scarf", scarves, ["youth", "adult-l"], ["front"]],
  ["infinity", scarves, ["youth", "adult-l"], ["front"]],
  ["wrap", scarves, ["teen", "adult-l"], ["front"]],
  ["poncho-two-rectangle-kids", ponchoIllustration, ["2", "16"], ["front"]],
  ["poncho-two-rectangle-womens", ponchoIllustration, ["S", "5X"], ["front"]],
  ["poncho-circular-mens", ponchoIllustration, ["S", "5X"], ["front"]],
  ["poncho-circular-kids", ponchoIllustration, ["2", "16"], ["front"]],
  ["lounge-pants-adult", loungePantsIllustration, ["XS", "5X"], ["front"]],
  ["lounge-pants-kids", loungePantsIllustration, ["2T", "14"], ["front"]],
  ["skirt-womens", skirtIllustration, ["XS", "3XL"], ["front", "back"]],
  ["skirt-girls", skirtIllustration, ["2", "16"], ["front", "back"]],
  ["fit-flare-dress-womens", dressIllustration, ["XS", "3XL"], ["front", "back"]],
  ["fit-flare-dress-girls", dressIllustration, ["2", "16"], ["front", "back"]],
  ["overalls-adult", overallsIllustration, ["XS", "3XL"], ["front", "back"]],
  ["overalls-kids", overallsIllustration, ["2T", "10"], ["front", "back"]],
];

const drawings = ENGINES.flatMap(([id, build, sizes, views]) =>
  sizes.flatMap((size) => views.map((view) => [`${id} ${size} ${view}`, build(id, { size }, view)] as const)),
);

const within = (bounds: Illustration["bounds"], [x, y]: Point) =>
  x >= bounds.minX && x <= bounds.maxX && y >= bounds.minY && y <= bounds.maxY;

describe("every drawing", () => {
  it.each(drawings)("%s: its bounds hold every outline and hole, each point finite", (_, drawing) => {
    const points = drawing.regions.flatMap((region) => [...region.outline, ...(region.holes ?? []).flat()]);
    expect(points.every(([x, y]) => Number.isFinite(x) && Number.isFinite(y))).toBe(true);
    expect(points.filter((point) => !within(drawing.bounds, point))).toEqual([]);
    expect(drawing.bounds.minY).toBeCloseTo(Math.min(...points.map(([, y]) => y)), 9);
    expect(drawing.bounds.maxX).toBeCloseTo(Math.max(...points.map(([x]) => x)), 9);
  });
});

describe("the pinned region ids", () => {
  const ids = (drawing: Illustration) => drawing.regions.map((region) => region.id);
  it.each([
    ["beanie", hatIllustration("beanie-hat", { size: "M" }), ["hat_body", "hat_brim"]],
    ["earflap hat", hatIllustration("earflap-hat", { size: "M" }), ["hat_body", "flap_-1", "flap_1", "hat_edging"]],
    ["scarf", scarfIllustration("scarf", { size: "adult-m" }), ["worn-back", "worn-end_-1", "worn-end_1", "worn-fold"]],
    ["infinity", scarfIllustration("infinity", { size: "adult-m" }), ["worn-body"]],
    ["wrap", scarfIllustration("wrap", { size: "adult-m" }), ["worn-body"]],
    [
      "lounge pants",
      loungePantsIllustration("lounge-pants-kids", { size: "6" }),
      ["leg_right", "leg_left", "cuff_-1", "cuff_1", "casing"],
    ],
    ["skirt front", skirtIllustration("skirt-womens", { size: "M" }), ["skirt_front", "skirt_waistband"]],
    ["skirt back", skirtIllustration("skirt-womens", { size: "M" }, "back"), ["skirt_back", "skirt_waistband"]],
    [
      "overalls front",
      overallsIllustration("overalls-adult", { size: "M" }),
      ["leg_right", "leg_left", "cuff_-1", "cuff_1", "waistband_front", "strap_-1", "strap_1", "bib_pocket"],
    ],
    ["overalls back", overallsIllustration("overalls-adult", { size: "M" }, "back"), ["waistband_back", "strap_1"]],
  ] as const)("%s", (_, drawing, pinned) => {
    expect(ids(drawing)).toEqual(expect.arrayContaining([...pinned]));
  });
});

describe("hats", () => {
  const brimOf = (input: GarmentInput) => {
    const drawing = hatIllustration("beanie-hat", input);
    return { drawing, brim: drawing.regions.find((region) => region.id === "hat_brim")!.outline };
  };
  const width = (outline: readonly Point[]) =>
    Math.max(...outline.map(([x]) => x)) - Math.min(...outline.map(([x]) => x));

  it("draws a folded brim 0.14 in wider each side than the ribbed, its fold line at 0.82 of its height", () => {
    const ribbed = brimOf({ size: "M" });
    const folded = brimOf({ size: "M", brim: "folded" });
    expect(width(folded.brim) - width(ribbed.brim)).toBeCloseTo(0.28, 9);
    const height = Math.max(...folded.brim.map(([, y]) => y));
    expect(folded.drawing.seams).toEqual([
      [
        [Math.min(...folded.brim.map(([x]) => x)), BRIM_FOLD_AT * height],
        [Math.max(...folded.brim.map(([x]) => x)), BRIM_FOLD_AT * height],
      ],
    ]);
    expect(ribbed.drawing.seams).toEqual([]);
  });

  it("bows a flat crown's top above the hat's height; a domed crown keeps to it", () => {
    const flat = hatIllustration("beanie-hat", { size: "M" });
    const domed = hatIllustration("beanie-hat", { size: "M", crown: "domed" });
    expect(flat.bounds.maxY).toBeGreaterThan(flat.finished.C);
    expect(domed.bounds.maxY).toBeCloseTo(domed.finished.C, 9);
  });

  it("gives the slouchy hat its two fold lines and the earflap hat its flaps above the edging", () => {
    expect(hatIllustration("slouchy-hat", { size: "M" }).seams).toHaveLength(2);
    const earflap = hatIllustration("earflap-hat", { size: "M" });
    expect(earflap.regions.filter((region) => region.pieceId === "hat_earflap").map((r) => r.copy)).toEqual([0, 1]);
    expect(earflap.bounds.minY).toBeCloseTo(0, 6);
  });
});

describe("scarves", () => {
  it.each(["youth", "adult-s", "adult-l"])("the %s infinity loop's mean ring is the worked length", (size) => {
    const [loop] = scarfIllustration("infinity", { size }).regions;
    const hole = loop.holes![0];
    const mean = loop.outline.map(([x, y], i): Point => [(x + hole[i][0]) / 2, (y + hole[i][1]) / 2]);
    expect(polylineLength([...mean, mean[0]])).toBeCloseTo(validatedScarf("infinity", { size }).workedLength, 6);
    expect(scarfIllustration("infinity", { size }).seams).toHaveLength(1);
  });

  it("hangs fringe from the scarf's two ends and the wrap's two sides, none without fringe", () => {
    const fringes = (drawing: Illustration) => drawing.regions.filter((r) => r.id.startsWith("fringe_")).length;
    expect(fringes(scarfIllustration("scarf", { size: "adult-m" }))).toBe(2);
    expect(fringes(scarfIllustration("wrap", { size: "adult-m" }))).toBe(2);
    expect(fringes(scarfIllustration("scarf", { size: "adult-m", fringe: 0 }))).toBe(0);
  });
});

describe("ponchos", () => {
  it("rings the circle's neck with its band unless the band is off; the two rectangles always get the neck finish", () => {
    const has = (drawing: Illustration) => drawing.regions.some((region) => region.id === "neck_band");
    expect(has(ponchoIllustration("poncho-circular-womens", { size: "M" }))).toBe(true);
    expect(has(ponchoIllustration("poncho-circular-womens", { size: "M", neckBand: false }))).toBe(false);
    const rectangle = ponchoIllustration("poncho-two-rectangle-womens", { size: "M" });
    expect(rectangle.regions.map((region) => region.id)).toEqual(["back_neck", "body", "neck_band"]);
    const band = rectangle.regions[2];
    expect(band.outline[0][0] - band.holes![0][0][0]).toBeCloseTo(0.25, 9);
  });
});

describe("lounge pants", () => {
  const LANDMARKS = [
    ...["topY", "waistY", "waistHalf", "topHalf", "hipY", "hipHalf", "forkY", "thighY", "thighIn", "thighOut"],
    ...["kneeY", "kneeIn", "kneeOut", "ankleY", "ankleIn", "ankleOut", "cordBottomY"],
  ];
  const cords = (drawing: Illustration) => drawing.regions.filter((region) => region.section === "drawstring");

  it.each([
    ["adult", "lounge-pants-adult", { size: "5X", drawstring: true }],
    ["children's", "lounge-pants-kids", { size: "2T" }],
  ] as const)("%s: every landmark present, finite and in order up the leg", (_, id, input) => {
    const { landmarks } = loungePantsIllustration(id, input);
    expect(Object.keys(landmarks!).sort()).toEqual([...LANDMARKS].sort());
    expect(Object.values(landmarks!).every(Number.isFinite)).toBe(true);
    const l = landmarks!;
    expect([l.ankleY, l.kneeY, l.thighY, l.forkY, l.hipY, l.waistY, l.topY]).toEqual(
      [l.ankleY, l.kneeY, l.thighY, l.forkY, l.hipY, l.waistY, l.topY].sort((a, b) => a - b),
    );
  });

  it("draws the drawstring's strands, loops, tails and knot only when asked for", () => {
    const tied = loungePantsIllustration("lounge-pants-adult", { size: "M", drawstring: true });
    expect(cords(tied).map((region) => region.id)).toEqual([
      ...["drawstring_strand_-1", "drawstring_loop_-1", "drawstring_tail_-1"],
      ...["drawstring_strand_1", "drawstring_loop_1", "drawstring_tail_1", "drawstring_knot"],
    ]);
    expect(tied.landmarks!.cordBottomY).toBeLessThan(tied.landmarks!.waistY);
    const plain = loungePantsIllustration("lounge-pants-adult", { size: "M" });
    expect(cords(plain)).toEqual([]);
    expect(plain.landmarks!.cordBottomY).toBe(plain.landmarks!.waistY);
  });
});

describe("skirts", () => {
  it.each(["aLine", "pencil", "tiered"])("%s: the panel, tiers and band stack from the hem to the top", (style) => {
    const drawing = skirtIllustration("skirt-womens", { size: "M", skirtStyle: style });
    const tiers = drawing.regions.filter((region) => region.id.startsWith("skirt_tier_"));
    expect(tiers).toHaveLength(style === "tiered" ? 2 : 0);
    expect(drawing.bounds.minY).toBeCloseTo(0, 9);
    expect(drawing.bounds.maxY).toBeCloseTo(drawing.finished.length, 3);
    expect(drawing.landmarks!.waistY - drawing.landmarks!.hipY).toBeCloseTo(
      drawing.finished.hipDepth - drawing.finished.bandHeight,
      3,
    );
  });
});

describe("dresses", () => {
  const regionOf = (drawing: Illustration, id: string) => drawing.regions.find((region) => region.id === id)!;

  it.each(["front", "back"] as const)("%s: the pieces, copies and slices the garment scene reads", (view) => {
    const drawing = dressIllustration("fit-flare-dress-womens", { size: "M" }, view);
    const front = view === "front";
    const summary = ["skirt", "bodice", "neckband", "armband_1", "armband_-1"].map((id) => {
      const { pieceId, copy, slice, rails } = regionOf(drawing, id);
      return {
        id,
        pieceId,
        copy,
        slice: slice && slice.map((t) => (t === 0 || t === 1 || t === 0.5 ? t : "share")),
        rails: rails?.length,
      };
    });
    expect(summary).toEqual([
      { id: "skirt", pieceId: front ? "skirt_front" : "skirt_back", copy: 0, slice: undefined, rails: undefined },
      { id: "bodice", pieceId: front ? "dress_front" : "dress_back", copy: 0, slice: undefined, rails: undefined },
      {
        id: "neckband",
        pieceId: "dress_neckband",
        copy: undefined,
        slice: front ? [0, "share"] : ["share", 1],
        rails: 2,
      },
      { id: "armband_1", pieceId: "dress_armband", copy: 0, slice: front ? [0, 0.5] : [0.5, 1], rails: 2 },
      { id: "armband_-1", pieceId: "dress_armband", copy: 1, slice: front ? [0, 0.5] : [0.5, 1], rails: 2 },
    ]);
    expect(drawing.seams).toHaveLength(1);
    const share = regionOf(dressIllustration("fit-flare-dress-womens", { size: "M" }), "neckband").slice![1];
    expect(regionOf(dressIllustration("fit-flare-dress-womens", { size: "M" }, "back"), "neckband").slice![0]).toBe(
      share,
    );
  });

  it("draws the second revision's bell at 0.82 of the drafted hem, the waist whole", () => {
    const drafted = regionOf(dressIllustration("fit-flare-dress-womens", { size: "3XL" }), "skirt").outline;
    const bell = dressIllustration("fit-flare-dress-womens", { size: "3XL", dressRevision: 2 });
    const skirt = regionOf(bell, "skirt").outline;
    const hemOf = (outline: readonly Point[]) => outline.find(([, y]) => y === 0)![0];
    const bellHem = (bell.finished.hemCircumference * BELL_HEM_SCALE) / 4;
    expect(hemOf(skirt)).toBeCloseTo(bellHem, 9);
    expect(Math.max(...skirt.map(([x]) => x))).toBeLessThan(hemOf(drafted));
    const waist = skirt.filter(([, y]) => y === bell.landmarks!.waistY).map(([x]) => Math.abs(x));
    expect(waist[0]).toBeCloseTo(bell.finished.waistCircumference / 4, 9);
  });

  it.each(["fit-flare-dress-womens", "fit-flare-dress-girls"])("%s: the dress landmarks present and finite", (id) => {
    const { landmarks } = dressIllustration(id, { size: findGarmentEngine(id)!.sizes[0] });
    for (const name of ["waistY", "bustY", "underarmY", "hipY", "topY"])
      expect(Number.isFinite(landmarks![name])).toBe(true);
    expect(landmarks!.hipY).toBeLessThan(landmarks!.waistY);
    expect(landmarks!.topY).toBeGreaterThan(landmarks!.underarmY);
  });
});

describe("overalls", () => {
  it("buttons the straps to the bib in front, with the bib pocket; none behind", () => {
    const front = overallsIllustration("overalls-kids", { size: "4T" });
    const back = overallsIllustration("overalls-kids", { size: "4T" }, "back");
    expect(front.buttons!.map((button) => button.diameter)).toEqual(
      [0.9, 0.9].map(() => front.finished.buttonDiameter),
    );
    expect(back.buttons).toEqual([]);
    expect(back.regions.some((region) => region.id === "bib_pocket")).toBe(false);
    expect(Object.values(front.landmarks!).every(Number.isFinite)).toBe(true);
  });
});

describe("refused inputs", () => {
  it.each([
    ["beanie-hat", { size: "QQ" }, hats],
    ["earflap-hat", { size: "M", measurements: { headCircumference: -2 } }, hats],
    ["scarf", { size: "QQ" }, scarves],
    ["infinity", { size: "adult-m", fringe: 3 }, scarves],
    ["poncho-circular-kids", { size: "QQ" }, ponchoIllustration],
    ["poncho-two-rectangle-mens", { size: "M", measurements: { chest: -1 } }, ponchoIllustration],
    ["lounge-pants-adult", { size: "QQ" }, loungePantsIllustration],
    ["lounge-pants-kids", { size: "6", measurements: { inseam: 0 } }, loungePantsIllustration],
    ["skirt-girls", { size: "8", skirtStyle: "bubble" }, skirtIllustration],
    ["fit-flare-dress-womens", { size: "QQ" }, dressIllustration],
    ["fit-flare-dress-girls", { size: "8", measurements: { bust: 0 } }, dressIllustration],
    ["overalls-adult", { size: "M", drawstring: true }, overallsIllustration],
    ["overalls-kids", { size: "QQ" }, overallsIllustration],
  ] as const)("%s %j: the engine's first error is thrown", (id, input, build) => {
    const [first] = findGarmentEngine(id)!.validate(input as GarmentInput).errors;
    expect(first).toBeDefined();
    let thrown: unknown;
    try {
      (build as Builder)(id, input as GarmentInput, "front");
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(DraftError);
    expect((thrown as DraftError).code).toBe(first.code);
    expect((thrown as DraftError).message).toBe(first.message);
  });
});
