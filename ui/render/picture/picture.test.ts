import { describe, expect, it } from "vitest";
import "../testing/image-data-stub";
import type { RenderSource } from "../source/types";
import { recordingContext, recordingFactory } from "../testing/recording-context";
import type { AnyCanvas } from "../tiles/canvas";
import { canvasToBlob, clampJpegQuality, encodePicture } from "./encode";
import { fitPictureSize, MAX_CANVAS_PIXELS, MAX_PICTURE_SIDE, pictureSizes, renderChartPicture } from "./picture";
import {
  clampWatermarkOpacity,
  clampWatermarkSize,
  drawWatermark,
  layoutWatermark,
  resolveWatermarkMark,
  WATERMARK_DEFAULTS,
  type WatermarkSettings,
} from "./watermark";

function source(
  cols: number,
  rows: number,
  offset: "none" | "rows" | "columns" = "none",
  cellAspect = 1,
): RenderSource {
  const cells = new Uint16Array(cols * rows).map((_, i) => 1 + (i % 2));
  return {
    grid: { cols, rows, cellAspect, ...(offset === "none" ? {} : { offset }) },
    cells,
    palette: [
      { key: 1, rgb: { r: 10, g: 20, b: 30 }, symbolId: "", abbrev: "A" },
      { key: 2, rgb: { r: 250, g: 240, b: 30 }, symbolId: "", abbrev: "B" },
    ],
  };
}

describe("chart pictures", () => {
  it("exports the picture sizes and limits", () => {
    expect(pictureSizes).toEqual({ small: 17, medium: 24, large: 42, extraLarge: 56 });
    expect([MAX_CANVAS_PIXELS, MAX_PICTURE_SIDE]).toEqual([16_777_216, 16_384]);
  });

  it.each([
    ["no centre markers", "none" as const],
    ["centre markers", "markers" as const],
  ])("a 2000 × 2000 chart at 24 pixels a cell with %s is scaled to fit the limits", (_, center) => {
    const factory = recordingFactory();
    const p = renderChartPicture(source(2000, 2000), { cellPx: 24, center, canvasFactory: factory });
    expect(p.downscaled).toBe(true);
    expect(p.width * p.height).toBeLessThanOrEqual(MAX_CANVAS_PIXELS);
    expect(Math.max(p.width, p.height)).toBeLessThanOrEqual(MAX_PICTURE_SIDE);
    expect(p.cellHeightPx).toBeLessThan(24);
    expect(p.cellHeightPx).toBeGreaterThan(2);
    expect(factory.made[0]).toEqual({ width: p.width, height: p.height });
    // the markers keep their room after downscaling: one line scale, half a border plus 12 pixels
    expect(p.margin).toBe(center === "markers" ? 13 : 1);
  });

  it("keeps a side within the side limit for a long narrow chart", () => {
    const p = renderChartPicture(source(2000, 20), { cellPx: 24, canvasFactory: recordingFactory() });
    expect(p.width).toBeLessThanOrEqual(MAX_PICTURE_SIDE);
    expect(p.downscaled).toBe(true);
  });

  it("sizes a picture from the rounded cell edges plus the margin; a staggered axis adds half a cell", () => {
    const plain = renderChartPicture(source(10, 5), { cellPx: 10, canvasFactory: recordingFactory() });
    expect([plain.width, plain.height, plain.margin, plain.downscaled]).toEqual([102, 52, 1, false]);
    const brick = renderChartPicture(source(10, 5, "rows"), {
      cellPx: 10,
      showGrid: false,
      canvasFactory: recordingFactory(),
    });
    expect([brick.width, brick.height, brick.margin]).toEqual([105, 50, 0]);
    const wide = renderChartPicture(source(4, 3, "none", 1.5), {
      cellPx: 7.3,
      showGrid: false,
      canvasFactory: recordingFactory(),
    });
    expect([wide.width, wide.height, wide.cellWidthPx]).toEqual([44, 22, 7.3 * 1.5]);
  });

  it("gives an empty region a canvas of the margin size with only the background", () => {
    const factory = recordingFactory();
    const p = renderChartPicture(source(10, 10), {
      cellPx: 10,
      region: { col: 20, row: 0, cols: 5, rows: 5 },
      canvasFactory: factory,
    });
    expect(p.region).toEqual({ col: 10, row: 0, cols: 0, rows: 5 });
    expect([p.width, p.height]).toEqual([2, 2]);
    expect(factory.canvases[0].calls.map((c) => c.name)).toEqual(["fillRect"]);
  });

  it("draws a picture of 2 pixels per cell from the one-pixel-per-cell map, without symbols", () => {
    const factory = recordingFactory();
    renderChartPicture(source(30, 20), { cellPx: 2, mode: "blocksSymbols", canvasFactory: factory });
    expect(factory.made[1]).toEqual({ width: 30, height: 20 });
    const calls = factory.canvases[0].calls;
    expect(calls.filter((c) => c.name === "drawImage")).toHaveLength(1);
    expect(calls.filter((c) => c.name === "fillText")).toHaveLength(0);
  });

  it("fits a thumbnail of a 400 × 200 chart into 256 × 256 at 0.64 pixels a cell", () => {
    const p = fitPictureSize(source(400, 200), { maxWidth: 256, maxHeight: 256, canvasFactory: recordingFactory() });
    expect(p.cellHeightPx).toBeCloseTo(0.64);
    expect([p.width, p.height, p.margin]).toEqual([256, 128, 0]);
  });

  it("lets a thumbnail of a staggered grid be up to half a cell wider than its box", () => {
    const p = fitPictureSize(source(8, 16, "rows"), {
      maxWidth: 256,
      maxHeight: 256,
      canvasFactory: recordingFactory(),
    });
    expect(p.cellHeightPx).toBe(16);
    expect(p.width).toBe(8 * 16 + 8);
  });
});

describe("picture encoding", () => {
  it.each([
    [0.3, 0.92, 0.5],
    [undefined, 0.92, 0.92],
    [Number.NaN, 0.8, 0.8],
    [1, 0.92, 0.98],
    [0.7, 0.92, 0.7],
  ])("clampJpegQuality(%s, %s) is %s", (q, fallback, want) => {
    expect(clampJpegQuality(q, fallback)).toBe(want);
  });

  it("passes the clamped quality only for JPEG and rejects when a page canvas yields nothing", async () => {
    const asked: unknown[][] = [];
    const canvas = {
      toBlob: (done: (b: Blob | null) => void, type: string, quality?: number) => {
        asked.push([type, quality]);
        done(type === "image/png" ? new Blob([Uint8Array.of(1)], { type }) : null);
      },
    } as unknown as AnyCanvas;
    const blob = await encodePicture(canvas, "png", 0.1);
    expect(blob.type).toBe("image/png");
    await expect(encodePicture(canvas, "jpeg", 0.1)).rejects.toThrow("toBlob failed");
    expect(asked).toEqual([
      ["image/png", undefined],
      ["image/jpeg", 0.5],
    ]);
    await expect(canvasToBlob(canvas, "image/webp")).rejects.toMatchObject({ code: "ENCODE_FAILED" });
  });
});

describe("watermark layout", () => {
  const measure = (text: string, size: number) => text.length * size * 0.5;
  const logo = { width: 200, height: 100 };
  const settings = (over: Partial<WatermarkSettings> = {}): WatermarkSettings => ({ ...WATERMARK_DEFAULTS, ...over });

  it.each([
    [clampWatermarkOpacity, 37, 37],
    [clampWatermarkOpacity, "x", 5],
    [clampWatermarkOpacity, 120, 100],
    [clampWatermarkSize, 80, 60],
    [clampWatermarkSize, 12.6, 13],
    [clampWatermarkSize, Number.POSITIVE_INFINITY, 5],
  ])("%o(%s) is %s", (fn, v, want) => {
    expect(fn(v)).toBe(want);
  });

  it.each([
    ["logo", logo, "Shop", "logo"],
    ["logo", null, "Shop", "name"],
    ["name", logo, "  ", "logo"],
    ["name", logo, "Shop", "name"],
    ["logo", { width: 0, height: 5 }, "", null],
  ] as const)("use %s with logo %o and name %j shows %s", (use, l, name, want) => {
    expect(resolveWatermarkMark(use, { logo: l, businessName: name })).toBe(want);
  });

  it.each([
    ["topLeft", 15, 15],
    ["topCenter", 400, 15],
    ["middleRight", 785, 250],
    ["bottomRight", 785, 485],
    ["center", 400, 250],
  ] as const)("places a logo at %s", (position, x, y) => {
    const l = layoutWatermark(
      1000,
      600,
      { logo, businessName: "" },
      settings({ position, size: 20, opacity: 50 }),
      measure,
    );
    // margin max(6, round(0.025 × 600)) = 15; width 20 % of 1000
    expect(l?.box).toEqual({ x, y, w: 200, h: 100 });
    expect(l?.alpha).toBe(0.5);
  });

  it("shrinks a tall logo to the free height", () => {
    const l = layoutWatermark(
      400,
      100,
      { logo: { width: 10, height: 100 }, businessName: "" },
      settings({ size: 60 }),
      measure,
    );
    // margin 6, free height 88
    expect(l?.logo).toEqual({ x: 400 - 6 - 8.8, y: 6, w: 8.8, h: 88 });
  });

  it("sizes the name to the target width with its baseline one size below the box top", () => {
    const l = layoutWatermark(
      1000,
      600,
      { logo: null, businessName: " Ada Yarns " },
      settings({ position: "topLeft" }),
      measure,
    );
    // target 200 px; "Ada Yarns" is 450 wide at size 100
    expect(l?.text?.text).toBe("Ada Yarns");
    expect(l?.text?.size).toBeCloseTo(44.444, 2);
    expect(l?.text?.y).toBeCloseTo(15 + 44.444, 2);
    expect(l?.box.w).toBeCloseTo(200);
  });

  it("draws no name that would be smaller than 7 pixels, and nothing on an empty picture", () => {
    const long = "x".repeat(80);
    expect(layoutWatermark(120, 120, { logo: null, businessName: long }, settings(), measure)).toBeNull();
    expect(layoutWatermark(0, 100, { logo, businessName: "" }, settings(), measure)).toBeNull();
  });

  it("draws the laid-out mark at its alpha with the transform reset, and restores the context", () => {
    const { ctx, calls } = recordingContext();
    const canvas = { getContext: () => ctx } as unknown as AnyCanvas;
    const layout = layoutWatermark(1000, 600, { logo, businessName: "" }, settings(), measure);
    const drawn: unknown[] = [];
    const ok = drawWatermark(canvas, layout, {
      logo: (c, box) => drawn.push([c.globalAlpha, box.w]),
      text: () => drawn.push("text"),
    });
    expect(ok).toBe(true);
    expect(drawn).toEqual([[0.35, 200]]);
    expect(calls.map((c) => c.name)).toEqual(["save", "setTransform", "restore"]);
    expect(drawWatermark(canvas, null, { logo: () => {}, text: () => {} })).toBe(false);
  });
});
