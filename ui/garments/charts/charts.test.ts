import { describe, expect, it } from "vitest";
import {
  GARMENT_PIECE_KEY,
  NO_STITCH_KEY,
  noStitchOf,
  pieceCellFor,
  type BustShaping,
  type GarmentPieceRecord,
  type Pattern,
} from "../../document";
import { bandJoin, type Interval } from "../maths";
import { buildDraftPiece, DraftError, type DraftPiece, type GarmentDraft, type GarmentSection } from "../framework";
import { handMadeDraft, rectanglePiece } from "../testing/drafts";
import { testEngine } from "../testing/test-engine";
import { letterLabel } from "../../instructions";
import { englishGarmentWording as wording } from "../wording";
import {
  garmentPieceToPattern,
  paletteFromColors,
  pieceNameKey,
  pieceNotes,
  resolveSectionColors,
  sectionColor,
} from ".";

const gauge = { stitchesPer4in: 16, rowsPer4in: 16 };
const sections: GarmentSection[] = [
  { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
  { id: "collar", fallback: "body" },
  { id: "cuffs", fallback: "body" },
];

const draftOf = (pieces: DraftPiece[], extra: Partial<GarmentDraft> = {}) =>
  handMadeDraft("varsity-jacket-mens", pieces, {
    gauge,
    sections,
    noteCodes: ["note.chTurn", "note.rowSides"],
    ...extra,
  });

const band = (stitches: number, rows: number, extra: Parameters<typeof rectanglePiece>[2] = {}) =>
  rectanglePiece(stitches, rows, {
    id: "cuff",
    qty: 2,
    section: "cuffs",
    construction: "band",
    worked: "sideways",
    gauge,
    ...extra,
  });

describe("garment colours", () => {
  it("gives one key to one colour, and two to the same colour in two yarn lines", () => {
    const cream = { name: "Cream", hex: "#EFE6D8" };
    const same = resolveSectionColors(sections, { collar: cream, cuffs: { ...cream, hex: " efe6d8 " } });
    expect(same.colors.map((c) => [c.key, c.name, c.hex, c.sections])).toEqual([
      [1, "Navy", "#20334a", ["body"]],
      [2, "Cream", "#efe6d8", ["collar", "cuffs"]],
    ]);
    expect({ ...same.keyOfSection }).toEqual({ body: 1, collar: 2, cuffs: 2 });
    const lines = resolveSectionColors(sections, {
      collar: { ...cream, yarn: { lineId: "wool-a" } },
      cuffs: { ...cream, yarn: { lineId: "wool-b" } },
    });
    expect({ ...lines.keyOfSection }).toEqual({ body: 1, collar: 2, cuffs: 3 });
    expect(lines.colors[1].yarn).toEqual({ lineId: "wool-a" });
    // A choice for a section the garment lacks is ignored.
    expect(resolveSectionColors(sections, { hood: cream }).colors).toHaveLength(1);
  });

  it("follows fallbacks round a cycle to the first default, and fails without one", () => {
    const cycle: GarmentSection[] = [
      { id: "a", fallback: "b" },
      { id: "b", fallback: "a", default: { name: "Gold", hex: "#caa35b" } },
    ];
    expect(sectionColor("a", cycle, {})).toEqual({ name: "Gold", hex: "#caa35b" });
    const bare: GarmentSection[] = [
      { id: "a", fallback: "b" },
      { id: "b", fallback: "a" },
    ];
    expect(() => sectionColor("a", bare, {})).toThrow(new DraftError("noColor", 'Section "a" has no colour.', ["a"]));
    expect(() => sectionColor("a", bare, {})).toThrow(expect.objectContaining({ fields: ["a"] }));
  });

  it("reads three and six hex digits, and refuses anything else", () => {
    const colors = resolveSectionColors(sections, { body: { name: "Sky", hex: " #ABC " } });
    expect(colors.colors[0]).toMatchObject({ hex: "#aabbcc", rgb: { r: 170, g: 187, b: 204 } });
    expect(() => resolveSectionColors(sections, { body: { name: "Odd", hex: "12345" } })).toThrow(
      new RangeError('Not a hex color: "12345"'),
    );
  });

  it("letters the palette in bijective base 26", () => {
    expect([0, 25, 26, 27, 51, 52, 701, 702].map(letterLabel)).toEqual(["A", "Z", "AA", "AB", "AZ", "BA", "ZZ", "AAA"]);
    const [entry] = paletteFromColors(resolveSectionColors(sections, {}).colors);
    expect(entry).toEqual({
      key: 1,
      name: "Navy",
      nameAuto: false,
      abbrev: "A",
      rgb: { r: 32, g: 51, b: 74 },
      symbolId: "",
      order: 0,
    });
  });
});

describe("piece names and notes", () => {
  it.each([
    ["fit-flare-dress-womens", "skirt_front", undefined, "piece.dress_skirt_front"],
    ["skirt-womens", "skirt_front", undefined, "piece.skirt_front"],
    ["zip-hood-hoodie", "hoodie_letter_3", undefined, "piece.hoodieLetter"],
    ["cardigan-mens-hood", "hood_left", undefined, "piece.cardigan_hood_left"],
    ["zip-hood-hoodie", "hood_left", undefined, "piece.hood_left"],
    ["varsity-jacket-mens", "sleeve", "left", "piece.sleeve_left"],
    ["varsity-jacket-mens", "sleeve", undefined, "piece.sleeve"],
    ["lounge-pants-adult", "front_right", undefined, "piece.pants_front_right"],
    ["overalls-kids", "front_left", undefined, "piece.pants_front_left"],
    ["varsity-jacket-mens", "front_left", undefined, "piece.front_left"],
  ] as const)("%s %s (%s) is named by %s", (garment, piece, side, key) => {
    expect(pieceNameKey(garment, piece, side)).toBe(key);
    expect(wording.text(key)).not.toBe(key);
  });

  it("gathers a band that is more than 12 % shorter than its edge", () => {
    // 40 rows at 16 rows per 4 in are 10 in; an edge of x stitches at 16 per 4 in is x / 4 in.
    const joined = (edge: number) => band(8, 40, { join: bandJoin(edge, 40), noteCodes: ["note.joinOn"] });
    const text = (edge: number) => pieceNotes(draftOf([]), joined(edge), wording).at(-1);
    // 10 / 11.36 is 12 % short, 10 / 11.5 is 13 %.
    expect(text(45.45)).toBe(wording.text("note.joinOn", { edge: 45.45 }));
    expect(text(46)).toBe(wording.text("note.joinOnGather", { edge: 46, pct: 13 }));
  });

  it("writes the garment's notes, the count to make and the piece's own with its values", () => {
    const folded = band(12, 30, {
      id: "snap_band",
      worked: "folded",
      qty: 1,
      noteCodes: ["note.folded", "note.snaps", "note.mirror"],
      matchPoints: { snap_positions_from_bottom: [1.25, 4.125, 7] },
    });
    const round = { ...folded, worked: "round" as const, qty: 3, noteCodes: [] };
    const notes = pieceNotes(draftOf([], { shape: "womens" }), folded, wording);
    expect(notes).toEqual([
      wording.text("note.chTurn"),
      wording.text("note.rowSides"),
      // 12 stitches are 3 in across; 30 rows are 7.5 in deep, 3.75 folded.
      wording.text("note.folded", { cols: 12, across: 3, rows: 30, depth: 7.5, foldedDepth: 3.75 }),
      wording.text("note.snaps", { positions: "1.25 in, 4.13 in, 7 in" }),
      wording.text("note.womensMirror"),
    ]);
    expect(pieceNotes(draftOf([]), round, wording)).toEqual([wording.text("note.chTurn"), "Make 3."]);
  });

  it("names the bust short rows and their levels", () => {
    const bustShaping: BustShaping = {
      cup: "C",
      rowsAfter: 12,
      shortRows: 4,
      detour: [{ interval: [5, 30], direction: "rightToLeft" }],
      leadStitches: 5,
      tailStitches: 6,
      frontWidthStitches: 40,
      levels: [
        [5, 30],
        [8, 27],
      ],
      extraStitches: 0,
    };
    const front: DraftPiece = {
      ...band(40, 20),
      qty: 1,
      worked: "bottomUp",
      noteCodes: ["note.bustShortRows"],
      bustShaping,
    };
    const [line] = pieceNotes(draftOf([], { noteCodes: [] }), front, wording);
    expect(line).toBe(
      wording.text("note.bustShortRows", {
        cup: "C",
        bustAfter: 12,
        shortRows: 4,
        bustRow: 13,
        bustPasses: 1,
        bustLead: 5,
        bustTail: 6,
        bustStart: 6,
        bustEnd: 34,
        rowTotal: 40,
        bustLevels: "[5, 30); [8, 27)",
        bustList: "Left front: bust short rows",
      }),
    );
  });
});

/** Every chart cell maps back to a stitch of the piece, and every stitch is drawn once. */
function expectCellsOfPiece(pattern: Pattern, piece: DraftPiece, asWorn: boolean) {
  const direction = asWorn ? piece.constructionDirection : undefined;
  const { cols, rows } = pattern.grid;
  let drawn = 0;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      if (pattern.cells[row * cols + col] === 0) continue;
      drawn++;
      const cell = pieceCellFor(direction, cols, rows, row, col);
      expect(piece.intervals[cell.row].some(([a, b]) => cell.col >= a && cell.col < b)).toBe(true);
    }
  }
  expect(drawn).toBe(piece.totalStitches);
}

describe("garmentPieceToPattern", () => {
  const draft = testEngine.draft({ size: "M" });
  const colors = resolveSectionColors(draft.sections, { collar: { name: "Gold", hex: "#caa35b" } });
  const recordOf = (pattern: Pattern) => pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;

  it.each([true, false])("draws every piece of a garment, as worn %s", (asWorn) => {
    const charts = draft.pieces.map((piece) => garmentPieceToPattern(draft, piece, colors, { asWorn }));
    expect(charts.map((c) => [c.grid.cols, c.grid.rows])).toEqual(
      asWorn
        ? [
            [80, 96],
            [56, 84],
            [40, 8],
          ]
        : [
            [80, 96],
            [56, 84],
            [8, 40],
          ],
    );
    draft.pieces.forEach((piece, i) => expectCellsOfPiece(charts[i], piece, asWorn));
    // Each chart holds only the colours it uses, under the garment's keys.
    expect(charts.map((c) => c.palette.map((p) => [p.key, p.abbrev]))).toEqual([[[1, "A"]], [[1, "A"]], [[2, "A"]]]);
    expect(charts.map((c) => c.extensions[NO_STITCH_KEY])).toEqual([undefined, undefined, undefined]);
    // The test garment has no name in the wording: its key stands in.
    expect(charts[0].meta.title).toBe("garment.test-rectangles (M) - Back");
    expect(charts[0].meta.hook).toBe("Size to match your gauge (swatch first)");
    expect(charts[1].meta.notes.split("\n")).toEqual(pieceNotes(draft, draft.pieces[1], wording));
    const settings = charts.map((c) => [
      c.instructions.workDirection,
      c.instructions.startCorner,
      c.instructions.rowNumbering,
    ]);
    expect(settings[2]).toEqual(asWorn ? ["sideToSide", "topLeft", "topDown"] : [undefined, "bottomRight", "bottomUp"]);
    expect(charts.every((c) => c.instructions.colorNaming === "names" && c.instructions.rowStitch === "sc")).toBe(true);
  });

  it("writes the record in its field order", () => {
    const chart = garmentPieceToPattern(draft, draft.pieces[1], colors, { asWorn: true, exportMetadata: true });
    const record = recordOf(chart);
    expect(Object.keys(record)).toEqual([
      "version",
      "chartOrientation",
      "constructionDirection",
      "garmentId",
      "size",
      "pieceId",
      "qty",
      "materialExtras",
      "worked",
      "backLoopOnly",
      "sectionByColumn",
      "keyOfSection",
      "notches",
      "zones",
      "pieceName",
      "dividers",
      "landmarks",
      "input",
    ]);
    expect(record).toMatchObject({
      pieceId: "sleeve",
      qty: 2,
      pieceName: "Sleeve",
      keyOfSection: { body: 1, sleeves: 1, collar: 2 },
    });
    // In legacy mode: no orientation, no direction, and without export metadata no extras.
    const legacy = recordOf(garmentPieceToPattern(draft, draft.pieces[1], colors));
    expect(Object.keys(legacy).slice(0, 6)).toEqual(["version", "garmentId", "size", "pieceId", "qty", "worked"]);
  });

  it("turns a sideways band and reciprocates its cell aspect", () => {
    const cuff = { ...band(12, 80), gauge: { stitchesPer4in: 14, rowsPer4in: 20 } };
    const worn = garmentPieceToPattern(draftOf([cuff]), cuff, resolveSectionColors(sections, {}), { asWorn: true });
    const legacy = garmentPieceToPattern(draftOf([cuff]), cuff, resolveSectionColors(sections, {}));
    expect([worn.grid.cols, worn.grid.rows, legacy.grid.cols, legacy.grid.rows]).toEqual([80, 12, 12, 80]);
    expect(worn.grid.cellAspect).toBeCloseTo(1 / legacy.grid.cellAspect, 12);
    expect(() =>
      garmentPieceToPattern(draftOf([cuff]), { ...cuff, constructionDirection: undefined }, colors, { asWorn: true }),
    ).toThrow(new Error("Missing construction direction: varsity-jacket-mens/cuff"));
  });

  it("marks the cells outside a shaped piece as no-stitch, naming its parts", () => {
    const rows: Interval[][] = [
      [[0, 6]],
      [[0, 6]],
      [
        [0, 2],
        [4, 6],
      ],
    ];
    const front = buildDraftPiece({
      id: "front",
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: { base: 6, rows },
      parts: [
        { id: "leftShoulder", row: 3, col: 0 },
        { id: "rightShoulder", row: 3, col: 4 },
      ],
    });
    const chart = garmentPieceToPattern(draftOf([front]), front, resolveSectionColors(sections, {}), { asWorn: true });
    const mask = noStitchOf(chart)!;
    expect([...mask.marked()]).toEqual([2, 3]);
    expect(mask.names).toEqual([
      { name: "Left shoulder", anchor: { row: 0, col: 0 } },
      { name: "Right shoulder", anchor: { row: 0, col: 4 } },
    ]);
  });

  it("checks a piece's lettering against its grid and colours", () => {
    const patch = { ...band(3, 2), sectionByCell: [["cuffs", "body", "cuffs"]] };
    const fail = () => garmentPieceToPattern(draftOf([patch]), patch, resolveSectionColors(sections, {}));
    expect(fail).toThrow(
      expect.objectContaining({
        code: "cellSectionsInvalid",
        fields: ["letterChest", "letterHood", "letterSleeve"],
        message: wording.text("issue.cellSectionsInvalid"),
      }),
    );
    const unknown = {
      ...patch,
      sectionByCell: [
        ["cuffs", "x", "cuffs"],
        ["cuffs", "cuffs", "cuffs"],
      ],
    };
    expect(() => garmentPieceToPattern(draftOf([unknown]), unknown, resolveSectionColors(sections, {}))).toThrow(
      DraftError,
    );
    const lettered = {
      ...patch,
      sectionByCell: [
        ["cuffs", "body", "cuffs"],
        ["cuffs", "cuffs", "cuffs"],
      ],
    };
    const chart = garmentPieceToPattern(draftOf([lettered]), lettered, resolveSectionColors(sections, {}));
    expect(chart.palette.map((p) => p.key)).toEqual([1]);
    expect([...chart.cells]).toEqual([1, 1, 1, 1, 1, 1]);
  });
});
