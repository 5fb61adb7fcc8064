import fc from "fast-check";
import { join } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import type { RgbaPicture } from "../../base/services/types";
import { random as seededRandom } from "../../document/testing/random";
import { createVisionDispatcher, type DispatchedRequest } from "../dispatcher";
import type { VisionFields, VisionOp, VisionValues } from "../protocol";
import {
  CARD,
  CARD_CORNERS,
  CM_RULER,
  INCH_RULER,
  RULER_STRIP,
  SKIMAGE_DATA,
  STRAIGHT,
  atDpi,
  photoCopy,
  randomRecipe,
  readPicture,
  renderSheet,
  swatchSheet,
  type PhotoCopy,
  type PhotoRecipe,
  type Sheet,
} from "../testing/gauge-sheets";
import { greyPicture } from "./grey";
import { readRuler, rulerScanWindows } from "./ruler";
import { scaleFromCard } from "./scale";
import { DEFAULT_GAUGE_SETTINGS, RULER_SIDE } from "./settings";

/** A dispatcher holding the picture, answering the gauge operations or throwing their failure. */
function gaugeOn(image: RgbaPicture) {
  const dispatcher = createVisionDispatcher();
  let rid = 0;
  const call = <K extends VisionOp>(op: K, fields: VisionFields[K]): VisionValues[K] => {
    const reply = dispatcher.handle({ rid: ++rid, op, ...fields } as DispatchedRequest);
    if (!reply.ok) throw new Error(reply.message);
    return reply.value as VisionValues[K];
  };
  call("gaugeStart", { image: { ...image, data: image.data.slice() } });
  return call;
}

/** The sheet rendered at `dpi`, or a photo-like copy of it: the picture and the map from sheet millimetres into it. */
async function shot(sheet: Sheet, dpi: number, recipe: PhotoRecipe | null) {
  const render = await renderSheet(sheet, dpi);
  const copy = recipe ? photoCopy(render, recipe) : { path: render, map: (p: { x: number; y: number }) => p };
  return { picture: readPicture(copy.path), at: (mm: { x: number; y: number }) => copy.map(atDpi(mm, dpi)) };
}

/** The angle in degrees of a ruler strip's top edge in a 150 dpi copy, from near its first mark to near its last. */
function stripAngle(copy: PhotoCopy): number {
  const [from, to] = [14, 160].map((x) => copy.map(atDpi({ x, y: RULER_STRIP.y + 1 }, 150)));
  return (Math.atan2(to.y - from.y, to.x - from.x) * 180) / Math.PI;
}

const within = (got: number, want: number, share: number) => expect(Math.abs(got / want - 1)).toBeLessThan(share);

describe("the gauge reader on printed sheets", () => {
  it.each([
    ["a flat centimetre ruler at 150 dpi", CM_RULER, 150, null, "cm", 10],
    ["a photographed centimetre ruler at 300 dpi", CM_RULER, 300, STRAIGHT, "cm", 10],
    ["a flat inch ruler with 1/16 ticks at 150 dpi", INCH_RULER, 150, null, "in", 4],
    ["a photographed inch ruler at 300 dpi", INCH_RULER, 300, STRAIGHT, "in", 4],
  ] as const)(
    "reads %s: its unit, the longest whole distance and its scale",
    async (_, sheet, dpi, recipe, unit, distance) => {
      const { picture, at } = await shot(sheet, dpi, recipe);
      // The preferred unit is the other one, so the marks must tell.
      const reading = gaugeOn(picture)("gaugeRuler", { unit: unit === "cm" ? "in" : "cm" })!;
      expect(reading).toMatchObject({ unit, distance });
      within(reading.pxPerMm, dpi / 25.4, 0.01);
      // Both points lie across the strip, `distance` units apart along it.
      const top = at({ x: 0, y: RULER_STRIP.y }).y;
      const bottom = at({ x: 0, y: RULER_STRIP.y + RULER_STRIP.height }).y;
      for (const p of [reading.a, reading.b]) expect(p.y > top && p.y < bottom).toBe(true);
      within(
        Math.hypot(reading.b.x - reading.a.x, reading.b.y - reading.a.y),
        distance * (unit === "cm" ? 10 : 25.4) * (dpi / 25.4),
        0.01,
      );
    },
  );

  it("takes the preferred unit for a ruler whose marks do not tell, with its confidence halved", async () => {
    const plain: Sheet = {
      ...CM_RULER,
      name: "plain-ticks",
      draw(pen) {
        pen.rect(RULER_STRIP.x, RULER_STRIP.y, 175, RULER_STRIP.height, { r: 247, g: 240, b: 214 });
        for (let i = 0; i <= 160; i++)
          pen.rect(RULER_STRIP.x + 6 + i - 0.1, RULER_STRIP.y, 0.2, 3.5, { r: 25, g: 25, b: 30 });
      },
    };
    const { picture } = await shot(plain, 150, null);
    const call = gaugeOn(picture);
    for (const unit of ["cm", "in"] as const) {
      const reading = call("gaugeRuler", { unit })!;
      expect(reading.unit).toBe(unit);
      expect(reading.confidence).toBeLessThan(0.5);
    }
  });

  it("reads a warped ruler at its own angle, not at a tilt where a short group on its far end has finer ticks", async () => {
    const random = seededRandom(5);
    randomRecipe(random);
    const render = await renderSheet(INCH_RULER, 150);
    const copy = photoCopy(render, randomRecipe(random));
    const reading = gaugeOn(readPicture(copy.path))("gaugeRuler", { unit: "in" })!;
    expect(Math.abs(reading.angle - stripAngle(copy))).toBeLessThan(1);
  });

  // Warps of the acceptance run (its draws from seed 187: 30 for the centimetre ruler, then 30 for the inch one)
  // that once read wrong: 2.7 % and 3.2 % off from taking one tick spacing over the whole slanted ruler, no
  // reading from a slanted angle's three finer cells, and 1/16 ticks read as 1/8 for want of the inch marks.
  // Then, with the barrel left out of the tick step, the inch marks unseen: the points on the line of numbers
  // (1.4 % off), or the unit a guess; a first point a tick off the mark; and angles kept 1.6° and 5.8° off.
  it.each([
    ["a centimetre ruler (once 2.7 % off)", CM_RULER, 1],
    ["a centimetre ruler (once 3.2 % off)", CM_RULER, 26],
    ["a centimetre ruler (once 1.1 % off, its first point on the 9 mm tick)", CM_RULER, 21],
    ["an inch ruler (once no reading)", INCH_RULER, 32],
    ["an inch ruler (once in the preferred unit)", INCH_RULER, 36],
    ["an inch ruler (once in the preferred unit, again)", INCH_RULER, 38],
    ["an inch ruler (once 1.4 % off, its points on the numbers)", INCH_RULER, 39],
    ["an inch ruler (once read 1.6° off its angle)", INCH_RULER, 41],
    ["an inch ruler (once read with 1/8 ticks)", INCH_RULER, 42],
    ["an inch ruler (once 1.37 % off, its points on the numbers)", INCH_RULER, 46],
    ["an inch ruler (once in the preferred unit, a third)", INCH_RULER, 48],
    ["an inch ruler (once 2.2 % off, kept at its scan's 6° tilt)", INCH_RULER, 51],
  ] as const)(
    "reads %s in perspective, at its angle to 1°, its two points the read distance apart on the sheet to 1 %",
    async (_, sheet, draw) => {
      const random = seededRandom(187);
      for (let i = 0; i < draw; i++) randomRecipe(random);
      const copy = photoCopy(await renderSheet(sheet, 150), randomRecipe(random));
      const unit = sheet === CM_RULER ? "cm" : "in";
      const reading = gaugeOn(readPicture(copy.path))("gaugeRuler", { unit: unit === "cm" ? "in" : "cm" })!;
      expect(reading.unit).toBe(unit);
      expect(Math.abs(reading.angle - stripAngle(copy))).toBeLessThan(1);
      const [a, b] = [reading.a, reading.b].map(copy.unmap);
      within(Math.hypot(b.x - a.x, b.y - a.y) / (150 / 25.4), reading.distance * (unit === "cm" ? 10 : 25.4), 0.01);
    },
  );

  it("finds a card's scale from its corners: straight, the aspect error is near 0; tilted back by 10 %, it is over 8 %", async () => {
    const foreshortened: PhotoRecipe = {
      ...STRAIGHT,
      corners: [
        [0.02, 0.1],
        [0.02, 0.1],
        [0, 0],
        [0, 0],
      ],
    };
    const straight = await shot(CARD, 150, STRAIGHT);
    const flat = scaleFromCard(CARD_CORNERS.map(straight.at) as never)!;
    expect(flat.aspectError).toBeLessThan(0.005);
    within(flat.pxPerMm, 150 / 25.4, 0.02);
    const tilted = await shot(CARD, 150, foreshortened);
    expect(scaleFromCard(CARD_CORNERS.map(tilted.at) as never)!.aspectError * 100).toBeGreaterThan(
      DEFAULT_GAUGE_SETTINGS.tiltPercent,
    );
  });

  it.each([
    ["single crochet, two bands a row, 16 × 18", swatchSheet("singleCrochet", 16, 18), "crochet"],
    ["stockinette, 22 × 30", swatchSheet("stockinette", 22, 30), "knit"],
    ["corner-to-corner tiles, 16 × 18", swatchSheet("c2c", 16, 18), "crochet"],
  ] as const)(
    "finds and counts a photographed swatch of %s at its stitch and row periods",
    async (_, sheet, fabric) => {
      const { picture, at } = await shot(sheet, 150, STRAIGHT);
      const call = gaugeOn(picture);
      const tl = at(sheet.box);
      const br = at({ x: sheet.box.x + sheet.box.width, y: sheet.box.y + sheet.box.height });
      const found = call("gaugeSwatch", { near: null })!;
      const overlap =
        (Math.min(br.x, found.x + found.width) - Math.max(tl.x, found.x)) *
        (Math.min(br.y, found.y + found.height) - Math.max(tl.y, found.y));
      expect(overlap / (found.width * found.height)).toBeGreaterThan(0.85);
      const box = { x: tl.x, y: tl.y, width: br.x - tl.x, height: br.y - tl.y };
      const { stitches, rows } = call("gaugeCount", { box, pxPerMm: 150 / 25.4, fabric });
      for (const [count, truth] of [
        [stitches!, box.width / sheet.stitches],
        [rows!, box.height / sheet.rows],
      ] as const) {
        within(count.period, truth, 0.02);
        expect(Math.abs(Math.hypot(count.b.x - count.a.x, count.b.y - count.a.y) / truth - count.count)).toBeLessThan(
          1,
        );
        expect(count.ticks).toHaveLength(count.count + 1);
        expect(count.lowConfidence).toBe(false);
      }
    },
  );

  it("gives no stitch count for a box narrower than 40 analysis pixels after its margins, and marks counts without a scale as a guess", async () => {
    const sheet = swatchSheet("singleCrochet", 16, 18);
    const { picture, at } = await shot(sheet, 150, STRAIGHT);
    const call = gaugeOn(picture);
    const tl = at(sheet.box);
    const narrow = call("gaugeCount", {
      box: { x: tl.x, y: tl.y, width: 47, height: 600 },
      pxPerMm: null,
      fabric: "crochet",
    });
    expect(narrow.stitches).toBeNull();
    expect(narrow.rows?.lowConfidence).toBe(true);
  });
});

// Whole photographs are read here: on a loaded machine a case can take many seconds.
describe("the gauge reader on real photographs and random pictures", { timeout: 60_000 }, () => {
  const negatives = ["brick", "gravel", "grass"].map((name) => [name] as const);
  let photos: Map<string, RgbaPicture>;
  beforeAll(() => {
    photos = new Map(negatives.map(([name]) => [name, readPicture(join(SKIMAGE_DATA, `${name}.png`))]));
  });

  it.each(negatives)(
    "answers every operation on %s without an exception, the ruler scan within its window count",
    (name) => {
      const picture = photos.get(name)!;
      const grey = greyPicture(picture, RULER_SIDE);
      const stats = { windows: 0 };
      const reading = readRuler(grey, "cm", DEFAULT_GAUGE_SETTINGS, stats);
      expect(stats.windows).toBeLessThanOrEqual(rulerScanWindows(grey.width, grey.height));
      if (reading) expect(reading.confidence).toBeGreaterThanOrEqual(DEFAULT_GAUGE_SETTINGS.minRulerStrength);
      const call = gaugeOn(picture);
      expect(call("gaugeRuler", { unit: "cm" })).toEqual(reading);
      const box = call("gaugeSwatch", { near: reading && [reading.a, reading.b] });
      call("gaugeCount", {
        box: box ?? { x: 0, y: 0, width: 512, height: 512 },
        pxPerMm: reading?.pxPerMm ?? null,
        fabric: "knit",
      });
    },
  );

  it("answers a value or null for random pictures and boxes, never an exception", () => {
    const picture = fc
      .record({
        width: fc.integer({ min: 1, max: 3000 }),
        height: fc.integer({ min: 1, max: 3000 }),
        kind: fc.constantFrom("noise", "flat", "stripes"),
        seed: fc.integer(),
      })
      .filter(({ width, height }) => width * height <= 3_000_000);
    const box = fc.record({
      x: fc.double({ min: -100, max: 3000, noNaN: true }),
      y: fc.double({ min: -100, max: 3000, noNaN: true }),
      width: fc.double({ min: 0, max: 3000, noNaN: true }),
      height: fc.double({ min: 0, max: 3000, noNaN: true }),
    });
    fc.assert(
      fc.property(
        picture,
        box,
        fc.option(fc.double({ min: 0.01, max: 50, noNaN: true })),
        ({ width, height, kind, seed }, b, pxPerMm) => {
          const data = new Uint8Array(width * height * 4);
          let s = seed >>> 0;
          for (let i = 0; i < data.length; i++) {
            s = (s * 1664525 + 1013904223) >>> 0;
            const x = (i >> 2) % width;
            data[i] = kind === "flat" ? 128 : kind === "stripes" ? (x % 7 === 0 ? 20 : 230) : s >>> 24;
          }
          const call = gaugeOn({ width, height, data });
          const ruler = call("gaugeRuler", { unit: "cm" });
          call("gaugeSwatch", { near: ruler && [ruler.a, ruler.b] });
          const counts = call("gaugeCount", { box: b, pxPerMm, fabric: "crochet" });
          for (const c of [counts.stitches, counts.rows])
            if (c) expect(Number.isFinite(c.period) && c.count >= 1).toBe(true);
        },
      ),
      { numRuns: 12, seed: 187 },
    );
  });

  it("fails a malformed request with a message", () => {
    const call = gaugeOn({ width: 2, height: 2, data: new Uint8Array(16) });
    expect(() => call("gaugeRuler", { unit: "mm" as never })).toThrow('The preferred unit must be "cm" or "in"');
    expect(() =>
      call("gaugeCount", { box: { x: 0, y: 0, width: -1, height: 1 }, pxPerMm: null, fabric: "knit" }),
    ).toThrow("swatch box");
    expect(() => call("gaugeCount", { box: { x: 0, y: 0, width: 1, height: 1 }, pxPerMm: 0, fabric: "knit" })).toThrow(
      "scale",
    );
    expect(() => call("gaugeSwatch", { near: [{ x: 0, y: Number.NaN }] as never })).toThrow("ruler points");
  });
});
