// The gauge reader over photo-like copies of its test sheets: 30 random
// warps of each sheet (perspective up to 8 %, a small barrel, light, a warm
// cast, noise, JPEG 75 on a wooden table) and the flat renders at 150 and
// 300 dpi, against the truth the sheet and the warp give. Prints the spread
// of each measure; the README keeps the figures.
import { random as seededRandom } from "../../../document/testing/random";
import { createVisionDispatcher, type DispatchedRequest } from "../../dispatcher";
import type { CountReading, RulerReading, VisionValues } from "../../protocol";
import {
  CARD,
  CARD_AT,
  CARD_CORNERS,
  CM_RULER,
  INCH_RULER,
  RULER_STRIP,
  atDpi,
  photoCopy,
  randomRecipe,
  readPicture,
  renderSheet,
  swatchSheet,
  type SwatchSheet,
} from "../../testing/gauge-sheets";
import { scaleFromCard } from "../scale";

const WARPS = Number(process.env.GAUGE_ACCEPTANCE_WARPS ?? (process.env.BENCH_SMOKE ? 2 : 30));
const DPI = 150;
const random = seededRandom(187);
type Point = { x: number; y: number };
const gap = (a: Point, b: Point) => Math.hypot(b.x - a.x, b.y - a.y);

function ask<T>(image: ReturnType<typeof readPicture>, op: string, fields: object): T {
  const d = createVisionDispatcher();
  d.handle({ rid: 1, op: "gaugeStart", image } as DispatchedRequest);
  const reply = d.handle({ rid: 2, op, ...fields } as DispatchedRequest);
  if (!reply.ok) throw new Error(reply.message);
  return reply.value as T;
}

function spread(name: string, values: readonly number[], unit = "%"): void {
  const sorted = [...values].sort((a, b) => a - b);
  const q = (f: number) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))];
  const fmt = (v: number) => (unit === "%" ? (100 * v).toFixed(2) : v.toFixed(3));
  console.log(
    `${name}: median ${fmt(q(0.5))}${unit}, 90th ${fmt(q(0.9))}${unit}, max ${fmt(sorted.at(-1)!)}${unit} (${values.length})`,
  );
}

async function rulers(): Promise<void> {
  for (const sheet of [CM_RULER, INCH_RULER]) {
    const unit = sheet === CM_RULER ? "cm" : "in";
    const render = await renderSheet(sheet, DPI);
    const errors: number[] = [];
    const angleMisses: number[] = [];
    let missed = 0;
    let wrongUnit = 0;
    let wrongUnitSure = 0;
    for (let i = 0; i < WARPS; i++) {
      const copy = photoCopy(render, randomRecipe(random));
      const reading = ask<RulerReading | null>(readPicture(copy.path), "gaugeRuler", {
        unit: unit === "cm" ? "in" : "cm",
      });
      if (!reading) {
        missed++;
        continue;
      }
      // The strip's top edge in the copy, from near its first mark to near its last.
      const [from, to] = [14, 160].map((x) => copy.map(atDpi({ x, y: RULER_STRIP.y + 1 }, DPI)));
      angleMisses.push(Math.abs(reading.angle - (Math.atan2(to.y - from.y, to.x - from.x) * 180) / Math.PI));
      if (reading.unit !== unit) {
        wrongUnit++;
        if (reading.confidence >= 0.5) wrongUnitSure++;
        continue;
      }
      // The true millimetres between the two points, back on the flat sheet.
      const trueMm = gap(copy.unmap(reading.a), copy.unmap(reading.b)) / (DPI / 25.4);
      errors.push(Math.abs((reading.distance * (unit === "cm" ? 10 : 25.4)) / trueMm - 1));
    }
    spread(`${sheet.name} pixels per mm error`, errors);
    spread(`${sheet.name} angle off the strip's edge`, angleMisses, "°");
    console.log(
      `${sheet.name}: no reading ${missed}, wrong unit ${wrongUnit} (with confidence 0.5 or more: ${wrongUnitSure})`,
    );
  }
}

async function card(): Promise<void> {
  const render = await renderSheet(CARD, DPI);
  const errors: number[] = [];
  for (let i = 0; i < WARPS; i++) {
    const copy = photoCopy(render, randomRecipe(random));
    const corners = CARD_CORNERS.map((p) => copy.map(atDpi(p, DPI)));
    const scale = scaleFromCard(corners as [Point, Point, Point, Point])!;
    // The truth: the card's area in the copy over its area in mm.
    let area = 0;
    corners.forEach((p, k) => {
      const q = corners[(k + 1) % 4];
      area += p.x * q.y - q.x * p.y;
    });
    errors.push(Math.abs(scale.pxPerMm / Math.sqrt(Math.abs(area) / 2 / (CARD_AT.width * CARD_AT.height)) - 1));
  }
  spread("card pixels per mm error, corners on the true corners", errors);
}

/** A count against the true period at the box's centre: its relative error. */
function countError(count: CountReading, truePeriod: number): number {
  return Math.abs(count.period / truePeriod - 1);
}

async function swatches(): Promise<void> {
  const sheets: SwatchSheet[] = (["singleCrochet", "stockinette", "c2c"] as const).flatMap((stitch) => [
    swatchSheet(stitch, 16, 18),
    swatchSheet(stitch, 22, 30),
  ]);
  for (const sheet of sheets) {
    const fabric = sheet.name.startsWith("stockinette") ? "knit" : "crochet";
    const box = (map: (p: Point) => Point, dpi: number) => {
      const corners = [
        { x: sheet.box.x, y: sheet.box.y },
        { x: sheet.box.x + sheet.box.width, y: sheet.box.y + sheet.box.height },
        { x: sheet.box.x + sheet.box.width, y: sheet.box.y },
        { x: sheet.box.x, y: sheet.box.y + sheet.box.height },
      ].map((p) => map(atDpi(p, dpi)));
      const xs = corners.map((p) => p.x);
      const ys = corners.map((p) => p.y);
      const x = Math.min(...xs);
      const y = Math.min(...ys);
      return { x, y, width: Math.max(...xs) - x, height: Math.max(...ys) - y };
    };
    let flatOff = 0;
    for (const dpi of [150, 300]) {
      const picture = readPicture(await renderSheet(sheet, dpi));
      const px = dpi / 25.4;
      const counts = ask<VisionValues["gaugeCount"]>(picture, "gaugeCount", {
        box: box((p) => p, dpi),
        pxPerMm: px,
        fabric,
      });
      for (const [c, period] of [
        [counts.stitches, (sheet.box.width / sheet.stitches) * px],
        [counts.rows, (sheet.box.height / sheet.rows) * px],
      ] as const)
        if (!c || Math.abs(gap(c.a, c.b) / period - c.count) >= 1) flatOff++;
    }
    const render = await renderSheet(sheet, DPI);
    const errors: number[] = [];
    let flagged = 0;
    let missed = 0;
    let outside = 0;
    for (let i = 0; i < WARPS; i++) {
      const copy = photoCopy(render, randomRecipe(random));
      const b = box(copy.map, DPI);
      const mid = { x: sheet.box.x + sheet.box.width / 2, y: sheet.box.y + sheet.box.height / 2 };
      const local = (dx: number, dy: number) =>
        gap(
          copy.map(atDpi({ x: mid.x - dx / 2, y: mid.y - dy / 2 }, DPI)),
          copy.map(atDpi({ x: mid.x + dx / 2, y: mid.y + dy / 2 }, DPI)),
        );
      const scale = local(10, 0) / 10;
      const counts = ask<VisionValues["gaugeCount"]>(readPicture(copy.path), "gaugeCount", {
        box: b,
        pxPerMm: scale,
        fabric,
      });
      for (const [c, period] of [
        [counts.stitches, local(sheet.box.width / sheet.stitches, 0)],
        [counts.rows, local(0, sheet.box.height / sheet.rows)],
      ] as const) {
        if (!c) {
          missed++;
          continue;
        }
        const e = countError(c, period);
        errors.push(e);
        if (c.lowConfidence) flagged++;
        else if (e > 0.1) outside++;
      }
    }
    spread(`${sheet.name} count period error on the copies`, errors);
    console.log(
      `${sheet.name}: flat renders off by one or more ${flatOff} of 4; copies: no count ${missed}, low confidence ${flagged}, over 10 % without the flag ${outside}`,
    );
  }
}

await rulers();
await card();
await swatches();
