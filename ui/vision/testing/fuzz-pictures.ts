// Pictures for fuzzing the readers: noise, one flat colour, or stripes of
// two colours, made from a seed.
import type { RgbaPicture } from "../../base/services/types";
import { random } from "../../document/testing/random";

export type FuzzKind = "noise" | "flat" | "stripes";

/** A picture of `kind`, the same for the same seed. */
export function fuzzPicture(kind: FuzzKind, width: number, height: number, seed: number): RgbaPicture {
  const rand = random(seed);
  const data = new Uint8ClampedArray(width * height * 4);
  const [a, b] = [0, 1].map(() => [rand(), rand(), rand()].map((v) => Math.floor(v * 256)));
  const period = 1 + Math.floor(rand() * 40);
  for (let i = 0; i < width * height; i++) {
    const stripe = Math.floor((i % width) / period) % 2 ? b : a;
    for (let c = 0; c < 3; c++)
      data[i * 4 + c] = kind === "noise" ? Math.floor(rand() * 256) : kind === "flat" ? a[c] : stripe[c];
    data[i * 4 + 3] = 255;
  }
  return { width, height, data };
}
