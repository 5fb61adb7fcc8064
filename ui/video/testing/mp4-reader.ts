// A reader of the MP4 files the tests check: the box tree, with each box's
// body, and the one video track's samples resolved through its sample table
// (any number of chunks, 32- or 64-bit chunk offsets), so files written by
// other muxers can be read too.
import type { MuxInput, Sample } from "../mux";

export type Box = {
  readonly type: string;
  /** The file offset of the box's first byte. */
  readonly start: number;
  readonly size: number;
  /** The bytes after the header (after version and flags for a full box). */
  readonly body: Uint8Array;
  readonly children: Box[];
};

/** Boxes holding only boxes, and where their children start in the body. */
const CONTAINERS: Record<string, number> = {
  moov: 0,
  trak: 0,
  mdia: 0,
  minf: 0,
  dinf: 0,
  stbl: 0,
  edts: 0,
  stsd: 8, // version, flags and entry count first
  dref: 8,
  avc1: 78, // the visual sample entry's fields first
};

export function readBoxes(file: Uint8Array, from = 0, to = file.length): Box[] {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  const boxes: Box[] = [];
  for (let at = from; at < to; ) {
    let size = view.getUint32(at);
    let header = 8;
    if (size === 1) {
      size = Number(view.getBigUint64(at + 8));
      header = 16;
    } else if (size === 0) size = to - at;
    if (size < header || at + size > to) throw new Error(`box at ${at} of size ${size} runs past ${to}`);
    const type = String.fromCharCode(...file.subarray(at + 4, at + 8));
    const bodyStart = at + header;
    const skip = CONTAINERS[type];
    boxes.push({
      type,
      start: at,
      size,
      body: file.subarray(bodyStart, at + size),
      children: skip === undefined ? [] : readBoxes(file, bodyStart + skip, at + size),
    });
    at += size;
  }
  return boxes;
}

/** The first box along a path of types, such as "moov/trak/mdia/minf/stbl/stsz". */
export function findBox(boxes: readonly Box[], path: string): Box {
  const [first, ...rest] = path.split("/");
  const box = boxes.find((b) => b.type === first);
  if (!box) throw new Error(`no box ${first} on the path ${path}`);
  return rest.length === 0 ? box : findBox(box.children, rest.join("/"));
}

/** The 32-bit fields of a body from `from` on. */
export function words(body: Uint8Array, from = 0): number[] {
  const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
  return Array.from({ length: Math.floor((body.length - from) / 4) }, (_, i) => view.getUint32(from + i * 4));
}

/** The full box fields after version and flags. */
const fields = (box: Box) => words(box.body, 4);

/** The video track of a file with one track, as the muxer's input. */
export function readTrack(file: Uint8Array): MuxInput {
  const boxes = readBoxes(file);
  const stbl = findBox(boxes, "moov/trak/mdia/minf/stbl");
  const view = (box: Box) => new DataView(box.body.buffer, box.body.byteOffset, box.body.byteLength);
  const avc1 = findBox(stbl.children, "stsd/avc1");
  const width = view(avc1).getUint16(24);
  const height = view(avc1).getUint16(26);
  const timescale = fields(findBox(boxes, "moov/trak/mdia/mdhd"))[2];

  const sizes = fields(findBox(stbl.children, "stsz")).slice(2);
  const sttsFields = fields(findBox(stbl.children, "stts"));
  const durations = Array.from({ length: sttsFields[0] }, (_, i) =>
    Array<number>(sttsFields[1 + i * 2]).fill(sttsFields[2 + i * 2]),
  ).flat();
  const stss = stbl.children.find((b) => b.type === "stss");
  const keys = new Set(stss ? fields(stss).slice(1) : sizes.map((_, i) => i + 1));

  const co64 = stbl.children.find((b) => b.type === "co64");
  const offsets = co64
    ? Array.from({ length: fields(co64)[0] }, (_, i) => Number(view(co64).getBigUint64(8 + i * 8)))
    : fields(findBox(stbl.children, "stco")).slice(1);
  const stsc = fields(findBox(stbl.children, "stsc"));
  const runs = Array.from({ length: stsc[0] }, (_, i) => stsc.slice(1 + i * 3, 4 + i * 3));
  const samples: Sample[] = [];
  offsets.forEach((offset, chunk) => {
    const run = runs.filter(([first]) => first <= chunk + 1).pop()!;
    let at = offset;
    for (let k = 0; k < run[1]; k++) {
      const n = samples.length;
      samples.push({ data: file.subarray(at, at + sizes[n]), key: keys.has(n + 1), duration: durations[n] });
      at += sizes[n];
    }
  });
  return { width, height, timescale, avcC: findBox(avc1.children, "avcC").body, samples };
}
