import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  createPattern,
  GARMENT_PIECE_KEY,
  NoStitchMask,
  sidewaysBandDirection,
  writeNoStitch,
  type Pattern,
} from "../../document";
import type { GarmentScene, PieceChart, PiecePlacement, ScenePoint } from "../../video/garment";
import { garmentEngines } from "../registry";
import { englishGarmentWording } from "../wording";
import {
  buildGarmentScene,
  garmentSetPieces,
  inSet,
  NO_GAUGE_CELL,
  piecePicture,
  pieceRecordOf,
  pieceSetOf,
  rebuildDraft,
  SCENE_GARMENTS,
  type GarmentSet,
} from "./index";
import { cutRows, defaultSize, draftedSet, widened } from "./testing/sets";

const find = (scene: GarmentScene, view: "front" | "back", id: string) =>
  scene.placements[view].find((placement) => placement.id === id)!;

/** A placement's outline in garment units. */
function outline(placement: PiecePlacement): ScenePoint[] {
  const points: ScenePoint[] = [];
  const c = Math.cos(placement.theta);
  const s = Math.sin(placement.theta);
  for (let i = 0; i < placement.ring.length; i += 2) {
    const [x, y] = [placement.ring[i], placement.ring[i + 1]];
    points.push([x * c - y * s + placement.fx, y * c + x * s + placement.fy]);
  }
  return points;
}

/** A placement's outline's extent across and along, in garment units. */
function extent(placement: PiecePlacement) {
  const xs = outline(placement).map(([x]) => x);
  const ys = outline(placement).map(([, y]) => y);
  return { w: Math.max(...xs) - Math.min(...xs), h: Math.max(...ys) - Math.min(...ys), x: placement.fx };
}

/** How far a point lies inside a polygon: its distance to the outline, 0 outside. */
function depthInside(polygon: readonly ScenePoint[], [x, y]: ScenePoint): number {
  let inside = false;
  let nearest = Infinity;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const [[xi, yi], [xj, yj]] = [polygon[i], polygon[j]];
    if (yi > y !== yj > y && x < xi + ((y - yi) * (xj - xi)) / (yj - yi)) inside = !inside;
    const t = Math.max(
      0,
      Math.min(1, ((x - xi) * (xj - xi) + (y - yi) * (yj - yi)) / ((xj - xi) ** 2 + (yj - yi) ** 2)),
    );
    nearest = Math.min(nearest, Math.hypot(x - xi - t * (xj - xi), y - yi - t * (yj - yi)));
  }
  return inside ? nearest : 0;
}

const SLEEVES = ["sleeve_1", "sleeve_-1", "cuff_1", "cuff_-1"];
const PULLOVER = {
  front: ["back", ...SLEEVES, "front", "hem", "inside", "neckband"],
  back: [...SLEEVES, "back", "hem", "inside", "neckband"],
};
const GEOMETRY_SLEEVES = ["sleeve_-1", "sleeve_1", "cuff_-1", "cuff_1"];
const DRESS = {
  front: ["skirt", "bodice", "neckband", "armband_1", "armband_-1"],
  back: ["skirt", "bodice", "neckband", "armband_1", "armband_-1"],
};
const PANTS = { front: ["leg_right", "leg_left", "cuff_-1", "cuff_1", "casing"] };
const LEGS = ["leg_right", "leg_left", "cuff_-1", "cuff_1"];
const OVERALLS = {
  front: [
    ...LEGS,
    "waistband_front_start",
    "waistband_front",
    "waistband_front_end",
    "bib",
    "strap_-1",
    "strap_1",
    "hip_pocket_-1",
    "hip_pocket_1",
    "bib_pocket",
    "button_loop_-1",
    "button_loop_1",
  ],
  back: [...LEGS, "waistband_back", "bib", "strap_-1", "strap_1", "hip_pocket_-1", "hip_pocket_1"],
};
const SKIRT = {
  front: ["skirt_front", "skirt_waistband"],
  back: ["skirt_back", "skirt_waistband_end", "skirt_waistband_start"],
};
const CARDIGAN = {
  front: [
    "back",
    ...SLEEVES,
    "inside",
    "front_right",
    "front_left",
    "hem_right",
    "hem_left",
    "front_band_-1",
    "front_band_1",
  ],
  back: [...SLEEVES, "back", "hem_back", "back_neck_band"],
};
const REGIONS: Readonly<Record<string, { front: string[]; back?: string[] }>> = {
  "varsity-jacket-mens": {
    front: [
      "back",
      ...SLEEVES,
      "collar_inner",
      "front_right",
      "front_left",
      "waistband",
      "snap_band_-1",
      "snap_band_1",
      "pocket_-1",
      "pocket_1",
      "collar_-1",
      "collar_1",
    ],
    back: [...SLEEVES, "back", "waistband", "collar_back"],
  },
  "varsity-jacket-womens": {
    front: [
      ...GEOMETRY_SLEEVES,
      "waistband",
      "collar_inside",
      "body_-1",
      "body_1",
      "snap_band",
      "pocket_welt_-1",
      "pocket_welt_1",
      "collar_-1",
      "collar_1",
    ],
    back: [...GEOMETRY_SLEEVES, "waistband", "body", "collar_back"],
  },
  "varsity-jacket-kids": {
    front: [
      ...GEOMETRY_SLEEVES,
      "hem",
      "collar_back",
      "collar_inside",
      "body_-1",
      "body_1",
      "snap_band",
      "collar_-1",
      "collar_1",
    ],
  },
  "pullover-sweater-mens": PULLOVER,
  "pullover-sweater-kids": PULLOVER,
  "cardigan-mens": CARDIGAN,
  "zip-hood-hoodie": {
    front: [
      "hood_-1",
      "hood_1",
      ...GEOMETRY_SLEEVES,
      "body_-1",
      "body_1",
      "hem",
      "pocket_-1",
      "pocket_1",
      "pocket_edging_-1",
      "pocket_edging_1",
      "mask_-1",
      "mask_1",
      "zip_placket_-1",
      "zip_placket_1",
    ],
    back: [...GEOMETRY_SLEEVES, "back", "hem", "hood_-1", "hood_1"],
  },
  "fit-flare-dress-womens": DRESS,
  "fit-flare-dress-girls": DRESS,
  "beanie-hat": { front: ["hat_body", "hat_brim"] },
  "slouchy-hat": { front: ["hat_body", "hat_brim"] },
  "earflap-hat": { front: ["hat_body", "flap_-1", "flap_1", "hat_edging"] },
  scarf: {
    front: ["worn-back", "worn-end_-1", "worn-end_1", "worn-fold", "knot_-1", "knot_1", "fringe_-1", "fringe_1"],
  },
  infinity: { front: ["infinity_body"] },
  wrap: { front: ["worn-body", "fringe_-1", "fringe_1"] },
  ...Object.fromEntries(
    ["kids", "womens", "mens"].flatMap((shape) => [
      [`poncho-two-rectangle-${shape}`, { front: ["back_neck", "body", "neck_band"], back: ["body", "neck_band"] }],
      [`poncho-circular-${shape}`, { front: ["body", "inside", "neck_band"] }],
    ]),
  ),
  "lounge-pants-adult": PANTS,
  "lounge-pants-kids": PANTS,
  "skirt-womens": SKIRT,
  "skirt-girls": SKIRT,
  "overalls-adult": OVERALLS,
  "overalls-kids": OVERALLS,
};

describe("every garment covered", () => {
  it("covers exactly the garments of the table", () => {
    expect([...SCENE_GARMENTS].sort()).toEqual(Object.keys(REGIONS).sort());
  });

  it.each(Object.entries(REGIONS))("%s: its views and regions, a piece left out, its set key", (id, regions) => {
    const { set, pictures } = draftedSet(id);
    expect(set.key).toBe(`${id}|${defaultSize(id)}`);
    const whole = buildGarmentScene(set, pictures)!;
    expect(whole.approximate).toBe(false);
    expect(whole.missing).toEqual([]);
    expect(whole.scene.views).toEqual(regions.back ? ["front", "back"] : ["front"]);
    expect(whole.scene.placements.front.map((p) => p.id)).toEqual(regions.front);
    expect(whole.scene.placements.back.map((p) => p.id)).toEqual(regions.back ?? []);
    const shown = [...whole.scene.placements.front, ...whole.scene.placements.back];
    expect(shown.filter((p) => p.missing)).toEqual([]);
    expect(whole.scene.pieces.every((piece) => piece.present)).toBe(true);
    // The first region's piece left out: missing, drawn as missing, the rest still there.
    const gone = whole.scene.placements.front.find((p) => p.pieceId !== "")!.pieceId;
    const without = new Map(pictures);
    without.delete(gone);
    const result = buildGarmentScene(set, without)!;
    expect(result.missing).toEqual([gone]);
    expect(result.approximate).toBe(false);
    expect(result.scene.pieces.find((piece) => piece.id === gone)!.present).toBe(false);
    const drawn = [...result.scene.placements.front, ...result.scene.placements.back];
    expect(drawn.filter((p) => p.missing).every((p) => p.pieceId === gone)).toBe(true);
    expect(drawn.some((p) => p.missing)).toBe(true);
  });

  it("gives no scene for a garment coming soon, nor for a garment or size no engine drafts", () => {
    const others = garmentEngines.filter((engine) => !SCENE_GARMENTS.includes(engine.id));
    expect(others.map((engine) => engine.id)).toEqual(["pullover-sweater-kids-newborn", "cardigan-mens-hood"]);
    expect(others.every((engine) => engine.status === "comingSoon")).toBe(true);
    const hooded = draftedSet("cardigan-mens-hood");
    expect(buildGarmentScene(hooded.set, hooded.pictures)).toBeUndefined();
    for (const engine of others) {
      const set: GarmentSet = { key: `${engine.id}|${engine.sizes[0]}`, garmentId: engine.id, size: engine.sizes[0] };
      expect(buildGarmentScene(set, new Map())).toBeUndefined();
    }
    const { pictures } = draftedSet("beanie-hat");
    expect(buildGarmentScene({ key: "x", garmentId: "beanie-hat", size: "XXXL" }, pictures)).toBeUndefined();
  });
});

describe("the sweaters' and jackets' silhouettes", () => {
  const RIBS: Readonly<Record<string, Readonly<Record<"front" | "back", string>>>> = {
    "varsity-jacket-mens": { front: "waistband", back: "waistband" },
    "pullover-sweater-mens": { front: "hem", back: "hem" },
    "pullover-sweater-kids": { front: "hem", back: "hem" },
    "cardigan-mens": { front: "hem_right", back: "hem_back" },
  };

  it.each(Object.entries(RIBS))("%s: the sleeves stop at the body's side and the body meets its rib", (id, ribs) => {
    const { set, pictures } = draftedSet(id);
    const { scene } = buildGarmentScene(set, pictures)!;
    for (const view of ["front", "back"] as const) {
      const body = outline(find(scene, view, "back"));
      for (const side of ["1", "-1"]) {
        const sleeve = outline(find(scene, view, `sleeve_${side}`));
        const deepest = Math.max(...sleeve.map((point) => depthInside(body, point)));
        expect(deepest, `${view} sleeve ${side}`).toBeLessThan(1e-6);
        // What is left of the sleeve still reaches down to its cuff.
        const cuffTop = Math.max(...outline(find(scene, view, `cuff_${side}`)).map(([, y]) => y));
        expect(Math.min(...sleeve.map(([, y]) => y)), `${view} sleeve ${side}`).toBeLessThan(cuffTop);
      }
      const lowest = Math.min(...body.map(([, y]) => y));
      const hemWidth = Math.max(...body.filter(([, y]) => y - lowest < 1e-9).map(([x]) => x));
      const rib = outline(find(scene, view, ribs[view]));
      expect(Math.max(...rib.map(([x]) => Math.abs(x))), `${view} rib`).toBeCloseTo(hemWidth, 5);
    }
  });

  it("gives a child's open neck its trims: the back one in both views, the front one in two halves", () => {
    const { set, pictures } = draftedSet("pullover-sweater-kids", { size: "3M" });
    const { scene, missing } = buildGarmentScene(set, pictures)!;
    expect(missing).toEqual([]);
    const trims = (view: "front" | "back") =>
      scene.placements[view].filter((p) => p.pieceId.startsWith("neck_trim")).map((p) => [p.id, p.n > 0]);
    expect(trims("front")).toEqual([
      ["neck_trim_back", true],
      ["neck_trim_front_-1", true],
      ["neck_trim_front_1", true],
    ]);
    expect(trims("back")).toEqual([["neck_trim_back", true]]);
  });

  it("sets the jacket's back collar on the back neck, as wide as the neck", () => {
    const { set, pictures } = draftedSet("varsity-jacket-mens");
    const { scene } = buildGarmentScene(set, pictures)!;
    const back = outline(find(scene, "back", "back"));
    const neckBottom = Math.max(...back.filter(([x]) => Math.abs(x) < 1e-9).map(([, y]) => y));
    const top = Math.max(...back.map(([, y]) => y));
    const neckHalf = Math.max(...back.filter(([, y]) => y === top).map(([x]) => x));
    const collar = outline(find(scene, "back", "collar_back"));
    expect(Math.min(...collar.map(([, y]) => y))).toBeCloseTo(neckBottom, 5);
    expect(Math.max(...collar.map(([x]) => Math.abs(x)))).toBeCloseTo(neckHalf, 5);
  });
});

describe("parts drawn beyond the screen geometry", () => {
  it("sets a tiered skirt's tiers below its top panel, each as high as drafted", () => {
    const { set, pictures } = draftedSet("skirt-womens", { skirtStyle: "tiered" });
    const { scene, missing } = buildGarmentScene(set, pictures)!;
    expect(missing).toEqual([]);
    for (const view of ["front", "back"] as const) {
      const panels = scene.placements[view].filter((p) => /^skirt_(front|back|tier)/.test(p.id));
      expect(panels.map((p) => [p.id, p.pieceId, p.n > 0])).toEqual([
        [`skirt_${view}`, `skirt_${view}`, true],
        ["skirt_tier_2", "skirt_tier2", true],
        ["skirt_tier_3", "skirt_tier3", true],
      ]);
      const drafted = panels.map((p) => pictures.get(p.pieceId)!).map((picture) => picture.rows * picture.stitchH);
      // From the hem up: each tier's top meets the bottom of the part above it, and each is as high as drafted.
      const [top, middle, lower] = panels.map((p) => outline(p).map(([, y]) => y));
      expect(Math.max(...middle)).toBeCloseTo(Math.min(...top), 4);
      expect(Math.max(...lower)).toBeCloseTo(Math.min(...middle), 4);
      panels.forEach((p, k) => expect(extent(p).h).toBeCloseTo(drafted[k], 4));
    }
  });

  /** The stitches laid in a scene's regions of one piece, in both views. */
  const laidOf = (scene: GarmentScene, pieceId: string) =>
    [...scene.placements.front, ...scene.placements.back]
      .filter((p) => p.pieceId === pieceId)
      .reduce((sum, p) => sum + p.n, 0);

  it.each([
    [
      "the drawstring threaded through the casing and tied",
      "lounge-pants-adult",
      { drawstring: true },
      "drawstring",
      ["drawstring", "drawstring_strand_-1", "drawstring_loop_-1", "drawstring_tail_-1"],
    ],
    ["the skirt's waistband, open at the back", "skirt-womens", {}, "skirt_waistband", ["skirt_waistband_end"]],
    [
      "the overalls' front waistband with its overlaps",
      "overalls-adult",
      {},
      "waistband_front",
      ["waistband_front_start", "waistband_front", "waistband_front_end"],
    ],
    ["the scarf folded and knotted", "scarf", {}, "scarf_body", ["worn-fold", "knot_-1", "knot_1"]],
  ])("shares %s: every stitch laid once over its parts", (_name, id, input, pieceId, parts) => {
    const { set, pictures } = draftedSet(id, input);
    const { scene, missing } = buildGarmentScene(set, pictures)!;
    expect(missing).toEqual([]);
    const ids = [...scene.placements.front, ...scene.placements.back].map((p) => p.id);
    expect(ids).toEqual(expect.arrayContaining(parts));
    const picture = pictures.get(pieceId)!;
    expect(laidOf(scene, pieceId)).toBe(Array.from(picture.place).filter((cell) => cell !== 0).length);
  });

  it("opens the skirt's waistband at the centre back: its start on the viewer's right, its end on the left", () => {
    const { set, pictures } = draftedSet("skirt-womens");
    const { scene } = buildGarmentScene(set, pictures)!;
    const [end, start] = ["skirt_waistband_end", "skirt_waistband_start"].map((id) => outline(find(scene, "back", id)));
    expect(Math.max(...end.map(([x]) => x))).toBeCloseTo(0, 6);
    expect(Math.min(...start.map(([x]) => x))).toBeCloseTo(0, 6);
    expect(extent(find(scene, "front", "skirt_waistband")).w).toBeCloseTo(
      extent(find(scene, "back", "skirt_waistband_end")).w * 2,
      6,
    );
  });

  it("laps the overalls' front waistband the finished overlap beyond each side", () => {
    const { set, pictures } = draftedSet("overalls-adult");
    const { scene } = buildGarmentScene(set, pictures)!;
    const { draft } = rebuildDraft(set, false, englishGarmentWording)!;
    const middle = outline(find(scene, "front", "waistband_front")).map(([x]) => x);
    const [start, end] = ["waistband_front_start", "waistband_front_end"].map((id) =>
      outline(find(scene, "front", id)).map(([x]) => x),
    );
    expect([Math.min(...start), Math.max(...start)].map((x) => x - Math.min(...middle))).toEqual([
      expect.closeTo(-draft.finished.buttonOverlap, 6),
      expect.closeTo(0, 6),
    ]);
    expect(Math.min(...end)).toBeCloseTo(Math.max(...middle), 6);
    expect(find(scene, "back", "waistband_back").n).toBeGreaterThan(0);
  });

  it.each([
    ["child", 11],
    ["adult-m", 15],
  ])("knots a %s scarf at its fold in two loops of the loop size across", (size, loop) => {
    const { set, pictures } = draftedSet("scarf", { size });
    const { scene } = buildGarmentScene(set, pictures)!;
    const fold = outline(find(scene, "front", "worn-fold"));
    for (const side of ["-1", "1"]) {
      const knot = extent(find(scene, "front", `knot_${side}`));
      expect(knot.w).toBeCloseTo(loop / Math.PI + 0.4, 4);
      expect(Math.sign(knot.x)).toBe(Number(side));
    }
    const lowest = Math.min(...outline(find(scene, "front", "knot_1")).map(([, y]) => y));
    expect(lowest).toBeLessThan(Math.min(...fold.map(([, y]) => y)));
    // The picture is shared along the scarf's length: every part shows whole rows across its width.
    const { cols } = pictures.get("scarf_body")!;
    const parts = scene.placements.front.filter((p) => p.pieceId === "scarf_body");
    expect(parts.map((p) => p.n % cols)).toEqual(parts.map(() => 0));
  });

  it.each([
    ["beanie's ribbed", "beanie-hat", {}, true],
    ["beanie's folded", "beanie-hat", { brim: "folded" }, false],
    ["slouchy beanie's", "slouchy-hat", {}, true],
  ])(
    "draws the %s brim as the front of its ring only when it is ribbed, the body down to it",
    (_name, id, input, ring) => {
      const { set, pictures } = draftedSet(id, input);
      const { scene } = buildGarmentScene(set, pictures)!;
      const brim = outline(find(scene, "front", "hat_brim"));
      const body = outline(find(scene, "front", "hat_body"));
      const ys = brim.map(([, y]) => y);
      const [bottom, top] = [Math.min(...ys), Math.max(...ys)];
      const half = Math.max(...brim.map(([x]) => Math.abs(x)));
      const corner = Math.min(...brim.filter(([x]) => Math.abs(x) > half - 1e-6).map(([, y]) => y));
      expect(corner - bottom > 0.1).toBe(ring);
      // The body reaches down to the lowest point of the brim's top edge.
      const topEdge = Math.min(...ys.filter((y) => y > (bottom + top) / 2));
      expect(Math.min(...body.map(([, y]) => y))).toBeCloseTo(topEdge, 4);
      expect(find(scene, "front", "hat_brim").ribAcross).toBe(true);
    },
  );

  it("rings a button loop on the front end of each of the overalls' straps", () => {
    const { set, pictures } = draftedSet("overalls-adult");
    const { scene } = buildGarmentScene(set, pictures)!;
    for (const side of ["-1", "1"]) {
      const strap = outline(find(scene, "front", `strap_${side}`));
      const loop = find(scene, "front", `button_loop_${side}`);
      const lowest = Math.min(...strap.map(([, y]) => y));
      const ring = outline(loop);
      expect([loop.pieceId, loop.holes.length, loop.n > 0]).toEqual(["button_loop", 1, true]);
      expect(Math.min(...ring.map(([, y]) => y))).toBeCloseTo(lowest, 4);
    }
  });

  it("joins a two-rectangle poncho's panels into one rectangle, each panel in its own view", () => {
    const { set, pictures } = draftedSet("poncho-two-rectangle-mens");
    const { scene } = buildGarmentScene(set, pictures)!;
    const [front, back] = [find(scene, "front", "body"), find(scene, "back", "body")];
    expect([front.pieceId, back.pieceId, front.holes.length]).toEqual(["front_panel", "back_panel", 1]);
    // One rectangle, as wide and high in both views.
    const { w, h } = extent(front);
    expect(extent(back)).toMatchObject({ w: expect.closeTo(w, 4), h: expect.closeTo(h, 4) });
    const through = find(scene, "front", "back_neck");
    expect([through.shade, through.fillRgb !== null]).toEqual([0.8, true]);
  });

  it("stands a circular poncho's neck band up from the opening's lower edge, its inside shaded behind", () => {
    const { set, pictures } = draftedSet("poncho-circular-mens");
    const { scene } = buildGarmentScene(set, pictures)!;
    const band = find(scene, "front", "neck_band");
    const inside = find(scene, "front", "inside");
    const { draft } = rebuildDraft(set, false, englishGarmentWording)!;
    const opening = extent(inside);
    // The band rises the finished band height from the bottom of the opening, an ellipse as high as the inside.
    expect(extent(band).h).toBeCloseTo(opening.h / 2 + draft.finished.C, 4);
    expect([inside.shade, inside.fillRgb !== null, band.n > 0]).toEqual([0.62, true, true]);
  });
});

describe("garment options in the scene", () => {
  it("paints a lined jacket's inner collar from the lining and keeps the wings on the collar", () => {
    const { set, pictures } = draftedSet("varsity-jacket-mens", { separateCollarLining: true });
    const { scene, missing } = buildGarmentScene(set, pictures)!;
    expect(missing).toEqual([]);
    for (const [view, id] of [
      ["front", "collar_inner"],
      ["back", "collar_back"],
    ] as const) {
      const inner = find(scene, view, id);
      expect([inner.pieceId, inner.missing, inner.fillRgb !== null]).toEqual(["", false, true]);
    }
    expect(find(scene, "front", "collar_1").pieceId).toBe("collar");
  });

  it("shows the ribs across with the finished preview's draft", () => {
    const plain = draftedSet("varsity-jacket-womens");
    const ribbed = draftedSet("varsity-jacket-womens", { finishedPreview: 2 });
    const across = (drafted: typeof plain) =>
      buildGarmentScene(drafted.set, drafted.pictures)!
        .scene.placements.front.filter((p) => p.ribAcross)
        .map((p) => p.id);
    expect(across(plain)).toEqual([]);
    expect(across(ribbed)).toEqual(expect.arrayContaining(["cuff_1", "cuff_-1", "waistband", "collar_1", "collar_-1"]));
  });

  it("splits the men's jacket's waistband by side and opens its welts onto shaded pouches for the finished preview", () => {
    const { set, pictures } = draftedSet("varsity-jacket-mens", { finishedPreview: 2 });
    const { scene, missing } = buildGarmentScene(set, pictures)!;
    expect(missing).toEqual([]);
    const parts = scene.placements.front.filter((p) => /^(waistband|pouch|pocket)/.test(p.id));
    expect(parts.map((p) => [p.id, p.pieceId, p.shade])).toEqual([
      ["waistband_-1", "waistband", 1],
      ["waistband_1", "waistband", 1],
      ["pouch_-1", "pocket_pouch", 0.55],
      ["pouch_1", "pocket_pouch", 0.55],
      ["pocket_-1", "pocket_welt", 1],
      ["pocket_1", "pocket_welt", 1],
    ]);
    // The fronts' parts and the back's together lay every stitch of the waistband once.
    const waistband = pictures.get("waistband")!;
    const stitched = Array.from(waistband.place).filter((cell) => cell !== 0).length;
    const laid = [
      find(scene, "front", "waistband_-1"),
      find(scene, "front", "waistband_1"),
      find(scene, "back", "waistband"),
    ];
    expect(laid.reduce((sum, p) => sum + p.n, 0)).toBe(stitched);
    expect(laid.every((p) => p.ribAcross)).toBe(true);
  });

  it("lays each of the hoodie's letters as one stretched, rounded appliqué of its whole chart", () => {
    const { set, pictures } = draftedSet("zip-hood-hoodie", { letterChest: "AB", letterSleeve: "C" });
    const { scene } = buildGarmentScene(set, pictures)!;
    const letters = scene.placements.front.filter((p) => p.pieceId.startsWith("hoodie_letter_"));
    expect(letters.map((p) => p.id)).toEqual([
      "hoodie_letter_chest_1",
      "hoodie_letter_chest_2",
      "hoodie_letter_sleeve_1",
    ]);
    for (const placement of letters) {
      const picture = pictures.get(placement.pieceId)!;
      expect(placement.roundedApplique).toBe(true);
      expect(placement.n).toBe(Array.from(picture.place).filter((cell) => cell === 1).length);
      expect(placement.patch!.every((flag) => flag === 1)).toBe(true);
    }
  });
});

describe("the draft made again", () => {
  it.each([
    ["a measurement that fails the input checks", { measurements: { headCircumference: -1 } }],
    ["an input the engine refuses", { measurements: { headCircumference: 3 } }],
    ["an input of another size", { size: "NB" }],
    [
      "a measurement map over the checks' key count",
      { measurements: Object.fromEntries(Array.from({ length: 65 }, (_, i) => [`m${i}`, 1])) },
    ],
  ])("drafts a set whose stored input is %s from its size alone, approximate", (_name, bad) => {
    const { set, pictures } = draftedSet("beanie-hat");
    const stored = pieceSetOf({
      ...pieceRecordOf(draftedSet("beanie-hat").charts[0])!,
      input: { size: set.size, ...bad },
    });
    const result = buildGarmentScene(stored, pictures)!;
    expect(result.approximate).toBe(true);
    expect(result.scene.placements.front.map((p) => p.id)).toEqual(["hat_body", "hat_brim"]);
  });

  it("splits the right sleeve when a right-sleeve chart exists and shows it on the wearer's right", () => {
    const { set, pictures } = draftedSet("pullover-sweater-mens", { separateRightSleeve: true });
    expect(pictures.has("sleeve_right")).toBe(true);
    // The stored input left out: the right-sleeve chart alone asks for the split.
    const { input: _input, ...bare } = set;
    for (const given of [set, bare]) {
      const result = buildGarmentScene(given, pictures)!;
      const right = (view: "front" | "back") =>
        result.scene.placements[view].filter((p) => p.pieceId === "sleeve_right").map(extent);
      // The wearer's right is the viewer's left from the front and the viewer's right from the back.
      expect(right("front")).toHaveLength(1);
      expect(right("front")[0].x).toBeLessThan(0);
      expect(right("back")[0].x).toBeGreaterThan(0);
      expect(result.scene.placements.front.filter((p) => p.pieceId === "sleeve").map((p) => extent(p).x > 0)).toEqual([
        true,
      ]);
      expect(result.missing).toEqual([]);
    }
  });

  it("names the drafted pieces in the garment wording; nothing for a garment no engine drafts", () => {
    const { set } = draftedSet("pullover-sweater-mens", { separateRightSleeve: true });
    const pieces = garmentSetPieces(set)!;
    expect(pieces.find((piece) => piece.id === "sleeve")).toEqual({
      id: "sleeve",
      name: englishGarmentWording.text("piece.sleeve_left"),
      qty: 1,
    });
    expect(pieces.find((piece) => piece.id === "back")!.name).toBe(englishGarmentWording.text("piece.back"));
    expect(garmentSetPieces({ key: "x|M", garmentId: "x", size: "M" })).toBeUndefined();
  });
});

describe("approximate scenes", () => {
  it("resizes the region of an edited piece outside the fitted ones to its chart", () => {
    const { set, pictures } = draftedSet("varsity-jacket-mens");
    const welt = pictures.get("pocket_welt")!;
    const edited = new Map(pictures).set("pocket_welt", widened(welt, welt.cols));
    const before = buildGarmentScene(set, pictures)!;
    const after = buildGarmentScene(set, edited)!;
    expect(after.approximate).toBe(true);
    const [a, b] = [extent(find(before.scene, "front", "pocket_1")), extent(find(after.scene, "front", "pocket_1"))];
    // Twice the columns: twice as wide across the chart, the same along it, about the same centre.
    expect(Math.max(b.w / a.w, b.h / a.h)).toBeCloseTo(2, 5);
    expect(b.x).toBeCloseTo(a.x, 5);
    expect(extent(find(after.scene, "front", "front_left"))).toEqual(extent(find(before.scene, "front", "front_left")));
  });

  it("refits the silhouette to a wider back; with no sleeve chart every region is resized instead", () => {
    const { set, pictures } = draftedSet("pullover-sweater-mens");
    const back = pictures.get("back")!;
    const wider = new Map(pictures).set("back", widened(back, Math.round(back.cols / 4)));
    const before = buildGarmentScene(set, pictures)!;
    const refit = buildGarmentScene(set, wider)!;
    expect(refit.approximate).toBe(true);
    const width = (result: typeof before, id: string) => extent(find(result.scene, "front", id)).w;
    // The front is not edited, but the fitted body is as wide as the back's chart.
    expect(width(refit, "front") / width(before, "front")).toBeGreaterThan(1.15);
    const noSleeve = new Map(wider);
    noSleeve.delete("sleeve");
    const resized = buildGarmentScene(set, noSleeve)!;
    expect(resized.missing).toEqual(["sleeve"]);
    expect(width(resized, "front")).toBeCloseTo(width(before, "front"), 9);
    expect(extent(find(resized.scene, "back", "back")).w / extent(find(before.scene, "back", "back")).w).toBeCloseTo(
      (back.cols + Math.round(back.cols / 4)) / back.cols,
      6,
    );
  });

  it("leaves a no-stitch cell out of its region, and calls the scene approximate", () => {
    const { set, pictures } = draftedSet("pullover-sweater-mens");
    const back = pictures.get("back")!;
    const place = Uint8Array.from(back.place);
    const cell = place.indexOf(1);
    place[cell] = 0;
    const before = buildGarmentScene(set, pictures)!;
    const after = buildGarmentScene(set, new Map(pictures).set("back", { ...back, place }))!;
    expect(after.approximate).toBe(true);
    expect(find(after.scene, "back", "back").n).toBe(find(before.scene, "back", "back").n - 1);
  });

  it("gives no scene when a picture is not of a usable size", () => {
    const { set, pictures } = draftedSet("beanie-hat");
    for (const stitchW of [1e-9, 1e6]) {
      const body = { ...pictures.get("hat_body")!, stitchW };
      expect(buildGarmentScene(set, new Map(pictures).set("hat_body", body))).toBeUndefined();
    }
  });

  it("over random edits of a drafted set: a scene or nothing, finite, approximate exactly when a chart differs", () => {
    const { set, pictures } = draftedSet("pullover-sweater-kids");
    const ids = [...pictures.keys()];
    const edit = fc.record({
      kind: fc.constantFrom("none", "columns", "rows", "gauge", "missing"),
      amount: fc.integer({ min: 1, max: 6 }),
      sign: fc.boolean(),
    });
    fc.assert(
      fc.property(fc.array(edit, { minLength: ids.length, maxLength: ids.length }), (edits) => {
        const given = new Map<string, PieceChart>();
        let changed = false;
        ids.forEach((id, k) => {
          const picture = pictures.get(id)!;
          const { kind, amount, sign } = edits[k];
          if (kind === "missing") return;
          if (kind === "columns") given.set(id, widened(picture, sign ? amount : -Math.min(amount, picture.cols - 1)));
          else if (kind === "rows") given.set(id, cutRows(picture, Math.min(amount, picture.rows - 1)));
          else if (kind === "gauge") given.set(id, { ...picture, stitchW: picture.stitchW * (1 + amount / 10) });
          else given.set(id, picture);
          changed ||= kind !== "none" && !(kind === "columns" && !sign && picture.cols === 1);
        });
        const result = buildGarmentScene(set, given);
        if (!result) return;
        expect(result.approximate).toBe(changed);
        for (const view of result.scene.views) {
          for (const placement of result.scene.placements[view]) {
            expect(placement.ring.every(Number.isFinite)).toBe(true);
            expect(placement.quads.every(Number.isFinite)).toBe(true);
          }
        }
      }),
      { numRuns: 40 },
    );
  });
});

/** A chart with a garment piece record, for the picture's own checks. */
function pieceChart(record: Record<string, unknown>, gauge?: Pattern["gauge"]): Pattern {
  const { gauge: _default, ...created } = createPattern({
    craft: "graphghan",
    cols: 4,
    rows: 3,
    ...(gauge && { gauge }),
  });
  const chart: Pattern = gauge ? { ...created, gauge } : created;
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    garmentId: "beanie-hat",
    size: "M",
    pieceId: "hat_body",
    ...record,
  };
  return chart;
}

describe("piece pictures", () => {
  const gauge = { stitchesPer4in: 16, rowsPer4in: 20, cellStitches: 1, cellRows: 2 };

  it.each([
    ["without a gauge", {}, undefined, NO_GAUGE_CELL, NO_GAUGE_CELL],
    ["worked bottom up", { worked: "bottomUp" }, gauge, 0.25, 0.4],
    [
      "a sideways band, its gauge turned",
      { chartOrientation: "asWorn", constructionDirection: sidewaysBandDirection("bottom") },
      gauge,
      0.4,
      0.25,
    ],
  ])("gives a cell's inches %s", (_name, record, chartGauge, stitchW, stitchH) => {
    const picture = piecePicture(pieceChart(record, chartGauge))!;
    expect([picture.stitchW, picture.stitchH]).toEqual([stitchW, stitchH]);
  });

  it("gives nothing for a chart that is not a garment piece or is drawn as worn without a valid direction", () => {
    expect(piecePicture(createPattern({ craft: "graphghan", cols: 4, rows: 3 }))).toBeUndefined();
    expect(piecePicture(pieceChart({ version: 2 }))).toBeUndefined();
    expect(piecePicture(pieceChart({ chartOrientation: "asWorn" }))).toBeUndefined();
    expect(
      piecePicture(pieceChart({ chartOrientation: "asWorn", constructionDirection: { kind: "sideways" } })),
    ).toBeUndefined();
  });

  it("copies the cells, marks no-stitch cells unworked and reads the working settings", () => {
    const chart = pieceChart({ worked: "sideways", sleeveFaces: { back: [0, 2], front: [2, 4] } });
    chart.cells.fill(1);
    const mask = new NoStitchMask(4, 3);
    mask.mask[5] = 1;
    mask.marksChanged();
    writeNoStitch(chart, mask);
    const picture = piecePicture(chart)!;
    expect(Array.from(picture.place)).toEqual([1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1]);
    expect(picture.cells).not.toBe(chart.cells);
    expect(picture.sleeveFaces).toEqual({ back: [0, 2], front: [2, 4] });
    expect(picture.ribbed).toBe(true);
    expect(picture.patch).toBeUndefined();
    expect(picture.rgb.get(chart.palette[0].key)).toEqual(chart.palette[0].rgb);
  });

  it("marks every stitched cell of a hoodie's letter piece as added", () => {
    const picture = piecePicture(pieceChart({ pieceId: "hoodie_letter_1" }))!;
    expect(Array.from(picture.patch!)).toEqual(Array.from(picture.place));
  });
});

describe("garment sets", () => {
  const record = (fields: Record<string, unknown>) => ({
    version: 1,
    garmentId: "beanie-hat",
    size: "M",
    pieceId: "hat_body",
    ...fields,
  });
  const chartOf = (fields: Record<string, unknown>) => ({ extensions: { [GARMENT_PIECE_KEY]: record(fields) } });

  it("keys a set by its set id, else by garment and size, and finds its charts", () => {
    const withId = pieceSetOf(record({ setId: "s1" }));
    expect(withId.key).toBe("s1");
    expect(inSet(chartOf({ setId: "s1", size: "L" }), withId)).toBe(true);
    expect(inSet(chartOf({}), withId)).toBe(false);
    const without = pieceSetOf(record({}));
    expect(without.key).toBe("beanie-hat|M");
    expect(inSet(chartOf({}), without)).toBe(true);
    expect(inSet(chartOf({ size: "L" }), without)).toBe(false);
    expect(inSet(chartOf({ setId: "s1" }), without)).toBe(false);
    expect(inSet({ extensions: {} }, without)).toBe(false);
  });

  it("copies the stored input into records without a prototype, leaving out reserved names", () => {
    const stored = JSON.parse('{"size":"M","measurements":{"head":20,"__proto__":{"polluted":1}}}');
    const { input } = pieceSetOf(record({ input: stored }));
    expect(Object.getPrototypeOf(input)).toBeNull();
    expect(Object.getPrototypeOf(input!.measurements)).toBeNull();
    expect({ ...(input!.measurements as object) }).toEqual({ head: 20 });
  });
});
