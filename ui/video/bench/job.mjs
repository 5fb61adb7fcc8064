// Times the video job: a 15-second vertical time-lapse (1080 × 1920, 30 fps)
// of a 100 × 100 cross-stitch chart with 2,000 recorded edits, in each look,
// from the job's start to the file's bytes, made in the video worker of the
// tests-only program (page tests/e2e-pages/video.ts), three runs a look; and
// the longest the interface thread was held up meanwhile (target: under
// 50 ms, the work being in the worker). The yardstick is ffmpeg's libx264
// ("-preset veryfast", 6 Mb/s) encoding the same frames, painted here in
// Node by the same frame source and written to disk. Both files are read
// back by ffprobe first. Run through bench/video (with tsx).
import { spawn } from "node:child_process";
import { join } from "node:path";
import { ROOT, startSession } from "../../e2e/support/program.mjs";
import { summary } from "../../bench-support/summary.ts";
import { chart } from "../../document/testing/fixtures.ts";
import { loadTestPrintFonts } from "../../print/testing/print-font-files.ts";
import { drawProductLogo } from "../jobs/logos.ts";
import { probe, tempPath, writeTemp } from "../testing/ffmpeg.ts";
import { recordedJournal } from "../timelapse/testing.ts";
import { TimelapseVideo } from "../timelapse/video.ts";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const LOOKS = ["colors", "finished"];
const RUNS = process.env.BENCH_SMOKE ? 1 : 3;
/** A smoke run (BENCH_SMOKE) asks the page for each look's first run alone. */
const ONCE = process.env.BENCH_SMOKE ? "-once" : "";
const TARGET_MS = 50;

/** The page's runs by look and the first file of each look. */
async function webView() {
  const session = await startSession();
  const program = session.launch([`marrowlace:e2e-video-job-bench${ONCE}`], { program: PROGRAM });
  try {
    const done = await program.waitFor(/e2e video-job-bench(?:-once)? (done|failed) /, 0, 900_000);
    if (!done.includes("done")) throw new Error(done);
    const runs = Object.fromEntries(LOOKS.map((look) => [look, []]));
    for (const line of program.lines) {
      const found = /e2e video-job-bench(?:-once)? (colors|finished)\d (\{.*\})$/.exec(line);
      if (!found) continue;
      const result = JSON.parse(found[2]);
      if (!result.ok) throw new Error(`the video job failed: ${JSON.stringify(result.error)}`);
      runs[found[1]].push(result.value);
    }
    const files = {};
    for (const look of LOOKS) {
      const text = [];
      for (const line of program.lines) {
        const part = new RegExp(`e2e-video-bytes job-${look} (\\d+) (\\S+)$`).exec(line);
        if (part) text[Number(part[1])] = part[2];
      }
      files[look] = writeTemp(`job-${look}.mp4`, Buffer.from(text.join(""), "base64"));
    }
    return { runs, files };
  } finally {
    await program.stop();
    session.close();
  }
}

/** ffmpeg's libx264 on the same frames, painted here: seconds from the first frame to the file on disk. */
async function yardstick(look, out) {
  const logos = Object.fromEntries(["black", "white", "color", "reversed"].map((v) => [v, drawProductLogo(v)]));
  const started = performance.now();
  const video = new TimelapseVideo(
    chart({ cols: 100, rows: 100, craft: "crossStitch" }),
    recordedJournal(100, 100, 2_000),
    {
      shape: "vertical",
      fps: 30,
      seconds: 15,
      holdSeconds: 1.5,
      endCardSeconds: 1.5,
      marrowlaceCardSeconds: 1.5,
      speed: "speedsUp",
      look,
      brand: { businessName: "Thistle & Loop", logo: null },
      marrowlaceLogos: logos,
      previewLabel: "Digital preview",
      fonts: loadTestPrintFonts(),
    },
  );
  // prettier-ignore
  const ffmpeg = spawn("ffmpeg", ["-v", "error", "-y",
    "-f", "rawvideo", "-pix_fmt", "rgba", "-s", `${video.width}x${video.height}`, "-r", "30", "-i", "-",
    "-c:v", "libx264", "-preset", "veryfast", "-b:v", "6M", "-pix_fmt", "yuv420p", "-movflags", "+faststart", out,
  ], { stdio: ["pipe", "ignore", "pipe"] });
  let report = "";
  ffmpeg.stderr.on("data", (chunk) => (report += chunk.toString()));
  const ended = new Promise((done) => ffmpeg.on("exit", (code) => done(code ?? 1)));
  for (let t = 0; t < video.frameCount; t++) {
    if (!ffmpeg.stdin.write(video.frame(t).data)) await new Promise((done) => ffmpeg.stdin.once("drain", done));
  }
  ffmpeg.stdin.end();
  if ((await ended) !== 0) throw new Error(`ffmpeg failed: ${report}`);
  return { seconds: (performance.now() - started) / 1000, frames: video.frameCount };
}

const ours = await webView();
for (const look of LOOKS) {
  const theirs = [];
  const theirPath = tempPath(`libx264-${look}.mp4`);
  for (let run = 0; run < RUNS; run++) theirs.push(await yardstick(look, theirPath));
  const frames = ours.runs[look][0].frames;
  // Side by side first: the same frame count of H.264 at 1080 × 1920 in both files.
  for (const path of [ours.files[look], theirPath]) {
    const read = probe(path);
    if (read.codec !== "h264" || read.frames !== frames || read.width !== 1080 || frames !== theirs[0].frames)
      throw new Error(`${path}: ${JSON.stringify(read)}, ${frames} frames asked`);
  }
  const name = `video job ${look} 100x100 15 s vertical (${frames} frames)`;
  const mine = summary(
    name,
    "s",
    ours.runs[look].map((r) => r.seconds),
    2,
  );
  const yard = summary(
    `ffmpeg libx264 veryfast, same frames painted in Node, ${look}`,
    "s",
    theirs.map((r) => r.seconds),
    2,
  );
  console.log(`${name} vs ffmpeg libx264 veryfast: ${(mine / yard).toFixed(2)}`);
  summary(
    `longest interface task during the job, ${look} (target ${TARGET_MS})`,
    "ms",
    ours.runs[look].map((r) => r.longestTaskMs),
  );
  summary(
    `video job file size ${look}`,
    "MB",
    ours.runs[look].map((r) => r.bytes / 1e6),
    2,
  );
}
