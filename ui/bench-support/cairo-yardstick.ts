// The garment painter's yardstick: the fills of one painting, recorded, then
// replayed by cairo (python3-cairo) into a picture of the same size with
// antialiasing on, in a Python process timed in turn with ours (A B A B).
// The two pictures must agree to under 2 per channel on average first. The
// caller registers garments/bench/record-hooks.mjs before it loads the
// painter, so that its fills can be recorded.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import type { RgbaPicture } from "../render";
import { recordFills, type RecordedFill } from "../video/garment/testing/recording-render";
import { summary, vsYardstick } from "./summary";

const PAPER = { r: 250, g: 248, b: 244 };
const REPLAY = fileURLToPath(new URL("../garments/bench/cairo-replay.py", import.meta.url));

/** A picture of the paper colour, in the form the painter paints into. */
export function paper(width: number, height: number): RgbaPicture {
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

/** One timed painting: the picture painted on paper and the milliseconds it took. */
export type TimedPaint = () => Promise<{ readonly picture: RgbaPicture; readonly ms: number }>;

/**
 * Times `paint` against cairo replaying the fills of its first run, `runs`
 * times each, interleaved; prints the summary lines and the ratio.
 */
export async function versusCairo(name: string, width: number, height: number, paint: TimedPaint, runs: number) {
  const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-cairo-"));
  try {
    const fills: RecordedFill[] = [];
    recordFills(fills);
    const ours = (await paint()).picture;
    recordFills(null);
    const fillsPath = join(folder, "scene.fills");
    const cairoPath = join(folder, "scene.rgba");
    writeFileSync(fillsPath, fillsFile(fills));
    const python = spawn(
      "/usr/bin/python3",
      [REPLAY, fillsPath, String(width), String(height), `${PAPER.r},${PAPER.g},${PAPER.b}`, cairoPath],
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
    for (let run = 0; run < runs; run++) {
      mine.push((await paint()).ms);
      yardstick.push(await cairoRun());
    }
    python.stdin.end();
    const medianOurs = summary(name, "ms", mine);
    const medianCairo = summary(`${name}, cairo replay`, "ms", yardstick);
    vsYardstick(name, medianOurs, medianCairo);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
