import { alignmentPositions, LEVEL_BITS, symbolSize, type QrLevel } from "./tables";

/**
 * A symbol being built: dark modules and the function modules (finders,
 * timing, alignment, format and version areas) that data and masks leave
 * alone, both row-major.
 */
export interface QrSymbol {
  readonly size: number;
  readonly dark: Uint8Array;
  readonly fixed: Uint8Array;
}

function setFunction(s: QrSymbol, col: number, row: number, dark: boolean): void {
  const at = row * s.size + col;
  s.dark[at] = dark ? 1 : 0;
  s.fixed[at] = 1;
}

/** The symbol of a version with every function pattern drawn and the format areas reserved. */
export function functionPatterns(version: number): QrSymbol {
  const size = symbolSize(version);
  const s: QrSymbol = { size, dark: new Uint8Array(size * size), fixed: new Uint8Array(size * size) };
  for (let i = 0; i < size; i++) {
    setFunction(s, 6, i, i % 2 === 0);
    setFunction(s, i, 6, i % 2 === 0);
  }
  for (const [cx, cy] of [
    [3, 3],
    [size - 4, 3],
    [3, size - 4],
  ]) {
    for (let dy = -4; dy <= 4; dy++) {
      for (let dx = -4; dx <= 4; dx++) {
        const col = cx + dx;
        const row = cy + dy;
        if (col < 0 || col >= size || row < 0 || row >= size) continue;
        const distance = Math.max(Math.abs(dx), Math.abs(dy));
        setFunction(s, col, row, distance !== 2 && distance !== 4);
      }
    }
  }
  const align = alignmentPositions(version);
  const last = align.length - 1;
  for (let i = 0; i <= last; i++) {
    for (let j = 0; j <= last; j++) {
      if ((i === 0 && j === 0) || (i === 0 && j === last) || (i === last && j === 0)) continue;
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) {
          setFunction(s, align[i] + dx, align[j] + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
        }
      }
    }
  }
  // Only the places matter here: each mask tried rewrites the format bits.
  drawFormatBits(s, "M", 0);
  if (version >= 7) drawVersionBits(s, version);
  return s;
}

/** The 15 format bits of a level and mask: BCH(15, 5) with 0x537, XORed with 0x5412. */
export function formatBits(level: QrLevel, mask: number): number {
  const data = (LEVEL_BITS[level] << 3) | mask;
  let rem = data;
  for (let i = 0; i < 10; i++) rem = (rem << 1) ^ ((rem >>> 9) * 0x537);
  return ((data << 10) | rem) ^ 0x5412;
}

/** Writes both copies of the format information and the always-dark module. */
export function drawFormatBits(s: QrSymbol, level: QrLevel, mask: number): void {
  const bits = formatBits(level, mask);
  const bit = (i: number) => ((bits >>> i) & 1) === 1;
  const size = s.size;
  for (let i = 0; i <= 5; i++) setFunction(s, 8, i, bit(i));
  setFunction(s, 8, 7, bit(6));
  setFunction(s, 8, 8, bit(7));
  setFunction(s, 7, 8, bit(8));
  for (let i = 9; i < 15; i++) setFunction(s, 14 - i, 8, bit(i));
  for (let i = 0; i < 8; i++) setFunction(s, size - 1 - i, 8, bit(i));
  for (let i = 8; i < 15; i++) setFunction(s, 8, size - 15 + i, bit(i));
  setFunction(s, 8, size - 8, true);
}

/** The 18 version bits: the version and its BCH(18, 6) remainder with 0x1F25. */
export function versionBits(version: number): number {
  let rem = version;
  for (let i = 0; i < 12; i++) rem = (rem << 1) ^ ((rem >>> 11) * 0x1f25);
  return (version << 12) | rem;
}

function drawVersionBits(s: QrSymbol, version: number): void {
  const bits = versionBits(version);
  for (let i = 0; i < 18; i++) {
    const dark = ((bits >>> i) & 1) === 1;
    const a = s.size - 11 + (i % 3);
    const b = Math.floor(i / 3);
    setFunction(s, a, b, dark);
    setFunction(s, b, a, dark);
  }
}

/**
 * Places the codewords in the zigzag: column pairs from the right edge,
 * skipping the timing column, upwards first; the right column of a pair
 * first; most significant bit first. Free modules after the last bit stay light.
 */
export function placeCodewords(s: QrSymbol, codewords: Uint8Array): void {
  const size = s.size;
  const total = codewords.length * 8;
  let i = 0;
  for (let right = size - 1; right >= 1; right -= 2) {
    if (right === 6) right = 5;
    const upward = ((right + 1) & 2) === 0;
    for (let step = 0; step < size; step++) {
      const row = upward ? size - 1 - step : step;
      for (let j = 0; j < 2; j++) {
        const at = row * size + right - j;
        if (s.fixed[at] || i >= total) continue;
        s.dark[at] = (codewords[i >>> 3] >>> (7 - (i & 7))) & 1;
        i++;
      }
    }
  }
}

const MASKS: readonly ((i: number, j: number) => boolean)[] = [
  (i, j) => (i + j) % 2 === 0,
  (i) => i % 2 === 0,
  (_, j) => j % 3 === 0,
  (i, j) => (i + j) % 3 === 0,
  (i, j) => (Math.floor(i / 2) + Math.floor(j / 3)) % 2 === 0,
  (i, j) => ((i * j) % 2) + ((i * j) % 3) === 0,
  (i, j) => (((i * j) % 2) + ((i * j) % 3)) % 2 === 0,
  (i, j) => (((i + j) % 2) + ((i * j) % 3)) % 2 === 0,
];

/** Inverts the non-function modules where the mask's condition holds (i the row, j the column); applying it twice undoes it. */
export function applyMask(s: QrSymbol, mask: number): void {
  const condition = MASKS[mask];
  for (let i = 0; i < s.size; i++) {
    for (let j = 0; j < s.size; j++) {
      const at = i * s.size + j;
      if (!s.fixed[at] && condition(i, j)) s.dark[at] ^= 1;
    }
  }
}
