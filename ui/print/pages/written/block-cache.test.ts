import { describe, expect, it } from "vitest";
import { runSteps } from "../../core/steps";
import { writtenRows } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { DEFAULT_PRINT_WORDING as wording } from "../../wording/default-wording";
import { cachedInstructionBlockSteps } from "./block-cache";
import type { WrittenInstructions } from "./types";

const fonts = loadTestPrintFonts();
const blocks = (written: WrittenInstructions, width = 500, words = wording) =>
  runSteps(cachedInstructionBlockSteps(written, fonts, words, width));

describe("the kept instruction blocks", () => {
  const written = writtenRows(300, (row) => (row > 100 ? "increase" : undefined));
  const first = blocks(written);

  it("hands out the same blocks again while the rows, width, words and fonts are unchanged", () => {
    expect(first.filter((b) => b.row !== null)).toHaveLength(300);
    // An equal copy of the rows counts as the same input: the preview's requests are rebuilt, not reused.
    expect(blocks(structuredClone(written))).toBe(first);
  });

  it.each<[string, () => ReturnType<typeof blocks>]>([
    ["another width", () => blocks(written, 420)],
    ["other text", () => blocks({ ...written, text: written.text.replace("Row 7:", "Row 7: ") })],
    ["another row phase", () => blocks({ ...written, rows: written.rows.map((r) => ({ ...r, phase: "decrease" })) })],
    ["other section words", () => blocks(written, 500, { ...wording, sectionIncrease: "Zunahmen" })],
  ])("wraps them again for %s", (_, other) => {
    expect(other()).not.toBe(first);
  });

  it("keeps six results, dropping the one used longest ago", () => {
    const kept = blocks(written, 300);
    for (let w = 301; w <= 305; w++) blocks(written, w);
    expect(blocks(written, 300)).toBe(kept);
    for (let w = 310; w <= 315; w++) blocks(written, w);
    expect(blocks(written, 300)).not.toBe(kept);
  });
});
