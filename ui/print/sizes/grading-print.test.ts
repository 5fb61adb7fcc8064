import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { buildPrintDocument } from "../builder/build-document";
import { printDocumentsPdf } from "../export/pdf";
import { checkOtherSizes } from "../garment/other-sizes";
import { decoratedJacket, USER_NOTE } from "../testing/graded-garment";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));

describe("graded pieces printed as single-chart documents", () => {
  const source = checkOtherSizes(decoratedJacket());
  const result = gradeGarmentSizes(source, ["XS", "M", "5X"], gradingBudgetFor(source));
  const chart = (size: string, id: string): Pattern =>
    result.sizes.find((graded) => graded.size === size)!.patterns.pieces.find(({ piece }) => piece.id === id)!.pattern;

  it.each([
    ["XS", "back"],
    ["M", "back"],
    ["5X", "back"],
    ["M", "sleeve"],
  ])("prints the %s %s with its notes, and qpdf, pdffonts and pdftotext accept it", async (size, id) => {
    const fonts = loadTestPrintFonts();
    const pattern = chart(size, id);
    const doc = buildPrintDocument({
      pattern,
      settings: patternSettings(4, {
        sizing: "fitPage",
        sections: { cover: false, notes: true, materials: false, chart: true, instructions: false, terms: false },
      }),
      fonts,
    });
    const bytes = await printDocumentsPdf([doc], fonts, {
      creationDate: new Date(Date.UTC(2026, 0, 1)),
      lang: "en-US",
    });
    const path = writeChecked(`graded-${id}-${size}.pdf`, bytes);
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((line) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(line))).toBe(true);
    const text = run("pdftotext", [path, "-"]).replace(/\s+/g, " ");
    expect(text).toContain(USER_NOTE);
    if (id === "sleeve") expect(text).toContain("Make 2.");
    const page = doc.pages.findIndex((p) => p.kind === "chart") + 1;
    expect(page).toBeGreaterThan(0);
    mkdirSync(screenshots, { recursive: true });
    const name = `${screenshots}print-graded-${id}-${size.toLowerCase()}`;
    run("pdftoppm", ["-png", "-r", "60", "-f", String(page), "-l", String(page), "-singlefile", path, name]);
  });
});
