/**
 * What portrait mode protects from smoothing and clean-up: the skin test,
 * the likely eyes, brows and mouth found without a face finder, and the
 * protect strokes drawn along the eye and mouth lines of found faces.
 */
import type { Face, ProtectStroke } from "../masks/keep-details";
import { runSteps, type PictureMask, type RgbaPicture, type Steps } from "../types";

/** Whether a colour looks like skin: warm, red over green over blue, within a band of hue. */
export function isSkinTone(r: number, g: number, b: number): boolean {
  return r > 1.04 * g && g > 1.04 * b && r - b > 12 && r - g > 0.28 * (g - b) && r - g < 2.8 * (g - b);
}

/** The face ellipse searched for skin: centre and radius as fractions of the picture. */
const FACE_CENTRE = { x: 0.5, y: 0.36, r: 0.34 } as const;

interface Box {
  readonly x0: number;
  readonly y0: number;
  /** Exclusive. */
  readonly x1: number;
  readonly y1: number;
}

/**
 * Likely eyes, brows and mouth (255) of a picture with one face near the
 * upper middle: inside the box of the skin pixels (a default box when there
 * is too little skin), dark pixels beside brighter ones, and the non-skin
 * pixels of the bands where eyes and mouth sit. A fixed band across the
 * eye line when nothing qualified.
 */
export function fallbackProtection(picture: RgbaPicture): PictureMask {
  return runSteps(fallbackProtecting(picture));
}

/** Pixels between two yields. */
const PIXEL_STRIDE = 16_384;

/** `fallbackProtection` step-wise: it yields after the rows of every 16,384 pixels or so. */
export function* fallbackProtecting(picture: RgbaPicture): Steps<PictureMask> {
  const { width: w, height: h, data: px } = picture;
  let done = 0;
  let nextYield = PIXEL_STRIDE;
  /** After a row of the three passes: a yield once enough pixels were looked at. */
  const rowDone = (): boolean => {
    done += w;
    if (done < nextYield) return false;
    nextYield = done + PIXEL_STRIDE;
    return true;
  };
  const skin = new Uint8Array(w * h);
  let skinCount = 0;
  let bx0 = w;
  let by0 = h;
  let bx1 = -1;
  let by1 = -1;
  for (let y = 0; y < h; y++) {
    const dy = ((y + 0.5) / h - FACE_CENTRE.y) / FACE_CENTRE.r;
    for (let x = 0; x < w; x++) {
      const dx = ((x + 0.5) / w - FACE_CENTRE.x) / FACE_CENTRE.r;
      const i = y * w + x;
      if (dx * dx + dy * dy > 1 || px[i * 4 + 3] < 128) continue;
      if (!isSkinTone(px[i * 4], px[i * 4 + 1], px[i * 4 + 2])) continue;
      skin[i] = 1;
      skinCount++;
      if (x < bx0) bx0 = x;
      if (x > bx1) bx1 = x;
      if (y < by0) by0 = y;
      if (y > by1) by1 = y;
    }
    if (rowDone()) yield done / (3 * w * h);
  }
  const box: Box =
    skinCount < 0.002 * w * h
      ? { x0: Math.floor(0.3 * w), y0: Math.floor(0.2 * h), x1: Math.ceil(0.7 * w), y1: Math.ceil(0.6 * h) }
      : { x0: bx0, y0: by0, x1: bx1 + 1, y1: by1 + 1 };

  const luma = new Float32Array(w * h);
  for (let y = 0; y < h; y++) {
    for (let i = y * w; i < (y + 1) * w; i++)
      luma[i] = 0.2126 * px[i * 4] + 0.7152 * px[i * 4 + 1] + 0.0722 * px[i * 4 + 2];
    if (rowDone()) yield done / (3 * w * h);
  }
  const f = Math.max(1, Math.round(Math.min(w, h) / 180));
  const data = new Uint8Array(w * h);
  let any = false;
  const bw = box.x1 - box.x0;
  const bh = box.y1 - box.y0;
  for (let y = box.y0; y < box.y1; y++) {
    const fy = (y - box.y0 + 0.5) / bh;
    const featureRow = (fy >= 0.28 && fy <= 0.48) || (fy >= 0.65 && fy <= 0.82);
    for (let x = box.x0; x < box.x1; x++) {
      const i = y * w + x;
      const own = luma[i];
      let brightest = -Infinity;
      if (x - f >= 0) brightest = Math.max(brightest, luma[i - f]);
      if (x + f < w) brightest = Math.max(brightest, luma[i + f]);
      if (y - f >= 0) brightest = Math.max(brightest, luma[i - f * w]);
      if (y + f < h) brightest = Math.max(brightest, luma[i + f * w]);
      const darkEdge = brightest - own > 16 && own < 145;
      const fx = (x - box.x0 + 0.5) / bw;
      const feature = featureRow && fx >= 0.12 && fx <= 0.88 && !skin[i];
      if (darkEdge || feature) {
        data[i] = 255;
        any = true;
      }
    }
    if (rowDone()) yield Math.min(1, done / (3 * w * h));
  }
  if (!any) {
    for (let y = Math.floor(0.32 * h); y < Math.ceil(0.35 * h); y++) {
      for (let x = Math.floor(0.35 * w); x < Math.ceil(0.65 * w); x++) data[y * w + x] = 255;
    }
  }
  return { width: w, height: h, data };
}

/** Protect strokes from `from` to `to` along one row, a point every `step` (the end included). */
function lineStrokes(from: number, to: number, y: number, step: number, r: number): ProtectStroke[] {
  const strokes: ProtectStroke[] = [];
  for (let x = from; x < to; x += step) strokes.push({ x, y, r, mode: "protect" });
  strokes.push({ x: to, y, r, mode: "protect" });
  return strokes;
}

/**
 * Portrait mode's protection strokes: for each face a line across the eyes
 * and one across the mouth, in a brush sized to the face, followed by the
 * user's own strokes. `protectMask` with no faces turns them into the mask.
 */
export function faceLineStrokes(
  faces: readonly Face[],
  strokes: readonly ProtectStroke[],
  width: number,
  height: number,
): ProtectStroke[] {
  const out: ProtectStroke[] = [];
  const longer = Math.max(width, height);
  for (const { box, eyes } of faces) {
    const [x, y, x1, y1] = box;
    const fw = x1 - x;
    const fh = y1 - y;
    const r = Math.max(1, Math.min(0.12 * fw * width, 0.12 * fh * height));
    const step = Math.max(1 / width, r / width);
    const eyeY = (eyes[0][1] + eyes[1][1]) / 2;
    out.push(...lineStrokes(x + 0.06 * fw, x + 0.94 * fw, eyeY, step, r / longer));
    out.push(...lineStrokes(x + 0.18 * fw, x + 0.82 * fw, y + 0.76 * fh, step, r / longer));
  }
  out.push(...strokes);
  return out;
}
