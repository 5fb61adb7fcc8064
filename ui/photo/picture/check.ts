import { PhotoInputError } from "../errors";
import type { RgbaPicture } from "../types";

const isSide = (v: unknown): v is number => typeof v === "number" && Number.isInteger(v) && v >= 1;

/** The picture rules: whole sides of at least 1 and exactly four bytes per pixel. */
export function checkPicture(picture: RgbaPicture): void {
  const { width, height } = picture;
  if (!isSide(width) || !isSide(height)) {
    throw new PhotoInputError("picture", `Image must be at least 1x1 with integer size (got ${width}x${height}).`);
  }
  const expected = width * height * 4;
  const length = picture.data?.length;
  if (length !== expected) {
    throw new PhotoInputError("picture", `Image data length ${length} does not equal width*height*4 (${expected}).`);
  }
}

/** The sampling grid rule shared by area and nearest sampling. */
export function checkSamplingGrid(cols: number, rows: number): void {
  if (!isSide(cols) || !isSide(rows)) {
    throw new PhotoInputError("settings", `Target grid must be at least 1x1 with integer size (got ${cols}x${rows}).`);
  }
}
