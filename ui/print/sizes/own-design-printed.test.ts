import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Pattern } from "../../document";
import { printDocumentsPdf } from "../export/pdf";
import type { PrintSections } from "../settings/print-settings";
import { blanketChart, MOTIF } from "../testing/own-design-chart";
import { patternSettings } from "../testing/pattern-document";
import { writeChecked } from "../testing/pdf-file";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { pdfFonts, renderPagePng, run } from "../testing/tools";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import { buildOwnDesignSizes, composeOwnDesignSizes, ownDesignSizes } from "./own-design";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };
const SIZES = ["crib-120x120", "crib-130x130", "crib-140x140", "afghan-150x150", "queen-200x200"];
/** The distinct words of each size's label, smallest first. */
const LABEL_WORDS = ["small", "medium", "large", "Afghan", "Queen"];

/** A 130 × 130 sc tapestry blanket: a motif in the middle and a border motif six rows above the hem. */
function tapestryBlanket(): Pattern {
  const chart = blanketChart({ stitch: "sc", tapestry: true, motif: { col: 50, row: 50, width: 30, height: 30 } });
  const cells = chart.cells.slice();
  for (let row = 114; row < 124; row++) cells.fill(MOTIF, row * 130 + 35, row * 130 + 95);
  return { ...chart, gauge: { ...chart.gauge!, yardsPerCell: 0.04 }, cells };
}

describe("a tapestry blanket printed in crib, afghan and queen sizes", () => {
  it("writes one file that qpdf, pdffonts and pdftotext accept, with the sizing sheet and every size's outline", async () => {
    const fonts = loadTestPrintFonts();
    const source = tapestryBlanket();
    const result = buildOwnDesignSizes(ownDesignSizes(source, []), SIZES);
    expect(result.excluded).toEqual([]);
    expect(result.sizes.map((size) => size.placement?.anchor)).toEqual(new Array(5).fill("hem"));
    const settings = patternSettings(0.85, { sections: ALL });
    const docs = composeOwnDesignSizes({
      source,
      result,
      title: "Tapestry blanket",
      settings,
      inputFor: (pattern: Pattern) => ({ pattern, settings, fonts, includeMakingEssentials: true }),
      t: translate,
      locale: "en-US",
    });
    const charts = docs.filter((doc) => doc.sizeLines);
    expect(charts).toHaveLength(1);
    expect(charts[0].sizeLines!.map((line) => line.label)).toEqual(result.sizes.map((size) => size.label));

    const path = writeChecked(
      "own-design-sizes.pdf",
      await printDocumentsPdf(docs, fonts, { creationDate: new Date(Date.UTC(2026, 0, 1)), lang: "en-US" }),
    );
    const { listed, notSubsets } = pdfFonts(path);
    expect(listed.length).toBeGreaterThan(0);
    expect(notSubsets).toEqual([]);
    const pages = run("pdftotext", [path, "-"]).split("\f");
    const flat = pages.join("\n").replace(/\s+/g, " ");
    for (const text of ["Sizing (in)", "Width", "Length", "Size lines", ...LABEL_WORDS]) expect(flat).toContain(text);
    // The written rows give each count for all five sizes at once.
    expect(flat).toMatch(/\d+ \(\d+, \d+, \d+, \d+\)/);

    mkdirSync(screenshots, { recursive: true });
    const at = (kind: string) => docs.flatMap((doc) => doc.pages).findIndex((page) => page.kind === kind) + 1;
    for (const [name, page] of [
      ["sheet", at("sizeTable")],
      ["chart", at("chart")],
    ] as const) {
      expect(page).toBeGreaterThan(0);
      const words = pages[page - 1].replace(/\s+/g, " ");
      if (name === "chart") for (const word of LABEL_WORDS) expect(words).toContain(word);
      renderPagePng(path, page, `${screenshots}print-own-design-${name}`, 90);
    }
  });
});
