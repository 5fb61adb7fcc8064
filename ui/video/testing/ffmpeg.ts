// FFmpeg as the tests' oracle for written MP4 files: ffprobe reads the
// stream, ffmpeg decodes it and hashes each decoded frame, and libx264 makes
// reference streams. A test tool only, run as a separate program.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** Null when ffmpeg and ffprobe are there; else the reason, printed so that a skip never passes unseen. */
export function ffmpegMissing(): string | null {
  const there = ["ffmpeg", "ffprobe"].every((tool) => spawnSync(tool, ["-version"]).status === 0);
  if (there) return null;
  const reason = "ffmpeg is missing: install Debian's ffmpeg (tools/apt-packages.txt lists it)";
  console.warn(`skipped: ${reason}`);
  return reason;
}

let folder: string | undefined;

/** Writes bytes to a fresh file in this run's temporary folder and gives its path. */
export function writeTemp(name: string, bytes: Uint8Array): string {
  folder ??= mkdtempSync(join(tmpdir(), "marrowlace-video-"));
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return path;
}

/** A path in this run's temporary folder. */
export function tempPath(name: string): string {
  folder ??= mkdtempSync(join(tmpdir(), "marrowlace-video-"));
  return join(folder, name);
}

const run = (command: string, args: readonly string[]) =>
  execFileSync(command, args, { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "pipe"] });

export type Probe = {
  codec: string;
  profile: string;
  /** The level times ten: 40 for 4.0, 42 for 4.2. */
  level: number;
  width: number;
  height: number;
  frames: number;
  /** The indices of the key frames, in decoding order. */
  keyFrames: number[];
};

/** What ffprobe reads from the file's first video stream, its frames' key flags included. */
export function probe(path: string): Probe {
  // prettier-ignore
  const read = JSON.parse(run("ffprobe", [
    "-v", "error", "-select_streams", "v:0", "-of", "json",
    "-show_entries", "stream=codec_name,profile,level,width,height,nb_frames:frame=key_frame", path,
  ])) as {
    streams: { codec_name: string; profile: string; level: number; width: number; height: number; nb_frames: string }[];
    frames: { key_frame: number }[];
  };
  const s = read.streams[0];
  return {
    codec: s.codec_name,
    profile: s.profile,
    level: s.level,
    width: s.width,
    height: s.height,
    frames: Number(s.nb_frames),
    keyFrames: read.frames.flatMap((frame, i) => (frame.key_frame === 1 ? [i] : [])),
  };
}

/**
 * Decodes the whole file: one line per decoded frame (stream, timestamps,
 * size and the MD5 of its pixels) and what ffmpeg reported, empty for a sound
 * file.
 */
export function decodeFrames(path: string): { hashes: string[]; messages: string } {
  const result = spawnSync("ffmpeg", ["-v", "error", "-i", path, "-f", "framemd5", "-"], {
    encoding: "utf8",
    maxBuffer: 64 << 20,
  });
  if (result.status !== 0) throw new Error(`ffmpeg could not decode ${path}: ${result.stderr}`);
  const hashes = result.stdout.split("\n").filter((line) => line && !line.startsWith("#software"));
  return { hashes, messages: result.stderr };
}

/**
 * A Baseline H.264 stream from libx264 in an MP4 file made by ffmpeg's own
 * muxer: a moving test picture, no B-frames, a key frame every `keyEvery`
 * frames, timescale 90,000.
 */
export function referenceVideo(name: string, width: number, height: number, frames: number, keyEvery: number): string {
  const path = tempPath(name);
  // prettier-ignore
  run("ffmpeg", [
    "-v", "error", "-y", "-f", "lavfi", "-i", `testsrc2=size=${width}x${height}:rate=30`,
    "-frames:v", String(frames), "-c:v", "libx264", "-profile:v", "baseline", "-bf", "0", "-g", String(keyEvery),
    "-pix_fmt", "yuv420p", "-video_track_timescale", "90000", path,
  ]);
  return path;
}
