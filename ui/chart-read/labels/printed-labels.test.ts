// The product's text-recognition models on the labels of our own print: the
// 40 x 30 colour chart rendered flat at 150 dpi, read by the chart reader,
// each key entry's label area cropped as a key step crops it and read by
// the native models (the build's runner).
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { cropArguments, printedLabelCrops, readNative } from "../testing/printed-labels";

const folder = mkdtempSync(join(tmpdir(), "marrowlace-labels-"));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const withoutSpaces = (text: string) => text.replace(/\s/g, "");

describe("the product's text recognition on our printed key", () => {
  it("reads every label of the 40 x 30 chart at 150 dpi, spaces aside, with confidence of at least 0.9", async () => {
    const { crops, printed } = await printedLabelCrops(150);
    const reads = readNative(cropArguments(crops, folder));
    expect(reads.map((r) => withoutSpaces(r.text))).toEqual(printed.map(withoutSpaces));
    for (const r of reads) expect(r.confidence, r.text).toBeGreaterThanOrEqual(0.9);
  }, 60_000);
});
