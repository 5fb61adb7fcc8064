/** The audio-worklet processor's registered name. */
export const MIC_TAP = "marrowlace-mic-tap";

/** Samples a chunk at a sample rate: about 100 ms, never fewer than 128. */
export const chunkLength = (sampleRate: number): number => Math.max(128, Math.round(sampleRate * 0.1));

/** The 16-bit range the recogniser expects; samples are not clamped. */
const SCALE = 32768;

/**
 * Fills chunks of a fixed length with scaled samples and hands each full
 * chunk over; a chunk handed over is never touched again.
 */
export class ChunkBatcher {
  private chunk: Float32Array;
  private filled = 0;

  constructor(
    private readonly length: number,
    private readonly post: (chunk: Float32Array) => void,
  ) {
    this.chunk = new Float32Array(length);
  }

  push(input: Float32Array): void {
    for (let at = 0; at < input.length; ) {
      const take = Math.min(input.length - at, this.length - this.filled);
      for (let i = 0; i < take; i++) this.chunk[this.filled + i] = input[at + i] * SCALE;
      this.filled += take;
      at += take;
      if (this.filled === this.length) {
        const full = this.chunk;
        this.chunk = new Float32Array(this.length);
        this.filled = 0;
        this.post(full);
      }
    }
  }
}

/** What the audio-worklet global scope offers the processor. */
export interface WorkletScope {
  readonly sampleRate: number;
  readonly AudioWorkletProcessor: new () => { readonly port: MessagePort };
  registerProcessor(name: string, processor: new () => unknown): void;
}

/** Registers the processor that batches the microphone's channel 0 and posts each chunk, transferred. */
export function registerMicTap(scope: WorkletScope): void {
  class MarrowlaceMicTap extends scope.AudioWorkletProcessor {
    private readonly batcher = new ChunkBatcher(chunkLength(scope.sampleRate), (chunk) =>
      this.port.postMessage(chunk, [chunk.buffer]),
    );

    process(inputs: Float32Array[][]): boolean {
      const channel = inputs[0]?.[0];
      if (channel) this.batcher.push(channel);
      return true;
    }
  }
  scope.registerProcessor(MIC_TAP, MarrowlaceMicTap);
}
