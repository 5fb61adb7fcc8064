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
import { pdfFonts, renderPagePng, run } from "../testing/tools";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { pieceNameOf, sizePieces } from "./blocks";
import { pieceIdOf } from "../testing/saved-garment";
import { composeGarmentSizes, mirrorPlan, pieceResult } from "./garment-sizes";
import { combineSizeInstructions } from "./multi-size-rows";
import { markBustSchedulePrinted } from "../pages/written/printed-notes";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const collapse = (text: string) => text.replace(/\s+/g, " ").trim();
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
    const { listed, notSubsets } = pdfFonts(path);
    expect(listed.length).toBeGreaterThan(0);
    expect(notSubsets).toEqual([]);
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

    // Each piece's combined rows, read from the whole file, give back every size's own verified rows.
    // The pages' running title, section and terms lines and their page numbers left out, so wrapped lines join up.
    const bodyOf = (page: string) => {
      const lines = page.split("\n").filter((line) => line.trim() !== "");
      lines.pop();
      return lines.slice(lines.slice(0, 4).findIndex((line) => / terms$/.test(line)) + 1).join("\n");
    };
    const printedRows = collapse(pages.slice(firstWritten).map(bodyOf).join("\n"));
    const ids = [...new Set(result.sizes.flatMap((size) => sizePieces(size).map(pieceIdOf)))];
    for (const id of ids.filter((id) => !mirrorPlan(result.sizes, id, ids))) {
      const having = result.sizes.filter((size) => pieceResult(size, id));
      const combined = combineSizeInstructions(
        having.map((size) => ({
          size: size.size,
          result: markBustSchedulePrinted(pieceResult(size, id)!, ids.includes(`${id}_bust`)),
          input: { pattern: sizePieces(size).find((chart) => pieceIdOf(chart) === id)!, includeMakingEssentials: true },
          sewn: size.patterns.assembly.sewnPieceIds?.includes(id) === true,
        })),
        translate,
        { chartAvailable: true, headingMark: "\u2063", forceSizeBlocks: having.length < result.sizes.length },
      );
      let at = 0;
      for (const line of combined.bodyText.replaceAll("\u2063", "").split("\n").map(collapse).filter(Boolean)) {
        const found = printedRows.indexOf(line, at);
        expect(found, `${id}: ${line}`).toBeGreaterThanOrEqual(at);
        at = found + line.length;
      }
      for (const size of having)
        expect(combined.expandRows(size.size), `${id} ${size.size}`).toEqual(pieceResult(size, id)!.rows);
    }

    mkdirSync(screenshots, { recursive: true });
    const at = (kind: string) => docs.flatMap((doc) => doc.pages).findIndex((page) => page.kind === kind) + 1;
    for (const [name, page] of [
      ["cover", at("cover")],
      ["sheet", at("sizeTable")],
      ["chart", at("chart")],
      ["instructions", at("instructions")],
    ] as const) {
      expect(page).toBeGreaterThan(0);
      renderPagePng(path, page, `${screenshots}print-garment-sizes-${name}`, 60);
    }
  });

  it("leaves every line of a size whose rows could not be verified out of the file", async () => {
    const fonts = loadTestPrintFonts();
    const saved = decoratedJacket();
    const source = checkOtherSizes(saved);
    const result = gradeGarmentSizes(source, ["S", "M", "L"], gradingBudgetFor(source));
    // M's stored Back rows lose their first row: regenerated, they differ.
    const sizes = result.sizes.map((size) =>
      size.size !== "M"
        ? size
        : {
            ...size,
            instructions: size.instructions.map((v, i) =>
              i === 0 ? { ...v, result: { ...v.result, rows: v.result.rows.slice(1) } } : v,
            ),
          },
    );
    const settings = patternSettings(4, { sections: ALL });
    const docs = composeGarmentSizes({
      saved,
      result: { sizes, excluded: [] },
      inputFor: (chart: Pattern) => ({ pattern: chart, settings, fonts, includeMakingEssentials: true }),
      settings,
      title: "Varsity jacket",
      t: translate,
      locale: "en-US",
    });
    const path = writeChecked(
      "garment-sizes-excluded.pdf",
      await printDocumentsPdf(docs, fonts, { creationDate: new Date(Date.UTC(2026, 0, 1)), lang: "en-US" }),
    );
    const flat = collapse(run("pdftotext", [path, "-"]));
    expect(flat).toContain("Excluded sizes");
    expect(flat).toContain("Written rows could not be verified. This size is excluded.");
    // Numbers are given for the two sizes kept, never for a third.
    expect(flat).toMatch(/\d+ \(\d+\)/);
    expect(flat).not.toMatch(/\d+ \(\d+, \d+\)/);
    expect(flat).toContain("S (L)");
  });
});
