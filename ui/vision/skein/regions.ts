// Finding the paper and the yarn among the blocks, by themselves or from a
// tap, and measuring the paper.
import { deltaE2000, type Lab } from "../../document";
import type { Rgb } from "../../base/vocabulary";
import {
  blockPixels,
  coreBlocks,
  growRegion,
  medianColour,
  neighbours,
  type AnalysisPicture,
  type BlockGrid,
  type BlockMask,
} from "./analysis";
import { linearToBytes, linearToLab, type Vec3 } from "./colour";
import {
  MEDIAN_PIXELS,
  PAPER_CHROMA_JOIN,
  PAPER_LUMINANCE_SHARE,
  PAPER_MAX_CV,
  PAPER_MIN_SHARE,
  PAPER_RATIO_JOIN,
  TAP_CHROMA_JOIN,
  TAP_LUMINANCE_WITHIN,
  TAP_MAX_CV,
  TAP_YARN_DELTA_E,
  TINT_L,
  UNCLIPPED,
  YARN_KL,
  YARN_MIN_SHARE,
} from "./settings";

export type RegionSource = "auto" | "tap";

export interface Paper {
  readonly blocks: BlockMask;
  readonly source: RegionSource;
  /** The median linear colour of its unclipped pixels. */
  readonly linear: Vec3;
  readonly rgb: Rgb;
  readonly lab: Lab;
  readonly clippedFraction: number;
  readonly tintSpread: number;
}

export interface Yarn {
  readonly blocks: BlockMask;
  readonly source: RegionSource;
}

const blockLinear = (grid: BlockGrid, k: number): Vec3 => [grid.rgb[k * 3], grid.rgb[k * 3 + 1], grid.rgb[k * 3 + 2]];

function chromaDistance(grid: BlockGrid, a: number, b: number): number {
  const chroma = (k: number): [number, number] => {
    const [r, g, bl] = blockLinear(grid, k);
    const sum = r + g + bl;
    return sum > 0 ? [r / sum, g / sum] : [1 / 3, 1 / 3];
  };
  const [ra, ga] = chroma(a);
  const [rb, gb] = chroma(b);
  return Math.hypot(ra - rb, ga - gb);
}

function luminanceRatio(grid: BlockGrid, a: number, b: number): number {
  const hi = Math.max(grid.luminance[a], grid.luminance[b]);
  const lo = Math.min(grid.luminance[a], grid.luminance[b]);
  return hi === 0 ? 1 : lo === 0 ? Infinity : hi / lo;
}

/** The block luminance at or below which 97 % of the blocks lie. */
function referenceLuminance(grid: BlockGrid): number {
  const sorted = Float64Array.from(grid.luminance).sort();
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(0.97 * sorted.length) - 1))];
}

/** The paper's pixels: those unclipped in every channel, or all of them when fewer than enough are. */
function paperPixels(picture: AnalysisPicture, blocks: readonly number[]): { offsets: number[]; unclipped: boolean } {
  const all = blockPixels(picture, blocks);
  const { pixels } = picture;
  const unclipped = all.filter((o) => pixels[o] < UNCLIPPED && pixels[o + 1] < UNCLIPPED && pixels[o + 2] < UNCLIPPED);
  return unclipped.length >= MEDIAN_PIXELS
    ? { offsets: unclipped, unclipped: true }
    : { offsets: all, unclipped: false };
}

/** The largest tint difference between the paper's 3 × 3 regions, each compared at one lightness. */
function tintSpread(picture: AnalysisPicture, mask: BlockMask): number {
  const { cols } = picture.grid;
  let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
  for (let k = 0; k < mask.length; k++)
    if (mask[k]) {
      const bx = k % cols;
      const by = Math.floor(k / cols);
      [x0, y0, x1, y1] = [Math.min(x0, bx), Math.min(y0, by), Math.max(x1, bx), Math.max(y1, by)];
    }
  const regions: number[][] = Array.from({ length: 9 }, () => []);
  for (let k = 0; k < mask.length; k++)
    if (mask[k]) {
      const cx = Math.floor((((k % cols) - x0) * 3) / (x1 - x0 + 1));
      const cy = Math.floor(((Math.floor(k / cols) - y0) * 3) / (y1 - y0 + 1));
      regions[cy * 3 + cx].push(k);
    }
  const tints: Lab[] = [];
  for (const blocks of regions) {
    if (blocks.length < 2) continue;
    const { offsets, unclipped } = paperPixels(picture, blocks);
    if (!unclipped) continue;
    tints.push({ ...linearToLab(medianColour(picture.pixels, offsets)), L: TINT_L });
  }
  let spread = 0;
  for (let i = 0; i < tints.length; i++)
    for (let j = i + 1; j < tints.length; j++) spread = Math.max(spread, deltaE2000(tints[i], tints[j]));
  return spread;
}

/** The paper of a block mask, measured. */
export function measurePaper(picture: AnalysisPicture, blocks: BlockMask, source: RegionSource): Paper {
  const { grid } = picture;
  const linear = medianColour(picture.pixels, paperPixels(picture, coreBlocks(grid, blocks, 4)).offsets);
  let clipped = 0;
  let sampled = 0;
  for (let k = 0; k < blocks.length; k++)
    if (blocks[k]) {
      clipped += grid.clipped[k];
      sampled += grid.sampled[k];
    }
  return {
    blocks,
    source,
    linear,
    rgb: linearToBytes(linear),
    lab: linearToLab(linear),
    clippedFraction: sampled > 0 ? clipped / sampled : 0,
    tintSpread: tintSpread(picture, blocks),
  };
}

const count = (mask: BlockMask): number => mask.reduce((sum, v) => sum + v, 0);

/** The brightest large flat area of one tint, or null when there is none. */
export function findPaper(picture: AnalysisPicture): Paper | null {
  const { grid } = picture;
  const n = grid.cols * grid.rows;
  if (n === 0) return null;
  const least = PAPER_LUMINANCE_SHARE * referenceLuminance(grid);
  const candidate = (k: number) => grid.luminance[k] >= least && grid.cv[k] <= PAPER_MAX_CV;
  const seen = new Uint8Array(n);
  let best: BlockMask | null = null;
  let bestSum = -1;
  for (let k = 0; k < n; k++) {
    if (seen[k] || !candidate(k)) continue;
    const mask = growRegion(
      grid,
      k,
      (from, to) =>
        candidate(to) &&
        chromaDistance(grid, from, to) <= PAPER_CHROMA_JOIN &&
        luminanceRatio(grid, from, to) <= PAPER_RATIO_JOIN,
    );
    let sum = 0;
    for (let j = 0; j < n; j++)
      if (mask[j]) {
        seen[j] = 1;
        sum += grid.luminance[j];
      }
    if (sum > bestSum) [best, bestSum] = [mask, sum];
  }
  return best && count(best) >= PAPER_MIN_SHARE * n ? measurePaper(picture, best, "auto") : null;
}

/** The paper grown from a tapped block, with looser rules, kept near the tapped block's luminance. */
export function tapPaper(picture: AnalysisPicture, tapped: number): Paper {
  const { grid } = picture;
  const own = grid.luminance[tapped];
  const mask = growRegion(
    grid,
    tapped,
    (from, to) =>
      grid.cv[to] <= TAP_MAX_CV &&
      chromaDistance(grid, from, to) <= TAP_CHROMA_JOIN &&
      luminanceRatio(grid, from, to) <= PAPER_RATIO_JOIN &&
      Math.abs(grid.luminance[to] - own) <= TAP_LUMINANCE_WITHIN * own,
  );
  return measurePaper(picture, mask, "tap");
}

/** The share of a region's outer edges that touch the paper (edges on the picture's border do not). */
function paperShare(grid: BlockGrid, region: BlockMask, paper: BlockMask): number {
  let edges = 0;
  let touching = 0;
  for (let k = 0; k < region.length; k++) {
    if (!region[k]) continue;
    const around = neighbours(grid, k);
    edges += 4 - around.length;
    for (const n of around)
      if (!region[n]) {
        edges++;
        if (paper[n]) touching++;
      }
  }
  return edges > 0 ? touching / edges : 0;
}

/** The non-paper region that is large and most surrounded by the paper, or null when none touches it. */
export function findYarn(picture: AnalysisPicture, paper: Paper): Yarn | null {
  const { grid } = picture;
  const n = grid.cols * grid.rows;
  const least = Math.max(2, YARN_MIN_SHARE * n);
  const seen = new Uint8Array(n);
  let best: BlockMask | null = null;
  let bestScore = 0;
  for (let k = 0; k < n; k++) {
    if (seen[k] || paper.blocks[k]) continue;
    const mask = growRegion(grid, k, (_from, to) => !paper.blocks[to]);
    const size = count(mask);
    mask.forEach((v, j) => v && (seen[j] = 1));
    if (size < least) continue;
    const score = size * paperShare(grid, mask, paper.blocks) ** 2;
    if (score > bestScore) [best, bestScore] = [mask, score];
  }
  return best && { blocks: best, source: "auto" };
}

/** The non-paper region of the tapped block's colour (lightness weighted down), grown from it. */
export function tapYarn(picture: AnalysisPicture, paper: Paper | null, tapped: number): Yarn {
  const { grid } = picture;
  const own = linearToLab(blockLinear(grid, tapped));
  const mask = growRegion(
    grid,
    tapped,
    (_from, to) =>
      !paper?.blocks[to] && deltaE2000(own, linearToLab(blockLinear(grid, to)), { kL: YARN_KL }) <= TAP_YARN_DELTA_E,
  );
  return { blocks: mask, source: "tap" };
}
