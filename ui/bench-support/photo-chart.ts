// A chart made from a photograph of a Debian package, for the resize
// benchmarks: python3-skimage's chelsea.png (fetched with apt-get download
// at run time and never kept) quantised by ImageMagick, one cell a pixel,
// and the same chart written as an indexed PNG for ImageMagick's -sample.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Craft } from "../base/vocabulary";
import { createPattern, type PaletteEntry, type PaletteKey, type Pattern } from "../document";
import { debianPackage, runTool } from "./debian-files";

const PHOTO = "usr/lib/python3/dist-packages/skimage/data/chelsea.png";
/** ImageMagick's own convert, not a wrapper in front of it on the PATH. */
export const MAGICK = existsSync("/usr/bin/convert") ? "/usr/bin/convert" : "convert";

export const rgbKey = (bytes: Uint8Array, at: number) => (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2];

/** The photograph made into a `side` × `side` chart of ImageMagick's `colours` colours, one cell a pixel. */
export function photoChart(
  folder: string,
  side: number,
  colours: number,
  craft: Craft = "crossStitch",
): { chart: Pattern; keyOf: Map<number, number>; png: string } {
  const photo = join(debianPackage(folder, "python3-skimage"), PHOTO);
  const raw = join(folder, "chart.rgb");
  runTool(MAGICK, [
    photo,
    "-resize",
    `${side}x${side}!`,
    "+dither",
    "-colors",
    String(colours),
    "-depth",
    "8",
    `rgb:${raw}`,
  ]);
  const pixels = new Uint8Array(readFileSync(raw));
  const keyOf = new Map<number, number>();
  const palette: PaletteEntry[] = [];
  const chart = createPattern({ craft, cols: side, rows: side, id: "bench", now: new Date(0), palette: [] });
  for (let i = 0; i < side * side; i++) {
    const rgb = rgbKey(pixels, 3 * i);
    let key = keyOf.get(rgb);
    if (key === undefined) {
      key = keyOf.size + 1;
      keyOf.set(rgb, key);
      palette.push({
        key: key as PaletteKey,
        name: `Colour ${key}`,
        abbrev: "",
        rgb: { r: pixels[3 * i], g: pixels[3 * i + 1], b: pixels[3 * i + 2] },
        symbolId: "",
        order: key,
      });
    }
    chart.cells[i] = key;
  }
  const png = join(folder, "chart.png");
  runTool(MAGICK, ["-size", `${side}x${side}`, "-depth", "8", `rgb:${raw}`, `PNG8:${png}`]);
  const kept = Number(runTool("identify", ["-format", "%k", png]));
  if (kept !== keyOf.size) throw new Error(`the indexed PNG holds ${kept} colours, the chart ${keyOf.size}`);
  return { chart: { ...chart, palette }, keyOf, png };
}
