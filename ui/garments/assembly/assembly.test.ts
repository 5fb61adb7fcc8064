import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type BustShaping, type GarmentPieceRecord } from "../../document";
import { bandJoin } from "../maths";
import type { DraftPiece, GarmentDraft } from "../framework";
import { handMadeDraft, rectanglePiece } from "../testing/drafts";
import { englishGarmentWording as wording } from "../wording";
import { assembleGarment, assemblyRecipe } from ".";

type Options = Parameters<typeof rectanglePiece>[2];
const p = (id: string, options: Options = {}, cols = 10, rows = 4) => rectanglePiece(cols, rows, { id, ...options });
const joined = (id: string, edge: number, options: Options = {}) =>
  p(id, { join: bandJoin(edge, 8), ...options }, 6, 8);
const draft = (garmentId: string, pieces: DraftPiece[], extra: Partial<GarmentDraft> = {}) =>
  handMadeDraft(garmentId, pieces, extra);

/** The steps' keys without their prefix, with their params where they have any. */
const stepsOf = (recipe: ReturnType<typeof assemblyRecipe>) =>
  recipe.steps.map((s) => (s.params ? [s.key.slice("assembly.".length), s.params] : [s.key.slice("assembly.".length)]));

const upperBody = (extra: DraftPiece[] = []) => [
  p("back"),
  p("front_left"),
  p("front_right"),
  p("sleeve", { qty: 2 }, 8, 4),
  p("cuff", { qty: 2 }, 6, 12),
  ...extra,
];
const cuffs = ["cuffs", { sleeveBottom: 8, cuffRows: 12 }];

describe("assembly recipes", () => {
  it.each<[string, GarmentDraft, unknown[]]>([
    [
      "a dress",
      draft(
        "fit-flare-dress-womens",
        [
          p("dress_front", {}, 80),
          p("dress_back"),
          p("skirt_front"),
          p("skirt_back"),
          p("dress_neckband", {}, 90),
          p("dress_armband", { qty: 2 }, 60),
        ],
        { finished: { zipLength: 14.1234 } },
      ),
      [
        ["block"],
        ["dressWaist", { stitches: 80 }],
        ["dressSeams", { zip: 14.12 }],
        ["dressBands", { neck: 90, arm: 60 }],
        ["dressFinish"],
      ],
    ],
    [
      "the hoodie",
      draft("zip-hood-hoodie", [p("back")], { finished: { zipLength: 24.5, zipBuyLength: 26 } }),
      [
        ["block"],
        ["hoodieRaglan"],
        ["hoodiePocket"],
        ["hoodieBands"],
        ["hoodieHead"],
        ["hoodieZip", { length: 24.5, buy: 26 }],
        ["hoodieLetters"],
        ["hoodieCheck"],
      ],
    ],
    [
      "a beanie with a folded brim",
      draft("beanie-hat", [
        p("hat_body"),
        joined("hat_brim", 84, {
          matchPoints: { join_advances: [1, 2, 1] },
          finished: { height_worked: 4, height_visible: 2 },
        }),
      ]),
      [["hatCrown"], ["hatBrim", { edge: 84, rows: 8, schedule: "1, 2, 1" }], ["hatFold"], ["hatFinish"]],
    ],
    [
      "an earflap hat",
      draft("earflap-hat", [
        p("hat_body", { counts: { body_sts: 80 } }),
        p("hat_earflap", { qty: 2, matchPoints: { first: 10, last: 20, mirror_first: 50, mirror_last: 60 } }, 12),
        p("hat_edging", { counts: { body_sts: 80, side_sts: 20 }, matchPoints: { side_advances: [1, 1] } }, 100),
      ]),
      [
        ["hatCrown"],
        ["hatFlaps", { N: 80, first: 10, last: 20, mirrorFirst: 50, mirrorLast: 60, width: 12 }],
        ["hatEdge", { total: 100, body: 80, side: 20, schedule: "1, 1" }],
        ["hatFinish"],
      ],
    ],
    [
      "an infinity scarf",
      draft("infinity", [p("infinity_body", {}, 40, 300)], { finished: { A: 10, B: 60 } }),
      [["scarfBlock", { width: 10, length: 60 }], ["scarfLoop", { stitches: 40 }], ["scarfEnds"]],
    ],
    [
      "a fringed scarf",
      draft("scarf", [p("scarf_body", { matchPoints: { fringe_stitches: [1, 5, 9] } })], {
        finished: { A: 8, B: 70 },
        measurements: { fringe: 5, tassels: 12, cutStrand: 11 },
      }),
      [
        ["scarfBlock", { width: 8, length: 70 }],
        ["scarfFringe", { tassels: 12, cut: 11, fringe: 5, positions: "1, 5, 9" }],
        ["scarfEnds"],
      ],
    ],
    [
      "a two-rectangle poncho",
      draft("poncho-two-rectangle-kids", [
        p("front_panel", { counts: { shoulder_sts: 30 } }),
        p("back_panel"),
        p("neck_edging", {}, 70),
      ]),
      [["block"], ["ponchoShoulders", { shoulder: 30 }], ["ponchoEdging", { edging: 70 }], ["ponchoFinish"]],
    ],
    [
      "a circular poncho with its neck band",
      draft("poncho-circular-mens", [
        p("circle_body"),
        p("neck_band", {
          join: bandJoin(100, 40),
          counts: { join_low: 2, join_high: 3, join_low_count: 10, join_high_count: 10 },
        }),
      ]),
      [
        ["block"],
        ["ponchoBand", { edge: 100, pairs: 20, low: 2, high: 3, lowCount: 10, highCount: 10 }],
        ["ponchoFinish"],
      ],
    ],
    [
      "a tiered skirt",
      draft(
        "skirt-womens",
        [
          p("skirt_front"),
          p("skirt_back", { matchPoints: { zip_from_top_rows: 20, slit_from_bottom_rows: 10 } }),
          p("skirt_tier2", { matchPoints: { gather_to: 100, gather_schedule: [5, 6] } }, 120),
          p(
            "skirt_waistband",
            {
              counts: { body_edge_stitches: 160, waist_target_stitches: 120 },
              matchPoints: { waist_gather_schedule: [3, 4] },
            },
            6,
            80,
          ),
        ],
        { finished: { bandHeight: 1.5, zipLength: 7 } },
      ),
      [
        ["block"],
        ["skirtSeams", { opening: 20, slit: 10 }],
        ["skirtTier", { name: "Middle tier panel", lower: 120, upper: 100, schedule: "5, 6" }],
        ["skirtWaistGather", { lower: 40, upper: 30, schedule: "3, 4" }],
        ["skirtBand", { rows: 80, edge: 120, height: 1.5 }],
        ["skirtZip", { length: 7 }],
        ["skirtFinish"],
      ],
    ],
    [
      "overalls",
      draft(
        "overalls-adult",
        [
          p("front_right", { matchPoints: { waistband_side_row: 12 } }),
          p("cuff", { matchPoints: { fold_column: 5 } }),
          p("bib_pocket"),
          p("hip_pocket_front"),
        ],
        {
          finished: {
            sideOpeningDepth: 6,
            cuffDepth: 2,
            buttonOverlap: 1,
            waist: 30.004,
            bibWidth: 10,
            strapLength: 25,
          },
        },
      ),
      [
        ["block"],
        ["overallsLegs", { opening: 6, sideRow: 12 }],
        ["overallsCuffs", { fold: 5, depth: 2 }],
        ["overallsWaist", { overlap: 1, waist: 30 }],
        ["overallsPockets", { bib: "Bib patch pocket", hip: "Front hip patch pocket" }],
        ["overallsBibs", { width: 10 }],
        ["overallsStraps", { length: 25 }],
        ["overallsButtons"],
        ["overallsCheck"],
      ],
    ],
    [
      "lounge pants with a drawstring",
      draft(
        "lounge-pants-adult",
        [
          p("casing", { matchPoints: { front_pickup: 50, back_pickup: 52 } }, 100, 8),
          p(
            "cuff",
            {
              counts: {
                side_seam_row: 5,
                front_edge_stitches: 40,
                back_edge_stitches: 44,
                front_pairs: 4,
                back_pairs: 5,
              },
            },
            6,
            10,
          ),
          p("drawstring"),
        ],
        { finished: { elasticWidth: 1, elasticCut: 30, A: 32 } },
      ),
      [
        ["block"],
        ["pantsSeams"],
        ["pantsCasing", { n: 100, rounds: 8, fold: 4, front: 50, back: 52, width: 1, cut: 30, loop: 32 }],
        ["pantsCuffs", { rows: 10, side: 5, front: 40, back: 44, fp: 4, bp: 5 }],
        ["pantsCord"],
      ],
    ],
    [
      "a children's jacket with pockets",
      draft("varsity-jacket-kids", [
        ...upperBody([
          joined("waistband", 100),
          joined("collar", 60),
          p("snap_band", { finished: { snaps: 5 } }),
          p("pocket_welt"),
        ]),
      ]),
      [
        ["block"],
        ["pockets"],
        ["shoulders", { back: "Back", shoulder: 10 }],
        ["kidsSleeves"],
        ["seams"],
        ["kidsWaistband", { hem: 100 }],
        cuffs,
        ["kidsJacketBands", { neck: 60 }],
        ["kidsSnaps"],
        ["kidsCheck"],
      ],
    ],
    [
      "a children's pullover with neck trims",
      draft("pullover-sweater-kids", [
        p("front", { matchPoints: { shoulder_seam_sewn_from_shoulder_point: 1.234, lap_free_edge_each_side: 0.5 } }),
        p("back"),
        p("sleeve", { qty: 2 }, 8, 4),
        p("cuff", { qty: 2 }, 6, 12),
        joined("hem_rib", 90),
        joined("neck_trim_front", 30),
        joined("neck_trim_back", 28),
      ]),
      [
        ["block"],
        ["kidsEnvelopeShoulders", { sewn: 1.23, lap: 0.5 }],
        ["kidsSleeves"],
        ["seams"],
        ["kidsHem", { hem: 90, rows: 8 }],
        cuffs,
        ["kidsEnvelopeTrim", { frontEdge: 30, backEdge: 28 }],
        ["kidsCheck"],
      ],
    ],
    [
      "the men's jacket with a collar lining and a back neck band",
      draft("varsity-jacket-mens", [
        ...upperBody([joined("waistband", 110), joined("collar", 64), p("snap_band", { finished: { snaps: 6 } })]),
        p("collar_lining"),
        p("back_neck_band"),
      ]),
      [
        ["block"],
        ["pockets"],
        ["shoulders", { back: "Back", shoulder: 10 }],
        ["sleeves"],
        ["jacketSeams"],
        cuffs,
        ["bands", { hem: 110, neck: 64 }],
        ["snaps"],
        ["collarLining"],
        ["backNeckBand"],
      ],
    ],
    [
      "the women's jacket",
      draft(
        "varsity-jacket-womens",
        upperBody([joined("waistband", 100), joined("collar", 60), p("snap_band", { finished: { snaps: 5 } })]),
        { shape: "womens" },
      ),
      [
        ["block"],
        ["womensPockets"],
        ["jacketShoulderPairs", { back: "Back", shoulder: 10 }],
        ["sleeves"],
        ["jacketSeams"],
        cuffs,
        ["bands", { hem: 100, neck: 60 }],
        ["snaps"],
      ],
    ],
    [
      "a cardigan without pockets",
      draft(
        "cardigan-mens",
        upperBody([joined("hem_rib", 96), p("front_neck_band", { counts: { buttons: 5 } }, 200)]),
        {},
      ),
      [
        ["block"],
        ["cardiganShoulders", { shoulder: 0 }],
        ["sleeves"],
        ["jacketSeams"],
        cuffs,
        ["cardiganHem", { hem: 96 }],
        ["cardiganBand", { pickup: 200, buttons: 5 }],
        ["cardiganButtons", { buttons: 5 }],
      ],
    ],
    [
      "a hooded cardigan with a patch pocket",
      draft(
        "cardigan-mens-hood",
        upperBody([
          joined("hem_rib", 96),
          p("front_neck_band", { counts: { buttons: 6 } }, 220),
          p("patch_pocket"),
          p("hood_left"),
          p("hood_right"),
        ]).map((piece) => (piece.id === "back" ? { ...piece, counts: { shoulder_seam_sts: 18 } } : piece)),
      ),
      [
        ["block"],
        ["cardiganPockets"],
        ["cardiganShoulders", { shoulder: 18 }],
        ["sleeves"],
        ["jacketSeams"],
        cuffs,
        ["cardiganHem", { hem: 96 }],
        ["cardiganHood"],
        ["cardiganBand", { pickup: 220, buttons: 6 }],
        ["cardiganHoodButtons", { buttons: 6 }],
      ],
    ],
    [
      "the men's pullover",
      draft("pullover-sweater-mens", [
        p("back"),
        p("front"),
        p("sleeve", { qty: 2 }, 8, 4),
        p("cuff", { qty: 2 }, 6, 12),
        joined("hem_rib", 120),
        joined("neckband", 70),
      ]),
      [
        ["block"],
        ["shoulderPairs", { back: "Back", shoulder: 10 }],
        ["sleeves"],
        ["seams"],
        cuffs,
        ["pulloverHem", { hem: 120 }],
        ["pulloverNeck", { neck: 70 }],
      ],
    ],
  ])("%s", (_, garment, steps) => {
    expect(stepsOf(assemblyRecipe(garment, wording))).toEqual(steps);
  });

  it("lists the pieces and materials to make", () => {
    const jacket = draft(
      "varsity-jacket-kids",
      upperBody([joined("waistband", 100), joined("collar", 60), p("snap_band", { finished: { snaps: 5 } })]),
    );
    const { pieces } = assemblyRecipe(jacket, wording);
    expect(pieces.slice(3, 5)).toEqual([
      { name: "Sleeve", qty: 2 },
      { name: "Cuff", qty: 2 },
    ]);
    expect(pieces.at(-1)).toEqual({ name: "Snap pairs", qty: 5, requiresPieceIds: ["snap_band"] });
    // Lounge pants name their pieces without a sleeve side; a scarf lists its body alone.
    const pants = draft("lounge-pants-kids", [p("front_left"), p("casing"), p("cuff")]);
    expect(assemblyRecipe(pants, wording).pieces[0]).toEqual({ name: "Left front leg", qty: 1 });
    const scarf = draft("wrap", [p("wrap_body"), p("letters")], { finished: { A: 20, B: 70 } });
    expect(assemblyRecipe(scarf, wording).pieces).toEqual([{ name: "Wrap body", qty: 1 }]);
  });

  it("names the pieces each step involves and sews, with ids", () => {
    const scarf = draft("scarf", [p("scarf_body"), p("letter_zone")], { measurements: { fringe: 4 } });
    const recipe = assemblyRecipe(scarf, wording, true);
    expect(recipe.pieces).toEqual([{ name: "Scarf body", qty: 1, pieceId: "scarf_body" }]);
    const fringe = recipe.steps.find((s) => s.key === "assembly.scarfFringe");
    expect([fringe?.pieceIds, fringe?.sewnPieceIds]).toEqual([["scarf_body", "letter_zone"], []]);
    const jacket = draft(
      "varsity-jacket-mens",
      upperBody([joined("waistband", 110), joined("collar", 64), p("snap_band")]),
    );
    const withIds = assemblyRecipe(jacket, wording, true);
    const byKey = Object.fromEntries(withIds.steps.map((s) => [s.key, [s.pieceIds, s.sewnPieceIds]]));
    expect(byKey["assembly.block"]).toEqual([[], []]);
    expect(byKey["assembly.pockets"]).toEqual([
      ["front_left", "front_right"],
      ["front_left", "front_right"],
    ]);
    expect(byKey["assembly.cuffs"]).toEqual([
      ["cuff", "sleeve"],
      ["cuff", "sleeve"],
    ]);
    expect(withIds.sewnPieceIds).toEqual([
      "front_left",
      "front_right",
      "back",
      "sleeve",
      "cuff",
      "waistband",
      "collar",
      "snap_band",
    ]);
    expect(withIds.pieces.at(-1)).toEqual({ name: "Snap pairs", qty: 0, requiresPieceIds: ["snap_band"] });
    // An engine's own steps stand in for the hoodie's letters, with their pieces as given.
    const letter = {
      key: "assembly.hoodieLetters",
      params: { text: "A" },
      pieceIds: ["hoodie_letter_0"],
      sewnPieceIds: ["hoodie_letter_0"],
    };
    const hoodie = draft("zip-hood-hoodie", [p("back"), p("hoodie_letter_0", { assemblySteps: [letter] })]);
    expect(assemblyRecipe(hoodie, wording, true).steps.filter((s) => s.key === "assembly.hoodieLetters")).toEqual([
      letter,
    ]);
  });

  it("refuses a recipe that names a missing piece, and a garment it does not know", () => {
    expect(() => assemblyRecipe(draft("fit-flare-dress-girls", [p("dress_back")]), wording)).toThrow(
      new Error("Missing assembly piece dress_front"),
    );
    expect(() => assemblyRecipe(draft("pullover-sweater-kids-newborn", [p("back")]), wording)).toThrow(
      new Error("No assembly recipe for pullover-sweater-kids-newborn"),
    );
  });
});

describe("assembleGarment", () => {
  const bustShaping = (direction: "leftToRight" | "rightToLeft"): BustShaping => ({
    cup: "C",
    rowsAfter: 30,
    shortRows: 3,
    detour: [
      { interval: [2, 18], direction },
      { interval: [4, 16], direction: direction === "leftToRight" ? "rightToLeft" : "leftToRight" },
    ],
    leadStitches: 2,
    tailStitches: 2,
    frontWidthStitches: 20,
    levels: [[2, 18]],
    extraStitches: 28,
  });

  it.each([
    ["rightToLeft", "bottomRight"],
    ["leftToRight", "bottomLeft"],
  ] as const)(
    "gives a front with bust passes its short-row chart, the first pass %s starting %s",
    (direction, corner) => {
      const front = p("front_left", { bustShaping: bustShaping(direction), noteCodes: ["note.shaping"] }, 20, 40);
      const pieces = upperBody([joined("waistband", 100), joined("collar", 60), p("snap_band")]);
      const garment = draft("varsity-jacket-womens", [front, ...pieces.filter((piece) => piece.id !== "front_left")], {
        shape: "womens",
      });
      const [chart, ...others] = assembleGarment(garment, {}, { asWorn: true }).pieces;
      expect(others.some((other) => other.bust)).toBe(false);
      const bust = chart.bust!;
      expect(bust.piece).toMatchObject({
        id: "front_left_bust",
        rows: 2,
        rowCounts: [16, 12],
        baseStitches: 16,
        totalStitches: 28,
      });
      expect([bust.pattern.grid.cols, bust.pattern.grid.rows]).toEqual([20, 2]);
      expect(bust.pattern.meta).toMatchObject({
        title: "Women's varsity jacket (M) - Left front: bust short rows",
        notes: "",
      });
      expect(bust.pattern.instructions).toMatchObject({ startCorner: corner, leftHanded: false });
      const record = bust.pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
      expect(record).toMatchObject({
        pieceId: "front_left_bust",
        pieceName: "Left front: bust short rows",
        plainRows: true,
      });
      expect(Object.keys(record).slice(-2)).toEqual(["input", "plainRows"]);
      expect(chart.pattern.extensions[GARMENT_PIECE_KEY]).not.toHaveProperty("plainRows");
    },
  );
});
