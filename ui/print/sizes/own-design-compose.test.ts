import { describe, expect, it } from "vitest";
import type { PaletteKey, Pattern } from "../../document";
import { numberFormat } from "../garment/sheet";
import type { PrintDocument, PrintPage } from "../pages/document";
import type { PrintSections } from "../settings/print-settings";
import { BACKGROUND, MOTIF, blanketChart } from "../testing/own-design-chart";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { translatePrintEnglish as translate } from "../wording/default-wording";
import {
  buildOwnDesignSizes,
  composeOwnDesignSizes,
  ownDesignSizes,
  UnverifiedOwnDesignSizes,
  type OwnDesignPrintRequest,
  type OwnDesignResult,
} from "./own-design";

const fonts = loadTestPrintFonts();
const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };
const CRIBS = ["crib-130x130", "crib-120x120", "crib-140x140"];

const made = (chart: Pattern, ids: readonly string[]) => buildOwnDesignSizes(ownDesignSizes(chart, []), ids);

function compose(chart: Pattern, result: OwnDesignResult, changes: Partial<OwnDesignPrintRequest> = {}) {
  const settings = patternSettings(4, { sections: ALL });
  return composeOwnDesignSizes({
    source: chart,
    result,
    title: "Crib blanket",
    settings,
    inputFor: (pattern: Pattern) => ({ pattern, settings, fonts, includeMakingEssentials: true }),
    t: translate,
    locale: "en-US",
    ...changes,
  });
}

type Open = PrintPage & Readonly<Record<string, unknown>>;
const pages = (docs: readonly PrintDocument[]) => docs.flatMap((doc) => doc.pages) as Open[];
const kinds = (docs: readonly PrintDocument[]) => [...new Set(pages(docs).map((page) => page.kind))];
const sheet = (docs: readonly PrintDocument[]) => {
  const page = pages(docs).find((p) => p.kind === "sizeTable")!;
  return {
    header: (page.columns as string[][]).map((cell) => cell.join(" ")),
    rows: (page.rows as string[][][]).map((row) => row.map((cell) => cell.join(" "))),
    lede: (page.lede as string[]).join(" "),
  };
};

/** An afghan square in stripes up its length, the colours changing every four columns. */
function striped(): Pattern {
  const chart = blanketChart({ size: "afghan-150x150" });
  const { cols } = chart.grid;
  const cells = chart.cells.map((_, i) => (Math.floor((i % cols) / 4) % 2 === 0 ? BACKGROUND : MOTIF) as PaletteKey);
  return { ...chart, cells };
}

/** The chart with yarn per cell, so every size has an estimate. */
const withYardage = (chart: Pattern): Pattern => ({ ...chart, gauge: { ...chart.gauge!, yardsPerCell: 0.05 } });

describe("composeOwnDesignSizes", () => {
  const chart = blanketChart();
  const cribs = made(chart, CRIBS);

  it.each([
    ["with yarn per cell", withYardage(chart), false],
    ["without yarn per cell", chart, true],
  ])("prints the sizes smallest first as one pattern, %s", (_name, source, lacking) => {
    const result = made(source, CRIBS);
    expect(result.excluded).toEqual([]);
    const docs = compose(source, result);
    expect(kinds(docs)).toEqual(["cover", "materials", "sizeTable", "notes", "chart", "instructions"]);
    const cover = docs[0].info.exportSizes!;
    expect(cover.label).toBe("Sizes");
    expect(cover.text).toMatch(/^Crib \/ baby — small .* \(Crib \/ baby — medium .*, Crib \/ baby — large .*\)$/);
    const { header, rows, lede } = sheet(docs);
    expect(header.slice(1).map((label) => /(\d+) sts/.exec(label)![1])).toEqual(["120", "130", "140"]);
    const numbers = numberFormat("en-US");
    const inches = [120, 130, 140].map((n) => result.sizes.find((s) => s.pattern.grid.cols === n)!.finishedInches!);
    expect(rows.slice(0, 2)).toEqual([
      ["Width", ...inches.map((f) => numbers.format(f.width))],
      ["Length", ...inches.map((f) => numbers.format(f.length))],
    ]);
    const yarn = rows.slice(2);
    expect(yarn.map((row) => row[0])).toEqual(["White", "Black", "Total"]);
    expect(yarn.every((row) => row.slice(1).every((cell) => cell.startsWith("—") === lacking))).toBe(true);
    // Skeins typed in count for the designed size only.
    expect(yarn[2].map((cell) => cell.includes("Designer supplied"))).toEqual([false, false, true, false]);
    expect(lede.includes(translate("print.sizes.yarnUnavailable"))).toBe(lacking);
    for (const key of ["print.sizes.blankBody", "print.sizes.gaugeBasis", "print.sizes.yarnMethod"])
      expect(lede).toContain(translate(key));
    const total = docs.reduce((sum, doc) => sum + doc.pages.length, 0);
    expect(docs.every((doc) => doc.totalPages === total)).toBe(true);
  });

  it("leaves out a size whose stored rows no longer match its chart, or refuses when asked to", () => {
    const [small, ...rest] = cribs.sizes;
    const altered = { ...small, instructions: { ...small.instructions, rows: small.instructions.rows.slice(1) } };
    const result = { sizes: [altered, ...rest], excluded: [] };
    const docs = compose(chart, result);
    expect(
      sheet(docs)
        .header.slice(1)
        .map((label) => /(\d+) sts/.exec(label)![1]),
    ).toEqual(["130", "140"]);
    const notes = JSON.stringify(pages(docs).filter((page) => page.kind === "notes"));
    expect(notes).toContain(small.label);
    expect(notes).toContain("Written rows could not be verified.");
    expect(() => compose(chart, result, { rejectExcluded: true })).toThrow(UnverifiedOwnDesignSizes);
    const leftOut = made(blanketChart({ motif: { col: 2, row: 20, width: 125, height: 10 } }), CRIBS);
    expect(leftOut.excluded).toHaveLength(1);
    expect(() => compose(chart, leftOut, { rejectExcluded: true })).toThrow("unverified own-design size instructions");
  });

  it("prints one kept size as the ordinary pattern of that size under the sizes label", () => {
    const one = made(chart, ["crib-140x140"]);
    const docs = compose(chart, one);
    expect(kinds(docs)).not.toContain("sizeTable");
    expect(docs[0].info.exportSizes).toMatchObject({ label: "Sizes", text: one.sizes[0].label });
  });

  it("sends a striped blanket's sample strips to the list given and leaves the sizing sheet out", () => {
    const source = striped();
    const samples: PrintDocument[] = [];
    const afghans = made(source, ["afghan-150x150", "afghan-200x150"]);
    expect(afghans.excluded).toEqual([]);
    const docs = compose(source, afghans, { sampleCharts: samples, includeSizing: false });
    expect(kinds(docs)).toEqual(["cover", "materials", "notes", "instructions"]);
    expect(samples.length).toBeGreaterThan(0);
    expect(samples.every((doc) => doc.pages.every((page) => page.kind === "chart"))).toBe(true);
    expect(samples[0].info.title).toContain("Crib blanket · Sizes: ");
  });

  it("prints charts a plain blanket has no use for only as written rows", () => {
    const plain = { ...chart, cells: chart.cells.map(() => BACKGROUND) };
    const docs = compose(plain, made(plain, CRIBS), { requiredSizeCharts: true });
    expect(kinds(docs)).toEqual(["cover", "materials", "sizeTable", "notes", "instructions"]);
    expect(JSON.stringify(pages(docs).filter((page) => page.kind === "notes"))).toContain(
      translate("print.sizes.combinedWritten"),
    );
  });

  it("makes the chart pages of a design mandatory when charts are required", () => {
    const docs = compose(chart, cribs, { requiredSizeCharts: true });
    const charts = pages(docs).filter((page) => page.kind === "chart");
    expect(charts.length).toBeGreaterThan(0);
    expect(charts.every((page) => page.mandatory === true)).toBe(true);
  });

  it("prints only the note of what was left out when no size is left", () => {
    const none = made(chart, []);
    expect(compose(chart, none)).toEqual([]);
    const unavailable = made({ ...chart, craft: "crossStitch" }, CRIBS);
    const docs = compose(chart, unavailable);
    expect(kinds(docs)).toEqual(["notes"]);
    expect(JSON.stringify(docs)).toContain("Other sizes are unavailable for this chart");
    expect(compose(chart, unavailable, { source: undefined })).toEqual([]);
  });
});
