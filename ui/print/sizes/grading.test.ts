import { describe, expect, it } from "vitest";
import { noStitchOf, writePatternJson, type Pattern } from "../../document";
import { findGarmentEngine } from "../../garments";
import { checkOtherSizes, type OtherSizesSource } from "../garment/other-sizes";
import {
  byPiece,
  decoratedJacket,
  draw,
  editPiece,
  GOLD,
  noteJacket,
  pieceRecord,
  USER_NOTE,
  withGold,
} from "../testing/graded-garment";
import { editRecord, markOneMoreNoStitch, pieceIdOf, savedGarment } from "../testing/saved-garment";
import { translatePrintEnglish } from "../wording/default-wording";
import {
  GradingBudget,
  GradingBudgetError,
  gradeGarmentSizes,
  gradingBudgetFor,
  sizeInput,
  transferArtwork,
  type ArtworkPlacement,
  type GradedSize,
  type GradingResult,
} from "./grading";

const available = (charts: Pattern[]) => {
  const source = checkOtherSizes(charts);
  if (!source.available) throw new Error(source.reason.message);
  return source;
};
const grade = (charts: Pattern[], sizes: readonly string[]): GradingResult => {
  const source = available(charts);
  return gradeGarmentSizes(source, sizes, gradingBudgetFor(source));
};
const sizeOf = (result: GradingResult, size: string): GradedSize =>
  result.sizes.find((graded) => graded.size === size)!;
const chartOf = (graded: GradedSize, id: string): Pattern =>
  graded.patterns.pieces.find(({ piece }) => piece.id === id)!.pattern;
const placementOf = (graded: GradedSize, id: string): ArtworkPlacement =>
  graded.placements.find((placement) => placement.pieceId === id)!;
const chartCells = (charts: readonly Pattern[]) => charts.reduce((sum, c) => sum + c.grid.cols * c.grid.rows, 0);
const gradedCharts = (graded: GradedSize) =>
  graded.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
const tooLarge = (size: string, pieceId: string) => ({
  code: "artworkTooLarge",
  message: "The artwork does not fit this size without changing its stitches. This size is excluded.",
  pieceId,
  size,
});

/** A chart's rows as text: "#" a cell whose key is not its section's, "." its section's key, " " no stitch. */
function picture(chart: Pattern, from: number, to: number): string[] {
  const marks = noStitchOf(chart)?.mask;
  const lines: string[] = [];
  for (let r = from; r < to; r++) {
    let line = "";
    for (let c = 0; c < chart.grid.cols; c++) {
      const i = r * chart.grid.cols + c;
      line += marks && marks[i] !== 0 ? " " : chart.cells[i] === GOLD ? "#" : ".";
    }
    lines.push(line);
  }
  return lines;
}

describe("the grading budget", () => {
  it("charges whole numbers of cells and work up to their limits and refuses anything else", () => {
    const budget = new GradingBudget();
    budget.charge(999_999, 7_000_000);
    budget.charge(1);
    expect([budget.cells, budget.work]).toEqual([1_000_000, 8_000_000]);
    for (const [n, extra] of [
      [-1, 0],
      [0.5, 0],
      [0, -1],
      [Number.NaN, 0],
      [1, 0],
      [0, 1],
    ])
      expect(() => budget.charge(n, extra)).toThrow(GradingBudgetError);
    expect([budget.cells, budget.work]).toEqual([1_000_001, 8_000_002]);
    expect(new GradingBudgetError()).toMatchObject({ name: "GradingBudgetError", message: "print.prepare.tooLarge" });
    expect(translatePrintEnglish("print.prepare.tooLarge")).toBe(
      "These sizes need too much memory to prepare together. Choose fewer sizes or smaller charts, or print the current size.",
    );
    expect(
      ["invalidArtwork", "artworkTooLarge", "verificationFailed"].map((code) =>
        translatePrintEnglish(`print.sizes.issue.${code}`),
      ),
    ).toEqual([
      "A saved section colour is missing. This size is excluded.",
      "Artwork would cross an edge or shaping. This size is excluded; artwork is never stretched or cropped.",
      "Written rows could not be verified. This size is excluded.",
    ]);
  });

  // A stand-in garment of one saved chart and one drafted chart, each of `cells` cells: the budget reads grids only.
  const ofCells = (cells: number): OtherSizesSource => {
    const source = available(decoratedJacket());
    const chart = { grid: { cols: cells, rows: 1 } } as Pattern;
    const patterns = {
      ...source.source.patterns,
      pieces: [{ ...source.source.patterns.pieces[0], pattern: { ...chart } }],
    };
    return { ...source, saved: new Map([["back", chart]]), source: { ...source.source, patterns } };
  };
  it("fails a garment of more than 1,000,000 saved cells before drafting, and of 500,001 when grading starts", () => {
    const saved = savedGarment("varsity-jacket-mens", { size: "M" });
    const upFront = new GradingBudget();
    for (const chart of saved) upFront.charge(chart.grid.cols * chart.grid.rows);
    expect(() => upFront.charge(1_000_001 - chartCells(saved))).toThrow(GradingBudgetError);
    expect(gradingBudgetFor(ofCells(500_000)).budget.cells).toBe(1_000_000);
    expect(() => gradingBudgetFor(ofCells(500_001))).toThrow(GradingBudgetError);
  });

  it("charges the saved and the source charts once, then every graded size its own cells", () => {
    const source = available(decoratedJacket());
    const charge = gradingBudgetFor(source);
    const start = chartCells([...source.saved.values()]) + chartCells(gradedCharts({ ...source.source } as GradedSize));
    expect(charge.budget.cells).toBe(start);
    const totals = [charge.budget.cells];
    for (const size of ["XS", "5X"]) {
      const [graded] = gradeGarmentSizes(source, [size], charge).sizes;
      totals.push(charge.budget.cells);
      expect(totals.at(-1)! - totals.at(-2)!).toBe(chartCells(gradedCharts(graded)));
    }
    charge.budget.charge(1_000_000 - charge.budget.cells);
    expect(() => gradeGarmentSizes(source, ["L", "XL"], charge)).toThrow(GradingBudgetError);
  });
});

describe("grading a men's varsity jacket decorated in M", () => {
  it("grades only M into the saved charts unchanged, the placements' targets their sources", () => {
    const charts = decoratedJacket();
    const result = grade(charts, ["M"]);
    expect(result.excluded).toEqual([]);
    const [m] = result.sizes;
    expect(m).toMatchObject({ size: "M", current: true });
    expect(gradedCharts(m).map(writePatternJson)).toEqual(charts.map(writePatternJson));
    expect(m.placements).toEqual([
      { pieceId: "back", sourceX: 38, sourceY: 30, targetX: 38, targetY: 30, width: 7, height: 6, anchor: "underarm" },
    ]);
  });

  it("keeps the heart centred on the Back in every size, as the Backs of XS, M and 5X show", () => {
    const result = grade(decoratedJacket(), ["XS", "S", "M", "2X", "5X"]);
    expect(result.excluded).toEqual([]);
    for (const graded of result.sizes) {
      const { targetX, width, anchor } = placementOf(graded, "back");
      const cols = chartOf(graded, "back").grid.cols;
      // Half a cell left of the middle in M, the heart keeps that offset, rounded down.
      expect(targetX).toBe(Math.floor((cols - width) / 2 - 0.5));
      expect(Math.abs(targetX + width / 2 - cols / 2)).toBeLessThanOrEqual(1);
      expect(anchor).toBe("underarm");
    }
    const rows = (size: string) => {
      const graded = sizeOf(result, size);
      const { targetY, height } = placementOf(graded, "back");
      return picture(chartOf(graded, "back"), targetY - 1, targetY + height + 1);
    };
    expect(rows("XS")).toEqual([
      "......................................................................",
      "................................##.##.................................",
      "...............................#######................................",
      "...............................#######................................",
      "................................#####.................................",
      ".................................###..................................",
      "..................................#...................................",
      "......................................................................",
    ]);
    expect(rows("M")).toEqual([
      "....................................................................................",
      ".......................................##.##........................................",
      "......................................#######.......................................",
      "......................................#######.......................................",
      ".......................................#####........................................",
      "........................................###.........................................",
      ".........................................#..........................................",
      "....................................................................................",
    ]);
    expect(rows("5X")).toEqual([
      "     ....................................................................................................................     ",
      "     .......................................................##.##........................................................     ",
      "     ......................................................#######.......................................................     ",
      "     ......................................................#######.......................................................     ",
      "     .......................................................#####........................................................     ",
      "     ........................................................###.........................................................     ",
      "    ..........................................................#...........................................................    ",
      "    ......................................................................................................................    ",
    ]);
  });

  it("keeps a motif near the hem at its distance to the hem", () => {
    const charts = editPiece(noteJacket(), "back", (back) => draw(back, ["###", "###"], 40, 88));
    const result = grade(charts, ["XS", "L", "5X"]);
    for (const graded of result.sizes) {
      const placement = placementOf(graded, "back");
      expect(placement.anchor).toBe("hem");
      expect(chartOf(graded, "back").grid.rows - placement.targetY).toBe(96 - 88);
    }
  });

  it("rounds the left edge of a mirrored front's artwork up, and of the other front down", () => {
    const charts = editPiece(
      editPiece(noteJacket(), "front_left", (front) => draw(front, ["#####"], 17, 40)),
      "front_right",
      (front) => draw(front, ["#####"], 17, 40),
    );
    const xs = sizeOf(grade(charts, ["XS"]), "XS");
    // 33 columns in XS: (33 − 5) / 2 − 0.5 = 13.5.
    expect(chartOf(xs, "front_right").grid.cols).toBe(33);
    expect(placementOf(xs, "front_left").targetX).toBe(13);
    expect(placementOf(xs, "front_right").targetX).toBe(14);
  });

  it.each<[string, (charts: Pattern[]) => Pattern[], string, readonly string[], readonly string[]]>([
    [
      "artwork crossing the pocket opening's divider",
      (charts) => editPiece(charts, "front_left", (front) => draw(front, ["#############"], 14, 70)),
      "front_left",
      ["L", "XL"],
      [],
    ],
    [
      "the same artwork above the pocket opening",
      (charts) => editPiece(charts, "front_left", (front) => draw(front, ["#############"], 14, 50)),
      "front_left",
      [],
      ["L", "XL"],
    ],
    [
      "artwork whose box holds the back neck's missing stitches",
      (charts) => editPiece(charts, "back", (back) => draw(back, [`#${" ".repeat(33)}#`], 24, 0)),
      "back",
      ["XS", "5X"],
      [],
    ],
    [
      "artwork wider than the smaller Back",
      (charts) => editPiece(charts, "back", (back) => draw(back, ["#".repeat(80)], 2, 60)),
      "back",
      ["XS", "S"],
      ["2X", "5X"],
    ],
  ])("%s", (_, decorate, pieceId, excludedSizes, kept) => {
    const result = grade(decorate(noteJacket()), ["M", ...excludedSizes, ...kept]);
    expect(result.sizes.map(({ size }) => size).sort()).toEqual(["M", ...kept].sort());
    expect(result.excluded).toEqual(excludedSizes.map((size) => tooLarge(size, pieceId)));
  });

  it("leaves out a size whose artwork would reach the bust row of a women's front", () => {
    const women = (y: number) =>
      editPiece(savedGarment("varsity-jacket-womens", { size: "M", cup: "C" }), "front_left", (front) =>
        draw(front, ["###", "###"], 16, y),
      );
    // The Front's bust shaping row in M: 86 rows − 43 after it − 1.
    const across = grade(women(41), ["M", "L"]);
    expect(across.sizes.map(({ size }) => size)).toEqual(["M"]);
    expect(across.excluded).toEqual([tooLarge("L", "front_left")]);
    expect(grade(women(30), ["M", "L"]).excluded).toEqual([]);
  });

  it("leaves out a size that no longer drafts a saved piece with artwork", () => {
    const source = available(decoratedJacket());
    const missing = { ...source, saved: new Map([...source.saved, ["hood", byPiece(decoratedJacket(), "back")]]) };
    expect(gradeGarmentSizes(missing, ["L"], gradingBudgetFor(source)).excluded).toEqual([
      {
        code: "artworkTooLarge",
        message: "This size uses different pieces, so its artwork cannot be placed without changing the design.",
        pieceId: "hood",
        size: "L",
      },
    ]);
  });

  it("leaves out a size whose rows cannot be verified, or whose grading fails on the way", () => {
    const source = available(decoratedJacket());
    const back = structuredClone(source.saved.get("back")!);
    markOneMoreNoStitch(back);
    const fewer = { ...source, saved: new Map([...source.saved, ["back", back]]) };
    const short = gradeGarmentSizes(fewer, ["M", "L"], gradingBudgetFor(fewer));
    expect(short.sizes.map(({ size }) => size)).toEqual(["L"]);
    expect(short.excluded).toEqual([
      {
        code: "verificationFailed",
        message: "Written rows could not be verified for this size. This size is excluded.",
        size: "M",
      },
    ]);
    const sideways = editPiece(decoratedJacket(), "back", (chart) => ({
      ...chart,
      instructions: { ...chart.instructions, workDirection: "sideToSide" },
    }));
    const failed = {
      code: "draftFailed",
      message: "This size could not be drafted and verified. This size is excluded.",
    };
    expect(grade(sideways, ["M", "L"])).toEqual({
      sizes: [],
      excluded: [
        { ...failed, size: "M" },
        { ...failed, size: "L" },
      ],
    });
  });

  it("answers an unavailable source with its reason, and a missing section colour with invalidArtwork", () => {
    const unavailable = checkOtherSizes([]);
    expect(gradeGarmentSizes(unavailable, ["M"], gradingBudgetFor(unavailable))).toEqual({
      sizes: [],
      excluded: [unavailable.available ? undefined : unavailable.reason],
    });
    const source = available(decoratedJacket());
    const back = source.saved.get("back")!;
    const [twin] = source.source.patterns.pieces;
    const noBody = { ...back, palette: back.palette.filter((entry) => entry.key !== 1) };
    expect(transferArtwork(noBody, twin, { piece: twin.piece, pattern: structuredClone(twin.pattern) })).toEqual({
      issue: {
        code: "invalidArtwork",
        message: "A section colour is missing from the saved palette.",
        pieceId: "back",
      },
    });
  });
});

describe("the notes, quantities and maker fields of another size", () => {
  const charts = () => {
    const saved = decoratedJacket();
    editRecord(byPiece(saved, "back"), { qty: 2 });
    editRecord(byPiece(saved, "cuff"), { qty: 1 });
    const sleeve = byPiece(saved, "sleeve");
    editPiece(saved, "sleeve", () => ({
      ...sleeve,
      meta: {
        ...sleeve.meta,
        designer: "Ann Maker",
        copyright: "© Ann Maker",
        notes: sleeve.meta.notes.replace("The bottom edge is gathered into the cuff.\n", ""),
      },
    }));
    return saved;
  };

  it("carries quantities, the user's lines and deleted drafted lines, and rewrites or drops the quantity line", () => {
    const result = grade(charts(), ["XS", "L", "5X"]);
    expect(result.excluded).toEqual([]);
    for (const graded of result.sizes) {
      const lines = (id: string) => chartOf(graded, id).meta.notes.split("\n");
      for (const chart of gradedCharts(graded)) expect(chart.meta.notes.split("\n")).toContain(USER_NOTE);
      expect(lines("sleeve")).toContain("Make 2.");
      expect(lines("sleeve")).not.toContain("The bottom edge is gathered into the cuff.");
      expect(lines("back").at(-1)).toBe("Make 2.");
      expect(lines("cuff").some((line) => line.startsWith("Make "))).toBe(false);
      expect(lines("front_right").join("\n")).not.toContain("mirror image");
      expect(lines("collar")).toContain("Work every stitch in the back loop only (BLO).");
      const quantities = Object.fromEntries(graded.patterns.pieces.map(({ piece }) => [piece.id, piece.qty]));
      expect(quantities).toMatchObject({ back: 2, sleeve: 2, cuff: 1 });
      expect(pieceRecord(chartOf(graded, "cuff")).qty).toBe(1);
      const assembly = graded.patterns.assembly.pieces.filter(
        (row) => row.pieceId === "cuff" || row.pieceId === "back",
      );
      expect(assembly.map(({ qty }) => qty)).toEqual([2, 1]);
      expect(graded.draft.pieceCount).toBe(graded.draft.pieces.reduce((sum, piece) => sum + piece.qty, 0));
      expect(chartOf(graded, "sleeve").meta).toMatchObject({ designer: "Ann Maker", copyright: "© Ann Maker" });
    }
  });

  it("leaves out the pieces the saved garment no longer has, from the pieces, the draft and the assembly", () => {
    const result = grade(
      decoratedJacket().filter((chart) => pieceIdOf(chart) !== "pocket_pouch"),
      ["S", "M"],
    );
    for (const graded of result.sizes) {
      const ids = graded.patterns.pieces.map(({ piece }) => piece.id);
      expect(ids).toContain("pocket_welt");
      expect(ids).not.toContain("pocket_pouch");
      expect(graded.draft.pieces.map(({ id }) => id)).toEqual(ids);
      const { assembly } = graded.patterns;
      expect(assembly.pieces.some((row) => row.pieceId === "pocket_pouch")).toBe(false);
      expect(assembly.steps.some((step) => step.pieceIds?.includes("pocket_pouch"))).toBe(false);
      expect(assembly.sewnPieceIds).not.toContain("pocket_pouch");
    }
  });

  it("takes the engine's standard measurements of each size over the saved ones", () => {
    const result = grade(decoratedJacket(), ["XS", "5X"]);
    expect(sizeOf(result, "XS").bodyMeasurements).toMatchObject({ chest: 31 });
    expect(sizeOf(result, "5X").draft.size).toBe("5X");
    expect(sizeOf(result, "5X").bodyMeasurements.chest).toBeGreaterThan(39);
    const source = available(decoratedJacket());
    const engine = findGarmentEngine(source.garmentId)!;
    const input = { ...source.input, chest: 44, measurements: { chest: 44, wristEase: 1.5 } };
    const prefill = engine.prefill("L");
    expect(sizeInput(engine, { ...source, input }, "L")).toMatchObject({
      size: "L",
      chest: prefill.chest,
      measurements: { ...prefill, wristEase: 1.5 },
    });
    expect(sizeInput(engine, { ...source, input }, "M")).toMatchObject({ size: "M", chest: 44 });
  });
});

describe("stripes of a band", () => {
  const KIDS = "varsity-jacket-kids";
  /** The kids' jacket in 2T with the cuff's stripe stitches `stitches` drawn in gold on every row. */
  const kids = (stitches: readonly number[]) =>
    editPiece(savedGarment(KIDS, { size: "2T" }), "cuff", (cuff) => {
      const out = withGold(cuff);
      for (let c = 0; c < out.grid.cols; c++) for (const s of stitches) out.cells[s * out.grid.cols + c] = GOLD;
      return out;
    });
  const rowOf = (chart: Pattern) => Array.from({ length: chart.grid.rows }, (_, s) => chart.cells[s * chart.grid.cols]);

  it("repeats each section's stripe colour along a band with more stitches", () => {
    // The cuff of 2T is cuffs, stripeA, cuffs, stripeB, cuffs, stripeA, cuffs; of 4 it has two more cuffs stitches.
    const result = grade(kids([1, 5]), ["4"]);
    expect(result.excluded).toEqual([]);
    const cuff = chartOf(result.sizes[0], "cuff");
    const { cuffs, stripeB } = pieceRecord(cuff).keyOfSection as Record<string, number>;
    const expected = [cuffs, cuffs, GOLD, cuffs, stripeB, cuffs, GOLD, cuffs, cuffs];
    for (let c = 0; c < cuff.grid.cols; c++)
      expect(Array.from({ length: 9 }, (_, s) => cuff.cells[s * cuff.grid.cols + c])).toEqual(expected);
    expect(result.sizes[0].placements).toEqual([]);
    expect(rowOf(cuff)).toEqual(expected);
  });

  it("falls back to the artwork rules when one section's stitches have two colours", () => {
    const result = grade(kids([1]), ["4"]);
    const placement = placementOf(result.sizes[0], "cuff");
    expect(placement).toMatchObject({ sourceX: 0, sourceY: 1, width: 34, height: 1 });
    const cuff = chartOf(result.sizes[0], "cuff");
    const gold = Array.from(cuff.cells).filter((key) => key === GOLD).length;
    expect(gold).toBe(34);
  });
});

describe("verification of every size", () => {
  it.each([
    ["an undecorated men's jacket", () => savedGarment("varsity-jacket-mens", { size: "M" }), 9],
    ["the decorated men's jacket", decoratedJacket, 9],
    ["a women's jacket with bust short rows", () => savedGarment("varsity-jacket-womens", { size: "M", cup: "C" }), 8],
  ])("keeps every size of %s, each piece and bust companion without a mismatch", (_, charts, count) => {
    const saved = charts();
    const source = available(saved);
    const result = gradeGarmentSizes(source, source.sizes, gradingBudgetFor(source));
    expect(result.excluded).toEqual([]);
    expect(result.sizes).toHaveLength(count);
    for (const graded of result.sizes) {
      expect(graded.instructions).toHaveLength(graded.patterns.pieces.length);
      for (const verification of graded.instructions) {
        expect(verification.mismatches).toEqual([]);
        expect(verification.bust?.mismatches ?? []).toEqual([]);
      }
      expect(graded.instructions.some(({ bust }) => bust)).toBe(
        saved.some((chart) => pieceIdOf(chart).endsWith("_bust")),
      );
    }
  });
});
