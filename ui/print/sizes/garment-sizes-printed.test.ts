import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { printDocumentsPdf } from "../export/pdf";
import { checkOtherSizes } from "../garment/other-sizes";
import type { PrintSections } from "../settings/print-settings";
import { decoratedJacket } from "../testing/graded-garment";
import { patternSettings } from "../testing/pattern-document";
import { writeChecked } from "../testing/pdf-file";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { pieceNameOf, sizePieces } from "./blocks";
import { composeGarmentSizes } from "./garment-sizes";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };

describe("the varsity jacket printed in all nine sizes", () => {
  it("writes one file that qpdf, pdffonts, pdfinfo and pdftotext accept, every size and piece in it", async () => {
    const fonts = loadTestPrintFonts();
    const saved = decoratedJacket();
    const source = checkOtherSizes(saved);
    const result = gradeGarmentSizes(source, source.sizes, gradingBudgetFor(source));
    expect(result.sizes).toHaveLength(9);
    const settings = patternSettings(4, { sections: ALL });
    const docs = composeGarmentSizes({
      saved,
      result,
      inputFor: (chart: Pattern) => ({ pattern: chart, settings, fonts, includeMakingEssentials: true }),
      settings,
      title: "Varsity jacket",
      t: translate,
      locale: "en-US",
    });
    const path = writeChecked(
      "garment-sizes.pdf",
      await printDocumentsPdf(docs, fonts, { creationDate: new Date(Date.UTC(2026, 0, 1)), lang: "en-US" }),
    );
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((line) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(line))).toBe(true);
    const count = Number(/Pages:\s+(\d+)/.exec(run("pdfinfo", [path]))![1]);
    expect(count).toBe(docs.reduce((sum, doc) => sum + doc.pages.length, 0));
    const pages = run("pdftotext", [path, "-"]).split("\f").slice(0, count);
    pages.forEach((page, i) => expect(page.replace(/\s+/g, " ")).toContain(`Page ${i + 1} of ${count}`));
    const text = pages.join("\n");
    const flat = text.replace(/\s+/g, " ");
    expect(flat).toContain("Sizing (in)");
    for (const size of source.sizes) expect(text.split(/\s+/)).toContain(size);
    expect(flat).toMatch(/\d+ \(\d+(, \d+){7}\)/);
    expect(flat).toContain("Assembly and finishing");
    const names = [...new Set(result.sizes.flatMap((size) => sizePieces(size).map(pieceNameOf)))];
    const firstWritten = docs.flatMap((doc) => doc.pages).findIndex((page) => page.kind === "instructions");
    const written = pages.slice(firstWritten).join("\n").split("\n");
    const headings = (name: string) =>
      written.filter((line) => line.trim() === name || line.trim().startsWith(`${name} (make `)).length;
    for (const name of names) expect(headings(name), name).toBe(1);

    mkdirSync(screenshots, { recursive: true });
    const at = (kind: string) => docs.flatMap((doc) => doc.pages).findIndex((page) => page.kind === kind) + 1;
    for (const [name, page] of [
      ["cover", at("cover")],
      ["sheet", at("sizeTable")],
      ["chart", at("chart")],
      ["instructions", at("instructions")],
    ] as const) {
      expect(page).toBeGreaterThan(0);
      run("pdftoppm", [
        "-png",
        "-r",
        "60",
        "-f",
        String(page),
        "-l",
        String(page),
        "-singlefile",
        path,
        `${screenshots}print-garment-sizes-${name}`,
      ]);
    }
  });
});
