import { describe, expect, it, vi } from "vitest";
import { LayerStack, writeLayers, type Pattern, type TextContent } from "../../document";
import { builtinFonts, type OutlineFont } from "../../fonts";
import { blankChart, textLayerContent, withTextLayer } from "../../print/testing/resize-charts";
import { canMake, computeOtherSize, loadLetteringFonts, minReadableRowsFor, type SizeChoice } from "./compute";

const cells = (cols: number, rows: number): SizeChoice => ({ id: "custom-1", label: "", cells: { cols, rows } });
const options = { fit: "stretch" as const, background: 1, fonts: new Map(), detailWarnShare: 0.02 };
const lettered = (fontId: string, sizeRows = 14): Pattern =>
  withTextLayer(blankChart(60, 30), {
    ...textLayerContent("ROSE", sizeRows, 4, 8),
    font: { id: fontId, source: "yours" },
  });

describe("the lettering of another size", () => {
  it("a built-in stitch alphabet is stitched again at a whole multiple of its height", () => {
    const { result } = computeOtherSize(lettered("vq.sampler-block"), cells(120, 60), {
      ...options,
      downloadedMin: () => null,
    });
    expect(result.text).toEqual([expect.objectContaining({ how: "restitched", tooSmall: false })]);
    const rows = result.text[0].newSizeRows;
    expect(rows).toBe(28);
    expect(canMake(result)).toBe(true);
  });

  it.each([
    ["a font this program cannot open", "test-pixel", () => null, false],
    ["a downloaded font without its file, readable at 10 rows, halved to 7", "google:notbuiltin", () => 10, true],
    ["a user font of unknown readability", "user:abc", () => null, false],
  ])("%s: its letters are scaled", (_what, fontId, downloadedMin, tooSmall) => {
    const { result } = computeOtherSize(lettered(fontId), cells(30, 15), { ...options, downloadedMin });
    expect(result.text).toEqual([expect.objectContaining({ how: "resampled", tooSmall })]);
    expect(canMake(result)).toBe(!tooSmall);
  });

  it("readable rows: a built-in font's own, the lookup's for downloaded and user fonts, none for others", () => {
    const builtin = builtinFonts()[0];
    const lookup = vi.fn((id: string) => (id === "google:notbuiltin" ? 11 : null));
    const rows = minReadableRowsFor(lookup);
    const of = (id: string) => rows({ ...textLayerContent("A", 7, 0, 0), font: { id, source: "yours" } });
    expect([of(builtin.id), of("google:notbuiltin"), of("user:x"), of("vq.sampler-block")]).toEqual([
      builtin.minReadableRows,
      11,
      null,
      null,
    ]);
    expect(lookup.mock.calls.map(([id]) => id)).toEqual(["google:notbuiltin", "user:x"]);
  });

  it("each downloaded or user font of the chart is loaded once; those that fail are left out", async () => {
    const chart = blankChart(40, 20);
    const text = (id: string): TextContent => ({ ...textLayerContent("A", 7, 0, 0), font: { id, source: "yours" } });
    const ids = ["google:a", "user:b", "vq.sampler-block", "google:a"];
    const stack = new LayerStack(
      40,
      20,
      ids.map((id, i) => ({
        id: `L${i + 1}`,
        kind: "text" as const,
        name: id,
        visible: true,
        locked: false,
        text: text(id),
      })),
    );
    writeLayers(chart, stack);
    const font = { id: "google:a" } as unknown as OutlineFont;
    const load = vi.fn(async (id: string) => {
      if (id === "user:b") throw new Error("gone");
      return font;
    });
    const fonts = await loadLetteringFonts(chart, load);
    expect(load.mock.calls.map(([id]) => id)).toEqual(["google:a", "user:b"]);
    expect([...fonts]).toEqual([["google:a", font]]);
  });
});
