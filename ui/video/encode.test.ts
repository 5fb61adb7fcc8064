import { describe, expect, it } from "vitest";
import { findEncoderConfig, h264Codecs, startMediaStack } from "./config";
import { encodeH264, type EncodeInput } from "./encode";
import { EncodeCancelled, EncodeOutOfOrder, EncoderUnavailable } from "./errors";
import { findBox, readBoxes, readTrack, words } from "./testing/mp4-reader";
import { stubCodecs, type StubOptions } from "./testing/stub-codecs";

const W = 16;
const H = 8;

function input(change: Partial<EncodeInput> = {}): EncodeInput & { asked: number[] } {
  const asked: number[] = [];
  return {
    width: W,
    height: H,
    fps: 30,
    bitrate: 2_000_000,
    frameCount: 10,
    frame: (index) => (asked.push(index), new Uint8Array(W * H * 4).fill(index & 0xff)),
    asked,
    ...change,
  };
}

async function encode(change: Partial<EncodeInput> = {}, options: StubOptions = {}) {
  const { scope, record } = stubCodecs(options);
  const run = input(change);
  const outcome = await encodeH264(run, scope).then(
    (file) => ({ file, error: null }),
    (error: unknown) => ({ file: null, error }),
  );
  return { ...outcome, record, asked: run.asked };
}

const stts = (file: Uint8Array) => words(findBox(readBoxes(file), "moov/trak/mdia/minf/stbl/stts").body, 4);

describe("encodeH264", () => {
  it.each([
    [30, 450, 3000, 60, [[450, 3000]]],
    [24, 100, 3750, 48, [[100, 3750]]],
  ])("at %i fps, %i frames last %i units each with key frames every %i", async (fps, frameCount, delta, every) => {
    const progress: number[] = [];
    const { file, record } = await encode(
      { fps, frameCount, onProgress: (done) => progress.push(done) },
      { perTick: 4 },
    );
    const asked = record.frames.flatMap((f, i) => (f.keyFrame ? [i] : []));
    expect(asked).toEqual(Array.from({ length: Math.ceil(frameCount / every) }, (_, k) => k * every));
    expect(stts(file!)).toEqual([1, frameCount, delta]);
    const track = readTrack(file!);
    expect(track.samples.flatMap((s, i) => (s.key ? [i] : []))).toEqual(asked);
    expect(record.frames[3]).toMatchObject({ timestamp: Math.round(3_000_000 / fps), duration: Math.round(1e6 / fps) });
    expect(progress).toEqual(Array.from({ length: frameCount }, (_, i) => i + 1));
    expect([record.closed, record.framesClosed]).toEqual([true, frameCount]);
  });

  it("carries the encoder's decoder configuration and samples byte for byte, in the configured form", async () => {
    const description = new Uint8Array([1, 0x4d, 0x40, 0x28, 0xff, 0xe1, 0, 2, 0x67, 0x4d]);
    const { file, record } = await encode({ keyEvery: 4 }, { description });
    const track = readTrack(file!);
    expect(track.avcC).toEqual(description);
    expect(track.samples.map((s) => [...s.data])).toEqual(record.frames.map((_, i) => [0, 0, 0, 2, 0x65, i]));
    expect(track.samples.map((s) => s.key)).toEqual(record.frames.map((_, i) => i % 4 === 0));
    expect(record.configured).toMatchObject({
      codec: "avc1.640028",
      width: W,
      height: H,
      bitrate: 2_000_000,
      framerate: 30,
      avc: { format: "avc" },
      latencyMode: "quality",
    });
  });

  it("keeps at most 8 frames waiting in the encoder", async () => {
    const { file, record } = await encode({ frameCount: 60 });
    expect(file).not.toBeNull();
    expect(record.largestQueue).toBe(9); // the frame just handed over, before the loop waits
  });

  it("falls back from High to Main to Constrained Baseline, each with both bit-rate modes", async () => {
    const { file, record } = await encode(
      {},
      { supports: (c) => c.codec === "avc1.42E028" && c.bitrateMode === "variable" },
    );
    expect(file).not.toBeNull();
    expect(record.checked.map((c) => `${c.codec} ${c.bitrateMode} ${c.hardwareAcceleration}`)).toEqual([
      "avc1.640028 constant no-preference",
      "avc1.640028 variable no-preference",
      "avc1.4D0028 constant no-preference",
      "avc1.4D0028 variable no-preference",
      "avc1.42E028 constant no-preference",
      "avc1.42E028 variable no-preference",
    ]);
    expect(record.configured).toMatchObject({ codec: "avc1.42E028", bitrateMode: "variable" });
  });

  it("tries software encoders after every other choice, a throwing check counting as unsupported", async () => {
    const { scope, record } = stubCodecs({
      supports: (c) => {
        if (c.hardwareAcceleration === "no-preference") throw new TypeError("bad config");
        return c.codec === "avc1.4D0028";
      },
    });
    expect(await findEncoderConfig(W, H, 1e6, 30, scope)).toEqual({
      codec: "avc1.4D0028",
      hardwareAcceleration: "prefer-software",
      bitrateMode: "constant",
    });
    expect(record.checked).toHaveLength(6 + 3);
  });

  it.each<[string, StubOptions | null]>([
    ["no video encoder", null],
    ["no supported configuration", { supports: () => false }],
  ])("with %s, fails as unavailable before asking for a frame", async (_, options) => {
    const run = input();
    const scope = options ? stubCodecs(options).scope : { VideoFrame: stubCodecs().scope.VideoFrame };
    const error = await encodeH264(run, scope).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(EncoderUnavailable);
    expect(error).toMatchObject({ name: "EncoderUnavailable", message: "No H.264 encoder on this computer." });
    expect(run.asked).toEqual([]);
  });

  it("stops with EncodeCancelled before the next frame and closes the encoder", async () => {
    let asked = 0;
    const { file, error, record } = await encode({
      frameCount: 30,
      cancelled: () => asked >= 5,
      onProgress: (d) => (asked = d),
    });
    expect(error).toBeInstanceOf(EncodeCancelled);
    expect(error).toMatchObject({ name: "EncodeCancelled", message: "" });
    expect([file, record.frames.length, record.closed]).toEqual([null, 5, true]);
  });

  it("rethrows the encoder's error unchanged and closes the encoder", async () => {
    const failure = new Error("EncodingError: the GStreamer pipeline failed");
    const { error, record, asked } = await encode({ frameCount: 40 }, { failAt: { frame: 2, error: failure } });
    expect(error).toBe(failure);
    expect(record.closed).toBe(true);
    expect(asked.length).toBeLessThan(40);
  });

  it.each<[string, StubOptions, string, string]>([
    [
      "no decoder configuration",
      { description: null },
      "EncoderUnavailable",
      "The encoder gave no decoder configuration.",
    ],
    ["frames out of order", { swapSecondAndThird: true }, "EncodeOutOfOrder", "out of order"],
  ])("fails clearly on %s", async (_, options, name, message) => {
    const { file, error, record } = await encode({}, options);
    expect(file).toBeNull();
    expect(error).toMatchObject({ name, message: expect.stringContaining(message) as string });
    expect(record.closed).toBe(true);
  });

  it("refuses frames of the wrong size", async () => {
    const { error, record } = await encode({ frame: () => new Uint8Array(10) });
    expect(error).toMatchObject({ message: "encodeH264: frame 0 has 10 bytes, not 16 × 8 × 4" });
    expect(record.closed).toBe(true);
  });
});

describe("codec levels", () => {
  it.each([
    [1080, 1920, 30, "28"], // 8,160 macroblocks a frame: 244,800 a second
    [1080, 1920, 60, "2A"],
    [2048, 1024, 30, "28"], // exactly 245,760 a second
    [2048, 1024, 31, "2A"],
    [720, 1280, 60, "28"],
    [1090, 1920, 30, "2A"], // 69 × 120 macroblocks: a partial one counts whole
  ])("%i × %i at %i fps is level %s in every profile", (width, height, fps, level) => {
    expect(h264Codecs(width, height, fps)).toEqual([`avc1.6400${level}`, `avc1.4D00${level}`, `avc1.42E0${level}`]);
  });

  it("starts the media stack once, before the first check", async () => {
    const calls: string[] = [];
    const { scope, record } = stubCodecs({ supports: () => (calls.push(`check ${record.checked.length}`), true) });
    const withMedia = { ...scope, MediaSource: { isTypeSupported: (type: string) => (calls.push(type), true) } };
    await findEncoderConfig(W, H, 1e6, 30, withMedia);
    await findEncoderConfig(W, H, 1e6, 30, withMedia);
    startMediaStack(withMedia);
    expect(calls).toEqual(['video/mp4; codecs="avc1.42E01E"', "check 1", "check 2"]);
  });
});

it("EncodeOutOfOrder names itself", () => {
  expect(new EncodeOutOfOrder().name).toBe("EncodeOutOfOrder");
});
