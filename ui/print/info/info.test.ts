import { describe, expect, it } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { englishPack } from "../testing/language";
import { DEFAULT_PRINT_WORDING as wording } from "../wording/default-wording";
import { layoutCover, layoutCoverBrandHeader, type CoverContext } from "../pages/cover/layout";
import { buildPrintInfo } from "./info";
import { renderChartPreview } from "./preview";

const fonts = loadTestPrintFonts();
const infoOf = (pattern: Pattern) => buildPrintInfo(pattern, englishPack(pattern));
const content = { x: 36, y: 62, w: 540, h: 672 };

describe("document info", () => {
  it("states a cross-stitch chart's finished size and fabric", () => {
    const pattern = { ...createPattern({ craft: "crossStitch", cols: 140, rows: 100 }), fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } };
    expect(infoOf(pattern)).toMatchObject({
      kicker: "Cross stitch pattern",
      finishedText: "About 10 × 7.1 in",
      gaugeText: "14-count",
      sizeText: "140 × 100 stitches",
      totalText: "14,000 stitches",
      countHeader: "Stitches",
      material: "thread",
      tool: "needle",
      instructionsTag: "",
    });
  });

  it.each([
    ["c2c", 30, 40, { rowsText: "69 diagonal rows", cellsPlural: "tiles", instructionsTag: "US terms" }],
    ["graphghan", 10, 10, { rowsText: "", cellsPlural: "blocks", material: "yarn", tool: "hook" }],
    ["beadPeyote", 10, 10, { cellNoun: "bead", material: "thread" }],
  ] as const)("%s of %i × %i", (craft, cols, rows, expected) => {
    expect(infoOf(createPattern({ craft, cols, rows }))).toMatchObject(expected);
  });

  it("rounds a gauge's finished size to whole inches, swapping stitches and rows (to tenths) for a chart worked side to side", () => {
    const pattern: Pattern = { ...createPattern({ craft: "graphghan", cols: 40, rows: 60 }), gauge: { stitchesPer4in: 16, rowsPer4in: 21, cellStitches: 1, cellRows: 1 } };
    expect(infoOf(pattern)).toMatchObject({ finishedText: "About 10 × 11 in", gaugeText: "16 sts × 21 rows = 4 in", sizeText: "40 × 60 blocks" });
    const sideways = { ...pattern, instructions: { ...pattern.instructions, workDirection: "sideToSide" as const } };
    expect(infoOf(sideways).finishedText).toBe("About 7.6 × 15 in");
    const bare: Pattern = { ...pattern, gauge: undefined };
    expect(infoOf(bare)).toMatchObject({ finishedText: "", gaugeText: "" });
  });

  it("takes the hook from the chart, else the first yarn that names one", () => {
    const base = chart({ colors: 2, craft: "graphghan" });
    const pattern: Pattern = { ...base, palette: [entry(1, { yarn: { hook: "  " } }), entry(2, { yarn: { hook: " 5 mm " } })] };
    expect(infoOf(pattern).hookText).toBe("5 mm");
    expect(infoOf({ ...pattern, meta: { ...pattern.meta, hook: "H-8" } }).hookText).toBe("H-8");
  });
});

describe("cover", () => {
  const pattern: Pattern = { ...createPattern({ craft: "crossStitch", cols: 140, rows: 100 }), fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } };
  const context = (over: Partial<CoverContext> = {}, info: Partial<CoverContext["info"]> = {}): CoverContext => ({
    content,
    fonts,
    info: { ...infoOf(pattern), title: "Meadow", designer: "Ann Maker", ...info },
    wording,
    pattern,
    colorCount: 12,
    brand: null,
    coverPicture: null,
    ...over,
  });

  it("wraps a long title at 20 pt to three lines, the third ending in …", () => {
    const title = "A very long title about a meadow of wild flowers in the early summer light, with bees and a river and a small stone bridge and the hills beyond, and the long road home past the mill, the orchard, the church and the old school house";
    const { cover } = layoutCover(context({}, { title }));
    expect(cover.titleSize).toBe(20);
    expect(cover.titleLines).toHaveLength(3);
    expect(cover.titleLines[2].endsWith("…")).toBe(true);
    expect(fonts.sansBold.measure(cover.titleLines[2], 20)).toBeLessThanOrEqual(540);
  });

  it("places the preview in the room the specifications leave, then the specifications in three columns", () => {
    const { cover } = layoutCover(context());
    expect(cover.titleSize).toBe(26);
    expect(cover.byline).toBe("by Ann Maker");
    expect(cover.specs.map((s) => [s.label, s.value])).toEqual([
      ["Finished size", "About 10 × 7.1 in"],
      ["Stitches", "140 × 100"],
      [wording.specGauge, "14-count"],
      ["Colors", "12"],
      ["Total", "14,000 stitches"],
    ]);
    const preview = cover.preview!;
    expect(preview.w).toBeCloseTo(540);
    expect(preview.h).toBeCloseTo(540 / 1.4);
    expect(cover.previewCaption).toBe("Digital preview");
    expect(cover.specs[0].y).toBeCloseTo(preview.y + preview.h + 26);
    expect(cover.specs[3]).toMatchObject({ x: 36, y: cover.specs[0].y + 32, w: 172 });
  });

  it("gives a document of several sizes no preview unless a cover picture was chosen", () => {
    const exportSizes = { label: "Sizes", text: "S, M, L", designed: "Designed in M", key: "" };
    expect(layoutCover(context({}, { exportSizes })).cover.preview).toBeUndefined();
    const picture = { width: 300, height: 600, data: new Uint8Array(300 * 600 * 4) };
    const { cover } = layoutCover(context({ coverPicture: picture }, { exportSizes }));
    expect(cover.preview!.w / cover.preview!.h).toBeCloseTo(0.5);
    expect(cover.specs.slice(0, 2).map((s) => s.label)).toEqual(["Sizes", ""]);
  });

  it.each([
    ["a logo alone may take 150 points", "", 400, 150],
    ["with a name, at most half the box", "Loop & Co", 400, 100],
    ["a narrow logo keeps its 26 points of height", "Loop & Co", 20, 26 * (20 / 10)],
  ])("brand header: %s", (_, businessName, logoWidth, width) => {
    const logo = { width: logoWidth, height: 10, data: new Uint8Array(logoWidth * 10 * 4) };
    const header = layoutCoverBrandHeader({ businessName, logo, scope: "every" }, fonts, { x: 0, y: 0, w: 200, h: 100 })!;
    expect(header.logo!.w).toBeCloseTo(width);
    expect(header.logo!.y + header.logo!.h / 2).toBeCloseTo(18);
    expect(header.name).toBe(businessName);
  });

  it("makes no brand header from an empty name and a logo short of its bytes", () => {
    expect(layoutCoverBrandHeader({ businessName: " ", logo: { width: 4, height: 4, data: new Uint8Array(10) }, scope: "every" }, fonts, content)).toBeUndefined();
  });
});

describe("chart preview picture", () => {
  it.each([
    [2000, 1000, 600, 300, 1],
    [10, 10, 900, 900, 90],
  ])("a %i × %i chart gives %i × %i pixels in blocks of %i", (cols, rows, width, height, block) => {
    const picture = renderChartPreview(createPattern({ craft: "graphghan", cols, rows }));
    expect([picture.cols, picture.rows, picture.rgb.length]).toEqual([width, height, width * height * 3]);
    expect(picture.cols / block).toBe(Math.min(cols, 600));
  });

  it("gives an empty grid one white block", () => {
    const one = createPattern({ craft: "graphghan", cols: 1, rows: 1 });
    const picture = renderChartPreview({ ...one, grid: { ...one.grid, cols: 0, rows: 0 }, cells: new Uint16Array(0) });
    expect([picture.cols, picture.rows, picture.rgb.every((v) => v === 255)]).toEqual([900, 900, true]);
  });

  it("colours blank, unknown, palette and shaded no-stitch cells", () => {
    const pattern = chart({ cols: 4, rows: 1, colors: 1, craft: "graphghan", cells: "0191" });
    const mask = new Uint8Array([0, 0, 0, 1]);
    const picture = renderChartPreview(pattern, 600, { mask, style: "shaded" });
    const block = 225;
    const pixel = (x: number) => [...picture.rgb.subarray(x * block * 3, x * block * 3 + 3)];
    expect([pixel(0), pixel(1), pixel(2), pixel(3)]).toEqual([[255, 255, 255], [1, 40, 90], [158, 158, 158], [228, 228, 228]]);
    expect([...renderChartPreview(pattern, 600, { mask, style: "blank" }).rgb.subarray(3 * block * 3, 3 * block * 3 + 3)]).toEqual([1, 40, 90]);
  });
});
