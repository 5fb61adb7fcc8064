import { mkdirSync, readdirSync, renameSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings, ringChart, writtenRows } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { printPageTitle } from "./paint";
import { pdfPagesOf } from "./pdf-pages";

const fonts = loadTestPrintFonts();
const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));

describe("a whole pattern as a PDF file", () => {
  it("writes cover, notes, key, chart sheets, written rows and terms that qpdf accepts and that read back as text", async () => {
    const pattern = ringChart(48, 40, 5);
    const doc = buildPrintDocument({
      pattern,
      settings: patternSettings(4.2, { mode: "blocksSymbols", bwSheet: true, overlap: 2 }),
      fonts,
      info: {
        title: "Harvest Rings Blanket",
        designer: "Ann Maker",
        copyright: "© 2026 Ann Maker",
        notes: "Work with two strands held together.\nBlock lightly when finished.",
      },
      brandKit: {
        terms: "You may sell items you make from this pattern.\nPlease do not share or resell the pattern itself.",
        patternNumber: "HR-007",
        version: "1.2",
        shop: "",
      },
      written: writtenRows(40, (row) => (row >= 5 ? "increase" : undefined)),
    });
    const kinds = doc.pages.map((p) => p.kind);
    expect(new Set(kinds)).toEqual(new Set(["cover", "notes", "materials", "chart", "instructions", "terms"]));
    const bytes = await writePdf(pdfPagesOf(doc), fonts, {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: doc.info.title, creationDate: new Date(Date.UTC(2026, 0, 1)) },
    });
    const path = writeChecked("full-pattern.pdf", bytes);

    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(
      listed.filter((l) => /^[A-Z]{6}\+\S+ +CID TrueType +Identity-H +yes yes yes/.test(l)).length,
    ).toBeGreaterThanOrEqual(3);
    expect(listed.every((l) => / yes /.test(l))).toBe(true);

    const text = run("pdftotext", ["-layout", path, "-"]);
    const pages = text.split("\f");
    expect(pages.length - 1).toBe(doc.pages.length);
    for (const expected of [
      "Harvest Rings Blanket",
      "Work with two strands held together.",
      "Shade 3",
      "Row 40: 3 Shade 1",
      "Increase · rows 5–40",
      "Please do not share or resell the pattern itself.",
      "© 2026 Ann Maker",
      "HR-007",
    ]) {
      expect(text).toContain(expected);
    }
    doc.pages.forEach((page, i) => {
      if (page.kind !== "cover")
        expect(pages[i].replace(/\s+/g, " ")).toContain(printPageTitle(doc, i).split(" · ")[0]);
    });

    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith("print-full-pattern-")))
      rmSync(join(screenshots, old));
    const prefix = join(screenshots, "print-full-pattern");
    run("pdftoppm", ["-png", "-r", "60", path, prefix]);
    const rendered = readdirSync(screenshots).filter((f) => f.startsWith("print-full-pattern-"));
    expect(rendered).toHaveLength(doc.pages.length);
    // pdftoppm numbers pages with as many digits as the count needs; keep one form.
    for (const file of rendered)
      renameSync(join(screenshots, file), join(screenshots, file.replace(/-0*(\d+)\.png$/, "-$1.png")));
  });
});
