import { describe, expect, it } from "vitest";
import { BLACK, paint, seeded, solid } from "../testing/pictures";
import { runSteps, type RgbaPicture } from "../types";
import { convertPicture } from "./convert-picture";
import { PreparedCellsMemo, preparedKey } from "./prepared-memo";
import type { ConversionSettings } from "./settings";

/** A noisy picture of two gradients with thin dark strokes (so the line colour is found and forced). */
function stroked(width = 90, height = 60): RgbaPicture {
  const random = seeded(3);
  const picture = solid(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const noise = (random() - 0.5) * 24;
      picture.data.set([150 + x + noise, 200 - y + noise, 120 + noise, 255], (y * width + x) * 4);
    }
  }
  for (let k = 0; k < 5; k++) paint(picture, 8 + k * 17, 4, 1, height - 8, BLACK);
  paint(picture, 4, 30, width - 8, 1, BLACK);
  paint(picture, 0, 0, 12, 8, [250, 250, 250, 40]);
  return picture;
}

const BASE: ConversionSettings = { craft: "crossStitch", cols: 30, rows: 20, maxColors: 8, mode: "photo" };
const convert = (picture: RgbaPicture, settings: ConversionSettings, prepared?: PreparedCellsMemo, recommend = false) =>
  runSteps(convertPicture(picture, settings, { prepared, recommend }));
const sameChart = (a: ReturnType<typeof convert>, b: ReturnType<typeof convert>) => {
  expect([...a.cells]).toEqual([...b.cells]);
  expect(a.colors).toEqual(b.colors);
  expect(a.stats).toEqual(b.stats);
  expect(a.recommendedColors).toBe(b.recommendedColors);
};

/** Counts the conversions that started from kept cells. */
class CountingMemo extends PreparedCellsMemo {
  hits = 0;
  override take(source: RgbaPicture, settings: ConversionSettings) {
    const kept = super.take(source, settings);
    if (kept) this.hits++;
    return kept;
  }
}

const LETTERBOX = { cols: 36, place: { col: 3, row: 0, cols: 30, rows: 20 } };
const CROP = { crop: { x: 0.1, y: 0, width: 0.8, height: 1 } };
const TONE = { ...CROP, brightness: 20, contrast: -10 };
const BY_COLOR = { removeBackground: true, backgroundTolerance: 20 };
const BY_SUBJECT = { removeBackground: true, backgroundMethod: "subject" } as const;
/** The picture's right half. */
const SUBJECT = {
  width: 90,
  height: 60,
  data: Uint8Array.from({ length: 90 * 60 }, (_, i) => (i % 90 >= 45 ? 255 : 0)),
};

describe("the prepared cells kept between conversions", () => {
  // One memo through the whole table, as slider moves follow each other: every
  // conversion gives the chart the pixels give, and only the ones that change
  // nothing the steps up to the edge pass read start from the kept cells.
  const walk: [name: string, change: Partial<ConversionSettings>, kept: boolean, recommend?: boolean][] = [
    ["the first conversion", {}, false],
    ["the same settings again", {}, true],
    ["another colour count", { maxColors: 4 }, true],
    ["dithered at half strength", { maxColors: 4, dither: true, ditherStrength: 0.5 }, true],
    ["more clean-up, with a recommended count", { cleanup: 3 }, true, true],
    ["no edge pass", { cleanEdges: false }, false],
    ["no edge pass, fewer colours", { cleanEdges: false, maxColors: 3 }, true],
    ["background removed by colour, with a fill", { ...BY_COLOR, backgroundFill: { r: 1, g: 2, b: 3 } }, false],
    ["background removed by colour, another fill", { ...BY_COLOR, backgroundFill: { r: 9, g: 9, b: 9 } }, true],
    ["background removed by subject", { ...BY_SUBJECT, subjectMask: SUBJECT }, false],
    ["background removed by subject, fewer colours", { ...BY_SUBJECT, subjectMask: SUBJECT, maxColors: 3 }, true],
    [
      "background removed by an equal subject mask of its own",
      { ...BY_SUBJECT, subjectMask: { ...SUBJECT, data: SUBJECT.data.slice() } },
      false,
    ],
    ["letterboxed", LETTERBOX, false],
    ["letterboxed, dithered", { ...LETTERBOX, dither: true }, true],
    ["letterboxed, bands removed", { ...LETTERBOX, removeBackground: true }, false],
    ["cropped", CROP, false],
    ["toned", TONE, false],
    ["toned, fewer colours", { ...TONE, maxColors: 3 }, true],
    ["without the line colour", { closeLines: false }, false],
    ["pixel art", { mode: "pixelArt" }, false],
    ["pixel art, fewer colours", { mode: "pixelArt", maxColors: 3 }, true],
    ["another size", { cols: 45, rows: 30 }, false],
  ];

  it("gives every conversion the chart the pixels give, skipping the pixels when only the colouring changed", () => {
    const picture = stroked();
    const memo = new CountingMemo();
    for (const [name, change, kept, recommend] of walk) {
      const settings = { ...BASE, ...change };
      const hits = memo.hits;
      const withMemo = convert(picture, settings, memo, recommend);
      expect(memo.hits - hits, name).toBe(kept ? 1 : 0);
      sameChart(withMemo, convert(picture, settings, undefined, recommend));
    }
  });

  it("finds the line colour in the first conversion and forces it in later ones from the kept cells", () => {
    const picture = stroked();
    const memo = new PreparedCellsMemo();
    convert(picture, BASE, memo);
    const kept = convert(picture, { ...BASE, maxColors: 5 }, memo);
    expect(kept.colors.some(({ rgb }) => rgb.r + rgb.g + rgb.b < 60)).toBe(true);
    sameChart(kept, convert(picture, { ...BASE, maxColors: 5 }));
  });

  it("starts from the pixels for another picture, and keeps using cells its owner did not clear after the pixels changed", () => {
    const picture = stroked();
    const memo = new PreparedCellsMemo();
    const first = convert(picture, BASE, memo);
    sameChart(convert(stroked(), BASE, memo), first);
    const other = paint(stroked(), 0, 0, 90, 30, [30, 90, 200, 255]);
    sameChart(convert(other, BASE, memo), convert(other, BASE));
    // The same picture object written in place: the owner must clear the memo, as the engine does on a patch.
    paint(other, 0, 30, 90, 30, [200, 90, 30, 255]);
    expect([...convert(other, BASE, memo).cells]).not.toEqual([...convert(other, BASE).cells]);
    memo.clear();
    sameChart(convert(other, BASE, memo), convert(other, BASE));
  });

  it("keeps nothing for keep-details conversions, whose masks a key of settings does not hold", () => {
    const mask = { width: 90, height: 60, data: new Uint8Array(90 * 60).fill(255, 0, 90 * 20) };
    const settings: ConversionSettings = { ...BASE, keepDetails: { mask, eyes: [], simplify: 1, settings: {} } };
    expect(preparedKey(settings)).toBeNull();
    const memo = new CountingMemo();
    const picture = stroked();
    convert(picture, settings, memo);
    sameChart(convert(picture, settings, memo), convert(picture, settings));
    expect(memo.hits).toBe(0);
  });
});
