// A garment of rectangles for the framework's tests: a back with its outline
// and high shoulder points, a sleeve made twice and a collar. Never listed
// among the garments.
import { measurementFieldsFor, UPPER_BODY_LETTERS } from "../sizes";
import { englishGarmentWording, type GarmentWording } from "../wording";
import { bandJoin, rectangleProfile, roundHalfEven } from "../maths";
import {
  buildDraftPiece,
  measurementsUsed,
  throwFirstError,
  validateGarmentInput,
  type DraftValidation,
  type GarmentDraft,
  type GarmentEngine,
  type GarmentInput,
} from "../framework";

const SIZES: Readonly<Record<string, { chest: number; armLength: number }>> = {
  S: { chest: 36, armLength: 20 },
  M: { chest: 40, armLength: 21 },
};

function measurementsOf(input: GarmentInput): { chest: number; armLength: number } {
  const { chest, armLength } = measurementsUsed(testEngine.prefill(input.size), input);
  return { chest, armLength };
}

export const testEngine: GarmentEngine = {
  id: "test-rectangles",
  shape: "adult",
  status: "available",
  sizes: Object.keys(SIZES),
  estimatedSizes: [],
  fits: [{ id: "classic", available: true, ease: 0 }],
  stitches: [{ id: "sc", available: true }],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "sleeves", fallback: "body" },
    { id: "collar", fallback: "body" },
  ],
  defaultGauge: { stitchesPer4in: 16, rowsPer4in: 16 },
  prefill(size) {
    if (!Object.hasOwn(SIZES, size)) throw new RangeError(`Unknown size "${size}".`);
    return { ...SIZES[size] };
  },
  validate(input, wording = englishGarmentWording): DraftValidation {
    return validateGarmentInput(input, wording) ?? { errors: [], warnings: [] };
  },
  finishedMeasurements(input) {
    const { chest } = measurementsOf(input);
    return { D: chest / 2, J: 24 };
  },
  draft(input, wording: GarmentWording = englishGarmentWording): GarmentDraft {
    throwFirstError(this.validate(input, wording));
    const gauge = input.gauge ?? this.defaultGauge;
    const spi = gauge.stitchesPer4in / 4;
    const rpi = gauge.rowsPer4in / 4;
    const { chest, armLength } = measurementsOf(input);
    const width = chest / 2;
    const backCols = roundHalfEven(width * spi);
    const backRows = roundHalfEven(24 * rpi);
    const back = buildDraftPiece({
      id: "back",
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: rectangleProfile(backCols, backRows),
      // The top edge dips 1 in between the high shoulder points, 3 in either side of the centre.
      outline: [
        [-width / 2, 0],
        [width / 2, 0],
        [width / 2, 24],
        [3, 24],
        [1.5, 23.25],
        [0, 23],
        [-1.5, 23.25],
        [-3, 24],
        [-width / 2, 24],
      ],
      finished: { width, length_hps: 24 },
      matchPoints: {
        HPS: [
          [3, 24],
          [-3, 24],
        ],
      },
      noteCodes: ["note.shaping"],
    });
    const sleeve = buildDraftPiece({
      id: "sleeve",
      qty: 2,
      section: "sleeves",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: rectangleProfile(roundHalfEven(14 * spi), roundHalfEven(armLength * rpi)),
      notches: [
        { id: "cap_front", kind: "single", at: [3, armLength], row: 1, col: 0, meets: "armhole_front_right" },
        { id: "cap_back", kind: "double", at: [-3, armLength], row: 1, col: 0, meets: "armhole_back_left" },
      ],
      noteCodes: ["note.shaping", "note.sleeveGather"],
    });
    const collar = buildDraftPiece({
      id: "collar",
      qty: 1,
      section: "collar",
      construction: "band",
      worked: "sideways",
      gauge,
      raw: rectangleProfile(8, 40),
      noteCodes: ["note.ribSideways", "note.stripes", "note.joinOn"],
      join: bandJoin(40, 40),
    });
    const pieces = [back, sleeve, collar];
    const finished = this.finishedMeasurements(input);
    return {
      garmentId: this.id,
      shape: this.shape,
      size: input.size,
      fit: "classic",
      stitch: "sc",
      status: "draft",
      gauge,
      finished,
      ...(input.exportMetadata && { measurementFields: measurementFieldsFor(finished, UPPER_BODY_LETTERS) }),
      pieces,
      pieceCount: pieces.reduce((sum, piece) => sum + piece.qty, 0),
      sections: this.sections.map((section) => ({ ...section })),
      warnings: [],
      noteCodes: ["note.chTurn"],
      measurements: { chest, armLength },
    };
  },
};
