import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { constructionForWorked, GARMENT_PIECE_KEY, parseConstructionDirection } from "../../document";
import { InstructionVerificationError } from "../errors";
import { readGarmentPieceRecord } from "./record";

const sideways = constructionForWorked("sideways");

/** A record holding every field the writers read, each with a value that passes. */
const record = (): Record<string, unknown> => ({
  version: 1,
  chartOrientation: "asWorn",
  constructionDirection: sideways,
  chartZones: { body: { rows: [1, 2] } },
  garmentId: "kids-varsity-jacket",
  size: "6",
  pieceId: "front_left",
  qty: 1,
  materialExtras: { cutYarn: [{ section: "body", yards: 2 }] },
  worked: "bottomUp",
  backLoopOnly: false,
  ribJoinAdvances: [1, 2, 3],
  instructionConstruction: "ponchoBand",
  foundationStitches: 1002,
  roundOpening: "neckline",
  roundEyelets: [3, 4],
  ribAttachment: { edgeStitches: 40, advances: [0, 20] },
  frontNeckAttachment: { frontPieceId: "front_left", edgeStitches: 2, advances: [1, -1, 2] },
  sectionByColumn: ["body", "band"],
  keyOfSection: { body: 1, band: 2 },
  notches: [],
  zones: { letter_zone: { centre: [0, 4], maxW: 3, maxH: 2 } },
  bustShaping: {
    cup: "C",
    rowsAfter: 9,
    shortRows: 2,
    detour: [{ interval: [2, 8], direction: "rightToLeft" }],
    leadStitches: 2,
    tailStitches: 2,
    frontWidthStitches: 30,
    levels: [[2, 8]],
    extraStitches: 4,
  },
  pieceName: "  Left front ",
  cardiganBand: { pickupSections: [1, 2, 3, 4, 5, 6], counts: [6, 5, 4, 3, 2, 1], holeStarts: [3, 9], holeStitches: 2 },
  backLoopFromRow: 3,
  dividers: [{ row: 1, col: 2 }],
  landmarks: [{ id: "underarm", row: 30 }],
  slitRows: [4, 9],
  input: { size: "6" },
  plainRows: true,
  setId: "pm-1-abcdef",
});

const read = (fields: Record<string, unknown>) => readGarmentPieceRecord({ [GARMENT_PIECE_KEY]: fields });
const readWith = (patch: Record<string, unknown>) => read({ ...record(), ...patch });

describe("readGarmentPieceRecord", () => {
  it("reads every field the writers use, the bust from its shaping, the name trimmed", () => {
    expect(read(record())).toEqual({
      chartOrientation: "asWorn",
      constructionDirection: sideways,
      chartZones: { body: { rows: [1, 2] } },
      materialExtras: { cutYarn: [{ section: "body", yards: 2 }] },
      worked: "bottomUp",
      backLoopOnly: false,
      ribJoinAdvances: [1, 2, 3],
      instructionConstruction: "ponchoBand",
      foundationStitches: 1002,
      roundOpening: "neckline",
      roundEyelets: [3, 4],
      ribAttachment: { edgeStitches: 40, advances: [0, 20] },
      frontNeckAttachment: { frontPieceId: "front_left", edgeStitches: 2, advances: [1, -1, 2] },
      sectionByColumn: ["body", "band"],
      keyOfSection: { body: 1, band: 2 },
      zones: { letter_zone: { centre: [0, 4], maxW: 3, maxH: 2 } },
      bust: {
        row: 10,
        lead: 2,
        total: 30,
        passes: true,
        firstDirection: "rightToLeft",
        detour: [{ interval: [2, 8], direction: "rightToLeft" }],
      },
      pieceName: "Left front",
      cardiganBand: {
        pickupSections: [1, 2, 3, 4, 5, 6],
        counts: [6, 5, 4, 3, 2, 1],
        holeStarts: [3, 9],
        holeStitches: 2,
      },
      backLoopFromRow: 3,
      dividers: [{ row: 1, col: 2 }],
      landmarks: [{ id: "underarm", row: 30 }],
      slitRows: [4, 9],
      plainRows: true,
    });
  });

  it.each<[string, unknown]>([
    ["nothing under the key", {}],
    ["a list under the key", { [GARMENT_PIECE_KEY]: [record()] }],
    ["no extensions", undefined],
  ])("reads no record from %s", (_case, extensions) => {
    expect(readGarmentPieceRecord(extensions as never)).toBeUndefined();
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    [
      "as worn with a direction that does not parse: as worn without one",
      { constructionDirection: { ...sideways, attachEdge: undefined } },
      { chartOrientation: "asWorn", constructionDirection: undefined },
    ],
    [
      "a direction on a legacy chart is not read",
      { chartOrientation: "legacy" },
      { chartOrientation: "legacy", constructionDirection: undefined },
    ],
    ["1003 foundation stitches", { foundationStitches: 1003 }, { foundationStitches: undefined }],
    ["eyelets [1, 2]", { roundEyelets: [1, 2] }, { roundEyelets: undefined }],
    ["eyelets [3, 5]", { roundEyelets: [3, 5] }, { roundEyelets: undefined }],
    ["a join advance of 4", { ribJoinAdvances: [1, 4] }, { ribJoinAdvances: undefined }],
    [
      "501 rib advances",
      { ribAttachment: { edgeStitches: 40, advances: Array(501).fill(1) } },
      { ribAttachment: undefined },
    ],
    [
      "500 rib advances",
      { ribAttachment: { edgeStitches: 40, advances: Array(500).fill(20) } },
      { ribAttachment: { edgeStitches: 40, advances: Array(500).fill(20) } },
    ],
    ["a rib advance of 21", { ribAttachment: { edgeStitches: 40, advances: [21] } }, { ribAttachment: undefined }],
    [
      "a cardigan band with five pickup sections",
      {
        cardiganBand: { pickupSections: [1, 2, 3, 4, 5], counts: [1, 1, 1, 1, 1, 1], holeStarts: [], holeStitches: 2 },
      },
      { cardiganBand: undefined },
    ],
    ["a section keyed by a text", { keyOfSection: { body: 1, band: "2" } }, { keyOfSection: undefined }],
    ["a section named by a number", { sectionByColumn: ["body", 2] }, { sectionByColumn: undefined }],
    ["a blank piece name", { pieceName: "  " }, { pieceName: undefined }],
    ["row 0 to work into the back loop from", { backLoopFromRow: 0 }, { backLoopFromRow: undefined }],
    [
      "malformed dividers and landmarks: the good ones are kept",
      {
        dividers: [{ row: 1, col: 2 }, { row: "1", col: 2 }, null],
        landmarks: [
          { id: 5, row: 1 },
          { id: "knee", row: 7 },
        ],
      },
      { dividers: [{ row: 1, col: 2 }], landmarks: [{ id: "knee", row: 7 }] },
    ],
    ["a slit of three rows", { slitRows: [4, 5, 6] }, { slitRows: undefined }],
    ["plain rows other than true", { plainRows: "yes" }, { plainRows: undefined }],
    [
      "1001 detour passes: the bust without its detour",
      {
        bustShaping: {
          ...(record().bustShaping as object),
          detour: Array(1001).fill({ interval: [0, 1], direction: "leftToRight" }),
        },
      },
      { bust: { row: 10, lead: 2, total: 30, passes: true, firstDirection: "leftToRight" } },
    ],
    [
      "a detour pass running backwards",
      {
        bustShaping: { ...(record().bustShaping as object), detour: [{ interval: [8, 2], direction: "leftToRight" }] },
      },
      { bust: { row: 10, lead: 2, total: 30, passes: true, firstDirection: "leftToRight" } },
    ],
    [
      "a front no wider than its lead: no bust",
      { bustShaping: { ...(record().bustShaping as object), frontWidthStitches: 2 } },
      { bust: undefined },
    ],
  ])("%s", (_case, patch, expected) => {
    const view = readWith(patch) as unknown as Record<string, unknown>;
    for (const [field, value] of Object.entries(expected)) expect(view[field], field).toEqual(value);
  });

  it.each<[string, unknown]>([
    ["of another front", { frontPieceId: "back", edgeStitches: 2, advances: [1] }],
    ["with 1001 edge stitches", { frontPieceId: "front_right", edgeStitches: 1001, advances: [1] }],
    ["without advances", { frontPieceId: "front_right", edgeStitches: 2, advances: [] }],
    ["advancing past its edge", { frontPieceId: "front_right", edgeStitches: 2, advances: [3] }],
    ["of null", null],
  ])("stops at a jacket-front neckline join %s", (_case, join) => {
    const error = (() => {
      try {
        readWith({ frontNeckAttachment: join });
      } catch (e) {
        return e;
      }
    })();
    expect(error).toBeInstanceOf(InstructionVerificationError);
    expect(error).toMatchObject({
      failure: "shapingMismatch",
      rowNumber: 1,
      expected: 1,
      actual: 0,
      detail: "Invalid jacket-front neckline attachment metadata.",
    });
  });

  it("copies maps from a file without their prototypes or the names every object has", () => {
    const view = readGarmentPieceRecord(
      JSON.parse(
        `{"${GARMENT_PIECE_KEY}":{"keyOfSection":{"__proto__":5,"constructor":6,"body":1},` +
          '"zones":{"__proto__":{"polluted":true},"letter_zone":{"prototype":1,"maxW":2}}}}',
      ),
    )!;
    expect(Object.getPrototypeOf(view.keyOfSection)).toBeNull();
    expect(Object.keys(view.keyOfSection!)).toEqual(["body"]);
    expect(Object.keys(view.zones!)).toEqual(["letter_zone"]);
    expect(Object.keys(view.zones!.letter_zone as object)).toEqual(["maxW"]);
  });
});

describe("records from any file", () => {
  const junk = fc.oneof(
    fc.jsonValue(),
    fc.array(fc.oneof(fc.integer(), fc.string(), fc.constant(null)), { minLength: 900, maxLength: 1100 }),
    fc.jsonValue().map((inner) => JSON.parse(`{"__proto__":${JSON.stringify(inner)},"constructor":1}`)),
  );
  const fields = Object.keys(record());
  // Records of the reader's own fields, each holding a good value or anything else, and sometimes a whole record of junk.
  const stored = fc.oneof(
    junk,
    fc
      .array(fc.tuple(fc.constantFrom(...fields), fc.oneof(junk, fc.constantFrom(...Object.values(record())))))
      .map((pairs) => Object.fromEntries(pairs)),
    fc.dictionary(fc.constantFrom(...fields), junk).map((patch) => ({ ...record(), ...patch })),
  );

  it("gives a view, nothing or the neckline's one error, and leaves Object.prototype alone", () => {
    const members = Object.getOwnPropertyNames(Object.prototype);
    fc.assert(
      fc.property(stored, fc.boolean(), (value, wrapped) => {
        const extensions = wrapped ? { [GARMENT_PIECE_KEY]: value } : value;
        try {
          const view = readGarmentPieceRecord(extensions as never);
          expect(view === undefined || ["asWorn", "legacy"].includes(view.chartOrientation)).toBe(true);
        } catch (error) {
          expect(error).toBeInstanceOf(InstructionVerificationError);
          expect((error as InstructionVerificationError).detail).toBe(
            "Invalid jacket-front neckline attachment metadata.",
          );
        }
        const direction = parseConstructionDirection(value);
        expect(direction === undefined || typeof direction.kind === "string").toBe(true);
      }),
      { numRuns: 2000 },
    );
    expect(Object.getOwnPropertyNames(Object.prototype)).toEqual(members);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});
