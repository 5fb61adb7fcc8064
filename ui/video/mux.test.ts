import { describe, expect, it } from "vitest";
import { muxMp4, type MuxInput } from "./mux";
import { SampleBuffer } from "./sample-buffer";
import { findBox, readBoxes, readTrack, words, type Box } from "./testing/mp4-reader";

const AVCC = new Uint8Array([
  1, 0x64, 0x00, 0x28, 0xff, 0xe1, 0x00, 0x04, 0x67, 0x64, 0x00, 0x28, 0x01, 0x00, 0x02, 0x68, 0xee,
]);
const bytes = (length: number, fill: number) => new Uint8Array(length).fill(fill);

/** Three samples of 100, 50 and 50 bytes, the first a key frame, at 30 fps. */
const INPUT: MuxInput = {
  width: 1080,
  height: 1920,
  timescale: 90_000,
  avcC: AVCC,
  samples: [
    { data: bytes(100, 1), key: true, duration: 3000 },
    { data: bytes(50, 2), key: false, duration: 3000 },
    { data: bytes(50, 3), key: false, duration: 3000 },
  ],
};

const UNITY = [0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000];
const ascii = (body: Uint8Array, from: number, to: number) => String.fromCharCode(...body.subarray(from, to));
const header = (box: Box) => [box.body[0], (box.body[1] << 16) | (box.body[2] << 8) | box.body[3]];
const zero = (n: number) => Array<number>(n).fill(0);

describe("muxMp4", () => {
  const file = muxMp4(INPUT);
  const boxes = readBoxes(file);
  const box = (path: string) => findBox(boxes, path);
  const stbl = "moov/trak/mdia/minf/stbl";

  it("lays out ftyp, moov and mdat, each box holding its children in order", () => {
    const tree = (list: Box[]): unknown[] => list.map((b) => (b.children.length ? [b.type, tree(b.children)] : b.type));
    expect(tree(boxes)).toEqual([
      "ftyp",
      [
        "moov",
        [
          "mvhd",
          [
            "trak",
            [
              "tkhd",
              [
                "mdia",
                [
                  "mdhd",
                  "hdlr",
                  [
                    "minf",
                    [
                      "vmhd",
                      ["dinf", [["dref", ["url "]]]],
                      ["stbl", [["stsd", [["avc1", ["avcC"]]]], "stts", "stss", "stsc", "stsz", "stco"]],
                    ],
                  ],
                ],
              ],
            ],
          ],
        ],
      ],
      "mdat",
    ]);
    expect(boxes[boxes.length - 1].start + boxes[boxes.length - 1].size).toBe(file.length);
  });

  it("writes the file type", () => {
    const { body } = box("ftyp");
    expect(ascii(body, 0, 4)).toBe("isom");
    expect(words(body, 4)[0]).toBe(512);
    expect(ascii(body, 8, body.length)).toBe("isomiso2avc1mp41");
  });

  it("writes the movie and track headers with the summed duration", () => {
    const mvhd = box("moov/mvhd");
    expect(header(mvhd)).toEqual([0, 0]);
    const mv = mvhd.body.subarray(4);
    expect(words(mv).slice(0, 5)).toEqual([0, 0, 90_000, 9000, 0x10000]);
    expect([...mv.subarray(20, 32)]).toEqual([0x01, 0x00, ...zero(10)]);
    expect(words(mv, 32)).toEqual([...UNITY, ...zero(6), 2]);

    const tkhd = box("moov/trak/tkhd");
    expect(header(tkhd)).toEqual([0, 3]);
    expect(words(tkhd.body, 4)).toEqual([0, 0, 1, 0, 9000, 0, 0, 0, 0, ...UNITY, 1080 * 65536, 1920 * 65536]);
  });

  it("writes the media header, handler and video media header", () => {
    const mdhd = box("moov/trak/mdia/mdhd");
    expect(header(mdhd)).toEqual([0, 0]);
    expect(words(mdhd.body, 4)).toEqual([0, 0, 90_000, 9000, 0x55c40000]);
    const hdlr = box("moov/trak/mdia/hdlr");
    expect(header(hdlr)).toEqual([0, 0]);
    expect(words(hdlr.body, 4)[0]).toBe(0);
    expect(ascii(hdlr.body, 8, 12)).toBe("vide");
    expect([...hdlr.body.subarray(12, 24)]).toEqual(zero(12));
    expect(ascii(hdlr.body, 24, hdlr.body.length)).toBe("VideoHandler\0");
    const vmhd = box("moov/trak/mdia/minf/vmhd");
    expect([...vmhd.body]).toEqual([0, 0, 0, 1, ...zero(8)]);
  });

  it("points the data reference at this file", () => {
    const dref = box("moov/trak/mdia/minf/dinf/dref");
    expect(words(dref.body)).toEqual([0, 1, 12, 0x75726c20, 1]);
  });

  it("writes the sample entry with the decoder configuration byte for byte", () => {
    const stsd = box(`${stbl}/stsd`);
    expect(words(stsd.body).slice(0, 2)).toEqual([0, 1]);
    const avc1 = box(`${stbl}/stsd/avc1`);
    const fields = avc1.body.subarray(0, 78);
    const view = new DataView(fields.buffer, fields.byteOffset);
    expect([...fields.subarray(0, 6)]).toEqual(zero(6));
    expect(view.getUint16(6)).toBe(1);
    expect([...fields.subarray(8, 24)]).toEqual(zero(16));
    expect([view.getUint16(24), view.getUint16(26)]).toEqual([1080, 1920]);
    expect(words(fields.subarray(28, 40))).toEqual([0x480000, 0x480000, 0]);
    expect(view.getUint16(40)).toBe(1);
    expect([...fields.subarray(42, 74)]).toEqual(zero(32));
    expect([view.getUint16(74), view.getUint16(76)]).toEqual([0x18, 0xffff]);
    expect(box(`${stbl}/stsd/avc1/avcC`).body).toEqual(AVCC);
  });

  it("writes the sample table: runs of durations, key samples, one chunk, sizes and the chunk offset", () => {
    expect(words(box(`${stbl}/stts`).body)).toEqual([0, 1, 3, 3000]);
    expect(words(box(`${stbl}/stss`).body)).toEqual([0, 1, 1]);
    expect(words(box(`${stbl}/stsc`).body)).toEqual([0, 1, 1, 3, 1]);
    expect(words(box(`${stbl}/stsz`).body)).toEqual([0, 0, 3, 100, 50, 50]);
    const offset = box("ftyp").size + box("moov").size + 8;
    expect(words(box(`${stbl}/stco`).body)).toEqual([0, 1, offset]);
    expect(box("mdat").size).toBe(208);
    expect(box("mdat").start + 8).toBe(offset);
    expect([file[offset], file[offset + 100], file[offset + 150], file[offset + 199]]).toEqual([1, 2, 3, 3]);
  });

  it("reads back as its input", () => {
    expect(readTrack(file)).toEqual(INPUT);
  });

  it("writes one stts entry per run of equal durations and every key sample", () => {
    const samples = [3000, 3000, 3003, 3003, 3003, 3000].map((duration, i) => ({
      data: bytes(4, i),
      key: i % 3 === 0,
      duration,
    }));
    const track = readBoxes(muxMp4({ ...INPUT, samples }));
    expect(words(findBox(track, `${stbl}/stts`).body)).toEqual([0, 3, 2, 3000, 3, 3003, 1, 3000]);
    expect(words(findBox(track, `${stbl}/stss`).body)).toEqual([0, 2, 1, 4]);
  });

  it.each<[string, Partial<MuxInput>, string]>([
    ["no samples", { samples: [] }, "muxMp4: no samples"],
    ["no avcC", { avcC: new Uint8Array(0) }, "muxMp4: no avcC"],
    ["a width past 16 bits", { width: 65536 }, "not 1 to 65,535 pixels a side"],
    ["a fractional height", { height: 10.5 }, "not 1 to 65,535 pixels a side"],
    ["a zero timescale", { timescale: 0 }, "timescale 0"],
    ["a negative duration", { samples: [{ data: bytes(1, 0), key: true, duration: -1 }] }, "sample duration"],
    [
      "durations past 32 bits",
      { samples: [2 ** 31, 2 ** 31].map((duration) => ({ data: bytes(1, 0), key: true, duration })) },
      "32-bit duration",
    ],
  ])("refuses %s", (_, change, message) => {
    expect(() => muxMp4({ ...INPUT, ...change })).toThrow(message);
  });

  it("refuses media data past 4 GiB before making the file", () => {
    // 65 views of one 64 MiB buffer: 4.06 GiB of samples held in 64 MiB.
    const block = new Uint8Array(64 * 2 ** 20);
    const samples = Array.from({ length: 65 }, () => ({ data: block, key: true, duration: 3000 }));
    expect(() => muxMp4({ ...INPUT, samples })).toThrow(/passes 4 GiB/);
    // Media data that fits where the boxes in front of it do not.
    const nearly = [
      ...samples.slice(0, 63),
      { data: block.subarray(0, 2 ** 32 - 1 - 8 - 63 * block.length - 10), key: false, duration: 3000 },
    ];
    expect(() => muxMp4({ ...INPUT, samples: nearly })).toThrow(/passes 4 GiB/);
  });
});

describe("SampleBuffer", () => {
  it("keeps every sample in one buffer that grows by half, each sample a view of its bytes", () => {
    const buffer = new SampleBuffer();
    let expected = 0;
    let spare = 0;
    for (let i = 0; i < 4000; i++) {
      const size = 1000 + (i % 7) * 3000;
      buffer.append(size, (into) => into.fill(i & 0xff), i % 60 === 0, 3000);
      expected += size;
      if (buffer.capacity > 2 ** 20) spare = Math.max(spare, buffer.capacity / buffer.byteLength);
    }
    expect(buffer.byteLength).toBe(expected);
    expect(spare).toBeLessThanOrEqual(1.5);
    const samples = buffer.samples();
    expect(samples).toHaveLength(4000);
    expect(new Set(samples.map((s) => s.data.buffer)).size).toBe(1);
    const wrong = samples.filter(
      (s, i) =>
        s.data.length !== 1000 + (i % 7) * 3000 ||
        s.data[0] !== (i & 0xff) ||
        s.data[s.data.length - 1] !== (i & 0xff) ||
        s.key !== (i % 60 === 0),
    );
    expect(wrong).toEqual([]);
  });

  it("refuses a sample that would take the video past 4 GiB before allocating for it", () => {
    const buffer = new SampleBuffer();
    buffer.append(10, (into) => into.fill(1), true, 3000);
    let written = false;
    expect(() => buffer.append(2 ** 32 - 10, () => (written = true), false, 3000)).toThrow(/passes 4 GiB/);
    expect([written, buffer.byteLength, buffer.samples().length]).toEqual([false, 10, 1]);
  });
});
