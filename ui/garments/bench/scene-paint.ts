// Times the scene painter on the men's varsity jacket drafted at 5X, its
// scene built by `buildGarmentScene` from the charts the pattern maker makes:
// both views as the 1,400-pixel print cover (target under 250 ms) and the
// front as the pattern maker's 700 × 600 preview (target under 40 ms).
// Yardstick: the painter's fills, recorded once, replayed by cairo into a
// picture of the same size with antialiasing on, in a Python process timed
// in turn with ours (A B A B). The two pictures must agree to under 2 per
// channel on average first. Run through bench/garment-scene;
// GARMENT_SCENE_BENCH_RUNS changes the number of timed runs (default 15).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { register } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

register("./record-hooks.mjs", import.meta.url);
const { summary, vsYardstick } = await import("../../bench-support/summary");
const { recordFills } = await import("../../video/garment/testing/recording-render");
const { coverPictureSize, drawGarmentScene, garmentSceneAspect, PATTERN_MAKER_PREVIEW, PRINT_COVER } = await import(
  "../../video/garment"
);
const { buildGarmentScene } = await import("../scene");
const { draftedSet } = await import("../scene/testing/sets");
type RecordedFill = import("../../video/garment/testing/recording-render").RecordedFill;
type SceneView = import("../../video/garment").SceneView;

const RUNS = Number(process.env.GARMENT_SCENE_BENCH_RUNS ?? 15);
const PAPER = { r: 250, g: 248, b: 244 };

/** A picture of the paper colour, in the form the painter paints into. */
function paper(width: number, height: number): Parameters<typeof drawGarmentScene>[0] {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < data.length; i += 4) data.set([PAPER.r, PAPER.g, PAPER.b, 255], i);
  return { width, height, data };
}

/** The fills in the replay script's file layout. */
function fillsFile(fills: readonly RecordedFill[]): Buffer {
  const parts: Buffer[] = [Buffer.alloc(4)];
  parts[0].writeUInt32LE(fills.length);
  for (const { polys, rgb, alpha, rule } of fills) {
    const head = Buffer.alloc(16);
    head.writeUInt8(rule === "evenodd" ? 1 : 0, 0);
    head.set([rgb.r, rgb.g, rgb.b], 1);
    head.writeDoubleLE(alpha, 4);
    head.writeUInt32LE(polys.length, 12);
    parts.push(head);
    for (const poly of polys) {
      const body = Buffer.alloc(4 + 8 * poly.length);
      body.writeUInt32LE(poly.length, 0);
      poly.forEach((v, k) => body.writeDoubleLE(v, 4 + 8 * k));
      parts.push(body);
    }
  }
  return Buffer.concat(parts);
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-scene-"));
const replay = join(dirname(fileURLToPath(import.meta.url)), "cairo-replay.py");
const { set, pictures } = draftedSet("varsity-jacket-mens", { size: "5X" });
const built = buildGarmentScene(set, pictures);
if (!built || built.approximate || built.missing.length > 0) throw new Error("no exact scene of the 5X jacket");
const jacket = built.scene;

async function bench(name: string, view: SceneView, width: number, height: number, margin: number): Promise<void> {
  const paint = () => {
    const picture = paper(width, height);
    const start = performance.now();
    drawGarmentScene(picture, jacket, view, { margin });
    return { picture, ms: performance.now() - start };
  };
  const fills: RecordedFill[] = [];
  recordFills(fills);
  const ours = paint().picture;
  recordFills(null);
  const fillsPath = join(folder, `${view}.fills`);
  const cairoPath = join(folder, `${view}.rgba`);
  writeFileSync(fillsPath, fillsFile(fills));

  const python = spawn(
    "/usr/bin/python3",
    [replay, fillsPath, String(width), String(height), `${PAPER.r},${PAPER.g},${PAPER.b}`, cairoPath],
    { stdio: ["pipe", "pipe", "inherit"] },
  );
  const lines = createInterface({ input: python.stdout })[Symbol.asyncIterator]();
  const cairoRun = async () => {
    python.stdin.write("run\n");
    const line = await lines.next();
    if (line.done) throw new Error("the cairo replay ended early");
    return Number(line.value);
  };
  await cairoRun();
  const theirs = readFileSync(cairoPath);
  let difference = 0;
  for (let k = 0; k < ours.data.length; k++) if (k % 4 !== 3) difference += Math.abs(ours.data[k] - theirs[k]);
  const mean = difference / (width * height * 3);
  console.log(
    `# ${name}: ${width} x ${height}, ${fills.length} fills; against cairo ${mean.toFixed(3)} per channel on average`,
  );
  if (!(mean < 2)) throw new Error(`the painter and cairo disagree: ${mean.toFixed(3)} per channel on average`);

  const [mine, yardstick]: [number[], number[]] = [[], []];
  for (let run = 0; run < RUNS; run++) {
    mine.push(paint().ms);
    yardstick.push(await cairoRun());
  }
  python.stdin.end();
  const medianOurs = summary(name, "ms", mine);
  const medianCairo = summary(`${name}, cairo replay`, "ms", yardstick);
  vsYardstick(name, medianOurs, medianCairo);
}

try {
  const cover = coverPictureSize(garmentSceneAspect(jacket, "both"));
  await bench("garment scene 5X jacket both views 1400 px", "both", cover.width, cover.height, PRINT_COVER.margin);
  const { width, height, margin } = PATTERN_MAKER_PREVIEW;
  await bench("garment scene 5X jacket front 700x600", "front", width, height, margin);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
