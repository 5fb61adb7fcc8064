// Tajima DST: a 512-byte text header, then 3-byte balanced-ternary records.
import { latin1 } from "./bytes";
import { designExtents } from "./measure";
import { StitchPath } from "./path";
import type { ReadDesign } from "./types";
import { CMD } from "./types";

const HEADER_BYTES = 512;
const KNOWN_FIELDS = new Set(["LA", "ST", "CO", "+X", "-X", "+Y", "-Y", "AX", "AY", "MX", "MY", "PD"]);

// Moves each record byte adds, by byte value: [dx, dy] per table.
function moveTable(bits: readonly (readonly [number, number, number])[]): Int32Array {
  const t = new Int32Array(512);
  for (let b = 0; b < 256; b++) {
    for (const [bit, dx, dy] of bits) {
      if (b & (1 << bit)) {
        t[b * 2] += dx;
        t[b * 2 + 1] += dy;
      }
    }
  }
  return t;
}
const MOVE0 = moveTable([
  [0, 1, 0],
  [1, -1, 0],
  [2, 9, 0],
  [3, -9, 0],
  [7, 0, 1],
  [6, 0, -1],
  [5, 0, 9],
  [4, 0, -9],
]);
const MOVE1 = moveTable([
  [0, 3, 0],
  [1, -3, 0],
  [2, 27, 0],
  [3, -27, 0],
  [7, 0, 3],
  [6, 0, -3],
  [5, 0, 27],
  [4, 0, -27],
]);
const MOVE2 = moveTable([
  [2, 81, 0],
  [3, -81, 0],
  [5, 0, 81],
  [4, 0, -81],
]);

function commandOf(b2: number): number {
  if ((b2 & 0xf3) === 0xf3) return CMD.end;
  if ((b2 & 0xc3) === 0xc3) return CMD.colorChange;
  if ((b2 & 0x83) === 0x83) return CMD.jump;
  if ((b2 & 0x43) === 0x43) return CMD.stop;
  return CMD.stitch;
}

interface DstHeader {
  st?: number;
  extents?: { minX: number; maxX: number; minY: number; maxY: number };
}

const headerNumber = (text: string | undefined): number | undefined => {
  const t = text?.replace(/\s/g, "");
  return t !== undefined && /^[+-]?\d+$/.test(t) ? Number(t) : undefined;
};

function readHeader(bytes: Uint8Array, path: StitchPath): DstHeader {
  const text = latin1(bytes, 0, HEADER_BYTES);
  const fields = new Map<string, string>();
  let start = 0;
  for (let i = 0; i <= text.length; i++) {
    const c = text[i];
    if (i < text.length && c !== "\r" && c !== "\n" && c !== "\x1a") continue;
    const line = text.slice(start, i);
    if (line.indexOf(":") === 2) {
      const name = line.slice(0, 2).trim();
      fields.set(name, line.slice(3).trim());
      if (!KNOWN_FIELDS.has(name)) path.skip(`DST header field ${name}`, start, i);
    }
    start = i + 1;
  }
  const [px, mx, py, my] = ["+X", "-X", "+Y", "-Y"].map((f) => headerNumber(fields.get(f)));
  const header: DstHeader = {};
  const st = headerNumber(fields.get("ST"));
  if (st !== undefined) header.st = st;
  if (px !== undefined && mx !== undefined && py !== undefined && my !== undefined) {
    header.extents = { minX: -Math.abs(mx), maxX: Math.abs(px), minY: -Math.abs(my), maxY: Math.abs(py) };
  }
  return header;
}

const sizeText = (e: { minX: number; maxX: number; minY: number; maxY: number }) =>
  `${e.maxX - e.minX}×${e.maxY - e.minY}`;

export function readDst(bytes: Uint8Array): ReadDesign {
  const path = new StitchPath();
  const header = readHeader(bytes, path);
  const records = bytes.length > HEADER_BYTES ? Math.floor((bytes.length - HEADER_BYTES) / 3) : 0;
  let endAt = -1;
  for (let r = 0; r < records; r++) {
    const o = HEADER_BYTES + r * 3;
    const b0 = bytes[o];
    const b1 = bytes[o + 1];
    const b2 = bytes[o + 2];
    if ((b2 & 3) !== 3) throw new Error(`DST stitch record at offset ${o} has invalid command bits.`);
    const cmd = commandOf(b2);
    const dx = MOVE0[b0 * 2] + MOVE1[b1 * 2] + MOVE2[b2 * 2];
    const dy = MOVE0[b0 * 2 + 1] + MOVE1[b1 * 2 + 1] + MOVE2[b2 * 2 + 1];
    if (!path.place(path.x + dx, path.y + dy)) {
      path.cap(`Stitch ${r + 1} left the ±10000 mm safety window; the rest of the file was not read.`);
      break;
    }
    if (!path.push(cmd)) break;
    if (cmd === CMD.end) {
      endAt = o + 3;
      break;
    }
  }
  const ended = endAt >= 0;
  if (!ended && !path.stopped) path.warn("noEndRecord", "The stitch data ran out before an END record.");

  const n = path.length;
  if (header.st !== undefined && header.st !== n) {
    const e = ended ? ", 1 end" : "";
    path.warn(
      "headerMismatch",
      `The header says ST:${header.st}; the file holds ${n} records through END (${path.count(CMD.stitch)} stitches, ${path.count(CMD.jump)} jumps, ${path.colorChanges} colour changes${e}). DST writers do not agree on what ST counts; the stitches themselves are unaffected.`,
    );
  }
  if (header.extents) {
    const said = sizeText(header.extents);
    const measured = sizeText(designExtents(path.path));
    if (said !== measured) {
      path.warn(
        "headerMismatch",
        `The header says the design is ${said} (0.1 mm); the stitches measure ${measured}. The stitches are what gets charted.`,
      );
    }
  }
  if (ended) path.skip("DST trailing data", endAt, bytes.length);
  else path.end();
  path.warn("noColorData", "A DST file carries stitches and stops only — it has no thread colours in it.");
  return path.design("DST");
}
