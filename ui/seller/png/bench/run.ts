// Times the PNG encoder on 4096 × 4096 pictures — a real photograph from a
// Debian wallpaper package (downloaded at run time, scaled to the size) and a
// photograph-like picture made in code — against ImageMagick writing a PNG of
// the same pixels (from a raw RGBA file, timed with its process start), and
// compares the file sizes. Run through bench/png.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { summary } from "../../../bench-support/summary";
import { encodePng, type RgbaPicture } from "../encode";
import { decodeWithImageMagick, streamDeflate } from "../testing";

/** The pictures' side; a small one in a smoke run (BENCH_SMOKE). */
const SIDE = process.env.BENCH_SMOKE ? 512 : 4096;
const RUNS = Number(process.env.PNG_BENCH_RUNS ?? 5);

/** Smooth light falling across the picture, soft texture, grain and a few hard-edged flat shapes, all opaque. */
function photoLike(): RgbaPicture & { data: Uint8Array } {
  const data = new Uint8Array(SIDE * SIDE * 4);
  let seed = 2463534242;
  for (let y = 0; y < SIDE; y++) {
    for (let x = 0; x < SIDE; x++) {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      const grain = ((seed >>> 0) % 9) - 4;
      const light = 90 + 80 * Math.sin(x / 700) * Math.cos(y / 900);
      const texture = 20 * Math.sin((x + 2 * y) / 37);
      const inShape = ((x >> 9) + (y >> 9)) % 5 === 0;
      const at = (y * SIDE + x) * 4;
      const clamp = (v: number) => Math.max(0, Math.min(255, Math.round(v)));
      data[at] = inShape ? 200 : clamp(light + texture + grain);
      data[at + 1] = inShape ? 60 : clamp(light * 0.8 + texture / 2 + grain);
      data[at + 2] = inShape ? 40 : clamp(255 - light + grain);
      data[at + 3] = 255;
    }
  }
  return { width: SIDE, height: SIDE, data };
}

const timed = async (run: () => unknown) => {
  const t = performance.now();
  await run();
  return (performance.now() - t) / 1000;
};

/** A 20-megapixel wallpaper photograph, scaled to SIDE × SIDE, as opaque RGBA. */
function photograph(folder: string): RgbaPicture & { data: Uint8Array } {
  const pkg = "lomiri-wallpapers-20.04";
  execFileSync("apt-get", ["download", "-q", pkg], { cwd: folder, stdio: "ignore" });
  const deb = readdirSync(folder).find((f) => f.startsWith(`${pkg}_`) && f.endsWith(".deb"))!;
  execFileSync("dpkg-deb", ["-x", join(folder, deb), join(folder, pkg)]);
  const source = join(folder, pkg, "usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg");
  const raw = join(folder, "photograph.rgba");
  execFileSync("convert", [source, "-resize", `${SIDE}x${SIDE}!`, "-alpha", "opaque", "-depth", "8", `rgba:${raw}`]);
  return { width: SIDE, height: SIDE, data: new Uint8Array(readFileSync(raw)) };
}

function sameBytes(decoded: Uint8Array, expected: Uint8Array, who: string): void {
  if (Buffer.compare(decoded, expected) !== 0) throw new Error(`${who}'s PNG does not decode to the input pixels`);
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-png-"));

async function measure(name: string, picture: RgbaPicture & { data: Uint8Array }): Promise<void> {
  const rawPath = join(folder, `${name}.rgba`);
  const oursPath = join(folder, `${name}-ours.png`);
  const theirsPath = join(folder, `${name}-imagemagick.png`);
  writeFileSync(rawPath, picture.data);
  const imagemagick = () =>
    execFileSync("convert", ["-size", `${SIDE}x${SIDE}`, "-depth", "8", `rgba:${rawPath}`, `png:${theirsPath}`]);

  let ours = await encodePng(picture, { deflate: streamDeflate });
  writeFileSync(oursPath, ours);
  imagemagick();
  sameBytes(decodeWithImageMagick(oursPath), picture.data, "our encoder");
  sameBytes(decodeWithImageMagick(theirsPath), picture.data, "ImageMagick");

  const mine: number[] = [];
  const theirs: number[] = [];
  const mySizes: number[] = [];
  const theirSizes: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    mine.push(await timed(async () => (ours = await encodePng(picture, { deflate: streamDeflate }))));
    theirs.push(await timed(imagemagick));
    mySizes.push(ours.length);
    theirSizes.push(statSync(theirsPath).size);
  }

  const megapixels = (SIDE * SIDE) / 1e6;
  const rate = (seconds: number[]) => seconds.map((s) => megapixels / s);
  const label = `${name} ${SIDE}x${SIDE}`;
  console.log(
    `# ${label}: opaque, ${(picture.data.length / 2 ** 20).toFixed(0)} MiB of RGBA; both decode to the input pixels`,
  );
  const speed = summary(`png encode ${label}`, "megapixels/s", rate(mine), 2);
  const yardstick = summary(`imagemagick png encode ${label}`, "megapixels/s", rate(theirs), 2);
  console.log(`png encode ${label} vs imagemagick: ${(speed / yardstick).toFixed(2)}`);
  const size = summary(`png size ${label}`, "bytes", mySizes, 0);
  const theirSize = summary(`imagemagick png size ${label}`, "bytes", theirSizes, 0);
  console.log(`png size ${label} vs imagemagick: ${(size / theirSize).toFixed(2)}`);
}

await measure("photograph", photograph(folder));
await measure("generated", photoLike());
