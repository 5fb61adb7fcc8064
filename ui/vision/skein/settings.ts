// The skein reader's settings and fixed constants. The settings come whole
// from the remote group, so each value is checked on its own: a missing,
// non-finite or out-of-range value is replaced by its default and leaves
// the others as they are.
import type { VisionSettings } from "../protocol";
import { rangedSettings, type SettingRanges } from "../settings";

export interface SkeinSettings {
  /** L* the paper is corrected to in the full mode. */
  readonly paperTargetL: number;
  /** b* below which the paper counts as blue (optical brighteners). */
  readonly brightenerB: number;
  /** b* kept in the target white when the paper is blue. */
  readonly brightenerAllowB: number;
  /** Paper L* below which it is in shadow. */
  readonly shadowL: number;
  /** Percentage of clipped paper samples above which the paper is blown out. */
  readonly clippedPercent: number;
  /** Tint spread across the paper above which the light is uneven. */
  readonly unevenDeltaE: number;
  /** Percentage of the darkest and of the lightest yarn pixels left out. */
  readonly trimPercent: number;
  /** Colour distance between yarn clusters above which the yarn is variegated. */
  readonly variegatedDeltaE: number;
}

/** Each setting's default and range. */
const SETTINGS: SettingRanges<keyof SkeinSettings> = {
  paperTargetL: [92, 50, 100],
  brightenerB: [-3, -30, 0],
  brightenerAllowB: [0, -15, 0],
  shadowL: [45, 0, 100],
  clippedPercent: [25, 0, 100],
  unevenDeltaE: [6, 0, 100],
  trimPercent: [15, 0, 45],
  variegatedDeltaE: [15, 1, 100],
};

/** The settings a request carries, value by value. */
export function skeinSettings(raw: VisionSettings | undefined): SkeinSettings {
  return rangedSettings(raw, SETTINGS);
}

/** The analysis picture's longer side at most. */
export const ANALYSIS_SIDE = 640;
/** A block's side in analysis pixels. */
export const BLOCK = 8;
/** An 8-bit channel value at which a sample counts as clipped. */
export const CLIPPED_BYTE = 250;
/** Linear values below this in every channel are unclipped. */
export const UNCLIPPED = 0.955;
/** Fewest pixels a median is taken of. */
export const MEDIAN_PIXELS = 16;

/** Automatic paper: candidates' luminance share of the 97th-percentile block and their most variation. */
export const PAPER_LUMINANCE_SHARE = 0.45;
export const PAPER_MAX_CV = 0.09;
/** Neighbouring paper blocks join within this chromaticity difference and luminance ratio. */
export const PAPER_CHROMA_JOIN = 0.025;
export const PAPER_RATIO_JOIN = 1.35;
/** The paper's least share of the blocks. */
export const PAPER_MIN_SHARE = 0.04;
/** A yarn region's least share of the blocks (and at least 2 blocks). */
export const YARN_MIN_SHARE = 0.004;

/** A tapped paper: looser variation and chromaticity, luminance within this share of the tapped block's. */
export const TAP_MAX_CV = 1.5 * PAPER_MAX_CV;
export const TAP_CHROMA_JOIN = 1.6 * PAPER_CHROMA_JOIN;
export const TAP_LUMINANCE_WITHIN = 0.6;
/** A tapped yarn: blocks within this distance of the tapped block's colour. */
export const TAP_YARN_DELTA_E = 25;
/** The lightness weight of the yarn's colour distances: shading on a skein counts for little. */
export const YARN_KL = 3;
/** The lightness the paper's regions are compared at, so only their tint counts. */
export const TINT_L = 70;
/** Paper cone values below this count as this. */
export const PAPER_FLOOR = 1e-6;

/** Variegated clustering: most samples, clusters and rounds; the least share a cluster keeps. */
export const CLUSTER_SAMPLES = 3000;
export const CLUSTERS = 4;
export const CLUSTER_ROUNDS = 20;
export const CLUSTER_MIN_SHARE = 0.08;
