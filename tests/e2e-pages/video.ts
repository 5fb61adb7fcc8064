// H.264 video in the web view (launch link "marrowlace:e2e-video"): 90
// time-lapse frames of 1080 × 1920 are encoded with `encodeH264` at 30 and at
// 60 frames a second. The MP4 bytes go to the console as numbered base64
// lines, "e2e-video-bytes <check> <index> <text>", for the test to join and
// hand to ffprobe; each check answers the file's size, its line count and
// the configuration the encoder took.
import { chart } from "../../ui/document/testing/fixtures";
import { encodeH264, findEncoderConfig } from "../../ui/video/index";
import { loadProductLogos, startTimelapseVideoJob } from "../../ui/video/jobs/index";
import { recordedJournal } from "../../ui/video/timelapse/testing";
import { TimelapseFrames } from "../../ui/video/testing/frames";
import { runWhenAsked } from "./support/report";

const WIDTH = 1080;
const HEIGHT = 1920;
const FRAMES = 90;
const BITRATE = 4_000_000;
const LINE = 48 * 1024;

function base64(bytes: Uint8Array): string {
  let text = "";
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

async function video(name: string, fps: number) {
  const config = await findEncoderConfig(WIDTH, HEIGHT, BITRATE, fps);
  const frames = new TimelapseFrames(FRAMES, WIDTH, HEIGHT);
  const file = await encodeH264({
    width: WIDTH,
    height: HEIGHT,
    fps,
    bitrate: BITRATE,
    frameCount: FRAMES,
    frame: (t) => frames.frame(t),
  });
  return { bytes: file.length, lines: printBytes(name, file), config };
}

/** Prints the file as numbered base64 lines; answers their count. */
function printBytes(name: string, file: Uint8Array): number {
  const text = base64(file);
  const lines = Math.ceil(text.length / LINE);
  for (let i = 0; i < lines; i++) console.log(`e2e-video-bytes ${name} ${i} ${text.slice(i * LINE, (i + 1) * LINE)}`);
  return lines;
}

void runWhenAsked("video", async () => ({
  fps30: () => video("fps30", 30),
  fps60: () => video("fps60", 60),
}));

// The benchmark (launch link "marrowlace:e2e-video-bench", bench/video): 450
// time-lapse frames of 1080 × 1920 at 30 fps, encoded three times; each run
// answers its seconds (frame painting included) and the file's size, and the
// first prints its file for the benchmark to check.
const BENCH_FRAMES = 450;
const BENCH_BITRATE = 8_000_000;

async function benchRun(print: boolean) {
  const frames = new TimelapseFrames(BENCH_FRAMES, WIDTH, HEIGHT);
  let painting = 0;
  const started = performance.now();
  const file = await encodeH264({
    width: WIDTH,
    height: HEIGHT,
    fps: 30,
    bitrate: BENCH_BITRATE,
    frameCount: BENCH_FRAMES,
    frame: (t) => {
      const at = performance.now();
      const pixels = frames.frame(t);
      painting += performance.now() - at;
      return pixels;
    },
  });
  const seconds = (performance.now() - started) / 1000;
  if (print) printBytes("bench", file);
  return { seconds, painting: painting / 1000, bytes: file.length };
}

const benchRuns = () => ({
  run1: () => benchRun(true),
  run2: () => benchRun(false),
  run3: () => benchRun(false),
});

/** The first run of each kind alone: a smoke run of a benchmark (its launch link ending in "-once"). */
const firstRuns = <T>(table: Record<string, T>) =>
  Object.fromEntries(Object.entries(table).filter(([name]) => name.endsWith("1")));

void runWhenAsked("video-bench", async () => benchRuns());
void runWhenAsked("video-bench-once", async () => firstRuns(benchRuns()));

// The video job's benchmark (launch link "marrowlace:e2e-video-job-bench",
// bench/video): a 15-second vertical time-lapse of a 100 × 100 chart with
// 2,000 recorded edits, made by the video job (in its worker) in each look,
// three runs each. Each run answers its seconds from the start to the bytes,
// the longest the interface thread was kept from a 4 ms timer meanwhile
// (its longest task), the frame count and the file's size; the first run of
// each look prints its file.
const JOB_SIZE = 100;
const JOB_EDITS = 2_000;

async function jobRun(look: string, print: boolean) {
  const source = chart({ cols: JOB_SIZE, rows: JOB_SIZE, craft: "crossStitch" });
  const journal = recordedJournal(JOB_SIZE, JOB_SIZE, JOB_EDITS);
  const marrowlaceLogos = await loadProductLogos();
  let longest = 0;
  let last = performance.now();
  const timer = setInterval(() => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
  }, 4);
  let frames = 0;
  const started = performance.now();
  try {
    const job = startTimelapseVideoJob(
      source,
      journal,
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
        marrowlaceLogos,
        previewLabel: "Digital preview",
        bitrate: 6_000_000,
      },
      (_done, total) => (frames = total),
    );
    const file = await job.promise;
    const seconds = (performance.now() - started) / 1000;
    if (print) printBytes(`job-${look}`, file);
    return { seconds, longestTaskMs: longest, frames, bytes: file.length };
  } finally {
    clearInterval(timer);
  }
}

// The dialog checks the encoder as it opens, which starts the web view's
// media stack (seconds, once); so does this page before any run is timed.
async function jobRuns() {
  await findEncoderConfig(WIDTH, HEIGHT, 6_000_000, 30);
  return {
    colors1: () => jobRun("colors", true),
    colors2: () => jobRun("colors", false),
    colors3: () => jobRun("colors", false),
    finished1: () => jobRun("finished", true),
    finished2: () => jobRun("finished", false),
    finished3: () => jobRun("finished", false),
  };
}
void runWhenAsked("video-job-bench", jobRuns);
void runWhenAsked("video-job-bench-once", async () => firstRuns(await jobRuns()));
