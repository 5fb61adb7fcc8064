// The writer against FFmpeg: a stream libx264 made, taken out of ffmpeg's own
// MP4 file and written again by `muxMp4`, decodes to the same frames.
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { muxMp4 } from "./mux";
import { decodeFrames, ffmpegMissing, probe, referenceVideo, writeTemp } from "./testing/ffmpeg";
import { readTrack } from "./testing/mp4-reader";

describe.skipIf(ffmpegMissing())("muxMp4 against ffmpeg", () => {
  it.each([
    ["a 320 × 240 stream with key frames every 30", 320, 240, 75, 30],
    ["an odd-sized stream with one key frame", 90, 62, 20, 250],
  ])("re-muxes %s into a file that decodes to the same frames", (_, width, height, frames, keyEvery) => {
    const source = referenceVideo(`reference-${width}.mp4`, width, height, frames, keyEvery);
    const track = readTrack(readFileSync(source));
    expect(track.samples).toHaveLength(frames);
    const ours = writeTemp(`ours-${width}.mp4`, muxMp4(track));

    const decoded = decodeFrames(ours);
    expect(decoded.hashes).toEqual(decodeFrames(source).hashes);
    expect(decoded.hashes.filter((line) => !line.startsWith("#"))).toHaveLength(frames);
    expect(decoded.messages).toBe("");
    const keyFrames = Array.from({ length: Math.ceil(frames / keyEvery) }, (_, k) => k * keyEvery);
    expect(probe(ours)).toEqual({
      codec: "h264",
      profile: "Constrained Baseline",
      level: expect.any(Number) as number,
      width,
      height,
      frames,
      keyFrames,
    });
  });
});
