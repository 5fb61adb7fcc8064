import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { hash32 } from "../raster/random";
import { NAMED_YARN_MODELS, stitchMask } from "../testing/yarn-sheet";
import type { YarnMask } from "./mask";

const SEED = 5707716;
const COL = 3;
const ROW = 5;

function digest(mask: YarnMask): string {
  const hash = createHash("sha256");
  hash.update(Int32Array.of(mask.w, mask.h, mask.ox, mask.oy));
  for (const buffer of [mask.a, mask.l, mask.s, mask.shadow])
    hash.update(new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.byteLength));
  return hash.digest("hex").slice(0, 16);
}

/** The mask of the cell (3, 5) at 24 pixels, variant and orientation picked as the finished look picks them. */
function cellMask(name: string): YarnMask {
  const { model, maskKey } = NAMED_YARN_MODELS.find((m) => m.name === name)!;
  const variant = hash32(SEED, COL, ROW, 81) % model.variants;
  return stitchMask(model, maskKey, SEED, variant, model.orientation(COL, ROW, false, 10), 24, 24);
}

// Pinned after reviewing the contact sheet: a change here changes how every chart of that look is drawn.
const PINNED: Record<string, string> = {
  cross: "5144d9e009e7858f",
  "crochet sc": "9526e14645b7009c",
  "crochet hdc": "c31388b808633da0",
  "crochet sc turned left": "2d0530efd6f71691",
  "crochet hdc turned right": "dab979c177e2a248",
  tunisian: "ad6b171a9a5abfb7",
  c2c: "19bbca0907fc6f45",
  filet: "e4b6b766318606e6",
  granny: "9e964c2399f15ea5",
  knit: "761568959c645fe5",
  bead: "ce42b2676f4e48bb",
  beadUpright: "1bd715501aadcee4",
  drill: "666996a75a7fb7f3",
  weave: "401bb5c7bee9669e",
};

describe("the same seed, column and row give the same pixels", () => {
  it.each(NAMED_YARN_MODELS.map((m) => m.name))("%s", (name) => {
    const first = digest(cellMask(name));
    expect(digest(cellMask(name))).toBe(first);
    expect(first).toBe(PINNED[name]);
  });
});
