// The pattern maker's preview redrawn after a measurement change, in
// Debian's chromium: the women's varsity jacket's layers built again from
// a new bust, the 5X hoodie's with every letter it takes and the hood up
// from a new chest, the women's 3XL dress's (its texture with the rounded
// stitch) from a new bust and the 5X lounge pants' with their drawstring
// from a new hip, drawn by React into a 700 × 600 preview, timed to the
// next painted frame (target under 16 ms). The yardstick is rsvg-convert
// (librsvg2-bin) drawing the same SVG, saved from the page with the theme's
// colours written in, at the same pixel size; the runs interleave.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { withBenchPage } from "../../../bench-support/bench-page";
import { summary, timeMs, vsYardstick } from "../../../bench-support/summary";

const RUNS = Number(process.env.PREVIEW_BENCH_RUNS ?? 15);
// The page's preview size.
const WIDTH = 700;
const HEIGHT = 600;
// More busts and chests than the geometry keeps, so that every run builds its layers afresh.
const CASES = [
  {
    garment: "jacket",
    file: "jacket",
    values: Array.from({ length: 40 }, (_, i) => 34 + i * 0.25),
    name: "women's jacket M: layers after a bust change",
  },
  {
    garment: "hoodie",
    file: "hoodie",
    values: Array.from({ length: 40 }, (_, i) => 63 + i * 0.25),
    name: "hoodie 5X, 13 letters, hood up: layers after a chest change",
  },
  {
    garment: "dress",
    file: "dress",
    values: Array.from({ length: 40 }, (_, i) => 53 + i * 0.25),
    name: "women's dress 3XL, rounded stitch texture: layers after a bust change",
  },
  {
    garment: "pants",
    file: "pants",
    values: Array.from({ length: 40 }, (_, i) => 59 + i * 0.25),
    name: "lounge pants 5X with drawstring: layers after a hip change",
  },
] as const;

const PAGE_SCRIPT = `import ${JSON.stringify(join(import.meta.dirname, "preview-page.tsx"))};\n`;

/** The width and height a PNG says it has. */
const pngSize = (png: Buffer) => [png.readUInt32BE(16), png.readUInt32BE(20)];

const folder = mkdtempSync(join(tmpdir(), "marrowlace-preview-bench-"));
try {
  await withBenchPage(PAGE_SCRIPT, "redraw", async (call) => {
    for (const { garment, file, values, name: what } of CASES) {
      const svgFile = join(folder, `${file}.svg`);
      const pngFile = join(folder, `${file}.png`);
      const saved = await call<{ text: string; paths: number }>("saved", [garment, values[0]]);
      if (/var\(|url\(http/.test(saved.text)) throw new Error("the saved drawing still needs the page");
      writeFileSync(svgFile, saved.text);
      const rsvg = () => execFileSync("rsvg-convert", ["-w", `${WIDTH}`, "-h", `${HEIGHT}`, "-o", pngFile, svgFile]);
      rsvg();
      const [w, h] = pngSize(readFileSync(pngFile));
      if (w !== WIDTH || h !== HEIGHT) throw new Error(`rsvg-convert drew ${w} × ${h}`);
      if ((saved.text.match(/<path/g) ?? []).length !== saved.paths) throw new Error("the saved drawing lost paths");
      await call<number>("redraw", [garment, values[1]]);
      const ours: number[] = [];
      const theirs: number[] = [];
      for (let i = 0; i < RUNS; i++) {
        ours.push(await call<number>("redraw", [garment, values[(i + 2) % values.length]]));
        theirs.push(await timeMs(rsvg));
      }
      const name = `${what} and the preview drawn to paint at ${WIDTH} × ${HEIGHT} (target 16)`;
      const mine = summary(name, "ms", ours);
      const yardstick = summary(
        `rsvg-convert drawing the same ${saved.paths}-path SVG at ${WIDTH} × ${HEIGHT}`,
        "ms",
        theirs,
      );
      vsYardstick(name, mine, yardstick);
    }
  });
} finally {
  rmSync(folder, { recursive: true, force: true });
}
