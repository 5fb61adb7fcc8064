// Real photographs for the photo benchmarks, taken from Debian packages at
// run time (apt-get download and dpkg-deb -x into a temporary folder, never
// kept) and decoded by ImageMagick into raw RGBA files, plus the picture
// made in code. Pictures made in code flatter the engine: real photographs
// have sensor noise, soft focus and fine texture in every cell.
import { closeSync, existsSync, openSync, readSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { debianPackage, runTool } from "../../bench-support/debian-files";
import type { RgbaPicture } from "../types";
import { photographLike } from "./picture";

/** ImageMagick's own convert, the yardstick; a shell wrapper in front of it on the PATH would add its start-up. */
export const MAGICK = existsSync("/usr/bin/convert") ? "/usr/bin/convert" : "convert";

export interface BenchPhoto {
  readonly name: string;
  /** Where it came from: a Debian package, or "made in code". */
  readonly source: string;
  readonly width: number;
  readonly height: number;
  /** Raw RGBA bytes, rows top to bottom. */
  readonly raw: string;
}

const SOURCES: readonly { pkg: string; files: readonly string[] }[] = [
  {
    pkg: "python3-skimage",
    files: ["chelsea.png", "coffee.png", "astronaut.png"].map((f) => `usr/lib/python3/dist-packages/skimage/data/${f}`),
  },
  {
    pkg: "mate-backgrounds",
    files: ["GreenMeadow.jpg", "LadyBird.jpg"].map((f) => `usr/share/backgrounds/mate/nature/${f}`),
  },
  {
    pkg: "lomiri-wallpapers-16.04",
    files: ["sunset_by_Aitzol_Berasategi.jpg", "Dragonfly_by_Bolly.jpg"].map((f) => `usr/share/backgrounds/${f}`),
  },
  { pkg: "lomiri-wallpapers-20.04", files: ["usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg"] },
];

/**
 * Downloads and unpacks the packages into `folder`, decodes every photograph
 * and adds the picture made in code (in a smoke run, BENCH_SMOKE, only each
 * package's first photograph). What the folder already holds from an
 * earlier call is used as it is.
 */
export function benchPhotos(folder: string, generated: { width: number; height: number }): BenchPhoto[] {
  const photos: BenchPhoto[] = [];
  for (const { pkg, files } of SOURCES) {
    const unpacked = debianPackage(folder, pkg);
    for (const file of process.env.BENCH_SMOKE ? files.slice(0, 1) : files) {
      const name = file
        .split("/")
        .at(-1)!
        .replace(/\.[a-z]+$/, "");
      const source = join(unpacked, file);
      const [width, height] = runTool("identify", ["-format", "%w %h", source]).split(" ").map(Number);
      const raw = join(folder, `${name}.rgba`);
      if (!existsSync(raw)) runTool("convert", [source, "-depth", "8", `rgba:${raw}`]);
      photos.push({ name, source: pkg, width, height, raw });
    }
  }
  const { width, height } = generated;
  const raw = join(folder, `generated-${width}x${height}.rgba`);
  if (!existsSync(raw)) writeFileSync(raw, photographLike(width, height).data);
  photos.push({ name: "generated", source: "made in code", width, height, raw });
  return photos.sort((a, b) => a.width * a.height - b.width * b.height);
}

/**
 * Reads a raw RGBA file into a picture, a mebibyte at a time through one
 * small buffer copied into the picture's array. Read straight into a fresh
 * array of tens of megabytes, the pixels were slower to go through the first
 * time (sampling a 12-megapixel picture took about 110 ms in a fresh process
 * instead of 50); copied in by the process itself, they are not, and the
 * copy costs less than that. With `shared` the array lives in a
 * SharedArrayBuffer, which band threads read as it is.
 */
export function readPhoto(photo: BenchPhoto, shared = false): RgbaPicture {
  const length = photo.width * photo.height * 4;
  const data = shared ? new Uint8Array(new SharedArrayBuffer(length)) : new Uint8Array(length);
  const slice = new Uint8Array(Math.min(data.length, 1 << 20));
  const fd = openSync(photo.raw, "r");
  try {
    for (let at = 0; at < data.length; ) {
      const read = readSync(fd, slice, 0, Math.min(slice.length, data.length - at), at);
      if (read === 0) throw new Error(`${photo.raw} is shorter than ${photo.width} × ${photo.height} pixels`);
      data.set(read === slice.length ? slice : slice.subarray(0, read), at);
      at += read;
    }
  } finally {
    closeSync(fd);
  }
  return { width: photo.width, height: photo.height, data };
}
