// Encoding RGBA frames into an MP4 file with the web view's H.264 encoder.
// Memory stays bounded: at most QUEUE_LIMIT frames wait in the encoder, and
// the encoded samples go into one growing buffer.
import { findEncoderConfig, type WebCodecs } from "./config";
import { EncodeCancelled, EncodeOutOfOrder, EncoderUnavailable, NO_DECODER_CONFIGURATION, NO_ENCODER } from "./errors";
import { muxMp4 } from "./mux";
import { SampleBuffer } from "./sample-buffer";

export const TIMESCALE = 90_000;
export const QUEUE_LIMIT = 8;

export type EncodeInput = {
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  /** Bits a second. */
  readonly bitrate: number;
  readonly frameCount: number;
  /** The RGBA bytes (width × height × 4) of frame `index`. */
  readonly frame: (index: number) => Uint8Array | Promise<Uint8Array>;
  readonly onProgress?: (done: number, total: number) => void;
  readonly cancelled?: () => boolean;
  /** Frames between key frames; 2 × fps by default. */
  readonly keyEvery?: number;
};

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function copyOf(source: AllowSharedBufferSource): Uint8Array {
  const view = ArrayBuffer.isView(source)
    ? new Uint8Array(source.buffer, source.byteOffset, source.byteLength)
    : new Uint8Array(source);
  return view.slice();
}

/** The encoder's outputs: samples, the decoder configuration and the first failure. */
class Collected {
  readonly samples = new SampleBuffer();
  description: Uint8Array | null = null;
  failure: { error: unknown } | null = null;
  private lastTimestamp = -Infinity;

  constructor(private readonly sampleDuration: number) {}

  take(chunk: EncodedVideoChunk, metadata?: EncodedVideoChunkMetadata): void {
    if (this.failure) return;
    try {
      if (chunk.timestamp < this.lastTimestamp) throw new EncodeOutOfOrder();
      this.lastTimestamp = chunk.timestamp;
      this.samples.append(chunk.byteLength, (into) => chunk.copyTo(into), chunk.type === "key", this.sampleDuration);
      const description = metadata?.decoderConfig?.description;
      if (!this.description && description) this.description = copyOf(description);
    } catch (error) {
      this.fail(error);
    }
  }

  fail(error: unknown): void {
    this.failure ??= { error };
  }

  throwFailure(): void {
    if (this.failure) throw this.failure.error;
  }
}

function checkInput({ width, height, fps, frameCount, keyEvery }: EncodeInput): void {
  if (!(fps > 0) || !Number.isFinite(fps)) throw new RangeError(`encodeH264: fps ${fps} is not positive`);
  if (!Number.isInteger(frameCount) || frameCount < 1) {
    throw new RangeError(`encodeH264: the frame count ${frameCount} is not a whole number of at least 1`);
  }
  if (!Number.isInteger(width) || !Number.isInteger(height) || width < 1 || height < 1) {
    throw new RangeError(`encodeH264: the size ${width} × ${height} is not whole pixels`);
  }
  if (keyEvery !== undefined && (!Number.isInteger(keyEvery) || keyEvery < 1)) {
    throw new RangeError(`encodeH264: keyEvery ${keyEvery} is not a whole number of at least 1`);
  }
}

/** The MP4 file of `input.frameCount` frames, encoded as H.264. */
export async function encodeH264(
  input: EncodeInput,
  scope: WebCodecs = globalThis as unknown as WebCodecs,
): Promise<Uint8Array> {
  checkInput(input);
  const { width, height, fps, bitrate, frameCount } = input;
  const choice = await findEncoderConfig(width, height, bitrate, fps, scope);
  if (!choice || !scope.VideoEncoder) throw new EncoderUnavailable(NO_ENCODER);
  const keyEvery = input.keyEvery ?? Math.max(1, Math.round(2 * fps));
  const collected = new Collected(Math.round(TIMESCALE / fps));
  const encoder = new scope.VideoEncoder({
    output: (chunk, metadata) => collected.take(chunk, metadata),
    error: (error) => collected.fail(error),
  });
  try {
    encoder.configure({
      ...choice,
      width,
      height,
      bitrate,
      framerate: fps,
      avc: { format: "avc" },
      latencyMode: "quality",
    });
    for (let t = 0; t < frameCount; t++) {
      if (input.cancelled?.()) throw new EncodeCancelled();
      collected.throwFailure();
      const rgba = await input.frame(t);
      if (rgba.length !== width * height * 4) {
        throw new RangeError(`encodeH264: frame ${t} has ${rgba.length} bytes, not ${width} × ${height} × 4`);
      }
      const frame = new scope.VideoFrame(rgba, {
        format: "RGBA",
        codedWidth: width,
        codedHeight: height,
        timestamp: Math.round((t * 1_000_000) / fps),
        duration: Math.round(1_000_000 / fps),
      });
      try {
        encoder.encode(frame, { keyFrame: t % keyEvery === 0 });
      } finally {
        frame.close();
      }
      while (encoder.encodeQueueSize > QUEUE_LIMIT && !collected.failure) await wait(1);
      input.onProgress?.(t + 1, frameCount);
    }
    try {
      await encoder.flush();
    } catch (error) {
      collected.fail(error);
    }
    if (input.cancelled?.()) throw new EncodeCancelled();
  } finally {
    if (encoder.state !== "closed") encoder.close();
  }
  collected.throwFailure();
  if (!collected.description) throw new EncoderUnavailable(NO_DECODER_CONFIGURATION);
  return muxMp4({
    width,
    height,
    timescale: TIMESCALE,
    avcC: collected.description,
    samples: collected.samples.samples(),
  });
}
