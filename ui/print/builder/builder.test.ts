import { describe, expect, it } from "vitest";
import type { ChartPage } from "../pages/chart/types";
import type { PrintPage } from "../pages/document";
import type { MaterialsPage } from "../pages/materials/layout";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { patternSettings, ringChart, withColorways, writtenRows } from "../testing/pattern-document";
import type { InstructionsPage } from "../pages/written/pages";
import { buildPrintDocument, wrapNoticeLines } from "./build-document";
import { linesPerPage } from "../pages/text-pages";

const fonts = loadTestPrintFonts();

const label = (p: PrintPage): string => {
  if (p.kind === "chart") {
    const c = p as ChartPage;
    return c.bw ? `bw ${c.sheet}` : `chart ${c.colorwayName ?? ""} ${c.sheet}`.replace("  ", " ");
  }
  if (p.kind === "materials") return `materials ${(p as MaterialsPage).colorwayName ?? ""}`.trim();
  return p.kind;
};

describe("the pattern document's pages", () => {
  it("prints each colourway's key before its sheets, the black-and-white sheets once, then instructions and terms", () => {
    const pattern = withColorways(ringChart(40, 24, 4), ["Autumn", "Sea", "Moss"]);
    const doc = buildPrintDocument({
      pattern,
      settings: patternSettings(6.35, {
        colorwayId: "all",
        bwSheet: true,
        mode: "blocks",
        sections: { cover: false, notes: false, materials: true, chart: true, instructions: true, terms: true },
      }),
      fonts,
      info: { copyright: "© 2026 Ann Maker" },
      written: writtenRows(24),
    });
    expect(doc.pagination?.tiles).toHaveLength(2);
    expect(doc.pages.map(label)).toEqual([
      "materials Autumn",
      "chart Autumn 1",
      "chart Autumn 2",
      "materials Sea",
      "chart Sea 1",
      "chart Sea 2",
      "materials Moss",
      "chart Moss 1",
      "chart Moss 2",
      "bw 1",
      "bw 2",
      "instructions",
      "terms",
    ]);
    const charts = doc.pages.filter((p): p is ChartPage => p.kind === "chart");
    expect(charts[0].refs).toEqual(["Black-and-white sheets: pages 10–11.", "Written rows: page 12."]);
    expect(charts[6].refs).toEqual(["Written rows: page 12."]);
    expect(charts[3].legendOverride?.rows[0].rgb).not.toEqual(doc.legend?.rows[0].rgb);
    expect(charts[0].tag).toBe("Color · sheet 1 of 2");
    // A blocks chart with black-and-white sheets keys its colours with symbols.
    expect(doc.keyMode).toBe("symbols");
  });

  it.each(["portrait", "landscape"] as const)(
    "prints the whole chart on a single page, %s, even where chart pages would fill the page",
    (orientation) => {
      const doc = buildPrintDocument({
        pattern: ringChart(120, 80, 4),
        settings: patternSettings(6.35, {
          orientation,
          sizing: "fitPage",
          fillChartPages: true,
          sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
        }),
        fonts,
      });
      expect(doc.pagination?.tiles).toHaveLength(1);
      expect(doc.pages.map(label)).toEqual(["chart 1"]);
    },
  );

  it("leaves instructions out when the section is off, and then chart pages carry no written-rows reference", () => {
    const doc = buildPrintDocument({
      pattern: ringChart(20, 20, 3),
      settings: { ...patternSettings(6.35), sections: { ...patternSettings(6.35).sections, instructions: false } },
      fonts,
      written: writtenRows(20),
    });
    expect(doc.instructions).toBe("off");
    expect(doc.pages.some((p) => p.kind === "instructions")).toBe(false);
    expect(doc.pages.filter((p): p is ChartPage => p.kind === "chart").map((p) => p.refs)).toEqual([[]]);
  });

  it("gives a chart of no rows with only the chart section on no pages", () => {
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
    });
    const base = ringChart(10, 1, 2);
    const empty = { ...base, grid: { ...base.grid, rows: 0 }, cells: new Uint16Array(0) };
    expect(buildPrintDocument({ pattern: empty, settings, fonts }).pages).toEqual([]);
  });

  it.each([
    ["1.5 mm cells print as blocks without black-and-white sheets", 1.5, "blocks", 0],
    ["1.6 mm cells keep their symbols", 1.6, "blocksSymbols", 1],
  ])("%s", (_, cellMm, mode, bwSheets) => {
    const doc = buildPrintDocument({
      pattern: ringChart(30, 30, 3, "crossStitch"),
      settings: patternSettings(cellMm, { mode: "blocksSymbols", bwSheet: true }),
      fonts,
    });
    expect(doc.chartMode).toBe(mode);
    expect(doc.pages.filter((p) => (p as ChartPage).bw).length).toBe(bwSheets * (doc.pagination?.tiles.length ?? 0));
  });

  it("cuts long notes into pages of whole lines, marking the later ones continued", () => {
    expect(linesPerPage(700)).toBe(49);
    const notes = Array.from({ length: 100 }, (_, i) => `Note ${i + 1}.`).join("\n");
    const doc = buildPrintDocument({
      pattern: ringChart(10, 10, 2),
      settings: patternSettings(6.35),
      fonts,
      info: { notes },
    });
    const pages = doc.pages.filter((p) => p.kind === "notes");
    const per = linesPerPage(doc.content.h);
    expect(pages.map((p) => (p.lines as string[]).length)).toEqual([per, per, 100 - 2 * per].filter((n) => n > 0));
    expect(pages.map((p) => p.continued)).toEqual(pages.map((_, i) => i > 0));
  });

  it("squeezes a long notice into two lines, the second cut with an ellipsis", () => {
    const lines = wrapNoticeLines("This pattern is for personal use.   Do not share it. ".repeat(12), fonts, 300);
    expect(lines).toHaveLength(2);
    expect(lines[1].endsWith("…")).toBe(true);
    expect(wrapNoticeLines("  \n ", fonts, 300)).toEqual([]);
  });

  it.each([
    ["a graphghan chart prints its own written rows", "graphghan", "included", 12],
    ["a cross stitch chart has none to print", "crossStitch", "unavailable", 0],
  ] as const)("without rows from the caller, %s", (_, craft, state, rows) => {
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: false },
    });
    const doc = buildPrintDocument({ pattern: ringChart(20, 12, 3, craft), settings, fonts });
    expect(doc.instructions).toBe(state);
    const blocks = doc.pages.flatMap((p) => (p.kind === "instructions" ? (p as InstructionsPage).blocks : []));
    const numbered = blocks.filter((b) => b.row !== null);
    expect(numbered.map((b) => b.row)).toEqual(Array.from({ length: rows }, (_, i) => i + 1));
    for (const block of numbered) expect(block.lines[0].text).toMatch(new RegExp(`^Row ${block.row} `));
  });

  it.each([
    ["notes that send the maker to the chart", true, "Follow the chart for the yoke.", writtenRows(10), true],
    [
      "rows that send the maker to the chart",
      true,
      "Block lightly.",
      { ...writtenRows(10), text: `${writtenRows(10).text}\nWork the border as charted.` },
      true,
    ],
    [
      "refused rows",
      true,
      "Block lightly.",
      { state: "refused", text: "", rows: [], refused: "c2cHole" } as const,
      true,
    ],
    ["rows and notes of their own", true, "Block lightly.", writtenRows(10), false],
    ["a document without making essentials", false, "Follow the chart for the yoke.", writtenRows(10), false],
  ])("prints the chart pages after all for %s", (_, essentials, notes, written, required) => {
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: true, materials: false, chart: false, instructions: true, terms: false },
    });
    const doc = buildPrintDocument({
      pattern: ringChart(20, 10, 2),
      settings,
      fonts,
      info: { notes },
      written,
      includeMakingEssentials: essentials,
    });
    const charts = doc.pages.filter((p): p is ChartPage => p.kind === "chart");
    expect([doc.settings.sections.chart, charts.length > 0, charts.every((p) => p.mandatory)]).toEqual([
      required,
      required,
      true,
    ]);
    const note = doc.pages.find(
      (p) => p.kind === "notes" && (p.lines as string[]).join(" ").includes("The required chart pages are included."),
    );
    expect(note?.mandatory ?? false).toBe(required);
  });

  it.each([
    ["rows off and the materials pages on: the making lines alone", false, true, "", true, false],
    ["rows off and no materials pages: the tool, gauge and size after them", false, false, "", true, true],
    [
      "rows off, the abbreviations already printed by an earlier document",
      false,
      true,
      "sc = single crochet",
      false,
      false,
    ],
    ["rows printed: no making lines in their place", true, true, "", false, false],
  ])("a making-essentials document with %s", (_, instructions, materials, earlier, abbreviation, specs) => {
    const pattern = ringChart(20, 10, 2);
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: true, materials, chart: true, instructions, terms: false },
    });
    const text = buildPrintDocument({
      pattern,
      settings,
      fonts,
      info: { notes: "Block lightly." },
      includeMakingEssentials: true,
      ...(earlier ? { alreadyPrintedNotes: earlier } : {}),
    })
      .pages.flatMap((p) => (p.kind === "notes" ? (p.lines as string[]) : []))
      .join("\n");
    expect(text).toContain("Block lightly.");
    expect(text.includes("sc = single crochet")).toBe(abbreviation);
    expect(/^Gauge: /m.test(text)).toBe(specs);
    expect(text.includes("Change colour")).toBe(!instructions);
  });

  it.each([
    ["knitted in the round print their rows as rounds", "inTheRound", true],
    ["knitted flat keep their rows", "flat", false],
  ] as const)("chart pages of a stranded chart %s", (_, knitConstruction, rounds) => {
    const base = ringChart(30, 80, 3, "knitStranded");
    const pattern = { ...base, instructions: { ...base.instructions, knitConstruction } };
    const settings = patternSettings(6.35, {
      sizing: "perPage",
      colsPerPage: 40,
      sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
    });
    const charts = buildPrintDocument({ pattern, settings, fonts }).pages.filter(
      (p): p is ChartPage => p.kind === "chart",
    );
    expect(charts.length).toBeGreaterThan(1);
    // The sheets' rounds run from the first round to the last without a gap.
    const spans = charts.map(
      (p) =>
        /^Rnd (\d+)–Rnd (\d+)$/
          .exec(p.lineRange ?? "")
          ?.slice(1)
          .map(Number) ?? null,
    );
    if (!rounds) expect(spans.every((s) => s === null)).toBe(true);
    else {
      const sorted = (spans as number[][]).sort((a, b) => a[0] - b[0]);
      expect([sorted[0][0], sorted[sorted.length - 1][1]]).toEqual([1, 80]);
      sorted.slice(1).forEach((s, i) => expect(s[0]).toBe(sorted[i][1] + 1));
    }
    for (const page of charts) expect(page.lede.startsWith(page.lineRange ?? "Rows ")).toBe(true);
  });

  it.each([
    ["in the round name the rounds", "inTheRound", /^Rnd (\d+)–Rnd (\d+): page (\d+)\.$/],
    ["flat name the rows", "flat", /^Rows (\d+)–(\d+): page (\d+)\.$/],
  ] as const)("instruction pages of a stranded chart knitted %s of their neighbours", (_, knitConstruction, form) => {
    const base = ringChart(30, 80, 3, "knitStranded");
    const pattern = { ...base, instructions: { ...base.instructions, knitConstruction } };
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: false },
    });
    const doc = buildPrintDocument({ pattern, settings, fonts });
    const pages = doc.pages.filter((p): p is InstructionsPage => p.kind === "instructions");
    expect(pages.length).toBeGreaterThan(2);
    pages.forEach((page, i) => {
      const neighbours = [pages[i - 1], pages[i + 1]].filter((p) => p !== undefined);
      expect(page.refs).toEqual(
        neighbours.map((n) => {
          const at = doc.pages.indexOf(n) + 1;
          return knitConstruction === "inTheRound"
            ? `Rnd ${n.range!.first}–Rnd ${n.range!.last}: page ${at}.`
            : `Rows ${n.range!.first}–${n.range!.last}: page ${at}.`;
        }),
      );
      for (const ref of page.refs) expect(ref).toMatch(form);
    });
  });

  it.each([
    [
      "stranded knitting in the round",
      "knitStranded",
      "inTheRound",
      "Every round is knitted with the right side facing",
    ],
    ["intarsia knitted flat", "knitIntarsia", "flat", "Odd rows are right-side rows, read from right to left;"],
    ["crochet", "graphghan", undefined, "Rows alternate direction."],
  ] as const)("the instruction lede of %s says how its rows are read", (_, craft, knitConstruction, sentence) => {
    const base = ringChart(12, 8, 3, craft);
    const pattern = { ...base, instructions: { ...base.instructions, knitConstruction } };
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: false },
    });
    const page = buildPrintDocument({ pattern, settings, fonts }).pages[0] as InstructionsPage;
    const lede = page.lede.join(" ");
    expect(lede).toContain(sentence);
    if (craft !== "graphghan") expect(lede).not.toContain("Rows alternate direction.");
  });

  it("notes a corner-to-corner chart's geometry when asked, leaving out what the notes already say", () => {
    const base = ringChart(6, 4, 2, "c2c");
    const pattern = {
      ...base,
      instructions: { ...base.instructions, c2cTile: "sc" as const, startCorner: "bottomLeft" as const },
    };
    const settings = patternSettings(6.35, {
      sections: { cover: false, notes: true, materials: false, chart: false, instructions: false, terms: false },
    });
    const notes = (extra: object) =>
      buildPrintDocument({ pattern, settings, fonts, ...extra })
        .pages.flatMap((p) => (p.kind === "notes" ? (p.lines as string[]) : []))
        .join(" ");
    const start = "Row 1 is the single tile in the bottom left corner of the chart.";
    const geometry = notes({ includeGraphGeometry: true });
    expect(geometry).toContain(start);
    expect(geometry).toMatch(/On the chart, Row 2 starts at the \w+ edge/);
    expect(geometry).toMatch(/Row 4: Corner reached/);
    expect(geometry).toMatch(/Row 6: Corner reached/);
    expect(notes({ includeGraphGeometry: true, info: { notes: start } }).split(start).length).toBe(2);
    expect(notes({})).not.toContain(start);
    // Making essentials say where rows start in their own lines, and the geometry is not added again.
    expect(notes({ includeGraphGeometry: true, includeMakingEssentials: true }).split(start).length).toBe(2);
  });

  it("reuses the wrapped instruction blocks when the preview is rebuilt unchanged, and wraps them again for a new width", () => {
    const request = { pattern: ringChart(20, 60, 3), settings: patternSettings(6.35), fonts, written: writtenRows(60) };
    const firstBlock = (doc: ReturnType<typeof buildPrintDocument>) =>
      (doc.pages.find((p) => p.kind === "instructions") as InstructionsPage).blocks[0];
    const before = firstBlock(buildPrintDocument(request));
    expect(firstBlock(buildPrintDocument({ ...request, settings: { ...request.settings } }))).toBe(before);
    const a4 = firstBlock(buildPrintDocument({ ...request, settings: patternSettings(6.35, { paper: "a4" }) }));
    expect(a4).not.toBe(before);
    expect(a4).toEqual(before);
  });

  it("prints the refusal page when written rows were refused", () => {
    const doc = buildPrintDocument({
      pattern: ringChart(10, 10, 2),
      settings: patternSettings(6.35),
      fonts,
      written: { state: "refused", text: "", rows: [], refused: "c2cHole" },
    });
    const page = doc.pages.find((p) => p.kind === "instructions") as InstructionsPage;
    expect(page.note.join(" ")).toContain("A No stitch area sits inside a C2C diagonal.");
    expect(page.blocks).toEqual([]);
  });
});
