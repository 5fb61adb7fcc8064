import { describe, expect, it } from "vitest";
import {
  generateBrick,
  generateC2C,
  generateFilet,
  generateKnit,
  generatePeyote,
  generateRows,
  generateTunisian,
  generateWeaving,
  SPOKEN_SHAPING,
  speakRow,
  spokenUtterances,
  type InstructionResult,
} from "../../instructions";
import type { Craft } from "../../base/vocabulary";
import { defaultInstructions, type InstructionSettings } from "../../document";
import { entry, gridOf } from "../../instructions/testing/fixtures";
import { createTranslator } from "../../shell/text";
import { EDITOR_STRINGS_EN } from "../component/strings";
import { spokenShapingFrom, spokenWordingFrom } from "./wording";

const missing: string[] = [];
const t = createTranslator(EDITOR_STRINGS_EN, { onMissing: (key) => missing.push(key) });
const palette = [entry(1, { name: "White" }), entry(2, { name: "Navy" })];
const settings = (craft: Craft, changes: Partial<InstructionSettings> = {}) => ({
  ...defaultInstructions(craft),
  ...changes,
});
const mask = Uint8Array.from("00100000000000000000", Number);
const knitMask = Uint8Array.from("100010000010001", Number);

const RESULTS: [string, InstructionResult][] = [
  ["c2c", generateC2C(gridOf("121 212 111"), palette, settings("c2c"))],
  [
    "graphghan, shaped",
    generateRows(gridOf("11011 11111 11111 11111"), palette, settings("graphghan"), { noStitch: { mask } }),
  ],
  ["graphghan, UK terms", generateRows(gridOf("1122 0211"), palette, settings("graphghan", { terms: "UK" }))],
  ["filet", generateFilet(gridOf("1110 1010"), palette, settings("filet"))],
  ["tunisian", generateTunisian(gridOf("112 122"), palette, settings("tunisian"))],
  [
    "knitting, shaped",
    generateKnit(gridOf("01210 11111 02120"), palette, settings("knitStranded"), { noStitch: { mask: knitMask } }),
  ],
  [
    "knitting in the round",
    generateKnit(gridOf("12 21"), palette, settings("knitStranded", { knitConstruction: "inTheRound" })),
  ],
  ["peyote", generatePeyote(gridOf("1212 2121"), palette, settings("beadPeyote"))],
  ["brick", generateBrick(gridOf("1212 2121 1122"), palette, settings("beadBrick"))],
  ["weaving", generateWeaving(gridOf("1212 2121"), palette, settings("weaving"))],
];

describe("the spoken wording from the catalogue", () => {
  it.each(RESULTS)("speaks %s rows as the built-in English does", (_name, result) => {
    const wording = spokenWordingFrom(t);
    const shaping = spokenShapingFrom(t);
    for (const row of result.rows) {
      for (const colors of ["names", "letters"] as const) {
        expect(spokenUtterances(speakRow(result, row, { wording, shaping, colors }))).toEqual(
          spokenUtterances(speakRow(result, row, { colors })),
        );
      }
    }
    expect(missing).toEqual([]);
  });

  it("has every other sentence the built-in English has", () => {
    const wording = spokenWordingFrom(t);
    const shaping = spokenShapingFrom(t);
    const english = SPOKEN_SHAPING;
    expect([
      shaping.mergePieces(["Left"], 2),
      shaping.mergePieces(["Left", "Right"], 1),
      shaping.mergePieces(["Left", "Middle", "Right"], 3),
      shaping.joinPiece("Right", 0),
      shaping.startInc(2),
      shaping.endInc(1),
      shaping.overGap(4),
      shaping.hold,
      shaping.knitHold,
    ]).toEqual([
      english.mergePieces(["Left"], 2),
      english.mergePieces(["Left", "Right"], 1),
      "This row joins Left, Middle and Right into one piece. Make 3 stitches over the gap. No stitch below them.",
      english.joinPiece("Right", 0),
      english.startInc(2),
      english.endInc(1),
      english.overGap(4),
      english.hold,
      english.knitHold,
    ]);
    expect([
      wording.line("pick", 3),
      wording.emptyRun(2),
      wording.direction.towardsFold,
      wording.stitchName("hdc", "UK"),
      wording.stitchName("slSt", "US"),
      wording.lastLine,
      t("readAloud.say.sample"),
    ]).toEqual([
      "Pick 3",
      "2, no stitch.",
      "towards the fold on each face",
      "half treble crochet",
      "slip stitch",
      "That was the last row.",
      "This is how your rows will sound.",
    ]);
    expect(missing).toEqual([]);
  });
});
