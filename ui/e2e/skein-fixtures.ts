// Writes the skein photos the skein dialog's end-to-end test chooses:
//   npx tsx e2e/skein-fixtures.ts <folder>
// Photo-like copies (perspective, blur, noise, JPEG) of the skein reader's
// made-in-code photos at 3000 × 2000: a blue skein under lamp light on paper
// beside the coffee photo's table ("lamp.jpg") and a skein of two reds
// ("variegated.jpg"); and, as the reader's own test draws it (640 × 427,
// PNG), the skein on a paper too grainy to be found by itself
// ("no-paper.png"): the blur and the scaling of a copy would smooth the grain.
import { execFileSync } from "node:child_process";
import { copyFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { photoCopyPath, renderSkein, type SkeinScene } from "../vision/testing/skein-photos";

const BLUE = { r: 60, g: 120, b: 170 };
const SCENES: Readonly<Record<string, SkeinScene>> = {
  lamp: { width: 3000, height: 2000, yarn: [BLUE], light: "A", table: "coffee" },
  variegated: {
    width: 3000,
    height: 2000,
    yarn: [
      { r: 190, g: 40, b: 50 },
      { r: 170, g: 90, b: 40 },
    ],
    shares: [0.62, 0.38],
    table: "coffee",
  },
};

const folder = process.argv[2];
if (!folder) throw new Error("Usage: npx tsx e2e/skein-fixtures.ts <folder>");
for (const [name, scene] of Object.entries(SCENES))
  copyFileSync(photoCopyPath(renderSkein(scene)), join(folder, `${name}.jpg`));

const { picture } = renderSkein({ width: 640, height: 427, yarn: [BLUE], paperGrain: 0.11 });
const raw = join(folder, "no-paper.rgba");
writeFileSync(raw, picture.data);
execFileSync("convert", [
  "-size",
  "640x427",
  "-depth",
  "8",
  `rgba:${raw}`,
  "-alpha",
  "off",
  join(folder, "no-paper.png"),
]);
rmSync(raw);
