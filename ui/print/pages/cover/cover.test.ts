import { describe, expect, it } from "vitest";
import { createPattern, type Pattern } from "../../../document";
import { buildPrintInfo } from "../../info/info";
import { englishPack } from "../../testing/language";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { DEFAULT_PRINT_WORDING as wording } from "../../wording/default-wording";
import { layoutCover, layoutCoverBrandHeader, type CoverContext } from "./layout";

const fonts = loadTestPrintFonts();
const infoOf = (pattern: Pattern) => buildPrintInfo(pattern, englishPack(pattern));
const content = { x: 36, y: 62, w: 540, h: 672 };

describe("cover", () => {
  const blank = createPattern({ craft: "crossStitch", cols: 140, rows: 100 });
  const cells = new Uint16Array(blank.cells.length).fill(2, 0, 2697);
  const pattern: Pattern = { ...blank, cells, fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } };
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
    const title =
      "A very long title about a meadow of wild flowers in the early summer light, with bees and a river and a small stone bridge and the hills beyond, and the long road home past the mill, the orchard, the church and the old school house";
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
      ["Total", "2,697 stitches"],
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
    const header = layoutCoverBrandHeader({ businessName, logo, scope: "every" }, fonts, {
      x: 0,
      y: 0,
      w: 200,
      h: 100,
    })!;
    expect(header.logo!.w).toBeCloseTo(width);
    expect(header.logo!.y + header.logo!.h / 2).toBeCloseTo(18);
    expect(header.name).toBe(businessName);
  });

  it("makes no brand header from an empty name and a logo short of its bytes", () => {
    expect(
      layoutCoverBrandHeader(
        { businessName: " ", logo: { width: 4, height: 4, data: new Uint8Array(10) }, scope: "every" },
        fonts,
        content,
      ),
    ).toBeUndefined();
  });
});
