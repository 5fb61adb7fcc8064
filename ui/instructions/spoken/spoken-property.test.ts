import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import { InstructionError } from "../errors";
import { generateInstructions } from "../generate/entry";
import { chartOf, entry } from "../testing/fixtures";
import { speakRow, spokenUtterances } from "./speak";

// Every craft worked row by row, and graphghan worked side to side.
const CASES: readonly [Craft, Record<string, unknown>][] = [
  ["c2c", {}],
  ["graphghan", {}],
  ["graphghan", { workDirection: "sideToSide" }],
  ["tapestry", { rowOrder: "rightToLeft" }],
  ["filet", {}],
  ["tunisian", {}],
  ["grannyPixel", {}],
  ["knitStranded", {}],
  ["knitStranded", { knitConstruction: "inTheRound" }],
  ["knitIntarsia", {}],
  ["beadLoom", {}],
  ["beadPeyote", {}],
  ["beadBrick", {}],
  ["weaving", {}],
];
// Crafts whose rows may be shaped by no-stitch marks.
const SHAPED: ReadonlySet<Craft> = new Set(["graphghan", "tapestry", "knitStranded", "knitIntarsia"]);
const REMOVED = /[#_*{}[\]<>|\\~^`\u0000-\u001f\u007f]/;

describe("spoken rows of every craft", () => {
  it("give non-empty phrases free of markup, whatever the colour names hold", () => {
    const chart = fc.record({
      index: fc.integer({ min: 0, max: CASES.length - 1 }),
      cols: fc.integer({ min: 1, max: 7 }),
      rows: fc.integer({ min: 1, max: 6 }),
      keys: fc.array(fc.integer({ min: 0, max: 3 }), { minLength: 42, maxLength: 42 }),
      marks: fc.array(fc.boolean(), { minLength: 42, maxLength: 42 }),
      names: fc.array(fc.string({ maxLength: 8 }), { minLength: 3, maxLength: 3 }),
      letters: fc.boolean(),
    });
    fc.assert(
      fc.property(chart, ({ index, cols, rows, keys, marks, names, letters }) => {
        const [craft, settings] = CASES[index];
        const line = (r: number) => keys.slice(r * cols, (r + 1) * cols).join("");
        const cells = Array.from({ length: rows }, (_, r) => line(r)).join(" ");
        const markText = SHAPED.has(craft)
          ? Array.from({ length: rows }, (_, r) =>
              marks
                .slice(r * cols, (r + 1) * cols)
                .map((m) => (m ? 1 : 0))
                .join(""),
            ).join(" ")
          : undefined;
        const pattern = chartOf(craft, cells, { settings, marks: markText });
        Object.assign(pattern, { palette: names.map((name, i) => entry(i + 1, { name, abbrev: name.slice(0, 2) })) });
        let result;
        try {
          result = generateInstructions(pattern);
        } catch (error) {
          // Charts the writers refuse (a blank chart, shaping they do not write) have no rows to speak.
          if (error instanceof InstructionError) return;
          throw error;
        }
        for (const row of result.rows) {
          for (const phrase of spokenUtterances(speakRow(result, row, { colors: letters ? "letters" : "names" }))) {
            expect(phrase.trim()).not.toBe("");
            expect(phrase).not.toMatch(REMOVED);
          }
        }
      }),
      { numRuns: 400 },
    );
  });
});
