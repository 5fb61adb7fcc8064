/**
 * Combines several pictures into one by a plan: each layer drawn into its
 * frame (filling it and clipped, or fitted inside it), faded and blended over
 * the layers below. Uncovered places stay transparent, so they become cells
 * without stitches.
 */
import type { RgbaPicture } from "../types";
import type { ComposeLayer, ComposePlan, PictureBlend } from "./layers";

export function composePictures(pictures: ReadonlyMap<number, RgbaPicture>, plan: ComposePlan): RgbaPicture {
  const width = Math.max(1, Math.round(plan.width));
  const height = Math.max(1, Math.round(plan.height));
  const canvas: RgbaPicture = { width, height, data: new Uint8ClampedArray(width * height * 4) };
  for (const layer of plan.layers) {
    const picture = pictures.get(layer.id);
    if (picture && layer.opacity > 0) drawLayer(canvas, picture, layer);
  }
  return canvas;
}

function drawLayer(canvas: RgbaPicture, picture: RgbaPicture, layer: ComposeLayer): void {
  const sx = layer.width / picture.width;
  const sy = layer.height / picture.height;
  const o = layer.fit === "cover" ? Math.max(sx, sy) : Math.min(sx, sy);
  const drawnWidth = picture.width * o;
  const drawnHeight = picture.height * o;
  const left = layer.x + (layer.width - drawnWidth) / 2;
  const top = layer.y + (layer.height - drawnHeight) / 2;
  // Cover clips the drawing to the frame; contain lies inside it anyway.
  const right = layer.fit === "cover" ? Math.min(left + drawnWidth, layer.x + layer.width) : left + drawnWidth;
  const bottom = layer.fit === "cover" ? Math.min(top + drawnHeight, layer.y + layer.height) : top + drawnHeight;
  const clipLeft = layer.fit === "cover" ? Math.max(left, layer.x) : left;
  const clipTop = layer.fit === "cover" ? Math.max(top, layer.y) : top;
  const x0 = Math.max(0, Math.floor(clipLeft));
  const x1 = Math.min(canvas.width, Math.ceil(right));
  const y0 = Math.max(0, Math.floor(clipTop));
  const y1 = Math.min(canvas.height, Math.ceil(bottom));
  if (x0 >= x1 || y0 >= y1) return;
  const step = 1 / o;
  const nearest = step < 1;
  const sample = new Float64Array(4);
  const opacity = Math.min(1, layer.opacity);
  for (let y = y0; y < y1; y++) {
    const v = (y + 0.5 - top) / o;
    for (let x = x0; x < x1; x++) {
      const u = (x + 0.5 - left) / o;
      if (nearest) nearestSample(picture, u, v, sample);
      else boxSample(picture, u, v, step, sample);
      blendInto(canvas, (y * canvas.width + x) * 4, sample, opacity, layer.blend);
    }
  }
}

const clampIndex = (v: number, size: number) => Math.min(size - 1, Math.max(0, v));

function nearestSample(picture: RgbaPicture, u: number, v: number, out: Float64Array): void {
  const p = (clampIndex(Math.floor(v), picture.height) * picture.width + clampIndex(Math.floor(u), picture.width)) * 4;
  for (let c = 0; c < 4; c++) out[c] = picture.data[p + c];
}

/** The pixels span [centre - step / 2, centre + step / 2) on one axis, clamped, at least one. */
function span(centre: number, step: number, size: number): [number, number] {
  const from = Math.min(size - 1, Math.max(0, Math.floor(centre - step / 2)));
  const to = Math.min(size, Math.max(from + 1, Math.ceil(centre + step / 2)));
  return [from, to];
}

/** Alpha-weighted mean colour and plain mean alpha of the box around (u, v). */
function boxSample(picture: RgbaPicture, u: number, v: number, step: number, out: Float64Array): void {
  const [xa, xb] = span(u, step, picture.width);
  const [ya, yb] = span(v, step, picture.height);
  const { data, width } = picture;
  let r = 0;
  let g = 0;
  let b = 0;
  let a = 0;
  for (let y = ya; y < yb; y++) {
    for (let x = xa, p = (y * width + xa) * 4; x < xb; x++, p += 4) {
      const w = data[p + 3];
      r += data[p] * w;
      g += data[p + 1] * w;
      b += data[p + 2] * w;
      a += w;
    }
  }
  if (a === 0) {
    out.fill(0);
    return;
  }
  out[0] = r / a;
  out[1] = g / a;
  out[2] = b / a;
  out[3] = a / ((xb - xa) * (yb - ya));
}

function blendInto(canvas: RgbaPicture, p: number, sample: Float64Array, opacity: number, blend: PictureBlend): void {
  const data = canvas.data;
  const d = (sample[3] / 255) * opacity;
  if (d <= 0) return;
  const under = data[p + 3] / 255;
  const m = d + under * (1 - d);
  for (let c = 0; c < 3; c++) {
    const t = sample[c] / 255;
    const n = under > 0 ? data[p + c] / 255 : t;
    const mixed = blend === "multiply" ? n * t : blend === "screen" ? n + t - n * t : t;
    const value = ((d * (1 - under) * t + d * under * mixed + (1 - d) * under * n) / m) * 255;
    data[p + c] = Math.min(255, Math.max(0, Math.round(value)));
  }
  data[p + 3] = Math.round(m * 255);
}
