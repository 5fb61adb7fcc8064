// A stand-in for the web view's WebCodecs in the encoder's tests: an H.264
// encoder that answers configuration checks from a rule, encodes a frame into
// a few bytes naming its index on a later timer tick (so the queue fills as
// with a real encoder), and can fail, reorder its output or leave out the
// decoder configuration.
import type { WebCodecs } from "../config";

export type StubOptions = {
  /** Which configurations the encoder supports; a throw makes the check throw. Everything by default. */
  supports?: (config: VideoEncoderConfig) => boolean;
  /** The decoder configuration the first output carries; none when null. */
  description?: Uint8Array | null;
  /** Report this error instead of encoding the frame of that index. */
  failAt?: { frame: number; error: Error };
  /** Hand back frames 1 and 2 swapped. */
  swapSecondAndThird?: boolean;
  /** Frames encoded per timer tick. */
  perTick?: number;
};

export type StubRecord = {
  checked: VideoEncoderConfig[];
  configured: VideoEncoderConfig | null;
  /** For each encoded frame: whether a key frame was asked, its timestamp and duration. */
  frames: { keyFrame: boolean; timestamp: number; duration: number | null }[];
  framesClosed: number;
  largestQueue: number;
  closed: boolean;
};

type Pending = { index: number; keyFrame: boolean; timestamp: number };

export function stubCodecs(options: StubOptions = {}): { scope: WebCodecs; record: StubRecord } {
  const record: StubRecord = {
    checked: [],
    configured: null,
    frames: [],
    framesClosed: 0,
    largestQueue: 0,
    closed: false,
  };
  const description =
    options.description === undefined ? new Uint8Array([1, 0x42, 0xe0, 0x28, 0xff]) : options.description;

  class StubFrame {
    constructor(
      readonly data: Uint8Array,
      readonly init: VideoFrameBufferInit,
    ) {}
    close(): void {
      record.framesClosed++;
    }
  }

  class StubEncoder {
    static isConfigSupported(config: VideoEncoderConfig): Promise<VideoEncoderSupport> {
      record.checked.push(config);
      return Promise.resolve({ supported: (options.supports ?? (() => true))(config), config });
    }

    state: CodecState = "unconfigured";
    private queue: Pending[] = [];
    private timer: ReturnType<typeof setTimeout> | null = null;
    private sentDescription = false;
    private flushes: (() => void)[] = [];

    constructor(private readonly init: VideoEncoderInit) {}

    get encodeQueueSize(): number {
      return this.queue.length;
    }

    configure(config: VideoEncoderConfig): void {
      record.configured = config;
      this.state = "configured";
    }

    encode(frame: StubFrame, options?: VideoEncoderEncodeOptions): void {
      const keyFrame = options?.keyFrame ?? false;
      record.frames.push({ keyFrame, timestamp: frame.init.timestamp, duration: frame.init.duration ?? null });
      this.queue.push({ index: record.frames.length - 1, keyFrame, timestamp: frame.init.timestamp });
      record.largestQueue = Math.max(record.largestQueue, this.queue.length);
      this.timer ??= setTimeout(() => this.work(), 0);
    }

    flush(): Promise<void> {
      return new Promise((resolve, reject) => {
        this.flushes.push(() => (this.state === "closed" ? reject(new Error("closed")) : resolve()));
        this.timer ??= setTimeout(() => this.work(), 0);
      });
    }

    close(): void {
      this.state = "closed";
      record.closed = true;
      this.queue = [];
    }

    private work(): void {
      this.timer = null;
      let batch = this.queue.splice(0, options.perTick ?? 1);
      if (options.swapSecondAndThird && batch[0]?.index === 1) batch = [...batch, ...this.queue.splice(0, 1)].reverse();
      for (const pending of batch) {
        if (this.state === "closed") break;
        if (options.failAt?.frame === pending.index) {
          this.close();
          this.init.error(options.failAt.error as DOMException);
          break;
        }
        this.output(pending);
      }
      if (this.queue.length > 0) this.timer = setTimeout(() => this.work(), 0);
      else for (const done of this.flushes.splice(0)) done();
    }

    private output({ index, keyFrame, timestamp }: Pending): void {
      const bytes = new Uint8Array([0, 0, 0, 2, 0x65, index & 0xff]);
      const chunk = {
        type: keyFrame ? "key" : "delta",
        timestamp,
        byteLength: bytes.length,
        copyTo: (into: Uint8Array) => into.set(bytes),
      } as unknown as EncodedVideoChunk;
      const metadata = description && !this.sentDescription ? { decoderConfig: { codec: "avc1", description } } : {};
      this.sentDescription = true;
      this.init.output(chunk, metadata as EncodedVideoChunkMetadata);
    }
  }

  const scope = {
    VideoEncoder: StubEncoder as unknown as typeof VideoEncoder,
    VideoFrame: StubFrame as unknown as typeof VideoFrame,
  };
  return { scope, record };
}
