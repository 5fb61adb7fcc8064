// A real-size chart from a real photograph for the render benchmark: a
// wallpaper photo of a Debian package (apt-get download and dpkg-deb -x into
// a temporary folder, never kept), cut to a square, scaled to 2000 × 2000
// cells and reduced to 200 colours by ImageMagick, as a photo conversion
// gives: noise, soft edges and fine texture in every cell.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const PACKAGE = "mate-backgrounds";
const FILE = "usr/share/backgrounds/mate/nature/LadyBird.jpg";
// ImageMagick's own convert: a wrapper in front of it on the PATH may change its options
const CONVERT = existsSync("/usr/bin/convert") ? "/usr/bin/convert" : "convert";

function run(command, args, cwd) {
  const done = spawnSync(command, args, { cwd, encoding: "utf8", maxBuffer: 1 << 20 });
  if (done.status !== 0) throw new Error(`${command} ${args.join(" ")} failed: ${done.stderr || done.error}`);
  return done.stdout;
}

/** The chart: its cells (palette keys from 1, row-major), its palette's colours by key - 1, and where it came from. */
export function photoChart(side = 2000, colors = 200) {
  const folder = mkdtempSync(join(tmpdir(), "marrowlace-render-photo-"));
  try {
    run("apt-get", ["download", "-q", PACKAGE], folder);
    const deb = run("sh", ["-c", `ls ${PACKAGE}_*.deb`], folder)
      .trim()
      .split("\n")[0];
    run("dpkg-deb", ["-x", join(folder, deb), join(folder, "x")]);
    const raw = join(folder, "chart.rgb");
    run(CONVERT, [
      join(folder, "x", FILE),
      "-resize",
      `${side}x${side}^`,
      "-gravity",
      "center",
      "-extent",
      `${side}x${side}`,
      "+dither",
      "-colors",
      String(colors),
      "-depth",
      "8",
      `rgb:${raw}`,
    ]);
    const rgb = readFileSync(raw);
    if (rgb.length !== side * side * 3)
      throw new Error(`the converted photo has ${rgb.length} bytes, not ${side * side * 3}`);
    const keys = new Map();
    const palette = [];
    const cells = new Uint16Array(side * side);
    for (let i = 0; i < cells.length; i++) {
      const value = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
      let key = keys.get(value);
      if (key === undefined) {
        palette.push({ r: rgb[3 * i], g: rgb[3 * i + 1], b: rgb[3 * i + 2] });
        key = palette.length;
        keys.set(value, key);
      }
      cells[i] = key;
    }
    return { cols: side, rows: side, cells, palette, origin: `${PACKAGE} ${FILE.split("/").at(-1)}` };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
