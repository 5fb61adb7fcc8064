// Reading the yarn's colour: the paper's light corrected away with a
// Bradford adaptation, the yarn's pixels trimmed by luminance and clustered
// to tell a variegated yarn.
import { deltaE2000, type Lab } from "../../document";
import type { SkeinMode, SkeinNote, SkeinResult } from "../protocol";
import { selectInPlace } from "../../base/page-geometry";
import { blockPixels, coreBlocks, luminance, medianColour, type AnalysisPicture } from "./analysis";
import { apply, bradfordMatrix, labToLinear, linearToBytes, linearToLab, type Mat3, type Vec3 } from "./colour";
import type { Paper, Yarn } from "./regions";
import {
  CLUSTER_MIN_SHARE,
  CLUSTER_ROUNDS,
  CLUSTER_SAMPLES,
  CLUSTERS,
  PAPER_FLOOR,
  UNCLIPPED,
  YARN_KL,
  type SkeinSettings,
} from "./settings";

/** Linear colours, three values a pixel. */
type Pixels = Float64Array;

/**
 * The pixels left, in their order, when `percent` of the darkest and of the
 * lightest are taken out (ranked by luminance, ties by order; at least one
 * left). Found by the two cut luminances, so nothing is sorted.
 */
export function trimByLuminance(pixels: Pixels, percent: number): Pixels {
  const n = pixels.length / 3;
  const lum = new Float64Array(n);
  for (let i = 0; i < n; i++) lum[i] = luminance(pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]);
  const cut = Math.min(Math.floor((n * percent) / 100), Math.floor((n - 1) / 2));
  const scratch = Float64Array.from(lum);
  const low = selectInPlace(scratch, cut);
  const high = selectInPlace(scratch, n - 1 - cut);
  let [below, above, atHigh] = [0, 0, 0];
  for (const v of lum) {
    if (v < low) below++;
    if (v > high) above++;
    if (v === high) atHigh++;
  }
  // Of the pixels at a cut luminance, the first ones go at the dark end and the last ones at the light end.
  let darkTies = cut - below;
  const lightFrom = atHigh - (cut - above);
  let seenHigh = 0;
  const out = new Float64Array((n - 2 * cut) * 3);
  let j = 0;
  for (let i = 0; i < n; i++) {
    const v = lum[i];
    if (v < low || v > high) continue;
    const rankAtHigh = v === high ? seenHigh++ : -1;
    if (v === low && darkTies > 0) {
      darkTies--;
      continue;
    }
    if (rankAtHigh >= lightFrom) continue;
    out[j] = pixels[i * 3];
    out[j + 1] = pixels[i * 3 + 1];
    out[j + 2] = pixels[i * 3 + 2];
    j += 3;
  }
  return out;
}

const everyPixel = (pixels: Pixels): number[] => Array.from({ length: pixels.length / 3 }, (_, i) => i * 3);

/** Squared distance of clustering: lightness counts a quarter. */
const labDistance = (p: Lab, q: Lab): number => (p.L - q.L) ** 2 * 0.25 + (p.a - q.a) ** 2 + (p.b - q.b) ** 2;

export interface Cluster {
  readonly linear: Vec3;
  readonly share: number;
}

function nearest(sample: Lab, centres: readonly Lab[]): number {
  let best = 0;
  for (let c = 1; c < centres.length; c++)
    if (labDistance(sample, centres[c]) < labDistance(sample, centres[best])) best = c;
  return best;
}

function meanLab(labs: readonly Lab[]): Lab {
  const sum = labs.reduce((s, p) => ({ L: s.L + p.L, a: s.a + p.a, b: s.b + p.b }), { L: 0, a: 0, b: 0 });
  return { L: sum.L / labs.length, a: sum.a / labs.length, b: sum.b / labs.length };
}

/**
 * Up to four colour clusters of the pixels: farthest-point starting centres,
 * then rounds of assigning and moving; small clusters dropped, the rest by
 * share. `samples` is told how many pixels were clustered.
 */
export function clusterColours(pixels: Pixels, samples: (count: number) => void): Cluster[] {
  const n = pixels.length / 3;
  const step = Math.max(1, Math.ceil(n / CLUSTER_SAMPLES));
  const offsets: number[] = [];
  for (let i = 0; i < n; i += step) offsets.push(i * 3);
  samples(offsets.length);
  const labs = offsets.map((o) => linearToLab([pixels[o], pixels[o + 1], pixels[o + 2]]));
  const k = Math.min(CLUSTERS, labs.length);
  const centres: Lab[] = [labs[nearest(meanLab(labs), labs)]];
  const gap = labs.map((p) => labDistance(p, centres[0]));
  while (centres.length < k) {
    let far = 0;
    gap.forEach((d, i) => d > gap[far] && (far = i));
    if (gap[far] === 0) break;
    centres.push(labs[far]);
    gap.forEach((d, i) => (gap[i] = Math.min(d, labDistance(labs[i], labs[far]))));
  }
  const member = new Int32Array(labs.length).fill(-1);
  for (let round = 0; round < CLUSTER_ROUNDS; round++) {
    let changed = false;
    labs.forEach((p, i) => {
      const c = nearest(p, centres);
      if (c !== member[i]) [member[i], changed] = [c, true];
    });
    if (!changed) break;
    for (let c = 0; c < centres.length; c++) {
      const members = labs.filter((_, i) => member[i] === c);
      if (members.length) centres[c] = meanLab(members);
    }
  }
  return centres
    .map((_, c) => {
      const mine = offsets.filter((_, i) => member[i] === c);
      return { linear: medianColour(pixels, mine), share: mine.length / offsets.length };
    })
    .filter((cluster) => cluster.share >= CLUSTER_MIN_SHARE)
    .sort((a, b) => b.share - a.share);
}

/** How the colour is corrected: not without a paper; a blown-out paper gives its tint only, or nothing when it is white throughout. */
export function correctionKind(
  paper: Paper | null,
  mode: SkeinMode,
  settings: SkeinSettings,
): SkeinResult["correction"] {
  if (!paper) return "none";
  if (paper.clippedFraction * 100 > settings.clippedPercent)
    return paper.linear.every((v) => v >= UNCLIPPED) ? "none" : "whiteBalanceOnly";
  return mode;
}

/** The white the paper is corrected to. */
export function targetWhite(paper: Paper, kind: "full" | "whiteBalanceOnly", settings: SkeinSettings): Lab {
  return {
    L: kind === "full" ? settings.paperTargetL : paper.lab.L,
    a: 0,
    b: paper.lab.b < settings.brightenerB ? settings.brightenerAllowB : 0,
  };
}

/** The correction matrix of a paper, or null when nothing is corrected. */
export function correctionMatrix(
  paper: Paper | null,
  kind: SkeinResult["correction"],
  settings: SkeinSettings,
): Mat3 | null {
  if (!paper || kind === "none") return null;
  return bradfordMatrix(paper.linear, labToLinear(targetWhite(paper, kind, settings)), PAPER_FLOOR);
}

/** The yarn's colour as photographed and corrected, with its clusters. */
export function readYarn(
  picture: AnalysisPicture,
  paper: Paper | null,
  yarn: Yarn,
  mode: SkeinMode,
  settings: SkeinSettings,
  samples: (count: number) => void,
): SkeinResult {
  const offsets = blockPixels(picture, coreBlocks(picture.grid, yarn.blocks, 2));
  const photographed = new Float64Array(offsets.length * 3);
  offsets.forEach((o, i) => {
    for (let c = 0; c < 3; c++) photographed[i * 3 + c] = picture.pixels[o + c];
  });
  const asPhotographed = trimByLuminance(photographed, settings.trimPercent);
  const correction = correctionKind(paper, mode, settings);
  const matrix = correctionMatrix(paper, correction, settings);
  const corrected = new Float64Array(photographed.length);
  for (let i = 0; i < photographed.length; i += 3) {
    const v: Vec3 = [photographed[i], photographed[i + 1], photographed[i + 2]];
    const out = matrix ? apply(matrix, v) : v;
    for (let c = 0; c < 3; c++) corrected[i + c] = Math.max(0, out[c]);
  }
  const trimmed = trimByLuminance(corrected, settings.trimPercent);
  const clusters = clusterColours(trimmed, samples);
  const labs = clusters.map((c) => linearToLab(c.linear));
  const variegated = labs.some((p, i) =>
    labs.some((q, j) => j > i && deltaE2000(p, q, { kL: YARN_KL }) > settings.variegatedDeltaE),
  );
  const colour = linearToBytes(variegated ? clusters[0].linear : medianColour(trimmed, everyPixel(trimmed)));
  return {
    asPhotographed: linearToBytes(medianColour(asPhotographed, everyPixel(asPhotographed))),
    corrected: colour,
    correction,
    colors: variegated
      ? clusters.slice(0, CLUSTERS).map((c) => ({ rgb: linearToBytes(c.linear), share: c.share }))
      : [{ rgb: colour, share: 1 }],
    variegated,
  };
}

/** The notes on the photo, in their order. */
export function skeinNotes(
  paper: Paper | null,
  yarn: Yarn | null,
  result: SkeinResult | null,
  settings: SkeinSettings,
): SkeinNote[] {
  const notes: SkeinNote[] = [];
  if (!paper) notes.push("noPaper");
  else {
    if (paper.clippedFraction * 100 > settings.clippedPercent) notes.push("paperBlown");
    else if (paper.lab.L < settings.shadowL) notes.push("paperShadow");
    if (paper.tintSpread > settings.unevenDeltaE) notes.push("paperUneven");
    if (paper.lab.b < settings.brightenerB) notes.push("paperBlue");
  }
  if (!yarn) notes.push("noYarn");
  if (result?.variegated) notes.push("variegated");
  return notes;
}
