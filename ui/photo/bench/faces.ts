// Face detection on a 4,000 × 3,000 photograph: astronaut.png of Debian's
// python3-skimage (fetched with apt-get download, never kept) enlarged by
// ImageMagick to cover 4,000 × 3,000. Figures: the face tensors of the six
// runs built in the photo engine's worker in Debian's chromium (`faceInput`,
// target under 150 ms), the native detector runs (the build's
// face_run_file, its own "face ran in" time), the decoding and merging of
// the six runs' answer (target under 5 ms), and the whole detection against
// OpenCV's Haar frontal-face cascade (Debian's python3-opencv, opencv-data)
// on the same pixels, whose faces are printed beside ours first. Run through
// bench/faces; FACE_BENCH_RUNS (default 7).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { summary } from "../../bench-support/summary";
import { decodeFaceAnswer } from "../faces/decode";
import { buildFaceTensors } from "../faces/plan";
import { runOnScratchPage } from "./scratch-page";

const WIDTH = 4000;
const HEIGHT = 3000;
const RUNS = Number(process.env.FACE_BENCH_RUNS ?? 7);
const PHOTO = resolve(import.meta.dirname, "..");
const BUILD = resolve(import.meta.dirname, "../../../build");

function run(command: string, args: readonly string[], options: { cwd?: string; input?: Uint8Array } = {}) {
  const done = spawnSync(command, args, { ...options, maxBuffer: 1 << 26 });
  if (done.status !== 0) throw new Error(`${command} ${args.join(" ")} failed: ${done.stderr}`);
  return done;
}

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(join(PHOTO, "engine/client.ts"))};

window.runBench = async (runs, width, height) => {
  const data = new Uint8ClampedArray(await (await fetch("./picture.rgba")).arrayBuffer());
  const engine = createPhotoEngine();
  await engine.load({ width, height, data });
  const times = [];
  for (let run = -1; run < runs; run++) {
    const start = performance.now();
    const input = await engine.faceInput(0);
    if (run >= 0) times.push(performance.now() - start);
    if (input.runs.length !== 6) throw new Error("expected six runs");
  }
  const mode = engine.mode;
  engine.dispose();
  return { mode, times };
};
`;

const folder = mkdtempSync(join(tmpdir(), "marrowlace-face-bench-"));
try {
  run("apt-get", ["download", "-q", "python3-skimage"], { cwd: folder });
  const deb = run("sh", ["-c", "ls python3-skimage_*.deb"], { cwd: folder }).stdout.toString().trim();
  run("dpkg-deb", ["-x", join(folder, deb), join(folder, "skimage")]);
  const source = join(folder, "skimage/usr/lib/python3/dist-packages/skimage/data/astronaut.png");
  const raw = join(folder, "astronaut.rgba");
  run("convert", [
    source,
    "-resize",
    `${WIDTH}x${HEIGHT}^`,
    "-gravity",
    "north",
    "-extent",
    `${WIDTH}x${HEIGHT}`,
    "-depth",
    "8",
    `rgba:${raw}`,
  ]);
  const picture = { width: WIDTH, height: HEIGHT, data: new Uint8Array(readFileSync(raw)) };

  // The detector runs and the answer, as the photo screen would get them.
  const input = buildFaceTensors(picture);
  const plan = input.runs.map((r) => r.model).join(",");
  const body = new Uint8Array(input.tensors.buffer);
  const native: number[] = [];
  let answer = new Uint8Array(0);
  for (let i = 0; i < RUNS; i++) {
    const done = run(
      resolve(BUILD, "src/face/marrowlace_face_run_file"),
      [resolve(BUILD, "onnxruntime/lib"), resolve(BUILD, "face"), plan],
      { input: body },
    );
    native.push(Number(/face ran in (\d+) ms/.exec(done.stderr.toString())![1]));
    answer = new Uint8Array(done.stdout);
  }
  const decoding: number[] = [];
  let faces = decodeFaceAnswer(input, answer);
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    faces = decodeFaceAnswer(input, answer);
    decoding.push(performance.now() - start);
  }

  const haar = JSON.parse(
    run("/usr/bin/python3", [
      join(import.meta.dirname, "haar.py"),
      raw,
      String(WIDTH),
      String(HEIGHT),
      String(RUNS),
    ]).stdout.toString(),
  ) as { times: number[]; faces: number[][] };
  const round = (box: readonly number[]) => box.map((v) => Math.round(v));
  console.log(`# astronaut.png at ${WIDTH} x ${HEIGHT}, plan ${plan}`);
  console.log(`# ours: ${JSON.stringify(faces.map((f) => ({ score: +f.score.toFixed(2), box: round(f.box) })))}`);
  console.log(`# haar: ${JSON.stringify(haar.faces)}`);

  const figures = await runOnScratchPage<{ mode: string; times: number[] }>(PAGE_SCRIPT, raw, [RUNS, WIDTH, HEIGHT]);
  if (figures.mode !== "worker") throw new Error(`the engine ran in ${figures.mode} mode, not in a worker`);
  const worker = figures.times;

  const label = `${WIDTH}x${HEIGHT} astronaut`;
  const tensors = summary(`face tensors in the photo worker (faceInput, six runs) ${label}`, "ms", worker, 1);
  const ran = summary(`face detector runs, native (six runs) ${label}`, "ms", native, 0);
  const decoded = summary(`face answer decoding and merging (six runs) ${label}`, "ms", decoding, 2);
  const yardstick = summary(`opencv haar frontal-face cascade ${label}`, "ms", haar.times, 0);
  console.log(
    `face detection (tensors + runs + decoding) ${label} vs opencv haar cascade: ${((tensors + ran + decoded) / yardstick).toFixed(2)}`,
  );
} finally {
  rmSync(folder, { recursive: true, force: true });
}
