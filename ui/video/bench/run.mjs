// Times the web view's H.264 encoder on 450 time-lapse frames of 1080 × 1920
// at 30 fps in the tests-only program (WebKitGTK over GStreamer's openh264;
// the page is tests/e2e-pages/video.ts), against ffmpeg's libx264 with
// "-preset veryfast" encoding the same frames, painted here in Node and piped
// in as raw RGBA. Both files are read back by ffprobe first (450 H.264
// frames each). Peak memory: the web process's high-water mark after the
// runs, and ffmpeg's from GNU time. Run through bench/video (with tsx, for the TypeScript helpers).
import { spawn } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { ROOT, startSession } from "../../e2e/support/program.mjs";
import { summary } from "../../bench-support/summary.ts";
import { probe, tempPath, writeTemp } from "../testing/ffmpeg.ts";
import { TimelapseFrames } from "../testing/frames.ts";

const WIDTH = 1080;
const HEIGHT = 1920;
const FRAMES = 450;
const RUNS = process.env.BENCH_SMOKE ? 1 : 3;
/** A smoke run (BENCH_SMOKE) asks the page for its first run alone. */
const ONCE = process.env.BENCH_SMOKE ? "-once" : "";
const PROGRAM = join(ROOT, "build", "marrowlace_e2e");

/** The resident high-water mark, in MB, of the web processes started below `pid`. */
function webProcessPeak(pid) {
  const children = (p) => {
    const list = readdirSync("/proc").filter((name) => /^\d+$/.test(name));
    return list
      .filter((name) => {
        try {
          return Number(readFileSync(`/proc/${name}/stat`, "utf8").split(") ")[1].split(" ")[1]) === p;
        } catch {
          return false;
        }
      })
      .map(Number);
  };
  const all = [];
  for (let queue = [pid]; queue.length; ) all.push(...(queue = queue.flatMap(children)));
  const peaks = all.flatMap((p) => {
    try {
      const status = readFileSync(`/proc/${p}/status`, "utf8");
      if (!/Name:\s*WebKitWebProces/.test(status)) return [];
      return [Number(/VmHWM:\s*(\d+)/.exec(status)[1]) / 1024];
    } catch {
      return [];
    }
  });
  return Math.max(0, ...peaks);
}

/** The page's runs, the web process's peak memory and the first run's file. */
async function webView() {
  const session = await startSession();
  const program = session.launch([`marrowlace:e2e-video-bench${ONCE}`], { program: PROGRAM });
  try {
    const done = await program.waitFor(/e2e video-bench(?:-once)? (done|failed) /, 0, 600_000);
    const runs = [];
    for (const line of program.lines) {
      const found = /e2e video-bench(?:-once)? run\d (\{.*\})$/.exec(line);
      if (!found) continue;
      const result = JSON.parse(found[1]);
      if (!result.ok) throw new Error(`the web view's encoder failed: ${JSON.stringify(result.error)}`);
      runs.push(result.value);
    }
    if (!done.includes("done")) throw new Error(done);
    const parts = program.lines.flatMap((line) => /e2e-video-bytes bench (\d+) (\S+)$/.exec(line) ?? []);
    const text = [];
    for (let i = 0; i < parts.length; i += 3) text[Number(parts[i + 1])] = parts[i + 2];
    const path = writeTemp("webview.mp4", Buffer.from(text.join(""), "base64"));
    return { runs, peak: webProcessPeak(program.child.pid), path };
  } finally {
    await program.stop();
    session.close();
  }
}

/** ffmpeg's libx264 on the same frames: seconds (painting included, as in the page) and its peak memory in MB. */
async function yardstick(out) {
  const started = performance.now();
  // prettier-ignore
  const ffmpeg = spawn("/usr/bin/time", ["-f", "peak %M", "ffmpeg", "-v", "error", "-y",
    "-f", "rawvideo", "-pix_fmt", "rgba", "-s", `${WIDTH}x${HEIGHT}`, "-r", "30", "-i", "-",
    "-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p", out,
  ], { stdio: ["pipe", "ignore", "pipe"] });
  let report = "";
  ffmpeg.stderr.on("data", (chunk) => (report += chunk.toString()));
  const ended = new Promise((done) => ffmpeg.on("exit", (code) => done(code ?? 1)));
  const frames = new TimelapseFrames(FRAMES, WIDTH, HEIGHT);
  for (let t = 0; t < FRAMES; t++) {
    // a copy: the pipe may still hold the bytes when the next frame is painted
    if (!ffmpeg.stdin.write(frames.frame(t).slice())) {
      await new Promise((done) => ffmpeg.stdin.once("drain", done));
    }
  }
  ffmpeg.stdin.end();
  if ((await ended) !== 0) throw new Error(`ffmpeg failed: ${report}`);
  return { seconds: (performance.now() - started) / 1000, peak: Number(/peak (\d+)/.exec(report)[1]) / 1024 };
}

const ours = await webView();
const theirs = [];
const theirPath = tempPath("libx264.mp4");
for (let run = 0; run < RUNS; run++) theirs.push(await yardstick(theirPath));

// Side by side first: both are 450 frames of H.264 at the size asked.
for (const path of [ours.path, theirPath]) {
  const read = probe(path);
  if (read.codec !== "h264" || read.frames !== FRAMES || read.width !== WIDTH)
    throw new Error(`${path}: ${JSON.stringify(read)}`);
}

const label = `${FRAMES} frames ${WIDTH}x${HEIGHT}`;
console.log(
  `# ${label} at 30 fps, 8 Mb/s; the time includes painting the frames (${ours.runs[0].painting.toFixed(1)} s in the web view)`,
);
const perFrame = (seconds) => seconds.map((s) => (s * 1000) / FRAMES);
const mine = summary(`video encode ${label}`, "ms/frame", perFrame(ours.runs.map((r) => r.seconds)));
const yard = summary(`ffmpeg libx264 veryfast ${label}`, "ms/frame", perFrame(theirs.map((r) => r.seconds)));
console.log(`video encode ${label} vs ffmpeg libx264 veryfast: ${(mine / yard).toFixed(2)}`);
summary(
  `video encode ${label} total`,
  "s",
  ours.runs.map((r) => r.seconds),
  2,
);
const size = summary(
  `video size ${label}`,
  "MB",
  ours.runs.map((r) => r.bytes / 1e6),
  2,
);
const theirSize = statSync(theirPath).size / 1e6;
console.log(`video size ${label} vs ffmpeg libx264 veryfast: ${(size / theirSize).toFixed(2)}`);
summary(`web process peak memory ${label}`, "MB", [ours.peak], 0);
summary(
  `ffmpeg peak memory ${label}`,
  "MB",
  theirs.map((r) => r.peak),
  0,
);
