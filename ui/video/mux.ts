// The MP4 writer: one H.264/AVC video track, the movie box before the media
// data and every sample in one chunk, so a player can start and seek before
// it has read the whole file. All sizes, the chunk offset and the durations
// are 32-bit fields: input that would not fit is refused before any byte of
// the file is made.
import { BoxWriter } from "./box-writer";

export type Sample = {
  /** The encoded bytes of one frame, NAL units with 4-byte length prefixes. */
  readonly data: Uint8Array;
  readonly key: boolean;
  /** In timescale units. */
  readonly duration: number;
};

export type MuxInput = {
  readonly width: number;
  readonly height: number;
  readonly timescale: number;
  /** The AVC decoder configuration record, written into the sample entry unchanged. */
  readonly avcC: Uint8Array;
  /** In output order, which is presentation order (no composition offsets are written). */
  readonly samples: readonly Sample[];
};

/** The largest value of a 32-bit size, offset or duration field. */
export const MAX_UINT32 = 0xffff_ffff;
export const TOO_LARGE = "muxMp4: the video passes 4 GiB, more than an MP4 file with 32-bit sizes holds";

const UNITY_MATRIX = [0x0001_0000, 0, 0, 0, 0x0001_0000, 0, 0, 0, 0x4000_0000];
const MDAT_HEADER = 8;

type SampleTable = {
  readonly duration: number;
  readonly runs: readonly [count: number, delta: number][];
  readonly keys: readonly number[];
  readonly sizes: readonly number[];
};

function isUint(value: number, max: number): boolean {
  return Number.isInteger(value) && value >= 0 && value <= max;
}

function checkInput({ width, height, timescale, avcC, samples }: MuxInput): void {
  if (samples.length === 0) throw new RangeError("muxMp4: no samples");
  if (avcC.length === 0) throw new RangeError("muxMp4: no avcC");
  if (!isUint(width, 0xffff) || !isUint(height, 0xffff) || width === 0 || height === 0) {
    throw new RangeError(`muxMp4: the size ${width} × ${height} is not 1 to 65,535 pixels a side`);
  }
  if (!isUint(timescale, MAX_UINT32) || timescale === 0) {
    throw new RangeError(`muxMp4: the timescale ${timescale} is not a whole number from 1 to 2³² − 1`);
  }
  if (!samples.every((s) => isUint(s.duration, MAX_UINT32))) {
    throw new RangeError("muxMp4: a sample duration is not a whole number from 0 to 2³² − 1");
  }
}

function sampleTable(samples: readonly Sample[]): SampleTable {
  const runs: [number, number][] = [];
  const keys: number[] = [];
  let duration = 0;
  samples.forEach((sample, i) => {
    duration += sample.duration;
    const last = runs[runs.length - 1];
    if (last && last[1] === sample.duration) last[0]++;
    else runs.push([1, sample.duration]);
    if (sample.key) keys.push(i + 1);
  });
  if (duration > MAX_UINT32) throw new RangeError("muxMp4: the video is longer than a 32-bit duration holds");
  return { duration, runs, keys, sizes: samples.map((s) => s.data.length) };
}

function fileType(): Uint8Array {
  const w = new BoxWriter();
  w.box("ftyp", () => {
    w.ascii("isom");
    w.u32(512);
    w.ascii("isomiso2avc1mp41");
  });
  return w.result();
}

function sampleEntry(w: BoxWriter, { width, height, avcC }: MuxInput): void {
  w.box("avc1", () => {
    w.zeros(6);
    w.u16(1); // data reference index
    w.zeros(16);
    w.u16(width);
    w.u16(height);
    w.u32s([0x0048_0000, 0x0048_0000, 0]);
    w.u16(1); // frame count
    w.zeros(32); // compressor name
    w.u16(0x0018);
    w.u16(0xffff);
    w.box("avcC", () => w.bytesOf(avcC));
  });
}

function sampleTableBox(w: BoxWriter, input: MuxInput, table: SampleTable, chunkOffset: number): void {
  w.box("stbl", () => {
    w.box("stsd", () => (w.u32(1), sampleEntry(w, input)), 0);
    w.box("stts", () => (w.u32(table.runs.length), table.runs.forEach((run) => w.u32s(run))), 0);
    w.box("stss", () => (w.u32(table.keys.length), w.u32s(table.keys)), 0);
    w.box("stsc", () => w.u32s([1, 1, input.samples.length, 1]), 0);
    w.box("stsz", () => (w.u32s([0, table.sizes.length]), w.u32s(table.sizes)), 0);
    w.box("stco", () => w.u32s([1, chunkOffset]), 0);
  });
}

function movie(input: MuxInput, table: SampleTable, chunkOffset: number): Uint8Array {
  const { timescale, width, height } = input;
  const w = new BoxWriter();
  w.box("moov", () => {
    w.box(
      "mvhd",
      () => {
        w.u32s([0, 0, timescale, table.duration, 0x0001_0000]);
        w.u16(0x0100);
        w.zeros(10);
        w.u32s(UNITY_MATRIX);
        w.zeros(24);
        w.u32(2); // next track id
      },
      0,
    );
    w.box("trak", () => {
      w.box(
        "tkhd",
        () => {
          w.u32s([0, 0, 1, 0, table.duration]);
          w.zeros(8); // reserved
          w.zeros(8); // layer, alternate group, volume, reserved: all 0
          w.u32s(UNITY_MATRIX);
          w.u32s([width * 0x1_0000, height * 0x1_0000]);
        },
        3,
      );
      w.box("mdia", () => {
        w.box("mdhd", () => (w.u32s([0, 0, timescale, table.duration]), w.u16(0x55c4), w.u16(0)), 0);
        w.box("hdlr", () => (w.u32(0), w.ascii("vide"), w.zeros(12), w.ascii("VideoHandler\0")), 0);
        w.box("minf", () => {
          w.box("vmhd", () => w.zeros(8), 1);
          w.box("dinf", () => w.box("dref", () => (w.u32(1), w.box("url ", () => {}, 1)), 0));
          sampleTableBox(w, input, table, chunkOffset);
        });
      });
    });
  });
  return w.result();
}

/** The MP4 file of one H.264 track holding `input.samples`. */
export function muxMp4(input: MuxInput): Uint8Array {
  checkInput(input);
  const table = sampleTable(input.samples);
  const mediaBytes = table.sizes.reduce((sum, size) => sum + size, 0);
  if (MDAT_HEADER + mediaBytes > MAX_UINT32) throw new RangeError(TOO_LARGE);
  const ftyp = fileType();
  // The chunk offset's value does not change the movie box's size: build it
  // once to learn that size, then again with the real offset.
  const chunkOffset = ftyp.length + movie(input, table, 0).length + MDAT_HEADER;
  if (chunkOffset + mediaBytes > MAX_UINT32) throw new RangeError(TOO_LARGE);
  const moov = movie(input, table, chunkOffset);

  const file = new Uint8Array(chunkOffset + mediaBytes);
  file.set(ftyp, 0);
  file.set(moov, ftyp.length);
  const view = new DataView(file.buffer);
  view.setUint32(chunkOffset - MDAT_HEADER, MDAT_HEADER + mediaBytes);
  file.set([0x6d, 0x64, 0x61, 0x74], chunkOffset - 4); // "mdat"
  let at = chunkOffset;
  for (const sample of input.samples) {
    file.set(sample.data, at);
    at += sample.data.length;
  }
  return file;
}
