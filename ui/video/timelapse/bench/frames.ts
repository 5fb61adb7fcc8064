// Times the painting of time-lapse frames: every frame of a 15-second vertical
// video (1080 × 1920, 30 fps, both cards, the label) in order, as the video
// job asks for them, for a 100 × 100 and a 300 × 300 cross-stitch chart with
// 2,000 recorded edits, in both looks: the milliseconds a frame (the worst is
// the top of the range). The yardstick paints the same frames from scratch (a
// fresh source asked for each frame, so the chart is painted in one go),
// sampled every 15th frame. Then the preview's frames at 0.3 scale in order,
// against the target of one display refresh (16 ms). No outside program
// paints these frames; the figures are compared with the target and the
// from-scratch painting.
//   TIMELAPSE_BENCH_SAMPLE changes the yardstick's sampling (default 15).
import { summary, vsYardstick } from "../../../bench-support/summary";
import { chart } from "../../../document/testing/fixtures";
import { loadTestPrintFonts } from "../../../print/testing/print-font-files";
import { blockLogos, recordedJournal, solidLogo, videoOptions } from "../testing";
import { TimelapseVideo } from "../video";

const EDITS = 2_000;
const SAMPLE = Number(process.env.TIMELAPSE_BENCH_SAMPLE ?? 15);
const PREVIEW_TARGET_MS = 16;

const options = (look: string, previewScale: number) =>
  videoOptions(loadTestPrintFonts(), {
    previewScale,
    look,
    brand: { businessName: "Thistle & Loop", logo: solidLogo(320, 160, { r: 79, g: 122, b: 40 }) },
    marrowlaceLogos: blockLogos(320, 160),
    previewLabel: "Digital preview",
  });

function timeFrames(video: TimelapseVideo): number[] {
  const times: number[] = [];
  for (let e = 0; e < video.frameCount; e++) {
    const start = performance.now();
    video.frame(e);
    times.push(performance.now() - start);
  }
  return times;
}

for (const size of [100, 300]) {
  const source = chart({ cols: size, rows: size, craft: "crossStitch" });
  const journal = recordedJournal(size, size, EDITS);
  for (const look of ["colors", "finished"]) {
    const name = `${look} ${size} × ${size}, ${EDITS} edits`;
    const made = performance.now();
    const video = new TimelapseVideo(source, journal, options(look, 1));
    console.log(`${name}: planning and first layout ${(performance.now() - made).toFixed(1)} ms`);
    const median = summary(`${name}, frame 1080 × 1920`, "ms", timeFrames(video));
    const fresh: number[] = [];
    for (let e = 0; e < video.frameCount; e += SAMPLE) {
      const alone = new TimelapseVideo(source, journal, options(look, 1));
      const start = performance.now();
      alone.frame(e);
      fresh.push(performance.now() - start);
    }
    const yardstick = summary(`${name}, frame painted from scratch (every ${SAMPLE}th)`, "ms", fresh);
    vsYardstick(`${name}, frame 1080 × 1920`, median, yardstick);
    const preview = new TimelapseVideo(source, journal, options(look, 0.3));
    const previewMedian = summary(`${name}, preview frame 324 × 576`, "ms", timeFrames(preview));
    console.log(
      `${name}, preview frame vs target ${PREVIEW_TARGET_MS} ms: ${(previewMedian / PREVIEW_TARGET_MS).toFixed(2)}`,
    );
  }
}
console.log(`peak memory: ${(process.resourceUsage().maxRSS / 1024).toFixed(1)} MiB (resident, whole process)`);
