import type { Rgb } from "../../base/vocabulary";
import { rgbToLab, type Lab } from "./convert";

/** Optional weights of the lightness, chroma and hue terms (each 1 when absent). */
export interface DeltaEWeights {
  readonly kL?: number;
  readonly kC?: number;
  readonly kH?: number;
}

const POW25_7 = 6103515625;
const DEG = Math.PI / 180;

function hueDegrees(b: number, aPrime: number): number {
  if (b === 0 && aPrime === 0) return 0;
  const h = Math.atan2(b, aPrime) / DEG;
  return h < 0 ? h + 360 : h;
}

/**
 * The CIEDE2000 colour difference, the one difference the program uses
 * everywhere. Colours 6 or less apart count as very close, 12 or less as close.
 */
export function deltaE2000(lab1: Lab, lab2: Lab, weights: DeltaEWeights = {}): number {
  const kL = weights.kL ?? 1;
  const kC = weights.kC ?? 1;
  const kH = weights.kH ?? 1;

  const c1 = Math.hypot(lab1.a, lab1.b);
  const c2 = Math.hypot(lab2.a, lab2.b);
  const cMean7 = Math.pow((c1 + c2) / 2, 7);
  const g = 0.5 * (1 - Math.sqrt(cMean7 / (cMean7 + POW25_7)));
  const a1 = (1 + g) * lab1.a;
  const a2 = (1 + g) * lab2.a;
  const cp1 = Math.hypot(a1, lab1.b);
  const cp2 = Math.hypot(a2, lab2.b);
  const h1 = hueDegrees(lab1.b, a1);
  const h2 = hueDegrees(lab2.b, a2);

  const dL = lab2.L - lab1.L;
  const dC = cp2 - cp1;
  const chromaProduct = cp1 * cp2;
  let dh = 0;
  if (chromaProduct !== 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const dH = 2 * Math.sqrt(chromaProduct) * Math.sin((dh / 2) * DEG);

  const lMean = (lab1.L + lab2.L) / 2;
  const cpMean = (cp1 + cp2) / 2;
  let hMean = h1 + h2;
  if (chromaProduct !== 0) {
    if (Math.abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
    else if (h1 + h2 < 360) hMean = (h1 + h2 + 360) / 2;
    else hMean = (h1 + h2 - 360) / 2;
  }

  const t =
    1 -
    0.17 * Math.cos((hMean - 30) * DEG) +
    0.24 * Math.cos(2 * hMean * DEG) +
    0.32 * Math.cos((3 * hMean + 6) * DEG) -
    0.2 * Math.cos((4 * hMean - 63) * DEG);
  const dTheta = 30 * Math.exp(-Math.pow((hMean - 275) / 25, 2));
  const cpMean7 = Math.pow(cpMean, 7);
  const rC = 2 * Math.sqrt(cpMean7 / (cpMean7 + POW25_7));
  const l50 = (lMean - 50) * (lMean - 50);
  const sL = 1 + (0.015 * l50) / Math.sqrt(20 + l50);
  const sC = 1 + 0.045 * cpMean;
  const sH = 1 + 0.015 * cpMean * t;
  const rT = -Math.sin(2 * dTheta * DEG) * rC;

  const tl = dL / (kL * sL);
  const tc = dC / (kC * sC);
  const th = dH / (kH * sH);
  return Math.sqrt(tl * tl + tc * tc + th * th + rT * tc * th);
}

export function rgbDeltaE(rgb1: Rgb, rgb2: Rgb): number {
  return deltaE2000(rgbToLab(rgb1), rgbToLab(rgb2));
}
