import type { GridOffset } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { buildPaletteLut, lutWord } from "../source/palette-lut";
import type { RenderPaletteEntry } from "../source/types";
import "../testing/image-data-stub";
import { paintSettings } from "../testing/paint-settings";
import { recordingContext, recordingFactory } from "../testing/recording-context";
import { CellPictures } from "./cell-pictures";
import { paintCells, type CellPaintSettings } from "./paint-cells";
import { SpriteAtlas } from "./sprite-atlas";
import { SymbolPathCache } from "./symbol-path-cache";

const entry = (key: number, extra: Partial<RenderPaletteEntry> = {}): RenderPaletteEntry => ({
  key,
  rgb: { r: 40 * key, g: 10, b: 200 - 30 * key },
  symbolId: "",
  abbrev: `k${key}`,
  ...extra,
});
const palette = [entry(1), entry(2), entry(3)];

const settings = paintSettings;

/** A painter with its pictures and atlas kept across calls, as the renderer keeps them for tiles. */
function tilePainter(cells: number[], cols: number, list = palette) {
  const factory = recordingFactory();
  const caches = {
    symbols: new SymbolPathCache(null),
    atlas: new SpriteAtlas(2048, factory),
    pictures: new CellPictures(factory),
  };
  const lut = buildPaletteLut(list);
  const source = { cells: Uint16Array.from(cells), cols, rows: cells.length / cols, fractional: null, noStitch: null };
  const paint = (cw: number, ch: number, s: CellPaintSettings, offset: GridOffset | "none" = "none") => {
    const rec = recordingContext();
    const target = { ctx: rec.ctx, cw, ch, originCol: 0, originRow: 0, shiftX: 0, shiftY: 0, offset };
    paintCells(target, source, lut, { col: 0, row: 0, cols, rows: source.rows }, s, caches);
    return rec;
  };
  // new pictures are painted on the one canvas that is read back
  const scratch = () => factory.canvases.find((c) => c.calls.some((call) => call.name === "getImageData"))?.calls ?? [];
  return { paint, lut, scratch, caches };
}

describe("cell pictures", () => {
  it("writes a tile of plain blocks as one image of the colours' words on the rounded cell edges, empty cells transparent", () => {
    const t = tilePainter([1, 2, 0, 3, 3, 1], 3);
    const rec = t.paint(2.5, 2, settings());
    expect(rec.named("fillRect")).toHaveLength(0);
    const [put] = rec.named("putImageData");
    const image = put.args[0] as ImageData;
    expect([image.width, image.height, put.args[1], put.args[2]]).toEqual([8, 4, 0, 0]);
    const words = new Uint32Array(image.data.buffer);
    // columns cover x 0–2, 3–4 and 5–7 (edges 0, 3, 5, 8)
    const at = (x: number, y: number) => words[y * 8 + x];
    expect([at(0, 0), at(2, 1), at(3, 0), at(4, 1), at(5, 0), at(7, 1)]).toEqual([
      lutWord(t.lut, 1),
      lutWord(t.lut, 1),
      lutWord(t.lut, 2),
      lutWord(t.lut, 2),
      0,
      0,
    ]);
    expect([at(0, 2), at(4, 3), at(7, 3)]).toEqual([lutWord(t.lut, 3), lutWord(t.lut, 3), lutWord(t.lut, 1)]);
  });

  it("paints each key and size with its symbol once, reads the batch back in one call, and starts over when the ink changes", () => {
    const t = tilePainter([1, 2, 1, 2, 2, 1, 3, 3], 4);
    const s = settings({ mode: "blocksSymbols", showSymbols: true });
    t.paint(12, 12, s);
    const first = t.scratch().length;
    const fills = t.scratch().filter((c) => c.name === "fillRect");
    expect(fills.map((c) => [c.fillStyle, c.args[2], c.args[3]])).toEqual([
      [buildPaletteLut(palette).css[1], 12, 12],
      [buildPaletteLut(palette).css[2], 12, 12],
      [buildPaletteLut(palette).css[3], 12, 12],
    ]);
    expect(t.scratch().filter((c) => c.name === "drawImage")).toHaveLength(3);
    expect(t.scratch().filter((c) => c.name === "getImageData")).toHaveLength(1);
    t.paint(12, 12, s);
    expect(t.scratch()).toHaveLength(first);
    t.paint(12, 12, { ...s, symbolInk: "#ffffff" });
    expect(t.scratch().filter((c) => c.name === "fillRect")).toHaveLength(6);
  });

  it.each([
    ["a staggered grid", 12, { mode: "blocks" }, "rows", palette],
    ["cells larger than pictures", 40, { mode: "blocks" }, "none", palette],
    ["symbols without blocks", 12, { mode: "symbols", showSymbols: true }, "none", palette],
    [
      "a variegated colour",
      12,
      { mode: "blocks" },
      "none",
      [entry(1), entry(2, { variegated: [entry(5).rgb, entry(6).rgb] })],
    ],
  ] as const)("paints in place for %s", (_name, cell, over, offset, list) => {
    const t = tilePainter([1, 2, 1, 2], 2, [...list]);
    const rec = t.paint(cell, cell, settings(over), offset);
    expect(rec.named("putImageData")).toHaveLength(0);
    expect(rec.named("fillRect").length + rec.named("drawImage").length).toBeGreaterThan(0);
    expect(t.caches.pictures.count).toBe(0);
  });
});
