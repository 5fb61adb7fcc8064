import { describe, expect, it } from "vitest";
import { InstructionError } from "../errors";
import { chartOf } from "../testing/fixtures";
import { generateInstructions } from "./entry";
import { instructionOutline } from "./outline";

describe("generateInstructions", () => {
  it.each([
    ["crossStitch", '"crossStitch" is worked by symbol off the chart, not row by row: it has no written instructions.'],
    [
      "diamondPainting",
      '"diamondPainting" is worked by symbol off the chart, not row by row: it has no written instructions.',
    ],
    [
      "mosaicOverlay",
      '"mosaicOverlay" is worked from the chart one colour per row: which stitches are dropped is not recorded in a color grid, so there are no written rows to generate.',
    ],
  ] as const)("refuses %s with a reason a user can read", (craft, message) => {
    expect(() => generateInstructions(chartOf(craft, "12 21"))).toThrow(
      new InstructionError("unsupportedCraft", message),
    );
  });

  it.each([
    [
      "a C2C hole",
      "c2c",
      "111 101 111",
      "000 010 000",
      {},
      "A No stitch mark makes a hole inside a C2C diagonal; one C2C piece cannot have one.",
      "c2cHole",
    ],
    [
      "a shaped C2C corner",
      "c2c",
      "011 111",
      "100 000",
      {},
      'Shaped rows for "c2c" are not written yet.',
      "comingSoon",
    ],
    ["shaped filet", "filet", "011 111", "100 000", {}, 'Shaped rows for "filet" are not written yet.', "comingSoon"],
    [
      "shaped rows side to side",
      "graphghan",
      "011 111",
      "100 000",
      { workDirection: "sideToSide" },
      "Shaped rows worked side to side are not written yet.",
      "sideToSide",
    ],
  ] as const)("refuses %s", (_name, craft, cells, marks, settings, message, reason) => {
    expect(() => generateInstructions(chartOf(craft, cells, { marks, settings }))).toThrow(
      new InstructionError("shapingNotSupported", message, reason),
    );
  });

  it("writes columns for a graphghan chart worked side to side without marks, and shaped rows with marks worked in rows", () => {
    const sideways = generateInstructions(
      chartOf("graphghan", "12 21 11", { settings: { workDirection: "sideToSide" } }),
    );
    expect([sideways.header.sideToSide, sideways.rows.length]).toEqual([{ startEdge: "right", from: "bottom" }, 2]);
    const shaped = generateInstructions(chartOf("graphghan", "011 111", { marks: "100 000" }));
    expect(shaped.header.pieces?.map((p) => p.name)).toEqual(["Main piece"]);
    expect(shaped.rows[1].shaping).toEqual({ startDec: 1, startInc: 0, endDec: 0, endInc: 0 });
    expect(
      generateInstructions(chartOf("graphghan", "011 111", { marks: "100 000" }), { noStitch: null }).header.pieces,
    ).toBeUndefined();
  });

  it("splits a pattern-maker piece at its dividers, unless it is worked in the round", () => {
    const piece = (worked: string) => {
      const chart = chartOf("graphghan", "1111 1111 1111");
      chart.extensions["marrowlace.patternMaker"] = {
        worked,
        dividers: [{ row: 2, col: 2 }, { row: 3, col: 2 }, { row: 9, col: 1 }, "junk"],
      };
      return chart;
    };
    const split = generateInstructions(piece("bottomUp"));
    expect(split.header.pieces?.map((p) => [p.name, p.fromRow, p.firstTotal])).toEqual([
      ["Main piece", 1, 4],
      ["Left side", 2, 2],
      ["Right side", 2, 2],
    ]);
    expect(generateInstructions(piece("inRound")).header.pieces).toBeUndefined();
  });

  it("merges setting overrides, takes cell counts and the weaving sett from the gauge", () => {
    const gauge = { stitchesPer4in: 30, rowsPer4in: 30, cellStitches: 2, cellRows: 1 };
    const weaving = generateInstructions(chartOf("weaving", "12", { gauge }));
    expect([weaving.header.weaving, weaving.rows[0].total]).toEqual([{ ends: 4, picks: 1, endsPerInch: 7.5 }, 4]);
    const rows = generateInstructions(chartOf("graphghan", "12"), { settings: { rowStitch: "hdc" }, title: "Sampler" });
    expect([rows.header.stitch, rows.header.title, rows.header.foundation?.chains]).toEqual(["hdc", "Sampler", 4]);
  });

  it("refuses garment wording outside crochet rows, and gives crochet rows their garment block", () => {
    expect(() => generateInstructions(chartOf("knitStranded", "12"), { mode: "garment" })).toThrow(
      new InstructionError("invalidOption", 'Garment wording is written for crochet rows, not "knitStranded".'),
    );
    expect(generateInstructions(chartOf("graphghan", "12"), { mode: "garment" }).header.garment?.pieceName).toBe("");
  });
});

describe("instructionOutline", () => {
  it("has no outline for crafts without one", () => {
    expect(instructionOutline(chartOf("filet", "12"))).toBeNull();
    expect(instructionOutline(chartOf("beadPeyote", "12"))).toBeNull();
  });

  it("gives a shaped chart's piece rows in one colour, with joins naming the chart's colour", () => {
    const outline = instructionOutline(chartOf("graphghan", "22022 11111", { marks: "00100 00000" }))!;
    expect(outline.header.foundation).toBeUndefined();
    expect(outline.header.pieces?.map((p) => p.name)).toEqual(["Main piece", "Left side", "Right side"]);
    expect(outline.rows.every((row) => row.runs.every((run) => run.key === 1))).toBe(true);
    expect(outline.rows[2].lead).toMatchObject({ kind: "join", key: 2 });
  });

  it("gives a marked chart worked side to side its piece rows down and up the chart columns", () => {
    const outline = instructionOutline(
      chartOf("graphghan", "011 111 111", { marks: "100 000 000", settings: { workDirection: "sideToSide" } }),
    )!;
    expect(
      outline.rows.map((row) => [row.number, row.chartCol, row.direction, row.first, row.last, row.total, row.shaping]),
    ).toEqual([
      [1, 2, "bottomToTop", { row: 2, col: 2 }, { row: 0, col: 2 }, 3, undefined],
      [2, 1, "topToBottom", { row: 0, col: 1 }, { row: 2, col: 1 }, 3, undefined],
      [
        3,
        0,
        "bottomToTop",
        { row: 2, col: 0 },
        { row: 1, col: 0 },
        2,
        { startDec: 0, startInc: 0, endDec: 1, endInc: 0 },
      ],
    ]);
    expect(outline.header.pieces?.[0].spans.slice(0, 3)).toEqual(
      [0, 1, 2].map((row) => ({ chartRow: row, lo: 2, hi: 2 })),
    );
  });

  it("marks a shaped C2C chart and knitting in the round with marks as missing their shaping method", () => {
    expect(
      instructionOutline(chartOf("c2c", "111 101 111", { marks: "000 010 000" }))!.header.c2c?.shapingMethodMissing,
    ).toBe("hole");
    const round = instructionOutline(
      chartOf("knitStranded", "011 111", { marks: "100 000", settings: { knitConstruction: "inTheRound" } }),
    )!;
    expect(round.header.knit).toMatchObject({ castOn: 3, shapingMethodMissing: true });
    expect(instructionOutline(chartOf("graphghan", "12"))!.header.foundation?.chains).toBe(3);
  });
});
