import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { RgbaPicture } from "../../base/services/types";
import { noStitchOf, type Pattern } from "../../document";
import { printDocumentsPdf } from "../export/pdf";
import { renderChartPreview } from "../info/preview";
import { COLORWAYS_KEY } from "../legend/colorways";
import type { PrintDocument, PrintPage } from "../pages/document";
import type { InstructionsPage } from "../pages/written/pages";
import type { PrintSections } from "../settings/print-settings";
import { navy, oat, piece } from "../testing/garment-pieces";
import { patternSettings, withColorways } from "../testing/pattern-document";
import { writeChecked } from "../testing/pdf-file";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run } from "../testing/tools";
import { editRecord, pieceIdOf, savedGarment, sidedSleeves } from "../testing/saved-garment";
import { instructionsForPrint } from "../pages/written/for-print";
import {
  buildGarmentDocuments,
  CHARTS_INCLUDED_NOTE,
  mergeMatchingSleeves,
  type GarmentDocumentRequest,
} from "./documents";
import { pieceQuantity, recordOf } from "./pieces";

const fonts = loadTestPrintFonts();
const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };

function request(
  pieces: readonly Pattern[],
  making: boolean,
  sections: Partial<PrintSections> = {},
  extra: Partial<GarmentDocumentRequest> = {},
): GarmentDocumentRequest {
  const settings = patternSettings(4, { sections: { ...ALL, ...sections }, colorwayId: "all" });
  return {
    pieces,
    title: "Jacket",
    settings,
    inputFor: (chart) => ({ pattern: chart, settings, fonts, includeMakingEssentials: making }),
    ...extra,
  };
}

const kinds = (doc: PrintDocument) => doc.pages.map((page) => page.kind).join(" ");
/** The pages of that kind over the documents, with the fields the tests read. */
const pagesOf = (docs: readonly PrintDocument[], kind: PrintPage["kind"]) =>
  docs.flatMap((doc) => doc.pages.filter((page) => page.kind === kind)) as (PrintPage & {
    readonly lines?: readonly string[];
    readonly colorwayName?: string;
  })[];

describe("the garment's print documents", () => {
  it("prints two sleeves that differ only in side as one Sleeve of quantity 2", () => {
    const charts = sidedSleeves();
    const names = charts.map((chart) => String(recordOf(chart)!.pieceName));
    const merged = mergeMatchingSleeves(charts, names);
    expect(merged.pieces).toHaveLength(charts.length - 1);
    expect(merged.names).toEqual(
      names.filter((n) => n !== "Right sleeve").map((n) => (n === "Left sleeve" ? "Sleeve" : n)),
    );
    const sleeve = merged.pieces.find((chart) => recordOf(chart)!.pieceName === "Sleeve")!;
    expect(sleeve.meta.title).toBe("Varsity jacket (M) - Sleeve");
    expect(sleeve.meta.notes.endsWith("\nMake 2.")).toBe(true);
    expect(recordOf(sleeve)).toMatchObject({ qty: 2, pieceId: "sleeve_left" });
    expect(recordOf(sleeve)).not.toHaveProperty("sleeveSide");

    const docs = buildGarmentDocuments(
      request(charts, true, { cover: false, instructions: false }, { pieceNames: names }),
    );
    const titles = docs.map((doc) => doc.info.title);
    expect(titles).toContain("Sleeve");
    expect(titles).not.toContain("Right sleeve");

    editRecord(charts.find((chart) => pieceIdOf(chart) === "sleeve_left")!, { qty: 2 });
    expect(mergeMatchingSleeves(charts).pieces).toHaveLength(charts.length);
  });

  it("prints the charts, mandatory, when the notes of an essentials print refer to them", () => {
    const pieces = [piece({ id: "yoke", notes: "Follow the chart for the yoke." }), piece({ id: "cuff" })];
    const docs = buildGarmentDocuments(request(pieces, true, { chart: false }));
    const charts = pagesOf(docs, "chart");
    expect(charts.length).toBeGreaterThan(0);
    expect(charts.every((page) => page.mandatory === true)).toBe(true);
    const notes = pagesOf(docs, "notes");
    expect(notes[0].lines?.[0]).toBe(CHARTS_INCLUDED_NOTE);
    expect(notes.every((page) => page.mandatory === true)).toBe(true);
    expect(pagesOf(buildGarmentDocuments(request(pieces, false, { chart: false })), "chart")).toEqual([]);
  });

  it("gives each colourway its materials and titled charts with essentials, its name on the chart pages without", () => {
    const coloured = (id: string) =>
      withColorways(piece({ id, cells: "1122", palette: [navy(1), oat(2)] }), ["Navy night", "Oat day"]);
    const pieces = [coloured("back"), coloured("sleeve")];
    const making = buildGarmentDocuments(request(pieces, true, { cover: false, notes: false, terms: false }));
    const materials = making.filter((doc) => doc.pages.every((page) => page.kind === "materials"));
    expect(pagesOf(materials, "materials").map((page) => page.colorwayName)).toEqual(["Navy night", "Oat day"]);
    const chartTitles = making
      .filter((doc) => doc.pages.some((page) => page.kind === "chart"))
      .map((d) => d.info.title);
    expect(chartTitles).toEqual(["back · Navy night", "sleeve · Navy night", "back · Oat day", "sleeve · Oat day"]);

    const plain = buildGarmentDocuments(request(pieces, false, { cover: false, notes: false, terms: false }));
    expect(plain.filter((doc) => doc.pages.some((page) => page.kind === "materials"))).toHaveLength(1);
    // Every colour of both colourways, each piece's stitches counted once
    expect(plain[0].legend!.rows.map((row) => row.count)).toEqual([4, 4, 4, 4]);
    expect(pagesOf(plain, "chart").map((page) => page.colorwayName)).toEqual([
      "Navy night",
      "Oat day",
      "Navy night",
      "Oat day",
    ]);
  });

  it("counts a colour that two colourways of a piece share once for that piece", () => {
    const back = piece({ id: "back", qty: 2, cells: "1122", palette: [navy(1), oat(2)] });
    const colorways = [
      { id: "day", name: "Day", colors: {} },
      { id: "gold", name: "Gold", colors: { "1": { name: "Gold", rgb: { r: 230, g: 160, b: 77 } } } },
    ];
    const twoWays = { ...back, extensions: { ...back.extensions, [COLORWAYS_KEY]: { activeId: "day", colorways } } };
    const [first] = buildGarmentDocuments(request([twoWays], false, { cover: false, notes: false, terms: false }));
    expect(first.legend!.rows.map((row) => [row.name, row.count])).toEqual([
      ["Navy", 4],
      ["Oat", 4],
      ["Gold", 4],
    ]);
  });

  it("numbers the pages on from the request's offset and drops documents without pages", () => {
    const back = piece({ id: "back", notes: "Turn." });
    const pieces = [{ ...back, meta: { ...back.meta, copyright: "© 2026 Ann Maker" } }, piece({ id: "sleeve" })];
    const docs = buildGarmentDocuments(
      request(pieces, false, { chart: false, instructions: false }, { pageOffset: 10 }),
    );
    expect(docs.map(kinds)).toEqual(["cover notes materials", "terms"]);
    expect(docs.map((doc) => [doc.pageOffset, doc.totalPages])).toEqual([
      [10, 4],
      [13, 4],
    ]);
    expect(buildGarmentDocuments(request([], false))).toEqual([]);
  });

  it.each([
    ["an invalid quantity", [piece({ qty: -1 })], "invalid garment piece quantity"],
    [
      "a bust piece with a broken span",
      [piece({ record: { bustShaping: { rowsAfter: 9, detour: [] } } })],
      "invalid bust replacement span",
    ],
  ])("lets %s through", (_, pieces, message) => {
    expect(() => buildGarmentDocuments(request(pieces, true))).toThrow(new RangeError(message));
  });
});

/** The chart's preview as a cover picture. */
function pictureOf(chart: Pattern): RgbaPicture {
  const { cols, rows, rgb } = renderChartPreview(chart);
  const data = new Uint8Array(cols * rows * 4).fill(255);
  for (let p = 0; p < cols * rows; p++) data.set(rgb.subarray(3 * p, 3 * p + 3), 4 * p);
  return { width: cols, height: rows, data };
}

/** Stitches per colour name over the pieces, each counted times its quantity. */
function stitchesByName(pieces: readonly Pattern[]): Map<string, number> {
  const byName = new Map<string, number>();
  for (const chart of pieces) {
    const mask = noStitchOf(chart)?.mask;
    const names = new Map(chart.palette.map((entry) => [entry.key as number, entry.name]));
    chart.cells.forEach((key, i) => {
      if (key === 0 || (mask && mask[i])) return;
      const name = names.get(key)!;
      byName.set(name, (byName.get(name) ?? 0) + pieceQuantity(chart));
    });
  }
  return byName;
}

describe("written rows beside the garment's first document", () => {
  /** The words of the document's written rows, its wrapped lines joined by spaces. */
  const written = (doc: PrintDocument) =>
    doc.pages
      .flatMap((page) => (page.kind === "instructions" ? (page as InstructionsPage).blocks : []))
      .flatMap((block) => block.lines.map((line) => line.text))
      .join(" ");
  const NOTE = "Block the front before joining.";

  it("leave out the notes it printed, with making essentials", () => {
    const charts = savedGarment("varsity-jacket-womens", { size: "M", cup: "D" });
    const [front, bust] = ["front_left", "front_left_bust"].map((id) => charts.find((c) => pieceIdOf(c) === id)!);
    const noted = { ...front, meta: { ...front.meta, notes: NOTE } };
    const alone = instructionsForPrint(noted, { section: true }).text;
    expect(alone).toContain(NOTE);
    const [first, frontDoc, bustDoc] = buildGarmentDocuments(request([noted, bust], true));
    expect(first.info.notes).toContain(NOTE);
    expect(written(frontDoc)).toMatch(/\bRow 1\b/);
    expect(written(frontDoc)).not.toContain(NOTE);
    expect(written(bustDoc)).toContain("The bust is shaped with short rows");
    // The abbreviations the first document lists are not listed again.
    expect(first.info.notes).toContain("Abbreviations:\nch = chain");
    expect(alone).toContain("Abbreviations:");
    expect(written(frontDoc)).not.toContain("Abbreviations:");
    expect(written(frontDoc)).not.toContain("sc = single crochet");
    // Without making essentials the pieces print their rows whole.
    const plain = buildGarmentDocuments(request([noted, bust], false)).find((doc) => written(doc).includes("Row 1"))!;
    expect(written(plain)).toContain(NOTE);
  });

  it("give way, with the rows off, to each chart's making lines without what the first document printed", () => {
    const charts = savedGarment("varsity-jacket-womens", { size: "M", cup: "D" });
    const pair = ["front_left", "front_left_bust"].map((id) => charts.find((c) => pieceIdOf(c) === id)!);
    const docs = buildGarmentDocuments(request(pair, true, { cover: false, instructions: false }));
    const notes = docs.map((doc) =>
      pagesOf([doc], "notes")
        .flatMap((page) => page.lines!)
        .join("\n"),
    );
    expect(docs.map((doc) => doc.instructions)).toEqual(["off", "off", "off"]);
    expect(notes[0]).toContain("Abbreviations:\nch = chain");
    expect(notes[1]).toContain("Row 12: Increase 1 st at the start.");
    expect(notes.slice(1).join("\n")).not.toContain("sc = single crochet");
    // The bust schedule prints once, with the front's lines.
    expect(notes.join("\n").split("Pass 1 (RS):").length).toBe(2);
    expect(notes[1]).toContain("Pass 1 (RS):");
  });
});

describe("the whole garment as one file", () => {
  it("prints the men's varsity jacket in M with one Sleeve, one key line per material and pages numbered over all", async () => {
    const charts = sidedSleeves();
    const names = charts.map((chart) => String(recordOf(chart)!.pieceName));
    const docs = buildGarmentDocuments(
      request(
        charts,
        true,
        {},
        { title: "Varsity jacket (M)", pieceNames: names, uniqueKeyLetters: true, coverPicture: pictureOf(charts[0]) },
      ),
    );
    const total = docs.reduce((sum, doc) => sum + doc.pages.length, 0);
    expect(docs.every((doc) => doc.totalPages === total)).toBe(true);
    const bytes = await printDocumentsPdf(docs, fonts, { creationDate: new Date(Date.UTC(2026, 0, 1)), lang: "en-US" });
    const path = writeChecked("garment-docs.pdf", bytes);

    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((line) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(line))).toBe(true);
    expect(run("pdfinfo", [path])).toMatch(new RegExp(`^Pages:\\s+${total}$`, "m"));
    const pages = run("pdftotext", ["-layout", path, "-"]).split("\f").slice(0, total);
    pages.forEach((text, i) => expect(text).toContain(`Page ${i + 1} of ${total}`));

    const sleeve = docs.find((doc) => doc.info.title === "Sleeve")!;
    const sleeveCharts = sleeve.pages.flatMap((page, i) =>
      page.kind === "chart" ? [(sleeve.pageOffset ?? 0) + i] : [],
    );
    expect(sleeveCharts.length).toBeGreaterThan(0);
    for (const at of sleeveCharts) expect(pages[at]).toMatch(/^\s*Sleeve\b/m);
    const whole = pages.join("\n");
    expect(whole).not.toContain("Right sleeve");
    expect(whole).not.toContain("Left sleeve");
    const notes = docs[0].info.notes.split("\n\n").find((part) => part.startsWith("Sleeve\n"))!;
    expect(notes.split("\n")).toContain("Make 2.");
    const abbreviations = docs[0].info.notes.split("\n\n").find((part) => part.startsWith("Abbreviations:\n"))!;
    expect(abbreviations.split("\n").filter((line) => line === "sc = single crochet")).toHaveLength(1);

    const first = docs[0];
    const materialPages = first.pages.flatMap((page, i) =>
      page.kind === "materials" ? [(first.pageOffset ?? 0) + i] : [],
    );
    const keyText = materialPages.map((at) => pages[at]).join("\n");
    const want = stitchesByName(charts);
    const rows = first.legend!.rows;
    expect(new Map(rows.map((row) => [row.name, row.count]))).toEqual(want);
    expect(rows).toHaveLength(want.size);
    for (const [name, count] of want) {
      const lines = keyText
        .split("\n")
        .filter((line) => new RegExp(`\\b${name}\\b`).test(line) && line.includes(count.toLocaleString("en-US")));
      expect(lines, name).toHaveLength(1);
    }

    const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
    mkdirSync(screenshots, { recursive: true });
    const shots: [string, number][] = [
      ["cover", 0],
      ...materialPages.map((at, i) => [`materials-${i + 1}`, at] as [string, number]),
    ];
    for (const doc of docs.slice(1)) {
      const at = doc.pages.findIndex((page) => page.kind === "chart");
      if (at >= 0)
        shots.push([`chart-${doc.info.title.toLowerCase().replace(/\W+/g, "-")}`, (doc.pageOffset ?? 0) + at]);
    }
    for (const [name, at] of shots)
      run("pdftoppm", [
        "-png",
        "-r",
        "60",
        "-f",
        `${at + 1}`,
        "-l",
        `${at + 1}`,
        "-singlefile",
        path,
        `${screenshots}garment-docs-${name}`,
      ]);
  });
});
