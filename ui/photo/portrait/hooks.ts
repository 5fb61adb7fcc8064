/**
 * Portrait colours: a palette built around the face (skin tones and dark
 * features reserved first, then a few strong accents, then the rest of the
 * picture) and an assignment that keeps skin cells on skin colours and
 * dark neutral cells on neutral colours.
 */
import type { Rgb } from "../../base/vocabulary";
import { OklabNearest, paletteOklab } from "../color/oklab";
import { assignColors } from "../convert/assign";
import { clusterPalette, exactPalette } from "../convert/palette";
import type { ConversionHooks } from "../convert/result";
import type { CroppedSettings } from "../convert/settings";
import { placeApplies } from "../picture/geometry";
import type { Steps } from "../types";
import { isSkinTone } from "./protection";

/** Cells between two yields. */
const CELL_STRIDE = 65_536;
/** Oklab chroma from which a colour counts as coloured. */
const CHROMA = 0.045;
const HUE_BINS = 12;

/** The face ellipse in cells: centre and radii. */
export interface FaceEllipse {
  readonly cx: number;
  readonly cy: number;
  readonly rx: number;
  readonly ry: number;
}

/**
 * Where the face lies in the grid: a default ellipse in the upper middle of
 * the crop, or one drawn around the eyes when keep details found two; in the
 * place within the grid when the picture is letterboxed.
 */
export function faceEllipse(settings: CroppedSettings): FaceEllipse {
  const { crop } = settings;
  let e = { cx: 0.5, cy: 0.36, rx: 0.34, ry: 0.34 };
  const eyes = settings.keepDetails?.eyes ?? [];
  if (eyes.length >= 2) {
    const cx = eyes.reduce((sum, eye) => sum + eye.x, 0) / eyes.length;
    const cy = eyes.reduce((sum, eye) => sum + eye.y, 0) / eyes.length;
    const xs = eyes.map((eye) => eye.x);
    const s = Math.max(...xs) - Math.min(...xs);
    e = {
      cx: (cx - crop.x) / crop.width,
      cy: (cy + 0.6 * s - crop.y) / crop.height,
      rx: Math.max(0.08, (1.7 * s) / crop.width),
      ry: Math.max(0.12, (2 * s) / crop.height),
    };
  }
  const area = placeApplies(settings.place, settings.cols, settings.rows)
    ? settings.place
    : { col: 0, row: 0, cols: settings.cols, rows: settings.rows };
  return {
    cx: area.col + e.cx * area.cols,
    cy: area.row + e.cy * area.rows,
    rx: e.rx * area.cols,
    ry: e.ry * area.rows,
  };
}

export interface PortraitHooks extends Required<Pick<ConversionHooks, "paletteSteps" | "assignSteps">> {
  readonly cleanupProtectedCells: boolean;
}

const chromaOf = (lab: Float32Array, i: number): number => Math.hypot(lab[i * 3 + 1], lab[i * 3 + 2]);

/** The colour hooks of one portrait conversion (they share what the palette found with the assignment). */
export function portraitHooks(settings: CroppedSettings, cleanupProtectedCells = false): PortraitHooks {
  const ellipse = faceEllipse(settings);
  let reservedSkin: readonly Rgb[] = [];
  let skinMarked: Uint8Array | null = null;

  const paletteSteps: PortraitHooks["paletteSteps"] = function* (rgb, lab, opaque, cols, rows, maxColors, weights) {
    reservedSkin = [];
    skinMarked = null;
    const exact = exactPalette(rgb, opaque, maxColors);
    if (exact) return exact;
    const n = cols * rows;
    const face = new Uint8Array(n);
    const skin = new Uint8Array(n);
    const paletteWeights = new Float32Array(n);
    const bin = new Int8Array(n).fill(-1);
    const binCount = new Int32Array(HUE_BINS);
    for (let i = 0; i < n; i++) {
      if (opaque[i]) {
        const x = i % cols;
        const y = (i - x) / cols;
        const dx = (x + 0.5 - ellipse.cx) / ellipse.rx;
        const dy = (y + 0.5 - ellipse.cy) / ellipse.ry;
        face[i] = dx * dx + dy * dy <= 1 ? 1 : 0;
        const w = weights[i];
        if (face[i] && w > 0 && isSkinTone(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2])) skin[i] = 1;
        paletteWeights[i] = w * (face[i] ? 2 : 1);
        if (!skin[i] && w > 0 && chromaOf(lab, i) >= CHROMA) {
          const hue = Math.atan2(lab[i * 3 + 2], lab[i * 3 + 1]);
          const turn = (hue < 0 ? hue + 2 * Math.PI : hue) / (2 * Math.PI);
          bin[i] = Math.min(HUE_BINS - 1, Math.floor(turn * HUE_BINS));
          binCount[bin[i]]++;
        }
      }
      if ((i + 1) % CELL_STRIDE === 0 && i + 1 < n) yield (0.3 * (i + 1)) / n;
    }

    const group = yield* centralSkinGroup(skin, cols, rows, ellipse);
    const reserved: Rgb[] = [];
    if (group.count >= Math.max(4, 0.002 * n) && maxColors >= 6) {
      const k = Math.min(4, Math.max(2, Math.floor(maxColors / 4)));
      reservedSkin = yield* clusterPalette(rgb, lab, group.flags, k, { weights: paletteWeights });
      reserved.push(...reservedSkin);
      skinMarked = markSkin(rgb, lab, opaque, face, reservedSkin);
      if (maxColors >= 10) {
        const dark = new Uint8Array(n);
        let darkCount = 0;
        for (let i = 0; i < n; i++) {
          if (face[i] && weights[i] > 0 && lab[i * 3] < 0.43 && chromaOf(lab, i) < CHROMA) {
            dark[i] = 1;
            darkCount++;
          }
        }
        if (darkCount > 0) reserved.push(...(yield* clusterPalette(rgb, lab, dark, 2, { weights: paletteWeights })));
      }
    }

    const accents = yield* accentColors(rgb, lab, bin, binCount, n, reserved, maxColors);
    const rest = Math.max(1, maxColors - reserved.length - accents.length);
    const whole = yield* clusterPalette(rgb, lab, opaque, rest, { weights: paletteWeights });
    return [...reserved, ...accents, ...whole].slice(0, maxColors);
  };

  const assignSteps: PortraitHooks["assignSteps"] = function* (rgb, lab, opaque, palette) {
    const keys = yield* assignColors(rgb, lab, opaque, palette);
    if (reservedSkin.length === 0 || !skinMarked) return keys;
    const palLab = paletteOklab(palette);
    const neutral = palette.map((_, p) => p).filter((p) => chromaOf(palLab, p) <= 0.035);
    const neutralNearest = neutral.length > 0 ? new OklabNearest(subset(palLab, neutral)) : null;
    // The entries the reserved skin colours became (the palette may have been snapped to yarn since).
    const skinEntries = [...new Set(nearestEntries(palLab, paletteOklab(reservedSkin), reservedSkin.length))];
    const skinNearest = new OklabNearest(subset(palLab, skinEntries));
    for (let i = 0; i < opaque.length; i++) {
      if (opaque[i]) {
        const L = lab[i * 3];
        const a = lab[i * 3 + 1];
        const b = lab[i * 3 + 2];
        if (neutralNearest && L < 0.5 && Math.hypot(a, b) < 0.035 && rgb[i * 3 + 2] <= 1.12 * rgb[i * 3]) {
          keys[i] = neutral[neutralNearest.find(L, a, b)] + 1;
        }
        if (skinMarked[i] && isSkinTone(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2])) {
          keys[i] = skinEntries[skinNearest.find(L, a, b)] + 1;
        }
      }
      if ((i + 1) % CELL_STRIDE === 0 && i + 1 < opaque.length) yield (i + 1) / opaque.length;
    }
    return keys;
  };

  return { paletteSteps, assignSteps, cleanupProtectedCells };
}

/** The Oklab values of the listed palette entries. */
function subset(palLab: Float32Array, entries: readonly number[]): Float32Array {
  const out = new Float32Array(entries.length * 3);
  entries.forEach((p, k) => out.set(palLab.subarray(p * 3, p * 3 + 3), k * 3));
  return out;
}

/** For each of `count` colours, the nearest palette entry. */
function nearestEntries(palLab: Float32Array, colorsLab: Float32Array, count: number): number[] {
  const nearest = new OklabNearest(palLab);
  return Array.from({ length: count }, (_, k) =>
    nearest.find(colorsLab[k * 3], colorsLab[k * 3 + 1], colorsLab[k * 3 + 2]),
  );
}

/**
 * Of the 4-connected groups of skin cells, the one nearest the face's
 * centre by a Gaussian score summed over its cells (the first found on ties).
 */
function* centralSkinGroup(
  skin: Uint8Array,
  cols: number,
  rows: number,
  e: FaceEllipse,
): Steps<{ flags: Uint8Array; count: number }> {
  const n = cols * rows;
  const label = new Int32Array(n).fill(-1);
  const queue = new Int32Array(n);
  let best = -1;
  let bestScore = -Infinity;
  let bestCount = 0;
  let groups = 0;
  let seen = 0;
  let nextYield = CELL_STRIDE;
  for (let seed = 0; seed < n; seed++) {
    if (!skin[seed] || label[seed] >= 0) continue;
    const id = groups++;
    label[seed] = id;
    let head = 0;
    let tail = 0;
    queue[tail++] = seed;
    let score = 0;
    while (head < tail) {
      const i = queue[head++];
      const x = i % cols;
      const y = (i - x) / cols;
      const u = (x + 0.5 - e.cx) / (0.65 * e.rx);
      const v = (y + 0.5 - e.cy) / (0.65 * e.ry);
      score += Math.exp(-2 * (u * u + v * v));
      const visit = (j: number): void => {
        if (skin[j] && label[j] < 0) {
          label[j] = id;
          queue[tail++] = j;
        }
      };
      if (x > 0) visit(i - 1);
      if (x + 1 < cols) visit(i + 1);
      if (y > 0) visit(i - cols);
      if (y + 1 < rows) visit(i + cols);
    }
    if (score > bestScore) {
      bestScore = score;
      best = id;
      bestCount = tail;
    }
    seen += tail;
    if (seen >= nextYield) {
      nextYield = seen + CELL_STRIDE;
      yield 0.3 + (0.1 * seen) / n;
    }
  }
  const flags = new Uint8Array(n);
  if (best >= 0) for (let i = 0; i < n; i++) if (label[i] === best) flags[i] = 1;
  return { flags, count: bestCount };
}

/** Face cells of skin tone close in hue and chroma (squared a, b within 5e-4) to one of the skin colours. */
function markSkin(
  rgb: Uint8Array,
  lab: Float32Array,
  opaque: Uint8Array,
  face: Uint8Array,
  skinColors: readonly Rgb[],
): Uint8Array {
  const skinLab = paletteOklab(skinColors);
  const marked = new Uint8Array(opaque.length);
  for (let i = 0; i < opaque.length; i++) {
    if (!opaque[i] || !face[i] || !isSkinTone(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2])) continue;
    for (let k = 0; k < skinColors.length; k++) {
      const da = lab[i * 3 + 1] - skinLab[k * 3 + 1];
      const db = lab[i * 3 + 2] - skinLab[k * 3 + 2];
      if (da * da + db * db <= 5e-4) {
        marked[i] = 1;
        break;
      }
    }
  }
  return marked;
}

/**
 * Strong colours worth a palette entry of their own: one candidate per
 * well-filled hue bin (the mean of its most saturated cells), taken
 * greedily by how far they lie from the colours already chosen, weighted by
 * the bin's size.
 */
function* accentColors(
  rgb: Uint8Array,
  lab: Float32Array,
  bin: Int8Array,
  binCount: Int32Array,
  n: number,
  reserved: readonly Rgb[],
  maxColors: number,
): Steps<Rgb[]> {
  const most = Math.min(6, Math.max(0, maxColors - reserved.length - 4));
  if (most === 0) return [];
  const minCount = Math.max(3, 0.0003 * n);
  const bins = [...binCount.keys()].filter((k) => binCount[k] >= minCount).sort((p, q) => binCount[q] - binCount[p]);
  const candidates: { rgb: Rgb; count: number }[] = [];
  for (const k of bins) {
    const chromas: number[] = [];
    for (let i = 0; i < n; i++) if (bin[i] === k) chromas.push(chromaOf(lab, i));
    chromas.sort((p, q) => q - p);
    const floor = 0.8 * chromas[2];
    const flags = new Uint8Array(n);
    for (let i = 0; i < n; i++) if (bin[i] === k && chromaOf(lab, i) >= floor) flags[i] = 1;
    const [color] = yield* clusterPalette(rgb, lab, flags, 1);
    candidates.push({ rgb: color, count: binCount[k] });
    yield 0.45;
  }
  const taken: Rgb[] = [...reserved];
  const accents: Rgb[] = [];
  const candidateLab = paletteOklab(candidates.map((c) => c.rgb));
  const used = new Set<number>();
  while (accents.length < most) {
    const takenLab = paletteOklab(taken);
    let pick = -1;
    let pickValue = -Infinity;
    candidates.forEach((c, j) => {
      if (used.has(j)) return;
      let d = Infinity;
      for (let t = 0; t < taken.length; t++) {
        const da = candidateLab[j * 3 + 1] - takenLab[t * 3 + 1];
        const db = candidateLab[j * 3 + 2] - takenLab[t * 3 + 2];
        d = Math.min(d, da * da + db * db);
      }
      const value = d * Math.log2(2 + c.count);
      if (value > pickValue) {
        pickValue = value;
        pick = j;
      }
    });
    if (pick < 0 || pickValue < 0.002) break;
    used.add(pick);
    taken.push(candidates[pick].rgb);
    accents.push(candidates[pick].rgb);
  }
  return accents;
}
