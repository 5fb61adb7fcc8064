// Brother PES and PEC. A PES file is a PES header followed by a PEC
// section; a PEC file is the PEC section alone after its signature. The
// stitches and the thread numbers are always read from the PEC section.
import { ensureRange } from "../format/import-safety";
import { latin1, u24le, u32le } from "./bytes";
import { cyclicIndex, StitchPath } from "./path";
import { richTextToPlain } from "./rich-text";
import { brotherThreadChart } from "./thread-charts";
import type { EmbroideryThread, ReadDesign } from "./types";
import { CMD } from "./types";

/** PES versions that carry five text fields from offset 16; the fifth is the comments. */
const VERSIONS_WITH_TEXT = new Set(["0040", "0050", "0055", "0056", "0060", "0070", "0080", "0090", "0100"]);
const PES_HEADER = 12;
const STITCHES_AT = 528;

function readPesText(bytes: Uint8Array, pec: number, path: StitchPath): string | undefined {
  let notes: string;
  let at = 16;
  try {
    const fields: string[] = [];
    for (let f = 0; f < 5; f++) {
      ensureRange(bytes, at, 1, "PES metadata");
      const length = bytes[at];
      ensureRange(bytes, at + 1, length, "PES metadata");
      if (at + 1 + length > pec) throw new Error("PES metadata overlaps PEC data.");
      fields.push(latin1(bytes, at + 1, length));
      at += 1 + length;
    }
    notes = richTextToPlain(fields[4]);
  } catch {
    path.skip("PES unreadable optional metadata/header", PES_HEADER, pec);
    return undefined;
  }
  path.skip("PES object/thread header", at, pec);
  return notes;
}

function readPecPalette(bytes: Uint8Array, p: number): EmbroideryThread[] {
  const stored = bytes[p + 48];
  const count = stored === 255 ? 1 : stored + 1;
  ensureRange(bytes, p + 49, count, "PEC palette");
  const threads: EmbroideryThread[] = [];
  for (let k = 0; k < count; k++) {
    const position = bytes[p + 49 + k];
    const thread = brotherThreadChart[cyclicIndex(position, brotherThreadChart.length)];
    if (!thread) throw new Error(`The PEC palette contains an unknown colour index ${position}.`);
    threads.push(thread);
  }
  return threads;
}

/** A short move: a 7-bit signed value. */
const short7 = (b: number): number => (b > 63 ? b - 128 : b);
/** A long move: the low 12 bits of two bytes, big-endian, signed. */
const long12 = (first: number, second: number): number => {
  const v = ((first << 8) | second) & 0xfff;
  return v > 2047 ? v - 4096 : v;
};

/** Reads the stitch block [from, end); answers where reading stopped and whether an end marker was met. */
function readPecStitches(
  bytes: Uint8Array,
  from: number,
  end: number,
  path: StitchPath,
): { at: number; ended: boolean } {
  let i = from;
  while (end - i >= 2 && !path.stopped) {
    const b1 = bytes[i];
    const b2 = bytes[i + 1];
    if (b1 === 0xff && b2 === 0x00) return { at: i + 2, ended: true };
    if (b1 === 0xfe && b2 === 0xb0) {
      if (end - i < 3) throw new Error("A PEC colour-change record is incomplete.");
      i += 3;
      path.push(CMD.colorChange);
      continue;
    }
    // dx, then dy: a short 7-bit form or a long 12-bit form with flags.
    let flags = 0;
    let dx: number;
    let j: number;
    if (b1 & 0x80) {
      flags = b1;
      dx = long12(b1, b2);
      j = i + 2;
    } else {
      dx = short7(b1);
      j = i + 1;
    }
    if (j >= end) break;
    const d1 = bytes[j];
    let dy: number;
    if (d1 & 0x80) {
      if (j + 1 >= end) break;
      flags |= d1;
      dy = long12(d1, bytes[j + 1]);
      i = j + 2;
    } else {
      dy = short7(d1);
      i = j + 1;
    }
    const trim = (flags & 0x20) !== 0;
    const jump = (flags & 0x10) !== 0;
    if (trim && !path.push(CMD.trim)) break;
    path.moveAndPush(dx, -dy, trim || jump ? CMD.jump : CMD.stitch);
  }
  if (end - i === 1 && bytes[i] === 0xff && !path.stopped) return { at: end, ended: true };
  return { at: i, ended: false };
}

export function readPes(bytes: Uint8Array): ReadDesign {
  const path = new StitchPath();
  const n = bytes.length;
  const signature = latin1(bytes, 0, 8);
  let pec: number;
  let isPes = false;
  if (signature === "#PEC0001") {
    pec = 8;
  } else if (signature.startsWith("#PES")) {
    if (n < PES_HEADER) {
      path.truncated("The file is too short to hold a PES header.");
      path.end();
      return path.design("PES");
    }
    pec = u32le(bytes, 8);
    isPes = true;
  } else {
    path.truncated("The file does not start with a PES or PEC signature.");
    path.end();
    return path.design("PES");
  }
  if (pec + STITCHES_AT >= n) {
    path.truncated("The header points past the end of the file for its stitch data.");
    path.end();
    return path.design("PES");
  }
  let notes: string | undefined;
  if (isPes) {
    if (pec < PES_HEADER) throw new Error("The PES header points into itself for the PEC block.");
    const version = signature.slice(4, 8);
    if (VERSIONS_WITH_TEXT.has(version)) notes = readPesText(bytes, pec, path);
    else path.skip("PES version-specific header", PES_HEADER, pec);
  }

  const threads = readPecPalette(bytes, pec);
  ensureRange(bytes, pec + 514, 3, "PEC stitch-block length");
  const blockLength = u24le(bytes, pec + 514);
  if (blockLength < 16) throw new Error("The PEC stitch-block length cannot hold its header.");
  ensureRange(bytes, pec + 512, blockLength, "PEC stitch block");
  const blockEnd = pec + 512 + blockLength;

  const { at, ended } = readPecStitches(bytes, pec + STITCHES_AT, blockEnd, path);
  if (ended) path.skip("PEC data after END inside stitch block", at, blockEnd);
  path.skip("PEC preview/trailing data", blockEnd, n);
  if (!ended && !path.stopped) path.warn("noEndRecord", "The stitch data ran out before an END marker.");
  path.end();
  if (path.failed) return path.design("PES", [], notes);

  if (path.colorChanges + 1 !== threads.length)
    throw new Error("The PEC palette does not match the decoded colour blocks.");
  path.warn(
    "paletteByIndex",
    "PES stores a Brother palette number per block, not a colour. The colours shown are the palette’s published approximations.",
  );
  return path.design("PES", threads, notes);
}
