import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type InstructionSettings, type Pattern } from "../../../document";
import { InstructionError } from "../../errors";
import { generateRows } from "../../crochet/rows";
import { instructionsText } from "../../documents/text";
import { generateInstructions } from "../../generate/entry";
import { rowLineHelpers, singleRowText } from "../../lines/row-line";
import type { InstructionResult } from "../../model/types";
import { speakRow, spokenUtterances } from "../../spoken/speak";
import { chartOf, gridOf, paletteOf } from "../../testing/fixtures";
import type { GarmentInfo } from "../info";
import { garmentRows } from "../rows";

interface HatPiece {
  readonly worked?: "rounds" | "attachedRows" | "edging";
  readonly settings?: Partial<InstructionSettings>;
  /** The colour of stitch `s` of row `r`, both from 0; 1 unless given. */
  readonly colour?: (r: number, s: number) => number;
  readonly record?: Record<string, unknown>;
}

const HAT_SETTINGS: Readonly<Record<string, Partial<InstructionSettings>>> = {
  rounds: { rowOrder: "rightToLeft", rowNumbering: "topDown" },
  attachedRows: { rowOrder: "alternating", rowNumbering: "topDown" },
  edging: { rowOrder: "rightToLeft", rowNumbering: "bottomUp" },
};

/** A hat piece of rows of `counts` stitches, in working order, each centred in the widest and the rest marked. */
function hatPiece(counts: readonly number[], piece: HatPiece = {}): Pattern {
  const worked = piece.worked ?? "rounds";
  const width = Math.max(...counts);
  const fromTop = worked !== "edging";
  const ordered = fromTop ? counts : [...counts].reverse();
  // -1 for a cell outside the row's span, marked no stitch; 0 for a blank stitch.
  const rows = ordered.map((n, i) => {
    const r = fromTop ? i : counts.length - 1 - i;
    const lo = Math.floor((width - n) / 2);
    return Array.from({ length: width }, (_, c) => (c >= lo && c < lo + n ? (piece.colour?.(r, c - lo) ?? 1) : -1));
  });
  const chart = chartOf("graphghan", rows.map((row) => row.map((k) => Math.max(k, 0)).join("")).join(" "), {
    marks: rows.map((row) => row.map((k) => (k < 0 ? 1 : 0)).join("")).join(" "),
    settings: { colorNaming: "names", ...HAT_SETTINGS[worked], ...piece.settings },
  });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked, pieceName: "Hat body", ...piece.record };
  return chart;
}

const printed = (result: InstructionResult) =>
  garmentRows(rowLineHelpers(result, undefined).garment!).map((item) => (item.prefix ?? "") + item.text);

const hatLines = (counts: readonly number[], piece?: HatPiece) =>
  printed(generateInstructions(hatPiece(counts, piece)));
const refusal = (make: () => unknown) => {
  try {
    make();
  } catch (error) {
    return error instanceof InstructionError ? error.message : String(error);
  }
  return "written";
};

const SC1 = "sc in each of the next 1 sts";
const INC = "2 sc in the next st";

describe("a hat's crown in spiral rounds from a magic ring", () => {
  it("grows 6, 12, 18, 24: six increases alone, then one single crochet and one increase six times", () => {
    expect(hatLines([6, 12, 18, 24]).slice(0, 3)).toEqual([
      "Rnd 1: Make a magic ring, work 6 sc in the ring. (6 sts)",
      `Rnd 2: ${Array(6).fill(INC).join(", ")}. (12 sts)`,
      `Rnd 3: ${Array(6).fill(`${SC1}, ${INC}`).join(", ").replace(/^sc/, "Sc")}. (18 sts)`,
    ]);
  });

  it("spreads fewer increases evenly, works a round that does not grow plainly, and closes fastened off", () => {
    const lines = hatLines([6, 12, 15, 15]);
    expect(lines[2]).toBe(
      "Rnd 3: Sc in each of the next 3 sts, 2 sc in the next st, sc in each of the next 3 sts, 2 sc in the next st, sc in each of the next 3 sts, 2 sc in the next st. (15 sts)",
    );
    expect(lines.slice(3)).toEqual(["Rnd 4: Sc in each of the next 15 sts. (15 sts)", "Fasten off. About 1 in long."]);
  });

  it("names each stitch's colour when the hat has two, an increase of two colours stitch by stitch", () => {
    const lines = hatLines([6, 12], { colour: (r, s) => (r === 1 && s === 11 ? 2 : 1) });
    expect(lines[0]).toBe("Rnd 1: Make a magic ring, work 6 sc in the ring in Colour 1. (6 sts)");
    expect(lines[1]).toMatch(
      /^Rnd 2: In the next st work 1 sc in Colour 2, then 1 sc in Colour 1, 2 sc in the next st in Colour 1, /,
    );
  });

  it("writes UK terms in a hat: double crochet and its decrease", () => {
    const uk = { settings: { terms: "UK" as const } };
    expect(hatLines([6, 12], uk)[0]).toBe("Rnd 1: Make a magic ring, work 6 dc in the ring. (6 sts)");
    expect(hatLines([10, 9], { ...uk, worked: "attachedRows" })[1]).toBe(
      "Row 2 (WS): Dc2tog over the next 2 sts, dc in each of the next 8 sts. (9 sts)",
    );
  });

  it("says a crown round aloud in full words, and gives it as the single-row text", () => {
    const result = generateInstructions(hatPiece([6, 12, 18]));
    const round = result.rows[2];
    const spoken = spokenUtterances(speakRow(result, round)).join(" ");
    expect(spoken).toContain("single crochet in each of the next 1 stitches, 2 single crochet in the next stitch");
    expect(spoken).not.toMatch(/\bsc\b/);
    expect(singleRowText(result, round)).toBe(
      `${Array(6).fill(`${SC1}, ${INC}`).join(", ").replace(/^sc/, "Sc")}. (18 sts)`,
    );
  });
});

describe("earflaps worked onto the body and the edging round", () => {
  it("decreases first at the chart's left edge, then at its right, each at the start of its written row", () => {
    const result = generateInstructions(hatPiece([10, 9, 8], { worked: "attachedRows" }));
    expect(printed(result)).toEqual([
      "Row 1 (RS): Attach yarn at the marked body stitch, sc in each of the next 10 sts, ch 1, turn (the ch does not count). (10 sts)",
      "Row 2 (WS): Sc2tog over the next 2 sts, sc in each of the next 8 sts, ch 1, turn (the ch does not count). (9 sts)",
      "Row 3 (RS): Sc2tog over the next 2 sts, sc in each of the next 7 sts. (8 sts)",
      "Fasten off. About 0.5 in long.",
    ]);
    // Row 2 runs left to right from the left edge, row 3 right to left from the right edge.
    expect(result.rows.slice(1).map((row) => [row.direction, row.crochet!.operations[0].kind])).toEqual([
      ["leftToRight", "dec"],
      ["rightToLeft", "dec"],
    ]);
  });

  it("decreases two stitches at both ends, and works the edging along the marked edge", () => {
    expect(hatLines([6, 4], { worked: "attachedRows" })[1]).toBe(
      "Row 2 (WS): Sc2tog over the next 2 sts, sc in each of the next 2 sts, sc2tog over the next 2 sts. (4 sts)",
    );
    expect(hatLines([30], { worked: "edging" })[0]).toBe(
      "Rnd 1: Join yarn at the first marked edge stitch, work 30 sc along the marked edge. (30 sts)",
    );
  });
});

describe("what a hat chart refuses", () => {
  it.each([
    ["a half double crochet round", () => hatPiece([6, 12], { settings: { rowStitch: "hdc" } }), "Hat charts require"],
    ["rounds in turned rows", () => hatPiece([6, 12], { settings: { rowOrder: "alternating" } }), "Hat charts require"],
    [
      "a flap in one direction",
      () => hatPiece([6], { worked: "attachedRows", settings: { rowOrder: "rightToLeft" } }),
      "Hat charts require",
    ],
    [
      "rounds numbered from the brim",
      () => hatPiece([6, 12], { settings: { rowNumbering: "bottomUp" } }),
      "Hat charts require",
    ],
    ["a crown of eight", () => hatPiece([8, 16]), "The hat crown starts with six stitches in a magic ring."],
    [
      "a round growing by 7",
      () => hatPiece([6, 12, 19]),
      "The crown increases by at most six evenly spaced stitches per round.",
    ],
    ["six increases on a round of 10", () => hatPiece([6, 10, 16]), "The crown increases by at most six"],
    ["a round that shrinks", () => hatPiece([6, 12, 11]), "The crown increases by at most six"],
    [
      "a flap that grows",
      () => hatPiece([8, 9], { worked: "attachedRows" }),
      "An earflap decreases by at most two stitches per row.",
    ],
    [
      "a flap shrinking by 3",
      () => hatPiece([8, 5], { worked: "attachedRows" }),
      "An earflap decreases by at most two",
    ],
    [
      "two decreases on 3 stitches",
      () => hatPiece([3, 1], { worked: "attachedRows" }),
      "Not enough stitches for two decreases.",
    ],
    [
      "a blank stitch",
      () => hatPiece([6, 12], { colour: (r, s) => (r === 1 && s === 4 ? 0 : 1) }),
      "Fill every stitched square of the hat chart before writing the instructions.",
    ],
  ])("refuses %s", (_, make, message) => {
    expect(refusal(() => generateInstructions(make()))).toContain(message);
  });

  it("refuses a round of two spans, and a hat outside English garment wording", () => {
    const split = chartOf("graphghan", "111111 111111", {
      marks: "000000 001100",
      settings: { rowOrder: "rightToLeft", rowNumbering: "topDown" },
    });
    split.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "rounds" };
    expect(refusal(() => generateInstructions(split))).toBe(
      "A hat round or flap row must have one continuous stitch span.",
    );
    expect(refusal(() => generateInstructions(hatPiece([6]), { mode: "standard" }))).toBe(
      "Hat construction wording is available in English garment mode.",
    );
  });
});

describe("random crowns", () => {
  it("either writes rounds whose stitches use the round below and make the round, or refuses with a hat rule", () => {
    const growth = fc.array(fc.integer({ min: -1, max: 7 }), { minLength: 1, maxLength: 8 });
    fc.assert(
      fc.property(growth, (steps) => {
        const counts = [6];
        for (const step of steps) counts.push(counts[counts.length - 1] + step);
        let result: InstructionResult;
        try {
          result = generateInstructions(hatPiece(counts.map((n) => Math.max(n, 1))));
        } catch (error) {
          expect(error).toBeInstanceOf(InstructionError);
          expect((error as Error).message).toMatch(/^The crown increases by at most six|^The hat crown starts/);
          return;
        }
        result.rows.forEach((row, i) => {
          const ops = row.crochet!.operations;
          const used = i === 0 ? 0 : ops.reduce((sum, op) => sum + (op.kind === "dec" ? 2 : 1), 0);
          expect(used).toBe(i === 0 ? 0 : result.rows[i - 1].total);
          expect(ops.flatMap((op) => op.keys)).toHaveLength(row.total);
          expect(ops.filter((op) => op.kind === "inc").length).toBeLessThanOrEqual(6);
        });
      }),
    );
  });
});

/** A flat piece of `rows` rows of `width` stitches, worked from the bottom in turned rows, with its record's fields. */
function flatPiece(rows: number, width: number, record: Record<string, unknown>): Pattern {
  const chart = chartOf("graphghan", Array(rows).fill("1".repeat(width)).join(" "), {
    settings: { colorNaming: "names" },
  });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "bottomUp", pieceName: "Brim", ...record };
  return chart;
}

describe("a hat's rib joined to the body as it is worked", () => {
  it("starts on a foundation of single crochets and joins to the body on every second row", () => {
    const result = generateInstructions(flatPiece(4, 6, { ribJoinAdvances: [1, 2] }));
    expect(result.header.foundation).toBeUndefined();
    expect(printed(result)).toEqual([
      "Row 1 (RS): Leave a 12 in tail and work 6 fsc, starting at the body edge and ending at the free edge, ch 1, turn at the free edge (the ch does not count). (6 sts)",
      "Row 2 (WS): Sc in each st across, sl st through both loops in each of the next 1 body sts, do not ch 1, turn (join slip stitches do not count). (6 sts)",
      "Row 3 (RS): Sc in each st across, ch 1, turn (the ch does not count). (6 sts)",
      "Row 4 (WS): Sc in each st across, sl st through both loops in each of the next 2 body sts, do not ch 1, turn (join slip stitches do not count). (6 sts)",
      "Fasten off. About 1 in long.",
    ]);
  });

  it.each([
    ["10 rows with 4 advances", flatPiece(10, 6, { ribJoinAdvances: [1, 2, 1, 2] })],
    ["rows of different widths", chartOf("graphghan", "111111 111110", { marks: "000000 000001" })],
  ])("refuses %s", (_, chart) => {
    chart.extensions[GARMENT_PIECE_KEY] ??= { version: 1, worked: "bottomUp", ribJoinAdvances: [1] };
    expect(refusal(() => generateInstructions(chart))).toBe(
      "Joined rib must keep a constant stitch width and one join per pair of rows.",
    );
  });
});

describe("the garment forms of the crochet row writer", () => {
  const grid = gridOf("1111 1111 1111");
  const base = chartOf("graphghan", "1").instructions;
  const rows = (garment: GarmentInfo, settings: Partial<InstructionSettings> = {}) =>
    generateRows(grid, paletteOf(1), { ...base, ...settings }, { garment });

  it("works every row of a piece in the round as a round, on no foundation chain", () => {
    const result = rows({ pieceName: "", worked: "inRound" }, { rowOrder: "rightToLeft" });
    expect(result.header.foundation).toBeUndefined();
    expect(result.rows.every((row) => row.round)).toBe(true);
  });

  it("starts a poncho panel on 2 chains more than its stitches", () => {
    const result = rows({ pieceName: "", instructionConstruction: "ponchoPanel" }, { rowStitch: "dc" });
    expect(result.header.foundation).toMatchObject({ chains: 6, stitches: 4 });
  });

  it("turns a bust chart's passes at each end from the detour's first direction, sided by the bust row", () => {
    const bust = { row: 6, lead: 2, total: 30, passes: true, firstDirection: "leftToRight" } as const;
    const result = rows({ pieceName: "", bust });
    expect(result.header.foundation).toBeUndefined();
    expect(result.rows.map((row) => [row.direction, row.side])).toEqual([
      ["leftToRight", "WS"],
      ["rightToLeft", "RS"],
      ["leftToRight", "WS"],
    ]);
  });
});

/** A front band of six rows from the bottom, 20 stitches and 18 in turn (the last two columns marked), with its plan. */
function cardiganBand(plan: Record<string, unknown> = {}, rowsOf = 6): Pattern {
  const full = "1".repeat(20);
  const cut = `${"1".repeat(18)}00`;
  const cells = Array.from({ length: rowsOf }, (_, i) => (i % 2 === 0 ? full : cut)).reverse();
  const chart = chartOf("graphghan", cells.join(" "), {
    marks: cells
      .map((row) => row.replace(/1/g, "0").replace(/00$/, (end) => (row.endsWith("00") ? "11" : end)))
      .join(" "),
    settings: { colorNaming: "names" },
  });
  const cardigan = {
    pickupSections: [6, 2, 1, 1, 4, 6],
    counts: [20, 18, 20, 18, 20, 18],
    holeStarts: [1, 4],
    holeStitches: 2,
  };
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    worked: "bottomUp",
    pieceName: "Band",
    cardiganBand: { ...cardigan, ...plan },
  };
  return chart;
}

describe("a cardigan band picked up around the fronts", () => {
  it("works its six rows from the pickup sections, the buttonholes on row 3 in the first section", () => {
    const lines = printed(generateInstructions(cardiganBand()));
    expect(lines).toHaveLength(6);
    expect(lines[0]).toBe(
      "Row 1 (RS): With the right side facing, work 20 sc evenly around the fronts and neck: 6 up the left front, 2 along the left V-neck, 2 across the back neck, 4 along the right V-neck and 6 down the right front. Place a marker in the st at each shoulder seam.",
    );
    expect(lines[2]).toBe(
      "Row 3 (RS): ch 1, turn. sc in the first 1 sts; ch 2, skip 2 sts, sc in the next 1 sts; ch 2, skip 2 sts, sc in the next 0 sts; then sc across, working 2 sc in the marked stitch at each shoulder marker. Move the markers up into the first of those stitches.",
    );
    expect(lines[5]).toMatch(/\(20 sts less 2 in all\)\. Fasten off\.$/);
  });

  it("says buttonholes of three stitches as hood-band holes, with their size and number", () => {
    const row3 = printed(generateInstructions(cardiganBand({ holeStarts: [1], holeStitches: 3 })))[2];
    expect(row3).toBe(
      "Row 3 (RS): ch 1, turn. sc in the first 1 sts; ch 3, skip 3 sts, sc in the next 2 sts; then sc across, working 2 sc in the marked stitch at each shoulder marker. Move the markers up into the first of those stitches; the 1 buttonholes are 3 sts wide.",
    );
  });

  it.each([
    ["counts that are not its rows'", { counts: [20, 18, 20, 18, 20, 20] }, 6, 6],
    ["five rows", {}, 5, 6],
    ["holes that overlap", { holeStarts: [1, 2] }, 6, 3],
    ["a hole past the left front", { holeStarts: [5] }, 6, 3],
    ["holes of seven stitches", { holeStarts: [1], holeStitches: 7 }, 6, 3],
  ])("refuses %s", (_, plan, rowsOf, row) => {
    expect(refusal(() => generateInstructions(cardiganBand(plan, rowsOf)))).toContain(
      `cardigan band row ${row} does not match the picked-up band plan`,
    );
  });
});

const frontNeck = (advances: readonly number[], edgeStitches = 3) =>
  flatPiece(4, 6, {
    pieceName: "Left front",
    frontNeckAttachment: { frontPieceId: "front_left", edgeStitches, advances },
  });
const ADVANCE = (n: number) =>
  `At the neckline edge, slip stitch into each of the next ${n} unworked top-edge stitches of the left front; these joins do not count as mask stitches.`;

describe("a jacket front joined to the neckline as it is worked", () => {
  it("joins before the rows that start at the neckline edge, a stay where it advances 0, each row on its own line", () => {
    expect(printed(generateInstructions(frontNeck([-1, 3, -1, 0])))).toEqual([
      "Foundation: ch 7.",
      "Row 1 (RS): Sc in 2nd ch from hook and in each ch across. (6 sts)",
      `Row 2 (WS): ${ADVANCE(3)} Ch 1, sc in each st across. (6 sts)`,
      "Row 3 (RS): Ch 1, sc in each st across. (6 sts)",
      "Row 4 (WS): At the neckline edge, turn without joining on this row. Ch 1, sc in each st across. (6 sts)",
      "Fasten off. About 1 in long.",
    ]);
  });

  it.each([
    ["an advance for a row it does not have", [-1, 2, -1, 1, 0], "join schedule disagrees"],
    ["joins that do not add up to the edge", [-1, 2, -1, 0], "join schedule disagrees"],
    ["a first join that stays", [-1, 0, -1, 3], "join schedule disagrees"],
  ])("refuses %s", (_, advances, message) => {
    expect(refusal(() => generateInstructions(frontNeck(advances)))).toContain(message);
  });

  it("joins after a row that ends at the neckline edge, and refuses a join on a row that does not reach it", () => {
    expect(printed(generateInstructions(frontNeck([1, 2, -1, 0])))[1]).toBe(
      `Row 1 (RS): Sc in 2nd ch from hook and in each ch across. ${ADVANCE(1)} (6 sts)`,
    );
    // Row 2 starts a stitch in from the neckline edge.
    const away = chartOf("graphghan", "111111 111111 011111 111111", { marks: "000000 000000 100000 000000" });
    away.extensions[GARMENT_PIECE_KEY] = {
      version: 1,
      worked: "bottomUp",
      frontNeckAttachment: { frontPieceId: "front_left", edgeStitches: 3, advances: [-1, 3, -1, 0] },
    };
    expect(refusal(() => generateInstructions(away))).toContain(
      "A neckline slip join must meet the mask base, height-column zero.",
    );
  });
});

/** `count` rounds of `width` stitches picked up around an edge, with the record's fields. */
function roundsPiece(count: number, width: number, record: Record<string, unknown>): Pattern {
  const chart = chartOf("graphghan", Array(count).fill("1".repeat(width)).join(" "), {
    settings: { colorNaming: "names", rowOrder: "rightToLeft" },
  });
  chart.extensions[GARMENT_PIECE_KEY] = { version: 1, worked: "round", pieceName: "Casing", ...record };
  return chart;
}

describe("rounds of a casing or an opening", () => {
  it("works a casing of 24 rounds with its eyelets on rounds 3 and 4, closed on 5, and folds after round 12", () => {
    const lines = printed(generateInstructions(roundsPiece(24, 10, { roundEyelets: [3, 4] })));
    expect(lines.slice(0, 5)).toEqual([
      "Rnd 1: Join yarn at the back seam and work 10 sc evenly around the edge; join with a sl st to the first st. (10 sts)",
      "Rnd 2: Ch 1, sc in each st around; join with a sl st to the first st. (10 sts)",
      "Rnd 3: sc in first st, ch 2, skip 2 sts, sc in next 4 sts, ch 2, skip 2 sts, sc in last st. (6 sts and 2 ch-2 spaces)",
      "Rnd 4: sc in first st, ch 2 over the first ch-2 space, skip the 2 chains below, sc in next 4 sts, ch 2 over the next space, skip the 2 chains below, sc in last st. (6 sts and 2 ch-2 spaces)",
      "Rnd 5: sc in each st around, working 2 sc in each ch-2 space. (10 sts)",
    ]);
    expect(lines[11]).toBe(
      "Rnd 12: Ch 1, sc in each st around; join with a sl st to the first st. (10 sts) Fold line: the top of round 12.",
    );
    expect(lines.filter((line) => line.includes("Fold line"))).toHaveLength(1);
    expect(lines.at(-1)).toMatch(/^Fasten off\./);
  });

  it("picks an opening's band up around the neckline, with no fold", () => {
    const lines = printed(generateInstructions(roundsPiece(3, 40, { roundOpening: "neckline" })));
    expect(lines[0]).toBe(
      "Rnd 1: Join yarn at a shoulder seam and work 40 sc evenly around the neckline; join with a sl st to the first st. (40 sts)",
    );
    expect(lines.some((line) => line.includes("Fold line"))).toBe(false);
  });

  it.each([
    [
      "eyelets in an opening band",
      roundsPiece(24, 10, { roundOpening: "armhole", roundEyelets: [3, 4] }),
      "Opening bands cannot have casing eyelets",
    ],
    [
      "eyelets past the fold",
      roundsPiece(10, 10, { roundEyelets: [4, 5] }),
      "Casing rounds need a uniform full-width grid and eyelets clear of the fold",
    ],
    [
      "eyelets in a round of 7",
      roundsPiece(24, 7, { roundEyelets: [3, 4] }),
      "Casing rounds need a uniform full-width grid and eyelets clear of the fold",
    ],
    [
      "a round of two colours",
      roundsPiece(4, 10, {}),
      "Casing rounds need a uniform full-width grid and eyelets clear of the fold",
    ],
  ])("refuses %s", (name, chart, message) => {
    if (name.includes("colours")) chart.cells[3] = 2;
    expect(refusal(() => generateInstructions(chart))).toBe(message);
  });
});

describe("a pants rib attached to the ankle edge", () => {
  const rib = (advances: readonly number[], edgeStitches: number, rows = 2 * advances.length) =>
    flatPiece(rows, 5, { pieceName: "Cuff", ribAttachment: { edgeStitches, advances } });

  it("starts on foundation stitches, joins after every row at the edge or turns there, and finishes sewn", () => {
    expect(printed(generateInstructions(rib([2, 0], 2)))).toEqual([
      "Row 1 (RS): Leave a long tail and work 5 fsc, starting at the ankle edge. (5 sts)",
      "Row 2 (WS): Ch 1, turn, sc in each st toward the ankle edge. Sl st into the next 2 ankle-edge sts; these joining stitches do not count as rib stitches. Do not ch 1 at the join. (5 sts)",
      "Row 3 (RS): Ch 1, turn, sc in each st away from the ankle edge. (5 sts)",
      "Row 4 (WS): Ch 1, turn, sc in each st toward the ankle edge. Turn at the same ankle-edge stitch; do not advance along the edge or ch 1 at the join. Fasten off, leaving a long tail, and sew the short ends of the cuff together. (5 sts)",
    ]);
  });

  it.each([
    ["advances that miss the edge", rib([2, 1], 4)],
    ["rows that are not two per advance", rib([2, 1], 3, 5)],
  ])("refuses %s", (_, chart) => {
    expect(refusal(() => generateInstructions(chart))).toBe("Attached rib grid and join schedule disagree");
  });
});

/** The detour of passes of these widths from stitch `lead`, the first left to right, each turning where the last ended. */
function detourOf(widths: readonly number[], lead = 0) {
  let end = lead;
  return widths.map((n, i) => {
    const forward = i % 2 === 0;
    const interval = forward ? [end, end + n] : [end - n, end];
    end = forward ? interval[1] : interval[0];
    return { interval, direction: forward ? "leftToRight" : "rightToLeft" };
  });
}

const BUST = { cup: "C", rowsAfter: 9, leadStitches: 2, frontWidthStitches: 16 };

/** A companion chart of the bust passes, pass 1 at the bottom, each from the first column and the rest marked. */
function bustPasses(widths: readonly number[], detour?: unknown): Pattern {
  const width = Math.max(...widths);
  const rows = widths.map((n) => Array.from({ length: width }, (_, c) => (c < n ? 0 : 1))).reverse();
  const chart = chartOf("graphghan", rows.map((row) => "1".repeat(row.length)).join(" "), {
    marks: rows.map((row) => row.join("")).join(" "),
    settings: { colorNaming: "names" },
  });
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    worked: "bottomUp",
    pieceName: "Left front bust",
    plainRows: true,
    bustShaping: { ...BUST, ...(detour ? { detour } : {}) },
  };
  return chart;
}

describe("bust short rows worked in passes inside one row", () => {
  it("writes passes of 12, 10, 8, 10, 12 as narrowing and widening passes, closed by the row's check", () => {
    const lines = printed(generateInstructions(bustPasses([12, 10, 8, 10, 12], detourOf([12, 10, 8, 10, 12]))));
    expect(lines).toEqual([
      "Pass 1 (WS): After the first 2 sts of row 10, sc in the next 12 sts. Turn. (12 sts)",
      "Pass 2 (RS): Ch 1, sc in the first 10 sts. Turn, leaving the last 2 sts unworked. (10 sts)",
      "Pass 3 (WS): Ch 1, sc in the first 8 sts. Turn, leaving the last 2 sts unworked. (8 sts)",
      "Pass 4 (RS): Ch 1, sc in each of the 8 sts of Pass 3, then in the next 2 sts of Pass 1 (the ones Pass 2 left unworked). Turn. (10 sts)",
      "Pass 5 (WS): Ch 1, sc in each of the 10 sts of Pass 4, then in the last 2 sts of Pass 2 that Pass 3 left unworked. Do not turn: sc in each remaining st to the end of row 10. (row 10: 16 sts)",
      "Check: row 10 ends with 16 sts.",
    ]);
  });

  it.each([
    ["12, 10, 8, 11", [12, 10, 8, 11], undefined, "The bust widening pass has no matching unworked stitches."],
    ["10, 8, 10", [10, 8, 10], undefined, "The bust widening pass has no matching unworked stitches."],
    ["an even number of passes", [12, 10], detourOf([12, 10]), "must return to its original span and direction."],
    [
      "a pass that does not start where the last ended",
      [12, 10, 12],
      [
        { interval: [0, 12], direction: "leftToRight" },
        { interval: [0, 10], direction: "rightToLeft" },
        { interval: [0, 12], direction: "leftToRight" },
      ],
      "The bust detour has a disconnected turn or pickup.",
    ],
    [
      "a detour that is not the chart's passes",
      [12, 10, 12],
      detourOf([12, 12, 12]),
      "The bust detour differs from its companion chart.",
    ],
  ])("refuses passes of %s", (_, widths, detour, message) => {
    const chart = bustPasses(widths, detour);
    if (!detour)
      delete (chart.extensions[GARMENT_PIECE_KEY] as { bustShaping: { detour?: unknown } }).bustShaping.detour;
    expect(refusal(() => generateInstructions(chart))).toContain(message);
  });
});

/** A front of 12 rows of 16 whose row 10 holds the bust short rows of these widths from stitch 2. */
function bustFront(widths: readonly number[], shaping: Record<string, unknown> = {}): Pattern {
  const chart = flatPiece(12, 16, {});
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    worked: "bottomUp",
    pieceName: "Left front",
    bustShaping: { ...BUST, detour: detourOf(widths, 2), ...shaping },
  };
  return chart;
}

describe("a front with its bust short rows", () => {
  it("marks the bust row, works its lead, and prints the passes' schedule in the header with the making essentials", () => {
    const result = generateInstructions(bustFront([12, 10, 8, 10, 12]));
    expect(printed(result)).toContain(
      "Row 10 (WS) - bust short rows: Ch 1, sc in each of the first 2 sts, then work the bust passes below before you go on across the row. (16 sts)",
    );
    const text = instructionsText(result, undefined, { includeMakingEssentials: true });
    expect(text).toContain("The bust is shaped with short rows worked inside row 10, pass by pass:");
    expect(text).toContain("Pass 1 (WS): After the first 2 sts of row 10, sc in the next 12 sts. Turn. (12 sts)");
    expect(text).toContain("Check: row 10 ends with 16 sts.");
    expect(instructionsText(result)).not.toContain("Pass 1");
  });

  it.each([
    ["a bust row narrower than the bust", { frontWidthStitches: 18 }, "The bust row count differs from the grid."],
    [
      "passes that do not start after the lead",
      { leadStitches: 1 },
      "The bust passes do not fit their full chart row.",
    ],
  ])("refuses %s", (_, shaping, message) => {
    expect(refusal(() => generateInstructions(bustFront([12, 10, 8, 10, 12], shaping)))).toContain(message);
  });
});

const BUST_SENTENCES =
  /The bust (widening pass has no matching unworked stitches|detour must return to its original span|detour has a disconnected turn)/;

describe("random bust detours", () => {
  it("either writes one pass a row, turning at each end, or refuses with a bust rule", () => {
    // Passes narrowing by a step and widening back, some with one pass put off by a stitch or two.
    const widths = fc
      .record({
        step: fc.integer({ min: 0, max: 3 }),
        half: fc.integer({ min: 0, max: 3 }),
        nudge: fc.option(fc.tuple(fc.nat(6), fc.integer({ min: -2, max: 2 }))),
      })
      .map(({ step, half, nudge }) => {
        const passes = Array.from({ length: 2 * half + 1 }, (_, i) => 12 - step * Math.min(i, 2 * half - i));
        if (nudge) passes[nudge[0] % passes.length] += nudge[1];
        return passes;
      });
    fc.assert(
      fc.property(widths, fc.boolean(), (passes, withDetour) => {
        const chart = bustPasses(passes, withDetour ? detourOf(passes) : undefined);
        let result: InstructionResult;
        try {
          result = generateInstructions(chart);
        } catch (error) {
          expect(String(error)).toMatch(BUST_SENTENCES);
          return;
        }
        expect(result.rows.map((row) => row.total)).toEqual(passes);
        result.rows.forEach((row, i) => {
          if (i > 0) expect(row.direction).not.toBe(result.rows[i - 1].direction);
        });
        if (withDetour) expect(result.rows[0].direction).toBe("leftToRight");
        expect(printed(result)).toHaveLength(passes.length + 1);
      }),
    );
  });
});

/** A circle poncho of rounds of these totals from the bottom, each centred and the rest marked, from a ring of `ring`. */
function ponchoCircle(totals: readonly number[], ring = totals[0], colour?: (r: number, s: number) => number): Pattern {
  const width = Math.max(...totals);
  const rows = totals
    .map((n, r) => {
      const lo = Math.floor((width - n) / 2);
      return Array.from({ length: width }, (_, c) => (c >= lo && c < lo + n ? (colour?.(r, c - lo) ?? 1) : 0));
    })
    .reverse();
  const chart = chartOf("graphghan", rows.map((row) => row.map((k) => k || 1).join("")).join(" "), {
    marks: rows.map((row) => row.map((k) => (k ? 0 : 1)).join("")).join(" "),
    settings: { colorNaming: "names", rowOrder: "rightToLeft", rowStitch: "dc" },
  });
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    worked: "inRound",
    pieceName: "Poncho",
    instructionConstruction: "ponchoCircle",
    foundationStitches: ring,
    ...(colour
      ? {
          chartOrientation: "asWorn",
          constructionDirection: { kind: "inRound", rowsFrom: "bottom", startLabel: "attach", endLabel: "free" },
        }
      : {}),
  };
  return chart;
}

const JOIN = "; join with a sl st to the top of the ch 3; do not turn.";

describe("a poncho worked from the neck ring in rounds of four quarters", () => {
  it("grows 48 to 60 by three increases in each quarter of 12, and the next growing round at other places", () => {
    const lines = printed(generateInstructions(ponchoCircle([48, 48, 60, 72])));
    const quarter = "2 dc in next st, dc in next 3 sts, 2 dc in next st, dc in next 3 sts, 2 dc in next st";
    expect(lines.slice(0, 4)).toEqual([
      "Ch 48, join with a sl st to the first ch without twisting. Mark the centre back at the join and place three more markers at equal quarter points.",
      `Rnd 1: Ch 3 (counts as dc), dc in each of the next 47 ch of the ring${JOIN} (48 sts)`,
      `Rnd 2: Ch 3 (counts as dc), dc in next 47 sts${JOIN} (48 sts)`,
      `Rnd 3: Ch 3 (counts as dc), dc in next 1 sts, [${quarter}, dc in next 3 sts] 3 times, ${quarter}, dc in next 1 sts${JOIN} (60 sts)`,
    ]);
    const later = "2 dc in next st, dc in next 4 sts, 2 dc in next st, dc in next 4 sts, 2 dc in next st";
    expect(lines[4]).toBe(
      `Rnd 4: Ch 3 (counts as dc), dc in next 3 sts, [${later}, dc in next 4 sts] 3 times, ${later}${JOIN} (72 sts)`,
    );
  });

  it("writes a round of colourwork stitch by stitch when the poncho is drawn as worn", () => {
    const lines = printed(generateInstructions(ponchoCircle([8, 8], 8, (_, s) => (s < 4 ? 1 : 2))));
    expect(lines[1]).toBe(
      `Rnd 1: Ch 3 (counts as dc) in Colour 2, dc in each of the next 3 sts in Colour 2, dc in each of the next 4 sts in Colour 1${JOIN} (8 sts)`,
    );
  });

  it("puts a growing round's increases of colourwork where the single-coloured round has them", () => {
    const result = generateInstructions(ponchoCircle([48, 60], 48, (r, s) => (r === 1 && s === 0 ? 2 : 1)));
    const round = printed(result)[2];
    expect(round.match(/2 dc in the next st in Colour 1/g)).toHaveLength(12);
    expect(round).toMatch(
      /^Rnd 2: Ch 3 \(counts as dc\) in Colour 1, dc in each of the next 1 sts in Colour 1, 2 dc in the next st/,
    );
    expect(round).toContain("dc in each of the next 1 sts in Colour 2;");
  });

  it.each([
    ["a round of 8 growing to 20", ponchoCircle([8, 20]), "The neck ring is too small for this increase recipe."],
    ["a round of 10", ponchoCircle([12, 10], 12), "The circular poncho needs complete rounds of four quarters."],
    ["a round growing by 8", ponchoCircle([48, 56]), "poncho recipe disagrees with the verified grid"],
    ["a first round that grows", ponchoCircle([60], 48), "poncho recipe disagrees with the verified grid"],
  ])("refuses %s", (_, chart, message) => {
    expect(refusal(() => generateInstructions(chart))).toContain(message);
  });

  it("refuses colourwork on a poncho drawn without a construction direction", () => {
    const chart = ponchoCircle([8, 8]);
    chart.cells[0] = 2;
    expect(refusal(() => generateInstructions(chart))).toBe(
      "Poncho colourwork is not drafted; use standard chart wording for an edited colourwork chart.",
    );
  });
});

/** A poncho panel of 10 stitches in double crochet: 3 rows across, then 3 rows either side of a neck gap of 2. */
function ponchoPanel(foundationStitches = 12): Pattern {
  const chart = chartOf("graphghan", "1111111111 1111111111 1111111111 1111111111 1111111111 1111111111", {
    marks: "0000110000 0000110000 0000110000 0000000000 0000000000 0000000000",
    settings: { colorNaming: "names", rowStitch: "dc" },
  });
  chart.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    worked: "bottomUp",
    pieceName: "Front",
    instructionConstruction: "ponchoPanel",
    foundationStitches,
  };
  return chart;
}

describe("a poncho panel worked flat and divided at the neck", () => {
  it("starts 2 chains past its stitches, turns each row, and joins again past the neck gap", () => {
    const lines = printed(generateInstructions(ponchoPanel()));
    expect(lines.slice(1, 4)).toEqual([
      "Foundation: ch 12.",
      "Row 1 (RS): Dc in 4th ch from hook (the 3 skipped ch count as the first dc) and in each ch across; turn. (10 sts)",
      "Row 2 (WS): Ch 3 (counts as dc), dc in next 8 sts, dc in the top of the turning ch; turn. (10 sts)",
    ]);
    const rejoin = lines.find((line) => line.includes("neck-gap"));
    expect(rejoin).toMatch(
      /^Row 4 \([RW]S\): Skip the 2 neck-gap sts of row 3, join yarn with a sl st in the next st, ch 3 \(counts as dc\), dc in next 3 sts; turn\. \(4 sts\)$/,
    );
    expect(lines.filter((line) => line.endsWith("Fasten off. (4 sts)"))).toHaveLength(2);
  });

  it("refuses a panel whose first row is not 2 chains short of its foundation", () => {
    expect(refusal(() => generateInstructions(ponchoPanel(11)))).toContain(
      "poncho recipe disagrees with the verified grid",
    );
  });
});

describe("a poncho's band and edging", () => {
  it("works the band from its chain onto the body's edge, a row at a time, and the edging around the neck", () => {
    const band = flatPiece(3, 6, { pieceName: "Band", instructionConstruction: "ponchoBand", foundationStitches: 6 });
    expect(printed(generateInstructions(band))).toEqual([
      "Foundation: ch 7 for a band 6 sts wide.",
      "Row 1 (RS): Sc in 2nd ch from hook and in each ch across, then sl st into the body edge; turn. (6 sts)",
      "Row 2 (WS): Ch 1, sc in each st across, then sl st into the next body edge st; turn. (6 sts)",
      "Row 3 (RS): Ch 1, sc in each of the 6 sts across; turn. (6 sts)",
      "Fasten off. About 0.5 in long.",
    ]);
    const edging = flatPiece(1, 40, { pieceName: "Edging", worked: "edging", instructionConstruction: "ponchoEdging" });
    Object.assign(edging, { instructions: { ...edging.instructions, rowOrder: "rightToLeft" } });
    expect(printed(generateInstructions(edging))[0]).toBe(
      "Rnd 1: Join yarn at a shoulder seam and work 40 sc evenly around the neck opening; join with a sl st to the first st. (40 sts)",
    );
  });
});
