// H.264 video in the web view (launch link "marrowlace:e2e-video"): 90
// generated frames of 1080 × 1920 are encoded with `encodeH264` at 30 and at
// 60 frames a second. The MP4 bytes go to the console as numbered base64
// lines, "e2e-video-bytes <check> <index> <text>", for the test to join and
// hand to ffprobe; each check answers the file's size, its line count and
// the configuration the encoder took.
import { encodeH264, findEncoderConfig } from "../../ui/video/index";
import { runWhenAsked } from "./support/report";

const WIDTH = 1080;
const HEIGHT = 1920;
const FRAMES = 90;
const BITRATE = 4_000_000;
const LINE = 48 * 1024;

/** A vertical gradient drifting down and a light square crossing it: every frame differs. */
function frame(t: number): Uint8Array {
  const pixels = new Uint32Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    const v = (y + t * 6) & 0xff;
    pixels.fill(0xff000000 | (v << 16) | ((255 - v) << 8) | ((v * 3) & 0xff), y * WIDTH, (y + 1) * WIDTH);
  }
  const left = (t * 10) % (WIDTH - 200);
  for (let y = 600; y < 800; y++) pixels.fill(0xffe0f0ff, y * WIDTH + left, y * WIDTH + left + 200);
  return new Uint8Array(pixels.buffer);
}

function base64(bytes: Uint8Array): string {
  let text = "";
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

async function video(name: string, fps: number) {
  const config = await findEncoderConfig(WIDTH, HEIGHT, BITRATE, fps);
  const file = await encodeH264({ width: WIDTH, height: HEIGHT, fps, bitrate: BITRATE, frameCount: FRAMES, frame });
  const text = base64(file);
  const lines = Math.ceil(text.length / LINE);
  for (let i = 0; i < lines; i++) console.log(`e2e-video-bytes ${name} ${i} ${text.slice(i * LINE, (i + 1) * LINE)}`);
  return { bytes: file.length, lines, config };
}

void runWhenAsked("video", async () => ({
  fps30: () => video("fps30", 30),
  fps60: () => video("fps60", 60),
}));
