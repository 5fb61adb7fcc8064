// Melco/Bernina expanded format: 2-byte stitches and 4-byte control
// records, no header and no end record.
import { hexByte, s8 } from "./bytes";
import { StitchPath } from "./path";
import type { ReadDesign } from "./types";
import { CMD } from "./types";

export function readExp(bytes: Uint8Array): ReadDesign {
  const path = new StitchPath();
  const n = bytes.length;
  let i = 0;
  while (n - i >= 2 && !path.stopped) {
    if (bytes[i] !== 0x80) {
      path.moveAndPush(s8(bytes[i]), s8(bytes[i + 1]), CMD.stitch);
      i += 2;
      continue;
    }
    if (n - i < 4) {
      path.truncated("A control record was cut off at the end of the file.");
      break;
    }
    const c = bytes[i + 1];
    const dx = s8(bytes[i + 2]);
    const dy = s8(bytes[i + 3]);
    i += 4;
    if (c === 0x80) {
      path.push(CMD.trim);
    } else if (c === 0x04) {
      path.moveAndPush(dx, dy, CMD.jump);
    } else if (c === 0x01) {
      if (path.push(CMD.colorChange) && (dx !== 0 || dy !== 0)) path.moveAndPush(dx, dy, CMD.jump);
    } else if (c === 0x02) {
      path.moveAndPush(dx, dy, CMD.stitch);
    } else {
      path.truncated(
        `Stopped at an EXP control byte we do not know (0x${hexByte(c)}). The complete stitch path cannot be verified.`,
      );
    }
  }
  if (i < n && !path.stopped) path.truncated("The last EXP stitch record is incomplete.");
  path.end();
  path.warn("noColorData", "An EXP file carries stitches and stops only — it has no thread colours in it.");
  return path.design("EXP");
}
