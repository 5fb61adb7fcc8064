import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { combineSizeTexts, combineSizeWriting, type CombinedText, type SizeWriting } from "./combined-text";

/** Whole numbers, decimals and numbers with thousands separators. */
const number = fc.oneof(
  fc.nat(40).map(String),
  fc.tuple(fc.nat(9), fc.nat(99)).map(([a, b]) => `${a}.${b}`),
  fc.tuple(fc.integer({ min: 1, max: 12 }), fc.nat(999)).map(([a, b]) => `${a},${String(b).padStart(3, "0")}`),
);

/** A few phrases, some with numbers touching letters, "_" or tuple-like text. */
const PHRASES: readonly ((n: readonly string[]) => string)[] = [
  (n) => `R${n[0]}: Ch ${n[1]}, sc2tog [${n[2]} sts]`,
  (n) => `Yarn: ${n[0]} yd, x${n[1]} and st_${n[2]}`,
  (n) => `Work ${n[0]} (${n[1]}, ${n[2]}) times.`,
  (n) => `Ch ${n[0]}, 2tog ${n[1]}`,
  (n) => `${n[0]}.${n[1]}, ${n[2]} (R2tog)`,
  (n) => `${n[0]},${n[1]} (${n[2]})`,
  () => "Fasten off.",
];

const line = fc.tuple(fc.nat(PHRASES.length - 1), fc.array(number, { minLength: 3, maxLength: 3 }));
const sizes = fc.array(fc.array(line, { maxLength: 7 }), { minLength: 1, maxLength: 9 });

/** Either every size reads back into exactly its lines, or the combination refused with the round-trip error. */
function provedOrRefused(combine: () => CombinedText, expected: readonly (readonly string[])[]) {
  let result: CombinedText;
  try {
    result = combine();
  } catch (error) {
    expect((error as Error).message).toMatch(/^combined text round-trip failed for S\d$/);
    return;
  }
  expected.forEach((lines, s) => expect(result.expand(`S${s}`)).toEqual(lines));
}

describe("combined texts read back", () => {
  it("into every size's lines for random sizes of random phrases", () => {
    fc.assert(
      fc.property(sizes, fc.boolean(), (drawn, force) => {
        const lines = drawn.map((own) => own.map(([phrase, numbers]) => PHRASES[phrase](numbers)));
        const entries = lines.map((own, s) => ({ size: `S${s}`, text: own.join("\n") }));
        provedOrRefused(() => combineSizeTexts(entries, translate, { forceSizeBlocks: force }), lines);
        const writing: SizeWriting[] = entries.map((entry, s) => ({
          ...entry,
          writing: lines[s].map((text, i) => ({
            text,
            span: { start: i, end: i + 1, prefix: /^R[\d.,]+: /.exec(text)?.[0] ?? "" },
          })),
          rows: lines[s].map((_, i) => ({ number: i + 1, total: 10 })),
        }));
        provedOrRefused(() => combineSizeWriting(writing, translate, { forceSizeBlocks: force }), lines);
      }),
      { numRuns: 300 },
    );
  });
});
