// Husqvarna Viking HUS and VIP: a small header, an optional colour list
// (HUS only) and three compressed streams holding, per path record, the
// command, the x move and the y move. Little-endian.
import { checkCount, ensureRange } from "../format/import-safety";
import { hexByte, s8, u32le } from "./bytes";
import { decompressHusStream } from "./hus-stream";
import { cyclicIndex, StitchPath } from "./path";
import { husqvarnaColorList } from "./thread-charts";
import type { EmbroideryThread, ReadDesign } from "./types";
import { CMD, EMBROIDERY_LIMITS } from "./types";

const HEADER_BYTES = 42;
const STITCH = 0x80;
const JUMP = 0x81;
const COLOR_CHANGE = 0x84;
const TRIM = 0x88;
const END = 0x90;

/** Records a path may hold before the next one; the end record still fits after it. */
const RECORD_ROOM = EMBROIDERY_LIMITS.maxRecords - 1;

/** Decompresses one stream to `records` bytes; what its decompression left unread is a skipped section. */
function stream(
  path: StitchPath,
  bytes: Uint8Array,
  from: number,
  to: number,
  records: number,
  label: string,
): Uint8Array {
  const { bytes: out, complete, consumedBytes } = decompressHusStream(bytes.subarray(from, to), records);
  path.skip(`HUS/VIP ${label} trailing bytes`, from + consumedBytes, to);
  if (!complete || out.length < records)
    throw new Error("The compressed stitch streams do not contain the full declared design.");
  return out;
}

/** Walks the decompressed streams into the path; answers whether an end command was met. */
function walk(path: StitchPath, commands: Uint8Array, xs: Uint8Array, ys: Uint8Array, records: number): boolean {
  for (let e = 0; e < records && !path.stopped; e++) {
    if (path.length >= RECORD_ROOM) throw new Error("The HUS/VIP stitch path exceeds the safe record limit.");
    const c = commands[e];
    if (c === END) return true;
    const dx = s8(xs[e]);
    const dy = s8(ys[e]);
    if (c === TRIM) {
      path.push(CMD.trim);
      if (dx === 0 && dy === 0) continue;
    }
    if (!path.moveBy(dx, dy)) break;
    if (c === STITCH) path.push(CMD.stitch);
    else if (c === JUMP || c === TRIM) path.push(CMD.jump);
    else if (c === COLOR_CHANGE) path.push(CMD.colorChange);
    else
      path.truncated(
        `Stopped at a command byte we do not know (0x${hexByte(c)}). The complete stitch path cannot be verified.`,
      );
  }
  return false;
}

/** Reads a HUS or VIP file; VIP colours are not read, so its blocks get stand-in colours when drawn. */
export function readHusDesign(bytes: Uint8Array, format: "HUS" | "VIP"): ReadDesign {
  const path = new StitchPath("design");
  const n = bytes.length;
  const refuse = (detail: string) => {
    path.truncated(detail);
    path.end();
    return path.design(format);
  };
  if (n < HEADER_BYTES) return refuse("The file is too short to hold a HUS/VIP header.");
  const records = checkCount(u32le(bytes, 4), EMBROIDERY_LIMITS.maxRecords, "HUS/VIP stitch count");
  const colors = checkCount(u32le(bytes, 8), EMBROIDERY_LIMITS.maxColorChanges, "HUS/VIP colour count");
  const commandsAt = u32le(bytes, 20);
  const xAt = u32le(bytes, 24);
  const yAt = u32le(bytes, 28);
  if (!(HEADER_BYTES <= commandsAt && commandsAt < xAt && xAt < yAt && yAt < n)) {
    return refuse("The header’s stream offsets do not describe a readable file.");
  }
  let threads: EmbroideryThread[] = [];
  if (format === "HUS") {
    ensureRange(bytes, HEADER_BYTES, 2 * colors, "HUS palette");
    if (HEADER_BYTES + 2 * colors > commandsAt) throw new Error("The HUS palette overlaps its compressed stitch data.");
    path.skip("HUS header extension", HEADER_BYTES + 2 * colors, commandsAt);
  } else {
    path.skip("VIP colour/header data", HEADER_BYTES, commandsAt);
  }
  if (records === 0) return refuse("The header says the design has no stitches.");
  if (format === "HUS") {
    threads = Array.from({ length: colors }, (_, k) => {
      const at = HEADER_BYTES + 2 * k;
      return husqvarnaColorList[cyclicIndex(bytes[at] | (bytes[at + 1] << 8), husqvarnaColorList.length)];
    });
  } else {
    path.warn(
      "noColorData",
      "VIP colours are not read: the bytes where HUS keeps its palette do not hold a VIP palette, and we will not guess a colour a crafter would buy yarn against.",
    );
  }

  const commands = stream(path, bytes, commandsAt, xAt, records, "commands");
  const xs = stream(path, bytes, xAt, yAt, records, "x moves");
  const ys = stream(path, bytes, yAt, n, records, "y moves");
  const ended = walk(path, commands, xs, ys, records);
  if (!ended && !path.stopped) path.warn("noEndRecord", "The command stream ran out before an END command.");
  path.end();
  // A path cut short already fails with its own reason.
  if (path.failed || format === "VIP") return path.design(format);

  if (path.colorChanges + 1 !== colors)
    throw new Error("The HUS palette count does not match the decoded colour blocks.");
  path.warn(
    "paletteByIndex",
    "HUS and VIP store a Husqvarna palette number per block, not a colour. The colours shown are the palette’s published approximations.",
  );
  return path.design(format, threads);
}
