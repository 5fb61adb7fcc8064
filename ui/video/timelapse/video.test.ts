import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import { EMPTY_TIMELAPSE_JOURNAL, replayJournal, type TimelapseJournalV2 } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { newRgbaImage, type RgbaPicture } from "../../render";
import { ChartCanvas } from "./chart-canvas";
import { logoVariantFor } from "./cards";
import { DEFAULT_BACKDROP, phaseFrames, videoFrameSize, type VideoOptions } from "./options";
import type { PlanUnit, TimelapsePlan } from "./plan";
import {
  blockLogos,
  cellsStep,
  journal,
  paint,
  palette,
  paletteStep,
  rect,
  startOf,
  videoOptions,
  wholeStep,
} from "./testing";
import { TimelapseVideo } from "./video";

const fonts = loadTestPrintFonts();
const logos = blockLogos();
const options = (extra: Partial<VideoOptions> = {}) => videoOptions(fonts, extra);

const unit: PlanUnit = { steps: [], weight: 1 };
const plan = (lead: number, ground: boolean): TimelapsePlan => ({
  start: null,
  lead: new Array(lead).fill(unit),
  leadGround: ground,
  units: [unit],
});

const hash = (p: RgbaPicture) => createHash("sha1").update(p.data).digest("hex");

describe("phaseFrames", () => {
  it.each([
    {
      name: "15 s at 30 fps with both cards, no lead",
      o: {},
      lead: 0,
      ground: false,
      want: { revealFrames: 0, fillFrames: 315, holdFrames: 45, endFrames: 45, marrowlaceFrames: 45, frameCount: 450 },
    },
    {
      name: "a lead with a ground and builds",
      o: {},
      lead: 5,
      ground: true,
      want: { revealFrames: 90, fadeFrames: 32, fillFrames: 225, frameCount: 450 },
    },
    {
      name: "a lead of a ground only fades in over the whole reveal",
      o: {},
      lead: 1,
      ground: true,
      want: { revealFrames: 45, fadeFrames: 45 },
    },
    {
      name: "builds without a ground: no fade",
      o: {},
      lead: 5,
      ground: false,
      want: { revealFrames: 90, fadeFrames: 0 },
    },
    {
      name: "importRevealSeconds 0: no reveal",
      o: { importRevealSeconds: 0 },
      lead: 5,
      ground: true,
      want: { revealFrames: 0, fadeFrames: 0, fillFrames: 315 },
    },
    {
      name: "seconds shorter than hold and cards: 1 s of fill",
      o: { seconds: 2 },
      lead: 0,
      ground: false,
      want: { fillFrames: 30, frameCount: 30 + 45 * 3 },
    },
    {
      name: "a blank name without a logo: no end card, the fill grows",
      o: { brand: { businessName: "  ", logo: null } },
      lead: 0,
      ground: false,
      want: { endFrames: 0, fillFrames: 360 },
    },
    {
      name: "a logo without a name is an end card",
      o: { brand: { businessName: "", logo: logos.color } },
      lead: 0,
      ground: false,
      want: { endFrames: 45 },
    },
    {
      name: "no product logos: no product card",
      o: { marrowlaceLogos: null },
      lead: 0,
      ground: false,
      want: { marrowlaceFrames: 0, fillFrames: 360 },
    },
    {
      name: "product card of 0 s: none",
      o: { marrowlaceCardSeconds: 0 },
      lead: 0,
      ground: false,
      want: { marrowlaceFrames: 0 },
    },
    {
      name: "fps below 1 counts as 1",
      o: { fps: 0.2, seconds: 10 },
      lead: 0,
      ground: false,
      want: { fps: 1, fillFrames: 6, holdFrames: 2 },
    },
    {
      name: "24 fps",
      o: { fps: 24 },
      lead: 0,
      ground: false,
      want: { fillFrames: 252, holdFrames: 36, frameCount: 360 },
    },
  ])("$name", ({ o, lead, ground, want }) => {
    expect(phaseFrames(options(o), plan(lead, ground))).toMatchObject(want);
  });

  it.each([{ seconds: 1e12 }, { fps: 1e9 }])("refuses a video past an hour at 60 fps: %o", (o) => {
    expect(() => phaseFrames(options(o), plan(0, false))).toThrow(RangeError);
  });
});

describe("videoFrameSize and logoVariantFor", () => {
  it.each([
    { shape: "vertical" as const, scale: 0.3, size: [324, 576] },
    { shape: "square" as const, scale: 0.3, size: [324, 324] },
    { shape: "vertical" as const, scale: 1, size: [1080, 1920] },
    { shape: "square" as const, scale: 0.011, size: [12, 12] },
    { shape: "square" as const, scale: 0.0001, size: [2, 2] },
  ])("$shape at $scale: $size", ({ shape, scale, size }) => {
    const { width, height } = videoFrameSize(shape, scale);
    expect([width, height]).toEqual(size);
  });

  it.each([
    { backdrop: DEFAULT_BACKDROP, variant: "color" },
    { backdrop: { r: 255, g: 255, b: 255 }, variant: "color" },
    { backdrop: { r: 0, g: 0, b: 0 }, variant: "reversed" },
    { backdrop: { r: 100, g: 100, b: 100 }, variant: "reversed" },
    { backdrop: { r: 250, g: 220, b: 60 }, variant: "black" },
    { backdrop: { r: 20, g: 40, b: 160 }, variant: "white" },
  ])("$backdrop.r, $backdrop.g, $backdrop.b takes $variant", ({ backdrop, variant }) => {
    expect(logoVariantFor(backdrop)).toBe(variant);
  });
});

/** Edits of a 20 × 16 chart: strokes, an erasure, a palette change, a drag. */
function editsJournal(cols = 20, rows = 16): TimelapseJournalV2 {
  const steps = [
    cellsStep(1_000, paint(rect(cols, 2, 2, 6, 4), 1)),
    cellsStep(1_200, paint(rect(cols, 10, 3, 3, 8), 2)),
    cellsStep(1_300, paint(rect(cols, 0, rows - 1, cols, 1), 3)),
    cellsStep(5_000, paint(rect(cols, 3, 3, 2, 2), 0)),
    paletteStep(9_000, palette(1, 2, 3, 4)),
    cellsStep(9_000, paint(rect(cols, 14, 10, 5, 5), 4)),
    ...Array.from({ length: 6 }, (_, m) =>
      cellsStep(12_000 + m * 100, [...paint(rect(cols, m, 12, 1, 2), 0), ...paint(rect(cols, m + 1, 12, 3, 2), 2)]),
    ),
    cellsStep(20_000, paint(rect(cols, 7, 0, 1, rows), 1)),
  ];
  return journal(startOf(cols, rows, palette(1, 2, 3)), steps);
}

const lastFill = (v: TimelapseVideo) => {
  let e = v.frameCount - 1;
  while (e > 0 && v.madeAt(e) === v.madeAt(e - 1)) e--;
  return e;
};

describe("TimelapseVideo", () => {
  it.each([
    { look: "colors", craft: "crossStitch", cols: 20, rows: 16, scale: 0.3 },
    { look: "colors", craft: "crossStitch", cols: 200, rows: 150, scale: 0.1 },
    { look: "finished", craft: "crossStitch", cols: 20, rows: 16, scale: 0.3 },
    { look: "finished", craft: "filet", cols: 20, rows: 16, scale: 0.3 },
    { look: "finished", craft: "graphghan", cols: 120, rows: 90, scale: 0.2 },
  ] as const)(
    "$look look, $craft $cols × $rows at $scale: the last fill frame reached edit by edit equals the chart painted in one go",
    ({ look, craft, cols, rows, scale }) => {
      const source = { ...chart({ cols, rows, craft: craft as Craft }) };
      const j = editsJournal(cols, rows);
      const o = options({ look, previewScale: scale, seconds: 6, fps: 10 });
      const video = new TimelapseVideo(source, j, o);
      const last = lastFill(video);
      let frame = video.frame(0);
      for (let e = 1; e <= last; e++) frame = video.frame(e);
      const end = replayJournal(source, j);
      const canvas = new ChartCanvas(
        video.width,
        video.height,
        DEFAULT_BACKDROP,
        look === "finished" ? { craft, fabric: source.fabric, gauge: source.gauge } : null,
      );
      canvas.layout(end);
      expect(hash(frame)).toBe(hash(canvas.picture));
    },
  );

  it("frames asked backwards equal the same frames asked forwards, reveal and cards included", () => {
    const cells = Array.from({ length: 20 * 16 }, (_, i) => (i % 20 < 12 ? 1 : 2 + (i % 3)));
    const j = journal(startOf(20, 16, palette(1, 2, 3, 4)), [
      wholeStep("reveal", 1_000, 20, 16, cells, palette(1, 2, 3, 4)),
      ...editsJournal().steps,
    ]);
    const o = options({
      seconds: 4,
      fps: 12,
      previewLabel: "Digital preview",
      brand: { businessName: "Thistle", logo: logos.white },
    });
    const source = chart({ cols: 20, rows: 16 });
    const forwards = new TimelapseVideo(source, j, o);
    const backwards = new TimelapseVideo(source, j, o);
    const seen = Array.from({ length: forwards.frameCount }, (_, e) => hash(forwards.frame(e)));
    for (let e = backwards.frameCount - 1; e >= 0; e--) expect(hash(backwards.frame(e)), `frame ${e}`).toBe(seen[e]);
    expect(new Set(seen).size).toBeGreaterThan(20);
  });

  it("clamps and floors frame indices, and hands out a fresh picture every time", () => {
    const video = new TimelapseVideo(chart({ cols: 20, rows: 16 }), editsJournal(), options({ seconds: 3, fps: 10 }));
    const first = video.frame(0);
    const kept = hash(first);
    expect(hash(video.frame(-4))).toBe(kept);
    expect(hash(video.frame(Number.NaN))).toBe(kept);
    expect(hash(video.frame(2.9))).toBe(hash(video.frame(2)));
    expect(hash(video.frame(1e9))).toBe(hash(video.frame(video.frameCount - 1)));
    expect(hash(video.frame(Infinity))).toBe(hash(video.frame(video.frameCount - 1)));
    expect(video.frame(5) === video.frame(5)).toBe(false);
    expect(hash(first)).toBe(kept);
  });

  it("builds the lead during the reveal and shows it whole at the first fill frame without one", () => {
    const cells = Array.from({ length: 400 }, (_, i) => (i < 240 ? 1 : 2 + (Math.floor(i / 20) % 2)));
    const j = journal(startOf(20, 20, palette(1, 2, 3)), [wholeStep("reveal", 1, 20, 20, cells, palette(1, 2, 3))]);
    const source = chart({ cols: 20, rows: 20 });
    const video = new TimelapseVideo(source, j, options());
    const made = Array.from({ length: 90 }, (_, e) => video.madeAt(e));
    expect(made.slice(0, 32).every((n) => n === 1)).toBe(true);
    expect(made.every((n, e) => e === 0 || n >= made[e - 1])).toBe(true);
    expect(made[89]).toBe(video.plan.lead.length);
    const none = new TimelapseVideo(source, j, options({ importRevealSeconds: 0 }));
    expect(none.madeAt(0)).toBe(none.plan.lead.length);
  });

  it("an empty journal shows the empty start grid through the fill", () => {
    const video = new TimelapseVideo(
      chart({ cols: 20, rows: 16, cells: "1111" }),
      EMPTY_TIMELAPSE_JOURNAL,
      options({ seconds: 3, fps: 10 }),
    );
    const plain = newRgbaImage(video.width, video.height, DEFAULT_BACKDROP);
    expect(hash(video.frame(5))).toBe(hash(plain));
  });

  it.each([
    { fps: 24, steps: 7 },
    { fps: 60, steps: 18 },
  ])("card fades take $steps frames at $fps fps", ({ fps, steps }) => {
    const video = new TimelapseVideo(
      chart({ cols: 20, rows: 16 }),
      editsJournal(),
      options({ fps, seconds: 3, previewScale: 0.05 }),
    );
    const cardStart = video.frameCount - Math.round(1.5 * fps) * 2;
    const at = (k: number) => hash(video.frame(cardStart + k));
    expect(at(steps - 1)).not.toBe(at(steps));
    expect(at(steps)).toBe(at(steps + 1));
  });

  it("draws flat cells of 8 pixels or more with a 1-pixel gap; smaller cells touch", () => {
    const gapAt = (cols: number) => {
      const video = new TimelapseVideo(
        chart({ cols, rows: cols }),
        journal(startOf(cols, cols, palette(1)), [cellsStep(1, paint(rect(cols, 0, 0, cols, cols), 1))]),
        options({ shape: "square", seconds: 3, fps: 10 }),
      );
      const frame = video.frame(video.frameCount - 1 - 2 * 15);
      const row = Math.floor(video.height / 2);
      const line = Array.from({ length: video.width }, (_, x) => frame.data[(row * video.width + x) * 4]);
      const inside = line.slice(40, video.width - 40);
      return inside.some((v) => v === DEFAULT_BACKDROP.r);
    };
    expect(gapAt(10)).toBe(true);
    expect(gapAt(60)).toBe(false);
  });

  it("draws the label on chart frames only, and the brand's name inside 84 % of the width", () => {
    const o = options({
      previewLabel: "Digital preview",
      brand: { businessName: "A very long business name for a small card indeed", logo: null },
      seconds: 3,
      fps: 10,
    });
    const video = new TimelapseVideo(chart({ cols: 20, rows: 16 }), editsJournal(), o);
    const differs = (p: RgbaPicture, x0: number, y0: number, x1: number, y1: number) => {
      for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++) if (p.data[(y * p.width + x) * 4] !== DEFAULT_BACKDROP.r) return true;
      return false;
    };
    const corner = [0, video.height - 40, 120, video.height] as const;
    expect(differs(video.frame(0), ...corner)).toBe(true);
    const card = video.frame(video.frameCount - 16);
    expect(differs(card, ...corner)).toBe(false);
    const margin = Math.floor(video.width * 0.08);
    expect(differs(card, 0, 0, margin, video.height)).toBe(false);
    expect(differs(card, video.width - margin, 0, video.width, video.height)).toBe(false);
    expect(differs(card, margin, 0, video.width - margin, video.height)).toBe(true);
  });
});
