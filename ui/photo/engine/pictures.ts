/** Picture work of the engine besides conversion: downscaled copies for the models and the display, and patches. */
import { sampleArea } from "../picture/sample";
import { runSteps, type RgbaPicture, type Steps } from "../types";

/**
 * The picture with its longer side at most `maxSide`, by area sampling over
 * the whole picture; a picture already small enough comes back as a copy,
 * since the answer's buffer is handed away.
 */
export function downscalePicture(picture: RgbaPicture, maxSide: number): RgbaPicture {
  return runSteps(downscaling(picture, maxSide));
}

/** `downscalePicture` step-wise, yielding as the area sampling does. */
export function* downscaling(picture: RgbaPicture, maxSide: number): Steps<RgbaPicture> {
  const { width, height } = picture;
  const scale = Math.min(1, maxSide / Math.max(width, height));
  const w = Math.max(1, Math.round(width * scale));
  const h = Math.max(1, Math.round(height * scale));
  if (w === width && h === height) return { width, height, data: new Uint8ClampedArray(picture.data) };
  const grid = yield* sampleArea(picture, { x: 0, y: 0, width, height }, w, h);
  const data = new Uint8ClampedArray(w * h * 4);
  for (let i = 0; i < w * h; i++) {
    data[i * 4] = grid.rgb[i * 3];
    data[i * 4 + 1] = grid.rgb[i * 3 + 1];
    data[i * 4 + 2] = grid.rgb[i * 3 + 2];
    data[i * 4 + 3] = grid.alpha[i];
  }
  return { width: w, height: h, data };
}

/**
 * Where pixel (x, y) of the picture turned clockwise by `rotation` quarter
 * turns lies in the unturned width × height picture.
 */
export function unturnedPoint(x: number, y: number, rotation: number, width: number, height: number): [number, number] {
  switch ((((Math.round(rotation) % 4) + 4) % 4) as 0 | 1 | 2 | 3) {
    case 0:
      return [x, y];
    case 1:
      return [y, height - 1 - x];
    case 2:
      return [width - 1 - x, height - 1 - y];
    case 3:
      return [width - 1 - y, x];
  }
}

/**
 * Writes `patch`, given at (x, y) of the picture as turned by `rotation`,
 * into the unturned `picture` in place. Throws when the patch leaves the
 * turned picture.
 */
export function writePatch(picture: RgbaPicture, patch: RgbaPicture, x: number, y: number, rotation: number): void {
  const turned = Math.abs(Math.round(rotation)) % 2 === 1;
  const turnedWidth = turned ? picture.height : picture.width;
  const turnedHeight = turned ? picture.width : picture.height;
  const inside =
    Number.isInteger(x) &&
    Number.isInteger(y) &&
    x >= 0 &&
    y >= 0 &&
    x + patch.width <= turnedWidth &&
    y + patch.height <= turnedHeight;
  if (!inside || patch.data.length !== patch.width * patch.height * 4) throw new Error("patch outside the picture");
  for (let py = 0; py < patch.height; py++) {
    for (let px = 0; px < patch.width; px++) {
      const [ux, uy] = unturnedPoint(x + px, y + py, rotation, picture.width, picture.height);
      const from = (py * patch.width + px) * 4;
      picture.data.set(patch.data.subarray(from, from + 4), (uy * picture.width + ux) * 4);
    }
  }
}
