import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { generateInstructions } from "../../instructions";
import { buildPrintDocument } from "../builder/build-document";
import { printDocumentsPdf } from "../export/pdf";
import { checkOtherSizes } from "../garment/other-sizes";
import { decoratedJacket } from "../testing/graded-garment";
import { patternSettings } from "../testing/pattern-document";
import { writeChecked } from "../testing/pdf-file";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";
import { combineSizeInstructions } from "./multi-size-rows";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const collapse = (text: string) => text.replace(/\s+/g, " ").trim();
const TUPLE = /\d+ \(\d+, \d+\)/g;

describe("the combined rows of several sizes in print", () => {
  it("prints the combined Back of S, M and L as written instructions that read back line by line", async () => {
    const source = checkOtherSizes(decoratedJacket());
    const graded = gradeGarmentSizes(source, ["S", "M", "L"], gradingBudgetFor(source));
    const entries = graded.sizes.map(({ size, patterns }) => {
      const pattern = patterns.pieces.find(({ piece }) => piece.id === "back")!.pattern;
      return { size, result: generateInstructions(pattern, { mode: "garment" }), input: { pattern }, sewn: true };
    });
    const combined = combineSizeInstructions(entries, translate, { chartAvailable: false });
    expect(combined.excluded).toEqual([]);
    const lines = combined.bodyText.split("\n");
    expect(combined.bodyText).toMatch(TUPLE);

    const fonts = loadTestPrintFonts();
    const doc = buildPrintDocument({
      pattern: entries[0].input.pattern,
      settings: patternSettings(4, {
        sections: { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: false },
      }),
      fonts,
      written: { state: "included", text: combined.bodyText, rows: [] },
    });
    const pages = doc.pages.flatMap((page, k) => (page.kind === "instructions" ? [k + 1] : []));
    expect(pages.length).toBeGreaterThan(0);
    const bytes = await printDocumentsPdf([doc], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en-US",
    });
    const path = writeChecked("multi-size-rows.pdf", bytes);
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((font) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(font))).toBe(true);

    // The instruction pages' text with its wrapped lines joined holds every combined line, in order.
    const range = ["-f", String(pages[0]), "-l", String(pages.at(-1))];
    const printed = collapse(run("pdftotext", ["-layout", ...range, path, "-"]));
    let at = 0;
    for (const line of lines) {
      const found = printed.indexOf(collapse(line), at);
      expect(found, line).toBeGreaterThanOrEqual(at);
      at = found + collapse(line).length;
    }
    expect(printed.match(TUPLE)).toEqual(combined.bodyText.match(TUPLE));

    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", [
      "-png",
      "-r",
      "60",
      ...range.slice(0, 2),
      "-l",
      String(pages[0] + 1),
      path,
      `${screenshots}print-multi-rows`,
    ]);
  });
});
