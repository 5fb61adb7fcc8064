import { describe, expect, it } from "vitest";
import type { CellGrid } from "../../document";
import { generateBeadLoom, generateBrick, generatePeyote } from "../crafts/beads";
import { generateKnit } from "../crafts/knit";
import { generateWeaving } from "../crafts/weaving";
import { generateFilet, FILET_BLOCK } from "../crochet/filet";
import { generateGranny } from "../crochet/granny";
import { generateRows } from "../crochet/rows";
import { generateSideToSide } from "../crochet/side-to-side";
import { generateTunisian } from "../crochet/tunisian";
import { InstructionVerificationError } from "../errors";
import { gridOf, paletteOf } from "../testing/fixtures";
import { settingsFor } from "../testing/render";
import { verifyLine } from "./lines";
import type { ColorRun, InstructionResult, InstructionRow } from "./types";

const grid = gridOf("1223 3122 2231");
const palette = paletteOf(3);

/** Each writer's result and how its rows are read again: the stride between cells and the key map. */
const WRITERS: [string, InstructionResult, { stride?: number; map?: (key: number) => number }][] = [
  ["graphghan rows", generateRows(grid, palette, settingsFor("graphghan"), { cellStitches: 2 }), {}],
  ["side to side", generateSideToSide(grid, palette, settingsFor("graphghan", { workDirection: "sideToSide" })), {}],
  ["Tunisian", generateTunisian(grid, palette, settingsFor("tunisian")), {}],
  ["granny squares", generateGranny(grid, palette, settingsFor("grannyPixel")), {}],
  ["knitting", generateKnit(grid, palette, settingsFor("knitStranded")), {}],
  ["bead loom", generateBeadLoom(grid, palette, settingsFor("beadLoom")), {}],
  ["brick stitch", generateBrick(grid, palette, settingsFor("beadBrick")), {}],
  ["peyote", generatePeyote(grid, palette, settingsFor("beadPeyote")), { stride: 2 }],
  ["weaving", generateWeaving(grid, palette, settingsFor("weaving"), { cellRows: 2 }), {}],
];

const verify = (
  g: CellGrid,
  result: InstructionResult,
  row: InstructionRow,
  runs: readonly ColorRun[],
  options: { stride?: number; map?: (key: number) => number },
) => verifyLine(g, { ...row, runs }, result.header.cellStitches, new Uint16Array(16), options);

describe("row verification", () => {
  it.each(WRITERS)("reads every %s row back from the chart to the same runs", (_name, result, options) => {
    for (const row of result.rows) expect(verify(grid, result, row, row.runs, options)).toBe(row.expectedTotal);
  });

  it.each(WRITERS)(
    "refuses a %s row whose runs are reversed, recoloured, lengthened or cut short",
    (_name, result, options) => {
      const row = result.rows.find((r) => r.runs.length > 1)!;
      const [first, ...rest] = row.runs;
      const corruptions: [readonly ColorRun[], RegExp][] = [
        [[...row.runs].reverse(), /contentMismatch/],
        [[{ ...first, key: first.key === 3 ? 1 : 3 }, ...rest], /contentMismatch|malformedRun/],
        [[{ ...first, count: first.count + result.header.cellStitches }, ...rest], /contentMismatch|totalMismatch/],
        [row.runs.slice(0, -1), /\(totalMismatch\): runs stop before the end of the row/],
        [[{ ...first, count: 0 }, ...rest], /malformedRun/],
        [
          [{ ...first, count: first.count + 1 }, ...rest],
          result.header.cellStitches > 1 ? /malformedRun/ : /contentMismatch|totalMismatch/,
        ],
      ];
      for (const [runs, failure] of corruptions) {
        const attempt = () => verify(grid, result, row, runs, options);
        expect(attempt).toThrow(InstructionVerificationError);
        expect(attempt).toThrow(failure);
      }
    },
  );

  it("refuses a row that says it ends anywhere but where its direction reaches the chart edge", () => {
    const result = WRITERS[0][1];
    const row = result.rows[0];
    expect(() => verify(grid, result, { ...row, last: { ...row.last, col: 1 } }, row.runs, {})).toThrow(
      /^Row 1 failed verification \(totalMismatch\): the row reads to the chart edge/,
    );
    expect(() => verify(grid, result, { ...row, direction: "leftToRight" }, row.runs, {})).toThrow(
      InstructionVerificationError,
    );
  });

  it("refuses a Tunisian return pass that is not the forward pass read back", () => {
    const result = WRITERS[2][1];
    const row = result.rows[1];
    const back = { ...row, first: row.last, last: row.first, direction: row.returnDirection! };
    expect(verify(grid, result, back, row.returnRuns!, {})).toBe(4);
    expect(() => verify(grid, result, back, row.runs, {})).toThrow(/contentMismatch/);
  });

  it("proves filet rows as blocks and spaces, whatever the block's colour", () => {
    const filet = generateFilet(gridOf("1203"), palette, settingsFor("filet"));
    const row = filet.rows[0];
    const map = (key: number) => (key === 0 ? 0 : FILET_BLOCK);
    expect(verifyLine(gridOf("1203"), { ...row, expectedTotal: row.total - 1 }, 3, new Uint16Array(4), { map })).toBe(
      12,
    );
    const swapped = [...row.runs].reverse();
    expect(() =>
      verifyLine(gridOf("1203"), { ...row, runs: swapped, expectedTotal: row.total - 1 }, 3, new Uint16Array(4), {
        map,
      }),
    ).toThrow(/contentMismatch/);
  });
});
