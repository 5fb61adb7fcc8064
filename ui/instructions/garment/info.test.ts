import { describe, expect, it } from "vitest";
import {
  constructionForWorked,
  GARMENT_PIECE_KEY,
  sidewaysBandDirection,
  type InstructionSettings,
  type Pattern,
} from "../../document";
import { InstructionError } from "../errors";
import { generateInstructions, type GenerationOptions } from "../generate/entry";
import { instructionOutline } from "../generate/outline";
import { chartOf, garmentBand } from "../testing/fixtures";
import { enWording } from "../wording/en-wording";
import type { InstructionWording } from "../wording/build";
import { garmentInfoOf } from "./info";
import { readGarmentPieceRecord } from "./record";

const spanish: InstructionWording = { ...enWording(), language: "es", locale: "es-ES" };

/** A bottom-up garment piece of rows of digits, with record fields and settings. */
function piece(record: Record<string, unknown> = {}, settings: Partial<InstructionSettings> = {}): Pattern {
  const chart = chartOf("graphghan", "1122 1122 1212", { settings });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "bottomUp", pieceName: "Back", ...record };
  return chart;
}

const refusal = (message: string, reason?: string) => ({
  name: "InstructionError",
  code: "invalidOption",
  message,
  reason,
});
const cannot = (reason: string) => refusal(`Garment wording cannot be used here: ${reason}.`);
const JOINED_RIB =
  "Joined hat rib requires single crochet, one stitch per cell, in its original alternating row order and English garment mode.";
const garmentMode: GenerationOptions = { mode: "garment" };
const band = sidewaysBandDirection("bottom");

describe("garment wording of crochet pieces", () => {
  it("gives a piece its garment block in automatic mode, and not in standard mode, in Spanish or in hdc", () => {
    const garment = (chart: Pattern, options: GenerationOptions = {}) =>
      generateInstructions(chart, options).header.garment;
    expect(garment(piece())).toMatchObject({ pieceName: "Back", worked: "bottomUp" });
    expect(garment(piece(), { mode: "standard" })).toBeUndefined();
    expect(garment(piece({}, { rowStitch: "hdc" }))).toBeUndefined();
    expect(garment(piece({ plainRows: true }))).toBeUndefined();
    expect(garment(chartOf("graphghan", "12"))).toBeUndefined();
    // A Spanish wording writes the plain rows it writes for any chart.
    const plain = generateInstructions(piece(), { wording: spanish });
    expect(plain.header.garment).toBeUndefined();
    expect(plain.rows).toEqual(generateInstructions(piece(), { mode: "standard" }).rows);
  });

  it.each<[string, Pattern, GenerationOptions, ReturnType<typeof refusal>]>([
    ["an hdc piece", piece({}, { rowStitch: "hdc" }), garmentMode, cannot("it is written for single crochet")],
    [
      "a circle poncho in sc",
      piece({ instructionConstruction: "ponchoCircle" }),
      garmentMode,
      cannot("it is written for double crochet"),
    ],
    [
      "two stitches a cell",
      piece(),
      { ...garmentMode, cellStitches: 2 },
      cannot("it counts single stitches, one worked row to a chart row"),
    ],
    [
      "rows read one way",
      piece({}, { rowOrder: "leftToRight" }),
      garmentMode,
      cannot("it is written for flat work turned at the end of every row"),
    ],
    [
      "rows from the top of a piece worked from the bottom",
      piece({}, { rowNumbering: "topDown" }),
      garmentMode,
      cannot("it numbers rows from the bottom of the piece"),
    ],
    ["a Spanish wording", piece(), { ...garmentMode, wording: spanish }, cannot("it is written in English so far")],
    [
      "an hdc band drawn as worn, refused on its worked rows",
      garmentBand(3, 4, () => 1, band),
      { ...garmentMode, stitch: "hdc" },
      cannot("it is written for single crochet"),
    ],
    [
      "work side to side",
      piece({}, { workDirection: "sideToSide" }),
      garmentMode,
      refusal("Garment wording is written for rows worked across the piece, not side to side."),
    ],
    ["a joined rib in standard mode", piece({ ribJoinAdvances: [1, 2] }), { mode: "standard" }, refusal(JOINED_RIB)],
    ["a joined rib in hdc", piece({ ribJoinAdvances: [1, 2] }, { rowStitch: "hdc" }), {}, refusal(JOINED_RIB)],
    [
      "a joined rib numbered from the top",
      piece({ ribJoinAdvances: [1, 2] }, { rowNumbering: "topDown" }),
      {},
      refusal(JOINED_RIB),
    ],
    [
      "a hat in standard mode",
      piece({ worked: "rounds" }),
      { mode: "standard" },
      refusal("Hat construction wording is available in English garment mode."),
    ],
    [
      "a hat in Spanish",
      piece({ worked: "edging" }),
      { wording: spanish },
      refusal("Hat construction wording is available in English garment mode."),
    ],
    [
      "an earflap numbered from the bottom, in English",
      piece({ worked: "attachedRows" }),
      {},
      refusal("Hat charts require single crochet, one stitch per cell, in their original work order."),
    ],
    [
      "a piece the garment wording can write",
      piece({ worked: "inRound" }, { rowOrder: "rightToLeft" }),
      garmentMode,
      refusal("Garment wording is not available yet.", "comingSoon"),
    ],
    [
      "a piece drawn as worn whose direction does not parse",
      piece({ chartOrientation: "asWorn", constructionDirection: { kind: "sidewaysBand" } }),
      {},
      refusal("This piece has invalid construction direction data."),
    ],
    [
      "a band whose start corner is not where its stitches start",
      garmentBand(3, 4, () => 1, band),
      { settings: { startCorner: "bottomLeft" } },
      refusal("The band settings disagree with its declared construction direction."),
    ],
    [
      "a band worked in rows",
      garmentBand(3, 4, () => 1, band),
      { settings: { workDirection: "rows" } },
      refusal("The band settings disagree with its declared construction direction."),
    ],
    [
      "a top-down piece numbered from the bottom",
      piece({
        chartOrientation: "asWorn",
        constructionDirection: constructionForWorked("attachedRows"),
        worked: "bottomUp",
      }),
      {},
      refusal("The chart settings disagree with its declared construction direction."),
    ],
  ])("refuses %s", (_case, chart, options, error) => {
    const thrown = (() => {
      try {
        generateInstructions(chart, options);
      } catch (e) {
        return e;
      }
    })();
    expect(thrown).toBeInstanceOf(InstructionError);
    expect({ ...(thrown as InstructionError), message: (thrown as Error).message }).toEqual(error);
  });

  it("writes a top-down piece drawn as worn as it is drawn", () => {
    const chart = piece(
      { chartOrientation: "asWorn", constructionDirection: constructionForWorked("attachedRows"), worked: "bottomUp" },
      { rowNumbering: "topDown" },
    );
    const result = generateInstructions(chart);
    expect([result.rows[0].chartRow, result.header.garment?.constructionDirection?.kind]).toEqual([0, "topDown"]);
  });
});

describe("garmentInfoOf", () => {
  const info = (record: Record<string, unknown>, notes = "") => {
    const chart = piece(record);
    Object.assign(chart, { meta: { ...chart.meta, notes } });
    return garmentInfoOf(chart, readGarmentPieceRecord(chart.extensions)!);
  };

  it("copies what the record has, the chart's gauge and its notes a line each, and names the piece", () => {
    const landmarks = [{ id: "underarm", row: 2 }];
    const got = info(
      { landmarks, ribJoinAdvances: [1, 3], slitRows: [1, 2], pieceName: undefined },
      " Mind the hem \n\n sc2tog at the ends",
    );
    expect(got).toEqual({
      pieceName: "",
      worked: "bottomUp",
      gauge: { stitchesPer4in: 16, rowsPer4in: 18 },
      landmarks,
      ribJoinAdvances: [1, 3],
      slitRows: [1, 2],
      notes: ["Mind the hem", "sc2tog at the ends"],
    });
    expect(got.landmarks).not.toBe(landmarks);
  });

  it.each<[string, Record<string, unknown>, number[] | undefined]>([
    [
      "two keys across the columns",
      { sectionByColumn: ["a", "a", "b", "a"], keyOfSection: { a: 1, b: 2 } },
      [1, 1, 2, 1],
    ],
    ["one key", { sectionByColumn: ["a", "a", "b", "b"], keyOfSection: { a: 1, b: 1 } }, undefined],
    ["a section without a key", { sectionByColumn: ["a", "a", "b", "c"], keyOfSection: { a: 1, b: 2 } }, undefined],
    ["fewer sections than columns", { sectionByColumn: ["a", "b"], keyOfSection: { a: 1, b: 2 } }, undefined],
  ])("stripes: %s", (_case, record, stripes) => {
    expect(info(record).stripes).toEqual(stripes);
  });

  it("goes into the outline of a graphghan piece", () => {
    expect(instructionOutline(piece())?.header.garment?.pieceName).toBe("Back");
  });
});
