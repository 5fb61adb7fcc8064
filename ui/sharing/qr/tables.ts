/** Error correction level: L recovers about 7 % of the codewords, M about 15 %. */
export type QrLevel = "L" | "M";

/** The versions this encoder makes: enough for a link. */
export const MIN_VERSION = 1;
export const MAX_VERSION = 10;

/** Level bits of the format information. */
export const LEVEL_BITS: Readonly<Record<QrLevel, number>> = { L: 1, M: 0 };

/** Per level, indexed by version − 1: error-correction codewords in each block. */
const EC_PER_BLOCK: Readonly<Record<QrLevel, readonly number[]>> = {
  L: [7, 10, 15, 20, 26, 18, 20, 24, 30, 18],
  M: [10, 16, 26, 18, 24, 16, 18, 22, 22, 26],
};

/** Per level, indexed by version − 1: the number of error-correction blocks. */
const BLOCKS: Readonly<Record<QrLevel, readonly number[]>> = {
  L: [1, 1, 1, 1, 1, 2, 2, 2, 2, 4],
  M: [1, 1, 1, 2, 2, 4, 4, 4, 5, 5],
};

export function symbolSize(version: number): number {
  return 4 * version + 17;
}

/**
 * The alignment pattern centres along one axis: none for version 1, else the
 * first at 6 and the rest counting down from size − 7 in even steps.
 */
export function alignmentPositions(version: number): number[] {
  if (version === 1) return [];
  const count = Math.floor(version / 7) + 2;
  const step = 2 * Math.floor((8 * version + 3 * count + 5) / (4 * count - 4));
  const positions = [6];
  for (let p = symbolSize(version) - 7; positions.length < count; p -= step) positions.splice(1, 0, p);
  return positions;
}

/**
 * Modules left for codewords and remainder bits once the finder, timing and
 * alignment patterns, the format areas and the version blocks are taken.
 */
export function rawDataModules(version: number): number {
  let modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const align = Math.floor(version / 7) + 2;
    modules -= (25 * align - 10) * align - 55;
    if (version >= 7) modules -= 36;
  }
  return modules;
}

export interface BlockLayout {
  readonly blocks: number;
  readonly ecPerBlock: number;
  readonly dataCodewords: number;
}

export function blockLayout(version: number, level: QrLevel): BlockLayout {
  const blocks = BLOCKS[level][version - 1];
  const ecPerBlock = EC_PER_BLOCK[level][version - 1];
  const total = Math.floor(rawDataModules(version) / 8);
  return { blocks, ecPerBlock, dataCodewords: total - blocks * ecPerBlock };
}

/** Bits of the byte-mode character count: 8 up to version 9, 16 from version 10. */
export function countBits(version: number): number {
  return version <= 9 ? 8 : 16;
}
