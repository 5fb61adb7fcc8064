import { describe, expect, it } from "vitest";
import { createPattern, readPatternJson, writePatternJson } from "../../document";
import { readSourcePhoto, SOURCE_PHOTO_KEY, SOURCE_PHOTO_MAX_CHARS, sourcePhotoOf } from "./index";

const JPEG = "data:image/jpeg;base64,/9j/4AAQSkZJRg==";
const record = (change: Record<string, unknown> = {}, image: Record<string, unknown> = {}) => ({
  version: 1,
  image: { dataUrl: JPEG, width: 2048, height: 1, ...image },
  cols: 40,
  rows: 30,
  ...change,
});
const padded = (prefix: string, length: number) => prefix + "A".repeat(length - prefix.length);

describe("the source photo record", () => {
  it.each([
    ["a JPEG at the limits", record({ cols: 100_000, rows: 1 }), true],
    ["a PNG", record({}, { dataUrl: "data:image/png;base64,iVBORw0KGgo=" }), true],
    ["a WebP", record({}, { dataUrl: "data:image/webp;base64,UklGRg==" }), true],
    [
      "a data URL of the largest length",
      record({}, { dataUrl: padded("data:image/png;base64,", SOURCE_PHOTO_MAX_CHARS) }),
      true,
    ],
    [
      "a data URL one character too long",
      record({}, { dataUrl: padded("data:image/png;base64,", SOURCE_PHOTO_MAX_CHARS + 1) }),
      false,
    ],
    ["a GIF", record({}, { dataUrl: "data:image/gif;base64,R0lGOD==" }), false],
    ["a data URL that is not base64", record({}, { dataUrl: "data:image/png,<svg onload=x>" }), false],
    ["an address instead of data", record({}, { dataUrl: "https://example.com/a.jpg" }), false],
    ["a side over 2048", record({}, { width: 2049 }), false],
    ["a side of 0", record({}, { height: 0 }), false],
    ["a fractional side", record({}, { width: 10.5 }), false],
    ["cols over 100,000", record({ cols: 100_001 }), false],
    ["rows as text", record({ rows: "30" }), false],
    ["version 2", record({ version: 2 }), false],
    ["no image", record({ image: null }), false],
    ["not a record", "photo", false],
  ])("%s", (_name, value, valid) => {
    expect(readSourcePhoto(value) !== null).toBe(valid);
  });

  it("answers for the editor only while the chart keeps the grid the photo was kept for, and survives a save", () => {
    const pattern = createPattern({ craft: "c2c", cols: 40, rows: 30, title: "Disc" });
    const kept = { ...pattern, extensions: { [SOURCE_PHOTO_KEY]: record() } };
    const reread = readPatternJson(writePatternJson(kept)).pattern;
    expect(sourcePhotoOf(reread)?.image.dataUrl).toBe(JPEG);
    expect(sourcePhotoOf({ ...reread, grid: { ...reread.grid, cols: 41 } })).toBeNull();
    expect(sourcePhotoOf({ ...reread, extensions: { [SOURCE_PHOTO_KEY]: record({ version: 3 }) } })).toBeNull();
  });
});
