// The encoded samples of one video, kept in one growing buffer: each chunk is
// copied once, straight into its place, and the samples handed to the muxer
// are views into that buffer. A video's samples can reach hundreds of
// megabytes, so no per-sample arrays are kept and the growth is by half
// (not doubling) to keep the spare room small.
import { MAX_UINT32, TOO_LARGE, type Sample } from "./mux";

const FIRST_CAPACITY = 1 << 20;
/** Room left for the file's boxes in front of the media data. */
const BOX_ROOM = 1 << 20;

export class SampleBuffer {
  private bytes = new Uint8Array(0);
  private readonly sizes: number[] = [];
  private readonly keys: boolean[] = [];
  private readonly durations: number[] = [];
  private length = 0;

  /** The bytes the samples hold. */
  get byteLength(): number {
    return this.length;
  }

  /** The bytes the buffer holds room for. */
  get capacity(): number {
    return this.bytes.length;
  }

  /**
   * Adds one sample of `size` bytes, which `write` copies into the view it is
   * given. Refuses a sample that would take the video past what one MP4 file
   * holds, before allocating for it.
   */
  append(size: number, write: (into: Uint8Array) => void, key: boolean, duration: number): void {
    const end = this.length + size;
    if (end > MAX_UINT32 - BOX_ROOM) throw new RangeError(TOO_LARGE);
    if (end > this.bytes.length) {
      const grown = new Uint8Array(Math.max(end, FIRST_CAPACITY, Math.floor(this.bytes.length * 1.5)));
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    write(this.bytes.subarray(this.length, end));
    this.length = end;
    this.sizes.push(size);
    this.keys.push(key);
    this.durations.push(duration);
  }

  /** The samples in the order they were added, their data views into the buffer. */
  samples(): Sample[] {
    let at = 0;
    return this.sizes.map((size, i) => {
      const data = this.bytes.subarray(at, at + size);
      at += size;
      return { data, key: this.keys[i], duration: this.durations[i] };
    });
  }
}
