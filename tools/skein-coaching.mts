// Draws the skein dialog's three small coaching pictures from the skein
// reader's made-in-code photos: a skein on white paper in daylight, one
// under lamp light on a brown table with no paper, and one on paper in shadow.
//   cd ui && npx tsx ../tools/skein-coaching.mts
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { renderSkein, type SkeinScene } from "../ui/vision/testing/skein-photos";

const OUT = resolve(import.meta.dirname, "../ui/screens/photo-tools/skein/coaching");
const YARN = [{ r: 60, g: 120, b: 170 }];
const [WIDTH, HEIGHT] = [480, 320];

const PICTURES: Readonly<Record<string, Partial<SkeinScene>>> = {
  paper: { light: "D50", table: "wood" },
  lamp: { light: "A", table: "wood", paper: { L: 38, a: 12, b: 24 } },
  shadow: { light: "D50", table: "wood", shade: [46, 30] },
};

mkdirSync(OUT, { recursive: true });
for (const [name, scene] of Object.entries(PICTURES)) {
  const { picture } = renderSkein({ width: WIDTH, height: HEIGHT, yarn: YARN, ...scene });
  const raw = join(OUT, `${name}.rgba`);
  writeFileSync(raw, picture.data);
  const path = join(OUT, `${name}.jpg`);
  execFileSync("convert", [
    ...["-size", `${WIDTH}x${HEIGHT}`, "-depth", "8", `rgba:${raw}`, "-alpha", "off"],
    ...["-resize", "240x160", "-strip", "-quality", "82", path],
  ]);
  rmSync(raw);
  console.log(path);
}
