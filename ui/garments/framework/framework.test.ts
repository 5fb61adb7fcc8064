import { describe, expect, it } from "vitest";
import { RowCollapseError, type Interval } from "../maths";
import { rectanglePiece } from "../testing/drafts";
import { testEngine } from "../testing/test-engine";
import { englishGarmentWording as wording } from "../wording";
import {
  applyGarmentOptions,
  assertGarmentInput,
  buildDraftPiece,
  checkBackNeckBand,
  DraftError,
  isInputIssue,
  measurementsUsed,
  splitRightSleeve,
  validateGarmentInput,
  type GarmentDraft,
  type GarmentInput,
} from ".";

const GENERAL = wording.text("issue.inputOutOfRange");
const ADJUST = "Length adjustments must be between -6 and 6 inches. Choose a shorter adjustment, then try again.";
const BAND_INVALID = wording.text("issue.backNeckBandInvalid");
const BAND_LIMITS = wording.text("issue.backNeckBandLimits");
const POCKET = { openingLength: 3, bottom: 2, centreFromFrontEdge: 4, weltWidth: 1, pouchWidth: 4, pouchHeight: 4 };

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

const manyKeys = (n: number) => Object.fromEntries(Array.from({ length: n }, (_, i) => [`m${i}`, 10]));

describe("the shared input checks", () => {
  it.each<[string, unknown, string, string[], Record<string, unknown>, string]>([
    ["an input that is a list", [], "inputOutOfRange", ["size"], {}, GENERAL],
    [
      "a length 6.01 in longer",
      { size: "M", lengthAdjust: 6.01 },
      "adjustOutOfRange",
      ["lengthAdjust"],
      { min: -6, max: 6 },
      ADJUST,
    ],
    [
      "a sleeve adjust that is NaN",
      { size: "M", sleeveAdjust: NaN },
      "adjustOutOfRange",
      ["sleeveAdjust"],
      { min: -6, max: 6 },
      ADJUST,
    ],
    [
      "a sleeve adjust written as text",
      { size: "M", sleeveAdjust: "3" },
      "adjustOutOfRange",
      ["sleeveAdjust"],
      { min: -6, max: 6 },
      ADJUST,
    ],
    ["65 measurements", { size: "M", measurements: manyKeys(65) }, "inputOutOfRange", ["measurements"], {}, GENERAL],
    ["a gauge that is a list", { size: "M", gauge: [16, 16] }, "inputOutOfRange", ["gauge"], {}, GENERAL],
    [
      "a chest as text",
      { size: "M", measurements: { chest: "40" } },
      "notANumber",
      ["chest"],
      {},
      "Enter a number for Chest.",
    ],
    [
      "a chest of 0",
      { size: "M", measurements: { chest: 0 } },
      "notPositive",
      ["chest"],
      {},
      "Chest must be more than zero.",
    ],
    [
      "a chest of 121",
      { size: "M", measurements: { chest: 121 } },
      "absurd",
      ["chest"],
      { value: 121, max: 120 },
      "Chest of 121 in looks wrong (over 120 in). Did you type centimeters?",
    ],
    [
      "a bad value of a measurement with no label",
      { size: "M", measurements: { wingspan: -1 } },
      "notPositive",
      ["wingspan"],
      {},
      GENERAL,
    ],
    [
      "a stripe order of 33",
      { size: "M", stripeOrder: Array(33).fill("A") },
      "stripeOrderInvalid",
      ["stripes"],
      {},
      "Choose a nonempty stripe order using MC, A and B.",
    ],
    [
      "33 chest letters",
      { size: "M", letterChest: "A".repeat(33) },
      "hoodieLetters",
      ["letterChest"],
      {},
      wording.text("issue.hoodieLetters"),
    ],
    ["a fit that is a number", { size: "M", fit: 3 }, "inputOutOfRange", ["fit"], {}, GENERAL],
    ["a finished preview of 3", { size: "M", finishedPreview: 3 }, "inputOutOfRange", ["finishedPreview"], {}, GENERAL],
    ["a switch as text", { size: "M", pockets: "yes" }, "inputOutOfRange", ["pockets"], {}, GENERAL],
    [
      "a back neck band of height 0",
      { size: "M", backNeckBand: { height: 0 } },
      "backNeckBandInvalid",
      ["backNeckBand"],
      {},
      BAND_INVALID,
    ],
    [
      "a back neck band of 100.01 in",
      { size: "M", backNeckBand: { height: 100.01 } },
      "backNeckBandInvalid",
      ["backNeckBand"],
      {},
      BAND_LIMITS,
    ],
    [
      "a pocket at 90°",
      { size: "M", childPocket: { ...POCKET, angleDegrees: 90 } },
      "kidsPocketInvalid",
      ["childPocket"],
      {},
      wording.text("issue.kidsPocketInvalid"),
    ],
    [
      "a pocket without its welt",
      { size: "M", childPocket: { ...POCKET, weltWidth: undefined, angleDegrees: 18 } },
      "kidsPocketInvalid",
      ["childPocket"],
      {},
      wording.text("issue.kidsPocketInvalid"),
    ],
    [
      "one snap",
      { size: "M", childClosure: { count: 1 } },
      "kidsClosureInvalid",
      ["childClosure"],
      {},
      wording.text("issue.kidsClosureInvalid"),
    ],
    [
      "1001 snaps",
      { size: "M", childClosure: { count: 1001 } },
      "kidsClosureInvalid",
      ["childClosure"],
      {},
      wording.text("issue.kidsClosureInvalid"),
    ],
    [
      "a snap position past 100 in",
      { size: "M", childClosure: { positionsFromBottom: [1, 101] } },
      "kidsClosureInvalid",
      ["childClosure"],
      {},
      wording.text("issue.kidsClosureInvalid"),
    ],
  ])("%s", (_, input, code, fields, params, message) => {
    expect(validateGarmentInput(input, wording)).toEqual({
      errors: [{ severity: "error", code, fields, params, message }],
      warnings: [],
    });
  });

  it.each<[string, Record<string, unknown>]>([
    ["a length 6 in longer", { lengthAdjust: 6, sleeveAdjust: -6 }],
    ["64 measurements", { measurements: manyKeys(64) }],
    ["a stripe order of 32 and 32 letters", { stripeOrder: Array(32).fill("B"), letterHood: "B".repeat(32) }],
    ["a finished preview of 2", { finishedPreview: 2, dressRevision: 2 }],
    ["a back neck band of 100 in", { backNeckBand: { height: 100 } }],
    [
      "a pocket and snaps that fit",
      { childPocket: { ...POCKET, angleDegrees: -18 }, childClosure: { count: 2, clearance: 0 } },
    ],
  ])("passes %s", (_, options) => {
    expect(validateGarmentInput({ size: "M", ...options }, wording)).toBeUndefined();
  });

  it("stops at the first failure, and never changes the input", () => {
    const input = deepFreeze({ size: "M", lengthAdjust: 7, measurements: { chest: -1 }, pockets: "no" });
    expect(validateGarmentInput(input, wording)?.errors.map((e) => e.code)).toEqual(["adjustOutOfRange"]);
    expect(() => assertGarmentInput(input, wording)).toThrow(DraftError);
    try {
      assertGarmentInput(input, wording);
    } catch (error) {
      const draftError = error as DraftError;
      expect([draftError.code, draftError.message, draftError.fields]).toEqual([
        "adjustOutOfRange",
        ADJUST,
        ["lengthAdjust"],
      ]);
      expect(draftError.issues).toHaveLength(1);
    }
  });

  it("reads own keys only: a key named like a prototype member is a measurement like any other", () => {
    const input = JSON.parse('{"size":"M","measurements":{"__proto__":{"chest":1}}}');
    expect(validateGarmentInput(input, wording)?.errors[0]).toMatchObject({
      code: "notANumber",
      fields: ["__proto__"],
    });
    expect(Object.prototype).not.toHaveProperty("chest");
    // A size inherited from a prototype is not the input's own.
    expect(validateGarmentInput(Object.create({ size: 3 }), wording)).toEqual({
      errors: [expect.objectContaining({ code: "inputOutOfRange" })],
      warnings: [],
    });
  });

  it("drafts from the size's measurements with the maker's own over them, taking no prototype keys", () => {
    const input = deepFreeze(
      JSON.parse('{"size":"M","measurements":{"chest":44,"__proto__":{"x":1},"constructor":2}}'),
    );
    const used = measurementsUsed({ chest: 40, armLength: 21 }, input);
    expect(Object.getPrototypeOf(used)).toBeNull();
    expect({ ...used }).toEqual({ chest: 44, armLength: 21 });
    expect(testEngine.draft({ size: "M", measurements: { chest: 44 } }).measurements).toEqual({
      chest: 44,
      armLength: 21,
    });
  });

  it("checks a back neck band against the neck depth and the gauge", () => {
    const gauge = { stitchesPer4in: 16, rowsPer4in: 16 };
    const band = (height: number) => ({ size: "M", backNeckBand: { height } });
    expect(checkBackNeckBand({ size: "M" }, gauge, 3, wording)).toBeUndefined();
    expect(checkBackNeckBand(band(1), gauge, 3, wording)).toBeUndefined();
    // Not below the neck depth; too few stitches at the gauge (0.1 in is 0.4 of a stitch).
    for (const input of [band(3), band(0.1)]) {
      expect(checkBackNeckBand(input, gauge, 3, wording)).toEqual({
        severity: "error",
        code: "backNeckBandInvalid",
        fields: ["backNeckBand", "gauge"],
        params: {},
        message: BAND_LIMITS,
      });
    }
  });

  it("tells input codes from garment codes", () => {
    expect(isInputIssue([{ code: "sleeveRoomRequired" }, { code: "gaugeRange" }])).toBe(true);
    expect(isInputIssue([{ code: "sleeveRoomRequired" }, { code: "rowsCollapse" }])).toBe(false);
    expect(isInputIssue([])).toBe(false);
  });
});

describe("buildDraftPiece", () => {
  const gauge = { stitchesPer4in: 16, rowsPer4in: 20 };
  const rows: Interval[][] = [
    [[2, 8]],
    [[0, 10]],
    [
      [0, 4],
      [6, 10],
    ],
    [
      [1, 4],
      [6, 9],
    ],
  ];

  it("normalises the grid and fills every default", () => {
    const piece = buildDraftPiece({
      id: "front",
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: { base: 6, rows, slit: [3, 4] },
    });
    expect(piece).toMatchObject({
      cols: 10,
      rows: 4,
      baseStitches: 6,
      rowCounts: [6, 10, 8, 6],
      totalStitches: 30,
      dividers: [
        { row: 3, col: 6 },
        { row: 4, col: 6 },
      ],
      slitRows: [3, 4],
      backLoopOnly: false,
      outline: [],
      finished: {},
      counts: {},
      matchPoints: {},
      notches: [],
      noteCodes: [],
      parts: [],
      landmarks: [],
    });
    expect(piece.sectionByColumn).toEqual(Array(10).fill("body"));
    expect(piece.shaping.map((event) => event.kind)).toEqual(["shape", "split", "shape"]);
    expect(piece.constructionDirection).toMatchObject({ kind: "bottomUp", rowsFrom: "bottom" });
    expect(piece).not.toHaveProperty("join");
  });

  it("keeps a given direction and fails for a collapsed row", () => {
    const band = rectanglePiece(4, 1, { id: "cuff", worked: "sideways", gauge });
    expect(band.constructionDirection).toMatchObject({ kind: "sidewaysBand", attachEdge: "bottom" });
    const direction = { kind: "topDown", rowsFrom: "top", startLabel: "attach", endLabel: "end" } as const;
    expect(
      buildDraftPiece({ ...band, raw: { base: 4, rows: [[[0, 4]]] }, constructionDirection: direction })
        .constructionDirection,
    ).toEqual(direction);
    expect(() => buildDraftPiece({ ...band, raw: { base: 4, rows: [[[0, 4]], [[2, 2]]] } })).toThrow(
      new RowCollapseError("cuff"),
    );
  });
});

describe("garment-wide options", () => {
  const draft = testEngine.draft({ size: "M" });

  it("splits the sleeve into a left and a right one, once", () => {
    expect(splitRightSleeve(draft, false)).toBe(draft);
    const split = splitRightSleeve(draft, true);
    expect(split.pieces.map((p) => [p.id, p.qty, p.sleeveSide, p.section])).toEqual([
      ["back", 1, undefined, "body"],
      ["sleeve", 1, "left", "sleeves"],
      ["sleeve_right", 1, "right", "sleeves_right"],
      ["collar", 1, undefined, "collar"],
    ]);
    expect(split.pieces[2].notches.map((n) => n.meets)).toEqual(["armhole_front_left", "armhole_back_right"]);
    expect(split.pieces[1].notches).toEqual(draft.pieces[1].notches);
    expect(new Set(split.pieces[2].sectionByColumn)).toEqual(new Set(["sleeves_right"]));
    expect(split.pieceCount).toBe(4);
    expect(split.sections.filter((s) => s.id === "sleeves_right")).toEqual([
      { id: "sleeves_right", fallback: "sleeves" },
    ]);
    // Already split, or nothing to split: unchanged.
    expect(splitRightSleeve(split, true)).toBe(split);
    const sleeveless = { ...draft, pieces: draft.pieces.filter((p) => p.id !== "sleeve") };
    expect(splitRightSleeve(sleeveless, true)).toBe(sleeveless);
    expect(draft.pieceCount).toBe(4);
  });

  it("gives each sleeve a back face of its own section", () => {
    const input = deepFreeze({ size: "M", sleeveBackFaces: true, separateRightSleeve: true });
    const faced = applyGarmentOptions(splitRightSleeve(draft, true), input, wording);
    const [left, right] = faced.pieces.filter((p) => p.id.startsWith("sleeve"));
    expect(left.cols).toBe(56);
    expect(left.sleeveFaces).toEqual({ back: [0, 28], front: [28, 56] });
    expect(left.sectionByColumn.slice(26, 30)).toEqual(["sleeves_back", "sleeves_back", "sleeves", "sleeves"]);
    expect(right.sectionByColumn[0]).toBe("sleeves_right_back");
    expect(left.noteCodes.filter((code) => code === "note.sleeveFaces")).toHaveLength(1);
    expect(faced.sections.slice(-2)).toEqual([
      { id: "sleeves_back", fallback: "sleeves" },
      { id: "sleeves_right_back", fallback: "sleeves_right" },
    ]);
    const narrow: GarmentDraft = {
      ...draft,
      pieces: draft.pieces.map((p) => (p.id === "sleeve" ? { ...p, cols: 1 } : p)),
    };
    expect(() => applyGarmentOptions(narrow, input, wording)).toThrow(
      expect.objectContaining({ code: "sleeveFacesTooNarrow", fields: ["gauge"] }),
    );
  });

  it("adds a plain collar lining", () => {
    const lined = applyGarmentOptions(draft, { size: "M", separateCollarLining: true }, wording);
    const lining = lined.pieces.at(-1)!;
    expect(lining.id).toBe("collar_lining");
    expect(lining.noteCodes).toEqual(["note.ribSideways", "note.collarLining"]);
    expect(lining).not.toHaveProperty("join");
    expect(new Set(lining.sectionByColumn)).toEqual(new Set(["collar_lining"]));
    expect(lined.pieceCount).toBe(5);
    expect(lined.sections.at(-1)).toEqual({ id: "collar_lining", fallback: "collar" });
    expect(applyGarmentOptions(lined, { size: "M", separateCollarLining: true }, wording).pieces).toHaveLength(4);
  });

  it("drafts a back neck band along the back neckline", () => {
    const banded = applyGarmentOptions(draft, { size: "M", backNeckBand: { height: 1 } }, wording);
    const band = banded.pieces.at(-1)!;
    // The neckline from one high shoulder point to the other: four segments of the back's outline.
    const length = 2 * Math.sqrt(1.5 * 1.5 + 0.75 * 0.75) + 2 * Math.sqrt(1.5 * 1.5 + 0.25 * 0.25);
    expect(band).toMatchObject({
      id: "back_neck_band",
      section: "back_neck_band",
      construction: "band",
      worked: "sideways",
      cols: 4,
      rows: Math.round(length * 4),
      finished: { height: 1, length, neck_seam_length: length },
      counts: { sts_per_row: 4, rows: Math.round(length * 4) },
      matchPoints: { CB: length / 2, ends: "back neckline high shoulder points" },
      noteCodes: ["note.bandSideways", "note.backNeckBand"],
    });
    expect(band.constructionDirection?.kind).toBe("sidewaysBand");
    expect(banded.sections.at(-1)).toEqual({ id: "back_neck_band", fallback: "collar" });
    // As high as the back, or too few rows for the neckline: the limits.
    for (const height of [24, 0.1]) {
      expect(() => applyGarmentOptions(draft, { size: "M", backNeckBand: { height } }, wording)).toThrow(
        expect.objectContaining({
          code: "backNeckBandInvalid",
          message: BAND_LIMITS,
          fields: ["backNeckBand", "gauge"],
        }),
      );
    }
    const noHps = { ...draft, pieces: draft.pieces.map((p) => (p.id === "back" ? { ...p, matchPoints: {} } : p)) };
    expect(() => applyGarmentOptions(noHps, { size: "M", backNeckBand: { height: 1 } }, wording)).toThrow(
      expect.objectContaining({ code: "backNeckBandInvalid", message: BAND_INVALID, fields: ["backNeckBand"] }),
    );
  });

  it("needs a collar for a lining or a back neck band, and checks the input again", () => {
    const collarless = { ...draft, pieces: draft.pieces.filter((p) => p.id !== "collar") };
    for (const input of [
      { size: "M", separateCollarLining: true },
      { size: "M", backNeckBand: { height: 1 } },
    ] satisfies GarmentInput[]) {
      expect(() => applyGarmentOptions(collarless, input, wording)).toThrow(
        expect.objectContaining({ code: "collarRequired", fields: ["separateCollarLining", "backNeckBand"] }),
      );
    }
    expect(applyGarmentOptions(draft, { size: "M" }, wording)).toBe(draft);
    expect(() => applyGarmentOptions(draft, { size: "M", lengthAdjust: 9 }, wording)).toThrow(DraftError);
  });
});
