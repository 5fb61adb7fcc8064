import { describe, expect, it } from "vitest";
import { verifyPieceInstructions } from "../../assembly";
import { draftGarment } from "../../draft";
import { DraftError, type DraftPiece, type GarmentInput } from "../../framework";
import { englishGarmentWording as wording } from "../../wording";
import {
  MENS_JACKET_TABLE,
  mensJacketEngine,
  mensJacketFinished,
  mensJacketGeometry,
  mensJacketInputs,
  mensJacketPieces,
  mensJacketProfiles,
  mensJacketSchematic,
} from ".";

const draftOf = (input: GarmentInput) => mensJacketEngine.draft({ chartOrientation: "asWorn", ...input });
const pieceOf = (input: GarmentInput, id: string) => draftOf(input).pieces.find((piece) => piece.id === id)!;

describe("the drafted jacket", () => {
  const draft = draftOf({ size: "M" });

  it("has ten pieces, fifteen to make, each worked its own way", () => {
    const brief = (piece: DraftPiece) => [
      piece.id,
      piece.qty,
      piece.section,
      piece.construction,
      piece.worked,
      piece.backLoopOnly,
      piece.gauge.rowsPer4in,
      piece.constructionDirection?.kind,
      piece.constructionDirection?.attachEdge,
    ];
    expect(draft.pieces.map(brief)).toEqual([
      ["back", 1, "body", "shaped", "bottomUp", false, 16, "bottomUp", undefined],
      ["front_left", 1, "body", "shaped", "bottomUp", false, 16, "bottomUp", undefined],
      ["front_right", 1, "body", "shaped", "bottomUp", false, 16, "bottomUp", undefined],
      ["sleeve", 2, "sleeves", "shaped", "bottomUp", false, 16, "bottomUp", undefined],
      ["collar", 1, "collar", "band", "sideways", true, 20, "sidewaysBand", "bottom"],
      ["cuff", 2, "cuffs", "band", "sideways", true, 20, "sidewaysBand", "top"],
      ["waistband", 1, "waistband", "band", "sideways", true, 20, "sidewaysBand", "top"],
      ["snap_band", 2, "body", "band", "folded", false, 16, "sidewaysBand", "left"],
      ["pocket_welt", 2, "pockets", "band", "sideways", true, 20, "bottomUp", "left"],
      ["pocket_pouch", 2, "body", "band", "bottomUp", false, 16, "bottomUp", undefined],
    ]);
    expect(draft.pieceCount).toBe(15);
    expect(pieceOf({ size: "M" }, "snap_band").constructionDirection?.fold).toEqual({
      axis: "columns",
      at: 0.5,
      visible: "last",
      turn: true,
    });
    expect(pieceOf({ size: "M" }, "pocket_welt").constructionDirection).toEqual({
      kind: "bottomUp",
      rowsFrom: "bottom",
      startLabel: "start",
      endLabel: "end",
      attachEdge: "left",
      railAxis: "rows",
    });
    expect(draft).toMatchObject({
      garmentId: "varsity-jacket-mens",
      shape: "mens",
      size: "M",
      fit: "classic",
      stitch: "sc",
      status: "draft",
      gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
      ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
      noteCodes: ["note.chTurn", "note.rowSides", "note.counts"],
      warnings: [],
    });
    expect(draft.sections.map((section) => section.id)).toEqual([
      "body",
      "sleeves",
      "collar",
      "cuffs",
      "waistband",
      "stripeA",
      "stripeB",
      "pockets",
    ]);
    expect(draft).not.toHaveProperty("measurementFields");
  });

  it("splits the back's last rows into two shoulders at the neck, the same each side", () => {
    const back = draft.pieces[0];
    const splitRows = back.intervals.flatMap((row, i) => (row.length === 2 ? [i + 1] : []));
    // The back neck is 3 rows deep.
    expect(splitRows).toEqual([94, 95, 96]);
    for (const row of splitRows) {
      const [[a, b], [c, d]] = back.profile[row - 1];
      expect(a + d).toBe(back.baseStitches);
      expect(b + c).toBe(back.baseStitches);
    }
    const [[, leftEnd], [rightStart]] = back.intervals[95];
    expect(back.parts).toEqual([
      { id: "leftShoulder", row: 96, col: back.intervals[95][0][0] },
      { id: "rightShoulder", row: 96, col: rightStart },
    ]);
    expect(rightStart).toBeGreaterThan(leftEnd);
    expect(back.noteCodes).toEqual(["note.shaping", "note.neckSplit"]);
    expect(back.shaping.find((event) => event.row === 94)?.kind).toBe("split");
  });

  it("mirrors the right front's notch column and names its side section first", () => {
    const [left, right] = [draft.pieces[1], draft.pieces[2]];
    expect(right.cols).toBe(left.cols);
    expect(right.notches.map((notch) => notch.col)).toEqual([left.cols - 1 - left.notches[0].col]);
    expect(right.notches[0]).toMatchObject({ id: "armhole_front", kind: "single", meets: "cap_front" });
    expect(left.parts.map((part) => part.id)).toEqual(["frontCenterSection", "frontSideSection", "frontAbovePocket"]);
    expect(right.parts.map((part) => part.id)).toEqual(["frontSideSection", "frontCenterSection", "frontAbovePocket"]);
    // Each part starts its own section of the first slit row, and the row after the slit is whole again.
    const [first, last] = left.slitRows!;
    expect(right.parts.slice(0, 2).map((part) => part.col)).toEqual(right.intervals[first - 1].map(([start]) => start));
    expect(right.intervals[last]).toHaveLength(1);
    expect(right).toMatchObject({ mirrorOf: "front_left", matchPoints: { mirror_of: "front_left" } });
    expect(right.noteCodes).toEqual(["note.shaping", "note.slit", "note.mirror"]);
    expect(right.rowCounts).toEqual(left.rowCounts);
    expect(right.dividers.map(({ row }) => row)).toEqual(left.dividers.map(({ row }) => row));
  });

  it("sews the cap's notches to the armhole's at half the armhole seam", () => {
    const back = draft.pieces[0];
    const sleeve = draft.pieces[3];
    const notches = [...back.notches, ...draft.pieces[1].notches, ...sleeve.notches];
    expect(notches.map(({ id, kind, meets }) => [id, kind, meets])).toEqual([
      ["armhole_back_left", "double", "cap_back"],
      ["armhole_back_right", "double", "cap_back"],
      ["armhole_front", "single", "cap_front"],
      ["cap_front", "single", "armhole_front"],
      ["cap_back", "double", "armhole_back_left"],
    ]);
    const g = mensJacketGeometry(mensJacketInputs({ size: "M" })!);
    expect(new Set(notches.map((notch) => notch.seamDistanceFromUnderarm))).toEqual(new Set([g.halfSeam]));
    // Size M's armhole is straight: the notch is half its 10 in up from the underarm at 12.5 in.
    expect(back.notches.map((notch) => notch.at)).toEqual([
      [-12, 17.5],
      [12, 17.5],
    ]);
    expect(back.notches.map(({ row, col }) => [row, col])).toEqual([
      [70, 0],
      [70, back.cols - 1],
    ]);
    // The cap's two notches sit either side of its centre line.
    const [front, backNotch] = sleeve.notches;
    expect(front.row).toBe(backNotch.row);
    expect(front.col + backNotch.col).toBe(sleeve.cols - 1);
  });

  it("keeps the finished sizes, counts and match points of every band", () => {
    const band = (id: string) => draft.pieces.find((piece) => piece.id === id)!;
    const collar = band("collar");
    expect([collar.cols, collar.rows, collar.join?.edgeStitches, collar.matchPoints.ends]).toEqual([
      9,
      96,
      collar.counts.neck_prep_sts,
      "outer edges of the snap bands",
    ]);
    expect(collar.sectionByColumn).toEqual([
      "collar",
      "stripeB",
      "stripeA",
      "stripeB",
      "collar",
      "stripeB",
      "stripeA",
      "stripeB",
      "collar",
    ]);
    expect(band("cuff").join?.edgeStitches).toBe(draft.pieces[3].baseStitches);
    expect(band("waistband").join?.edgeStitches).toBe(82 + 2 * 39);
    expect(band("snap_band").matchPoints.snap_positions_from_bottom).toEqual([
      0.75, 1.75, 3.5, 8.19, 12.88, 17.56, 22.25,
    ]);
    expect(band("snap_band").finished).toEqual({ finished_width: 1.25, length: 23, snaps: 7 });
    // The front edge is 24 − 3.5 in; the band runs 2.5 in on down the waistband.
    expect([band("snap_band").cols, band("snap_band").rows]).toEqual([80, 10]);
    expect(band("pocket_welt").sectionByColumn).toEqual(Array(5).fill("pockets"));
    expect(band("pocket_pouch").counts).toEqual({ fsc: 26, rows: 32 });
    expect(band("cuff").noteCodes).toEqual([
      "note.ribSideways",
      "note.backLoop",
      "note.stripes",
      "note.joinOn",
      "note.ring",
    ]);
  });

  it("draws plain ribs without stripes, or the stripe order the input gives", () => {
    const plain = pieceOf({ size: "M", stripes: "plain" }, "collar");
    expect(new Set(plain.sectionByColumn)).toEqual(new Set(["collar"]));
    expect(plain.noteCodes).toEqual(["note.ribSideways", "note.backLoop", "note.joinOn"]);
    const own = pieceOf({ size: "M", stripeOrder: ["A", "MC"] }, "waistband");
    expect(own.sectionByColumn.slice(0, 3)).toEqual(["stripeA", "waistband", "waistband"]);
  });

  it("hides the directions of a draft for legacy charts from copies, and adds the letters on request", () => {
    const legacy = mensJacketEngine.draft({ size: "M", exportMetadata: true });
    expect(legacy.pieces.every((piece) => piece.constructionDirection !== undefined)).toBe(true);
    expect(JSON.stringify(legacy.pieces)).not.toContain("constructionDirection");
    expect(legacy.measurementFields?.find((field) => field.field === "L")).toMatchObject({ meaning: "pocketLength" });
  });
});

describe("the jacket's failures", () => {
  it("turns a row left with no stitches into rowsCollapse, naming the piece", () => {
    // No gauge the jacket accepts leaves a row empty: a gauge of 1 stitch in 4 in does, at the back's shoulders.
    const input: GarmentInput = { size: "M", gauge: { stitchesPer4in: 1, rowsPer4in: 16 } };
    const inputs = mensJacketInputs(input)!;
    const fin = mensJacketFinished(inputs);
    const g = mensJacketGeometry(inputs, fin);
    const collapse = () => mensJacketPieces(input, inputs, fin, g, mensJacketProfiles(inputs, g), wording);
    expect(collapse).toThrow(DraftError);
    expect(collapse).toThrow(
      "A row of the Back comes out with no stitches. Check the Armhole depth and the Cross back.",
    );
    try {
      collapse();
    } catch (error) {
      expect(error).toMatchObject({ code: "rowsCollapse", fields: ["armholeDepth", "crossBack"] });
    }
  });

  it("gives no schematic for an input that fails, and one for an input that drafts", () => {
    for (const input of [{ size: "XXL" }, { size: "M", measurements: { upperArm: 39 } }, null, { size: "M", fit: 3 }]) {
      expect(mensJacketSchematic(input as GarmentInput), JSON.stringify(input)).toBeUndefined();
    }
    const schematic = mensJacketSchematic({ size: "M" })!;
    expect(schematic).toMatchObject({ yHps: 24, cfEdge: 24 - 3.5, band: 1.25, waistH: 2.5, cuffH: 2.75, collarH: 2.5 });
    expect(schematic.stripeOrder).toEqual(["MC", "B", "A", "B", "MC", "B", "A", "B", "MC"]);
    expect(schematic.measurements.chest).toBe(39);
  });
});

describe("the jacket's written rows", () => {
  it.each(MENS_JACKET_TABLE.sizes)(
    "of size %s, as worn and legacy, work every drafted stitch of every piece",
    (size) => {
      for (const asWorn of [true, false]) {
        const set = draftGarment(mensJacketEngine, { size }, {}, { asWorn });
        expect(set.patterns.pieces).toHaveLength(10);
        const mismatches = set.patterns.pieces.flatMap((chart) =>
          verifyPieceInstructions(chart).mismatches.map((mismatch) => `${chart.piece.id}: ${mismatch}`),
        );
        expect(mismatches, asWorn ? "as worn" : "legacy").toEqual([]);
      }
    },
  );
});
