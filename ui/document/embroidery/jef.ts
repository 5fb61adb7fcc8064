// Janome JEF: a header with a palette of Janome thread numbers, then 2-byte
// stitches and 4-byte control records. Little-endian.
import { checkCount, ensureRange } from "../format/import-safety";
import { hexByte, i32le, s8, u32le } from "./bytes";
import { cyclicIndex, StitchPath } from "./path";
import { janomeThreadChart } from "./thread-charts";
import type { EmbroideryThread, ReadDesign } from "./types";
import { CMD, EMBROIDERY_LIMITS } from "./types";

const PALETTE_AT = 116;

function readPalette(bytes: Uint8Array, count: number): { threads: EmbroideryThread[]; noThread: boolean } {
  const threads: EmbroideryThread[] = [];
  let noThread = false;
  for (let k = 0; k < count; k++) {
    const position = Math.abs(i32le(bytes, PALETTE_AT + 4 * k));
    if (position === 0) {
      noThread = true;
      continue;
    }
    const thread = janomeThreadChart[cyclicIndex(position, janomeThreadChart.length)];
    if (!thread) throw new Error(`The JEF palette contains an unknown colour index ${position}.`);
    threads.push(thread);
  }
  return { threads, noThread };
}

export function readJef(bytes: Uint8Array): ReadDesign {
  const path = new StitchPath();
  const n = bytes.length;
  if (n < PALETTE_AT) {
    path.truncated("The file is too short to hold a JEF header.");
    path.end();
    return path.design("JEF");
  }
  const stitchAt = u32le(bytes, 0);
  const count = checkCount(u32le(bytes, 24), EMBROIDERY_LIMITS.maxColorChanges, "JEF colour count");
  ensureRange(bytes, stitchAt, 2, "JEF stitch data");
  if (stitchAt < PALETTE_AT + 4 * count) throw new Error("The JEF palette overlaps the stitch data.");
  ensureRange(bytes, PALETTE_AT, 4 * count, "JEF palette");
  path.skip("JEF header extension", PALETTE_AT + 4 * count, stitchAt);
  const { threads, noThread } = readPalette(bytes, count);

  let i = stitchAt;
  let ended = false;
  while (n - i >= 2 && !path.stopped) {
    if (bytes[i] !== 0x80) {
      path.moveAndPush(s8(bytes[i]), s8(bytes[i + 1]), CMD.stitch);
      i += 2;
      continue;
    }
    const c = bytes[i + 1];
    if (c === 0x10) {
      i += 2;
      ended = true;
      break;
    }
    if (n - i < 4) {
      path.truncated("A control record was cut off at the end of the file.");
      break;
    }
    const dx = s8(bytes[i + 2]);
    const dy = s8(bytes[i + 3]);
    i += 4;
    if (c === 0x02) {
      path.moveAndPush(dx, dy, CMD.jump);
    } else if (c === 0x01) {
      // The move bytes of a colour change are not applied.
      path.push(CMD.colorChange);
    } else {
      path.truncated(
        `Stopped at a JEF control byte we do not know (0x${hexByte(c)}). The complete stitch path cannot be verified.`,
      );
    }
  }
  if (ended) path.skip("JEF trailing data", i, n);
  else if (!path.stopped) path.warn("noEndRecord", "The stitch data ran out before an END record.");
  path.end();
  // A path cut short already fails with its own reason.
  if (path.failed) return path.design("JEF");

  const blocks = path.colorChanges + 1;
  if (blocks !== count) throw new Error("The JEF palette count does not match the decoded colour blocks.");
  if (noThread) {
    path.warn(
      "noColorData",
      'At least one colour block points at Janome palette index 0 ("no thread"), which the machine treats as a pause, not a colour.',
    );
  }
  if (threads.length === blocks) {
    path.warn(
      "paletteByIndex",
      "JEF stores a Janome palette number per block, not a colour. The colours shown are the palette’s published approximations.",
    );
    return path.design("JEF", threads);
  }
  if (threads.length > 0) {
    path.warn(
      "headerMismatch",
      `The file names ${threads.length} thread(s) but the stitch data has ${blocks} colour block(s); the named colours were not used.`,
    );
  }
  return path.design("JEF");
}
