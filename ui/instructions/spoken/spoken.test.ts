import { describe, expect, it } from "vitest";
import { generateC2C } from "../c2c/generate";
import { generateKnit } from "../crafts/knit";
import { generatePeyote } from "../crafts/beads";
import { generateFilet } from "../crochet/filet";
import { generateRows } from "../crochet/rows";
import { generateTunisian } from "../crochet/tunisian";
import { InstructionVerificationError } from "../errors";
import type { InstructionResult } from "../model/types";
import { entry, gridOf } from "../testing/fixtures";
import { settingsFor } from "../testing/render";
import { speakRow, speechSafe, spokenGarmentText, spokenUtterances } from "./speak";
import { countedStitchName } from "./wording";

const palette = [entry(1, { name: "White" }), entry(2, { name: "Navy" })];
const spoken = (result: InstructionResult, index: number, colors?: "letters" | "names") =>
  speakRow(result, result.rows[index], { colors });

describe("speakRow", () => {
  it("reads a corner-to-corner diagonal by its phase, with the corner note in the tail", () => {
    const result = generateC2C(gridOf("121 212 111"), palette, settingsFor("c2c"));
    expect(spoken(result, 0)).toEqual({
      line: "Diagonal 1",
      kind: "diagonal",
      number: 1,
      head: "Diagonal 1.",
      steps: ["1 White."],
      tail: ["1 tile in all."],
    });
    expect(spoken(result, 4).head).toBe("Diagonal 5. Decrease.");
    expect(spoken(result, 2).tail).toEqual([
      "3 tiles in all.",
      "This diagonal reaches a corner, so the shaping changes on the next one.",
    ]);
  });

  it("reads an alternating graphghan row with its side, direction, runs and the stitch counted in full", () => {
    const grid = gridOf(`${"1".repeat(5)}${"2".repeat(19)} ${"1".repeat(24)}`);
    const rows = generateRows(grid, palette, settingsFor("graphghan"));
    expect(spokenUtterances(spoken(rows, 1))).toEqual([
      "Row 2. Wrong side, left to right.",
      "5 White.",
      "19 Navy.",
      "24 single crochet in all.",
    ]);
    const uk = generateRows(grid, palette, settingsFor("graphghan", { terms: "UK", rowOrder: "rightToLeft" }));
    expect(spoken(uk, 1)).toMatchObject({ head: "Row 2. Right to left.", tail: ["24 double crochet in all."] });
  });

  it("never speaks a direction in knitting, and names the stitch of every run first", () => {
    const flat = generateKnit(gridOf("11111 12222"), palette, settingsFor("knitStranded"));
    expect(spokenUtterances(spoken(flat, 1))).toEqual(["Row 2. Wrong side.", "Purl 5 White.", "5 stitches in all."]);
    expect(spoken(flat, 0).steps).toEqual(["Knit 4 Navy.", "Knit 1 White."]);
    const round = generateKnit(
      gridOf("12 21"),
      palette,
      settingsFor("knitStranded", { knitConstruction: "inTheRound" }),
    );
    expect(spoken(round, 0)).toMatchObject({ kind: "round", line: "Round 1", head: "Round 1." });
  });

  it("reads filet blocks and spaces, and counts the row in squares", () => {
    const result = generateFilet(gridOf("1110 1010"), palette, settingsFor("filet"));
    expect(spoken(result, 1)).toMatchObject({ steps: ["3 blocks.", "1 space."], tail: ["4 squares in all."] });
  });

  it("reads Tunisian return passes as further steps and peyote's start beads in the head", () => {
    const tunisian = generateTunisian(gridOf("112 122"), palette, settingsFor("tunisian"));
    expect(spoken(tunisian, 0)).toMatchObject({
      head: "Row 1. Right to left.",
      steps: ["2 Navy.", "1 White.", "Return pass, left to right. 1 White.", "2 Navy."],
      tail: ["3 Tunisian simple stitches in all."],
    });
    const peyote = generatePeyote(gridOf("1212 2121"), palette, settingsFor("beadPeyote"));
    expect(spoken(peyote, 0).head).toBe(
      "Row 1. Right to left. First, string these beads, right to left. 1 White. 1 Navy. 1 White. 1 Navy.",
    );
  });

  it.each([
    ["a name", [entry(1, { name: "White" })], "names", "3 White."],
    ["a letter asked for", [entry(1, { name: "White" })], "letters", "3 color A."],
    ["a name equal to its letter", [entry(1, { name: "A" })], "names", "3 color A."],
    ["an empty name", [entry(1, { name: "" })], "names", "3 color A."],
    ["markup in a name", [entry(1, { name: "<b>Sky_blue</b> #2" })], "names", "3 b Sky blue /b 2."],
    ["a key the palette lacks", [], "names", "3 color 1."],
  ] as const)("says %s", (_case, colors, mode, step) => {
    const result = generateRows(gridOf("111"), colors, settingsFor("graphghan"));
    expect(spoken(result, 0, mode).steps).toEqual([step]);
  });

  it("speaks the shaping of pieces: the division in the head, what is left and the fasten off in the tail", () => {
    const mask = Uint8Array.from("00100000000000000000", Number);
    const grid = gridOf("11011 11111 11111 11111");
    const result = generateRows(grid, palette, settingsFor("graphghan"), { noStitch: { mask } });
    expect(spokenUtterances(spoken(result, 3))).toEqual([
      "Row 4. Wrong side, left to right. The work divides into 2 pieces here. Make Left side first.",
      "2 White.",
      "2 single crochet in all.",
      "Stop here and turn. No stitch in the shaded area. Leave the other 3 stitches for the other pieces.",
      "Fasten off.",
    ]);
    expect(spoken(result, 4).head).toBe(
      "Row 4. Wrong side, left to right. Now make Right side. Skip the next 1 stitch of the row below. No stitch there. Join the yarn in the next stitch.",
    );
    const names = ["Main", "*__*", "[Right] <side>"];
    const pieces = result.header.pieces!.map((piece) => ({ ...piece, name: names[piece.index] }));
    const renamed = { ...result, header: { ...result.header, pieces } };
    expect(spoken(renamed, 3).head).toMatch(/Make 2 first\.$/);
    expect(spoken(renamed, 4).head).toMatch(/^Row 4\. Wrong side, left to right\. Now make Right side\. /);
  });

  it("speaks a knitted piece's end as binding off", () => {
    const mask = Uint8Array.from("100010000010001", Number);
    const result = generateKnit(gridOf("01210 11111 02120"), palette, settingsFor("knitStranded"), {
      noStitch: { mask },
    });
    expect(spokenUtterances(spoken(result, 2))).toEqual([
      "Row 3. Right side. Skip the first 1 stitch. No stitch there.",
      "Knit 1 White.",
      "Knit 1 Navy.",
      "Knit 1 White.",
      "3 stitches in all.",
      "Stop here and turn. Leave the last 1 stitch. No stitch there.",
      "Bind off all stitches.",
    ]);
  });

  it("refuses a row that is not verified or whose total differs from the one expected", () => {
    const result = generateRows(gridOf("112"), palette, settingsFor("graphghan"));
    const row = result.rows[0];
    for (const bad of [
      { ...row, total: row.total + 1 },
      { ...row, verified: false as unknown as true },
    ]) {
      let thrown: unknown;
      try {
        speakRow(result, bad);
      } catch (error) {
        thrown = error;
      }
      expect(thrown).toBeInstanceOf(InstructionVerificationError);
      expect(thrown).toMatchObject({ failure: "totalMismatch", detail: "an unverified row is never read aloud" });
    }
  });
});

describe("speechSafe", () => {
  it.each([
    ["# Row *1* _White_", "Row 1 White"],
    ["{a} [b] <c> |d| \\e ~f ^g `h`", "a b c d e f g h"],
    ["  two\n\nlines\tand\u0000a nul  ", "two lines and a nul"],
    ["<<>>", ""],
    ["plain words, kept.", "plain words, kept."],
  ])("%j becomes %j", (text, safe) => {
    expect(speechSafe(text)).toBe(safe);
  });
});

describe("spoken garment sentences", () => {
  it.each([
    ["sc2tog, dc2tog", "US", "single crochet two together, double crochet two together"],
    ["fsc 10, fdc 2", "US", "foundation single crochet 10, foundation double crochet 2"],
    ["sc in BLO of next 4 sts", "US", "single crochet in back loop only of next 4 stitches"],
    ["sl st in first st, ch 1", "US", "slip stitch in first stitch, chain 1"],
    [
      "dc in each st, dc2tog, tr2tog",
      "UK",
      "double crochet in each stitch, double crochet two together, treble crochet two together",
    ],
    ["Sc in 2nd ch from hook. (82 sts)", "US", "Single crochet in 2nd chain from hook. (82 stitches)"],
    ["With WS facing, join A with a sl st, Ch 1", "US", "With wrong side facing, join A with a slip stitch, Chain 1"],
    ["scarf stitches, chains", "US", "scarf stitches, chains"],
    ["*sc 2* [sts]", "US", "single crochet 2 stitches"],
  ] as const)("%j in %s terms", (text, terms, words) => {
    expect(spokenGarmentText(text, terms)).toBe(words);
  });
});

describe("countedStitchName", () => {
  it.each([
    [1, "chain", "1 chain"],
    [3, "chain", "3 chains"],
    [2, "stitch", "2 stitches"],
    [2, "slip stitch", "2 slip stitches"],
    [1, "Tunisian simple stitch", "1 Tunisian simple stitch"],
    [24, "single crochet", "24 single crochet"],
  ])("%d %s", (count, name, text) => {
    expect(countedStitchName(count, name)).toBe(text);
  });
});
