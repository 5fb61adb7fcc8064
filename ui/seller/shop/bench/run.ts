// Times the shop pictures of a 200 × 200 chart of 24 colours: 48 pictures
// (the four kinds at twelve sizes, the most one folder grant holds) drawn as
// the worker draws them, the time per picture by kind, and each square
// picture's PNG file beside ImageMagick writing a PNG of the same pixels.
// Run through bench/shop-pictures.
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { encodePng } from "../../png/encode";
import {
  DEFAULT_SHOP_PICTURE_CONFIG,
  DEFAULT_SHOP_SIZES,
  renderShopPicture,
  SHOP_PICTURE_KINDS,
  type ShopPictureConfig,
  type ShopPictureKind,
} from "../index";
import { NAME_ONLY_BRAND, ringChart, testListing } from "../testing";

const RUNS = Number(process.env.SHOP_BENCH_RUNS ?? 3);
const SIZES = [
  ...DEFAULT_SHOP_SIZES,
  ...[
    [1080, 1080],
    [1200, 1500],
    [1500, 1000],
    [3000, 3000],
    [3000, 2000],
    [2000, 3000],
    [1280, 720],
    [4096, 2304],
    [640, 640],
  ].map(([width, height]) => ({ id: `s${width}x${height}`, width, height })),
];
const config: ShopPictureConfig = { ...DEFAULT_SHOP_PICTURE_CONFIG, sizes: SIZES };
const listing = testListing(ringChart(200, 200, 24), NAME_ONLY_BRAND, true);
const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-shop-"));

const perKind = new Map<ShopPictureKind, number[]>(SHOP_PICTURE_KINDS.map((k) => [k, []]));
const perPixel: number[] = [];
const whole: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  for (const kind of SHOP_PICTURE_KINDS)
    for (const size of SIZES) {
      const t = performance.now();
      const drawn = renderShopPicture(listing, kind, size, { config, background: "linen" });
      const ms = performance.now() - t;
      perKind.get(kind)!.push(ms);
      perPixel.push((ms * 1e6) / (drawn.width * drawn.height));
    }
  whole.push((performance.now() - start) / 1000);
}
console.log(
  `# ${SIZES.length * SHOP_PICTURE_KINDS.length} pictures of a 200 x 200 chart of 24 colours a run, linen, watermarked`,
);
summary("shop pictures 48 drawn", "s", whole, 2);
for (const [kind, times] of perKind) summary(`shop picture draw ${kind} (12 sizes)`, "ms", times, 0);
summary("shop picture draw per megapixel", "ms", perPixel, 0);

for (const kind of SHOP_PICTURE_KINDS) {
  const drawn = renderShopPicture(listing, kind, DEFAULT_SHOP_SIZES[0], { config, background: "linen" });
  const raw = join(folder, `${kind}.rgba`);
  writeFileSync(raw, drawn.picture.data);
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    let t = performance.now();
    await encodePng(drawn.picture, { deflate: async (data) => deflateSync(data) });
    ours.push(performance.now() - t);
    t = performance.now();
    execFileSync("convert", ["-size", "2000x2000", "-depth", "8", `rgba:${raw}`, `png:${join(folder, `${kind}.png`)}`]);
    theirs.push(performance.now() - t);
  }
  const a = summary(`shop png encode ${kind} 2000x2000`, "ms", ours, 0);
  const b = summary(`imagemagick png encode ${kind} 2000x2000`, "ms", theirs, 0);
  vsYardstick(`shop png encode ${kind} 2000x2000`, a, b);
}
