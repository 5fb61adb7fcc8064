// Reads back a garment video made on the test page: ffprobe's count of the
// frames and their times, ffmpeg's decoding, and the decoded frames at the
// phase boundaries against the frames painted here in Node (PSNR over RGB):
// each against itself and against those of its neighbours three frames off
// that differ from it by a clear margin.
// Writes the contact sheet and a few decoded frames into build/screenshots.
// Run with tsx: garment-video-frames.ts <case> <mp4> <screenshots folder>;
// prints its findings as JSON.
import { execFileSync, spawnSync } from "node:child_process";
import { join } from "node:path";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { GarmentVideo } from "../../video/garment-video";
import { drawProductLogo } from "../../video/jobs/logos";
import { GARMENT_VIDEOS, garmentVideoOptions, garmentVideoScene } from "./garment-video";

const [name, mp4, screenshots] = process.argv.slice(2);
const which = GARMENT_VIDEOS.find((c) => c.name === name);
if (!which) throw new Error(`no garment video ${name}`);
const logos = Object.fromEntries(
  (["black", "white", "color", "reversed"] as const).map((v) => [v, drawProductLogo(v)]),
);
const video = new GarmentVideo(garmentVideoScene(which), {
  ...garmentVideoOptions(which, logos),
  fonts: loadTestPrintFonts(),
});
const { fillFrames: F, assemblyFrames: A, seamFrames: S, revealFrames: R, holdFrames: H } = video.phases;

// prettier-ignore
const probed = JSON.parse(execFileSync("ffprobe", ["-v", "error", "-count_frames", "-select_streams", "v:0",
  "-show_entries", "stream=codec_name,width,height,avg_frame_rate,nb_read_frames,time_base:frame=pts",
  "-of", "json", mp4], { encoding: "utf8", maxBuffer: 64 << 20 })) as {
  streams: { codec_name: string; width: number; height: number; avg_frame_rate: string; nb_read_frames: string; time_base: string }[];
  frames: { pts: number }[];
};
const stream = probed.streams[0];
const [tbNum, tbDen] = stream.time_base.split("/").map(Number);
// Frame i at i / fps exactly: pts × tbNum × fps = i × tbDen, in integers.
const ptsOff = probed.frames.map((f, i) => f.pts * tbNum * which.fps - i * tbDen).filter((d) => d !== 0).length;
const silent = spawnSync("ffmpeg", ["-v", "error", "-i", mp4, "-f", "null", "-"], { encoding: "utf8" });

/** Frames at the boundaries: compared with their neighbours three frames off. */
const boundaries: Record<string, number> = {
  "last fill": F - 1,
  "assembly +5": F + 5,
  "first seam": F + A,
  "first card": F + A + S + R + H,
  ...(R > 0 ? { "reveal +5": F + A + S + 5 } : {}),
};
/** Frames that equal the finished picture: compared with it. */
const finished: Record<string, number> = {
  ...(R > 0 ? { "last reveal": F + A + S + R - 1 } : {}),
  "first hold": F + A + S + R,
  "last hold": F + A + S + R + H - 1,
};
const wanted = [...new Set([...Object.values(boundaries), ...Object.values(finished)])].sort((a, b) => a - b);
const size = video.width * video.height * 4;
// prettier-ignore
const decoded = execFileSync("ffmpeg", ["-v", "error", "-i", mp4,
  "-vf", `select='${wanted.map((i) => `eq(n\\,${i})`).join("+")}',format=rgba`, "-fps_mode", "passthrough",
  "-f", "rawvideo", "-"], { maxBuffer: size * wanted.length + 1024 });
const decodedAt = (i: number) => decoded.subarray(wanted.indexOf(i) * size, (wanted.indexOf(i) + 1) * size);

function psnr(a: Uint8Array | Uint8ClampedArray, b: Uint8Array | Uint8ClampedArray): number {
  let sum = 0;
  for (let k = 0; k < a.length; k += 4)
    for (let c = 0; c < 3; c++) {
      const d = a[k + c] - b[k + c];
      sum += d * d;
    }
  const mse = sum / ((a.length / 4) * 3);
  return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
}

const round = (v: number) => Math.round(v * 100) / 100;
/** Neighbours nearer than this to the frame itself (in the painted frames) are too alike to tell apart. */
const CLEAR_DB = 35;
const near = Object.entries(boundaries).map(([label, i]) => {
  const got = decodedAt(i);
  const own = video.frame(i).data;
  const neighbours = [i - 3, i + 3].flatMap((n) => {
    const painted = video.frame(n).data;
    const apart = psnr(own, painted);
    return apart < CLEAR_DB ? [{ frame: n, apart: round(apart), decoded: round(psnr(got, painted)) }] : [];
  });
  return { label, frame: i, self: round(psnr(got, own)), neighbours };
});
const whole = video.frame(F + A + S + R);
const same = Object.entries(finished).map(([label, i]) => ({
  label,
  frame: i,
  self: round(psnr(decodedAt(i), whole.data)),
}));

// The contact sheet: 16 frames of the file, evenly spaced, at a quarter size.
const step = Math.floor(video.frameCount / 16);
// prettier-ignore
execFileSync("ffmpeg", ["-v", "error", "-y", "-i", mp4, "-vf",
  `select='not(mod(n\\,${step}))',scale=${video.width / 4}:${video.height / 4},tile=4x4:padding=6:color=white`,
  "-frames:v", "1", join(screenshots, `garment-video-${name}-sheet.png`)]);

process.stdout.write(
  JSON.stringify({
    codec: stream.codec_name,
    width: stream.width,
    height: stream.height,
    avgFrameRate: stream.avg_frame_rate,
    readFrames: Number(stream.nb_read_frames),
    frameCount: video.frameCount,
    ptsOff,
    decodeMessages: silent.stderr,
    decodeStatus: silent.status,
    near,
    same,
  }),
);
