import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { newRgbaImage, type RgbaPicture } from "../../render";
import { buildPiecePlacement, drawGarmentScene, type GarmentScene, type PiecePlacement } from "../garment";
import { rectangle, region } from "../garment/testing";
import { beanieScene, varsityJacketScene } from "../garment/testing/scenes";
import { DEFAULT_BACKDROP, type VideoOptions } from "../timelapse";
import { videoOptions } from "../timelapse/testing";
import { fillWindows, garmentPhases } from "./phases";
import { packPiecesOnTable } from "./table";
import { withPieceRows } from "./testing";
import { GarmentVideo } from "./video";

const fonts = loadTestPrintFonts();
const options = (extra: Partial<VideoOptions> = {}) => videoOptions(fonts, { previewScale: 0.2, ...extra });
const jacket = withPieceRows(varsityJacketScene());
const frontOnly: GarmentScene = { ...jacket, views: ["front"] };
const hash = (p: RgbaPicture) => createHash("sha1").update(p.data).digest("hex");

/** The scene with its placements changed (or left out, for null) by `edit`. */
const edited = (scene: GarmentScene, edit: (p: PiecePlacement) => PiecePlacement | null): GarmentScene => ({
  ...scene,
  placements: {
    front: scene.placements.front.flatMap((p) => edit(p) ?? []),
    back: scene.placements.back.flatMap((p) => edit(p) ?? []),
  },
});

describe("the phases of a garment video", () => {
  const counts = (video: GarmentVideo) => {
    const { fillFrames, assemblyFrames, seamFrames, revealFrames, holdFrames, endFrames, marrowlaceFrames } =
      video.phases;
    return [fillFrames, assemblyFrames, seamFrames, revealFrames, holdFrames, endFrames, marrowlaceFrames];
  };
  it.each([
    { name: "15 s at 30 fps, both cards and a back view", scene: jacket, o: {}, want: [198, 54, 32, 32, 45, 45, 45] },
    {
      name: "no back view: no reveal, the fill takes its time",
      scene: frontOnly,
      o: {},
      want: [230, 54, 32, 0, 45, 45, 45],
    },
    {
      name: "4 s: the work time is 3 s, the video 8.1 s",
      scene: jacket,
      o: { seconds: 4 },
      want: [30, 30, 24, 24, 45, 45, 45],
    },
    {
      name: "no product logos: the work time grows by the card time",
      scene: jacket,
      o: { marrowlaceLogos: null },
      want: [227, 61, 36, 36, 45, 45, 0],
    },
    {
      name: "a blank brand: no end card",
      scene: jacket,
      o: { brand: { businessName: "  ", logo: null } },
      want: [227, 61, 36, 36, 45, 0, 45],
    },
  ])("$name", ({ scene, o, want }) => {
    const video = new GarmentVideo(scene, options(o));
    expect(counts(video)).toEqual(want);
    expect(video.frameCount).toBe(want.reduce((a, b) => a + b));
    expect(video.seconds).toBe(video.frameCount / 30);
  });

  it("refuses a video past an hour at 60 fps", () => {
    expect(() => garmentPhases(options({ seconds: 4000, fps: 60 }), true)).toThrow(RangeError);
  });
});

describe("fill windows", () => {
  it.each([
    { rows: [40], want: [[0, 1]] },
    // Shares 0.5 / 0.5: each lasts the whole phase.
    {
      rows: [36, 36],
      want: [
        [0, 1],
        [0, 1],
      ],
    },
    // Weights 0.6, 2, 3, 4 over 9.6: later pieces start later, the last ends with the phase.
    {
      rows: [0, 4, 9, 16],
      want: [
        [0, 0.1375],
        [0.0089, 0.4583],
        [0.0387, 0.6875],
        [0.0833, 0.9167],
      ],
    },
  ])("pieces of $rows rows", ({ rows, want }) => {
    const windows = fillWindows(rows.map((r, k) => ({ id: `p${k}`, rows: r })));
    const got = windows.map((w) => [w.start, w.length]);
    got.forEach(([start, length], k) => {
      expect(start).toBeCloseTo(want[k][0], 3);
      expect(length).toBeCloseTo(want[k][1], 3);
    });
    const last = windows[windows.length - 1];
    expect(last.start + last.length).toBeCloseTo(1, 9);
  });
});

describe("packPiecesOnTable", () => {
  it("lays pieces apart on shelves, tallest first, the layout centred on the origin", () => {
    const pieces = [
      { id: "a", w: 2, h: 1 },
      { id: "b", w: 4, h: 6 },
      { id: "c", w: 3, h: 6 },
      { id: "d", w: 5, h: 2 },
    ];
    const slots = packPiecesOnTable(pieces);
    expect(slots.map((s) => s.id)).toEqual(["a", "b", "c", "d"]);
    const boxes = slots.map((s, k) => ({
      x0: s.x - pieces[k].w / 2,
      x1: s.x + pieces[k].w / 2,
      y0: s.y - pieces[k].h / 2,
      y1: s.y + pieces[k].h / 2,
    }));
    for (let i = 0; i < boxes.length; i++)
      for (let j = i + 1; j < boxes.length; j++) {
        const [p, q] = [boxes[i], boxes[j]];
        const apart = Math.max(q.x0 - p.x1, p.x0 - q.x1, q.y0 - p.y1, p.y0 - q.y1);
        expect(apart).toBeGreaterThanOrEqual(0.9 - 1e-9);
      }
    // b and c (6 tall) share the top shelf, b first; the bound box is centred.
    expect(boxes[1].y1).toBeCloseTo(boxes[2].y1, 9);
    expect(boxes[1].x0).toBeLessThan(boxes[2].x0);
    const minX = Math.min(...boxes.map((b) => b.x0));
    const maxX = Math.max(...boxes.map((b) => b.x1));
    const minY = Math.min(...boxes.map((b) => b.y0));
    const maxY = Math.max(...boxes.map((b) => b.y1));
    expect([minX + maxX, minY + maxY].map((v) => Math.abs(v) < 1e-9)).toEqual([true, true]);
    expect(packPiecesOnTable([])).toEqual([]);
  });
});

describe("garment video frames", () => {
  it("frames asked backwards, and a scrub back to 0, equal the same frames from a fresh source", () => {
    const o = options({ previewScale: 0.15 });
    const video = new GarmentVideo(jacket, o);
    const { fillFrames, assemblyFrames, seamFrames } = video.phases;
    const asked = [fillFrames + assemblyFrames + seamFrames + 3, fillFrames + 10, fillFrames - 1, 120, 60, 0, 90];
    for (const i of asked) expect(hash(video.frame(i)), `frame ${i}`).toBe(hash(new GarmentVideo(jacket, o).frame(i)));
  });

  it("paints the fill frames incrementally as a blank canvas would", () => {
    const o = options({ previewScale: 0.25 });
    for (const scene of [jacket, withPieceRows(beanieScene())]) {
      const going = new GarmentVideo(scene, o);
      const last = going.phases.fillFrames - 1;
      const seen = new Map<number, string>();
      for (let i = 0; i <= last; i++) seen.set(i, hash(going.frame(i)));
      for (const i of [37, 101, last])
        expect(seen.get(i), `frame ${i}`).toBe(hash(new GarmentVideo(scene, o).frame(i)));
    }
  });

  it("holds the finished garment: both views as the scene painter draws them, the last reveal frame the same", () => {
    const video = new GarmentVideo(jacket, options({ previewScale: 0.3 }));
    const { fillFrames, assemblyFrames, seamFrames, revealFrames } = video.phases;
    const hold = fillFrames + assemblyFrames + seamFrames + revealFrames;
    const painted = newRgbaImage(video.width, video.height, DEFAULT_BACKDROP);
    drawGarmentScene(painted, jacket, "both");
    expect(hash(video.frame(hold))).toBe(hash(painted));
    expect(hash(video.frame(hold - 1))).toBe(hash(painted));
    expect(hash(video.frame(hold - 2))).not.toBe(hash(painted));
  });

  it("shows a missing piece's dashed outline on the table; a missing and hidden piece nowhere", () => {
    const o = options();
    const isMissing = (p: PiecePlacement) => p.missing && p.pieceId === "sleeve_right";
    const emptied = edited(jacket, (p) => (isMissing(p) ? { ...p, missing: false } : p));
    const video = new GarmentVideo(jacket, o);
    expect(hash(video.frame(0))).not.toBe(hash(new GarmentVideo(emptied, o).frame(0)));
    // Hidden as well, it draws nowhere and moves no camera: moving it far off changes no frame.
    const hidden = edited(jacket, (p) => (isMissing(p) ? { ...p, hidden: true } : p));
    const moved = edited(hidden, (p) => (isMissing(p) ? { ...p, fx: p.fx + 40 } : p));
    const [a, b] = [new GarmentVideo(hidden, o), new GarmentVideo(moved, o)];
    const { fillFrames, assemblyFrames } = a.phases;
    for (const i of [
      0,
      fillFrames - 1,
      fillFrames + assemblyFrames / 2,
      fillFrames + assemblyFrames + 5,
      a.frameCount - 100,
    ])
      expect(hash(a.frame(i)), `frame ${i}`).toBe(hash(b.frame(i)));
  });

  it("keeps fill regions off the table; they fade in after 55 % of the assembly", () => {
    const lining = buildPiecePlacement(
      region(rectangle(-2, 14, 2, 18), { id: "lining", pieceId: "", mode: "fill", fillFrom: "front", z: 10 }),
      null,
      new Map(),
    );
    const lined = (fillRgb: PiecePlacement["fillRgb"]): GarmentScene => ({
      ...jacket,
      placements: { ...jacket.placements, front: [{ ...lining, fillRgb }, ...jacket.placements.front] },
    });
    // The same garment with the lining in another colour: the frames without the lining are the same.
    const o = options();
    const [a, b] = [new GarmentVideo(lined(lining.fillRgb), o), new GarmentVideo(lined({ r: 200, g: 20, b: 20 }), o)];
    const { fillFrames, assemblyFrames } = a.phases;
    // Assembly frame j has k = (j + 1) / 54: j = 28 is the last at k ≤ 0.55.
    for (const i of [0, fillFrames - 1, fillFrames, fillFrames + 28])
      expect(hash(a.frame(i)), `frame ${i}`).toBe(hash(b.frame(i)));
    for (const i of [fillFrames + 30, fillFrames + assemblyFrames + 1])
      expect(hash(a.frame(i)), `frame ${i}`).not.toBe(hash(b.frame(i)));
  });

  it("floors and clamps the index and hands out a fresh picture each time", () => {
    const video = new GarmentVideo(jacket, options({ previewScale: 0.1 }));
    const first = video.frame(0);
    first.data.fill(0);
    const again = video.frame(0);
    expect(again).not.toBe(first);
    expect(again.data.some((v) => v !== 0)).toBe(true);
    expect(hash(video.frame(-7))).toBe(hash(again));
    expect(hash(video.frame(2.9))).toBe(hash(video.frame(2)));
    const last = hash(video.frame(video.frameCount - 1));
    expect([hash(video.frame(video.frameCount + 40)), hash(video.frame(Infinity))]).toEqual([last, last]);
    expect(hash(video.frame(NaN))).toBe(hash(again));
  });

  it("labels every frame but the cards", () => {
    const labelled = new GarmentVideo(jacket, options({ previewScale: 0.1, previewLabel: "Digital preview" }));
    const plain = new GarmentVideo(jacket, options({ previewScale: 0.1 }));
    const { fillFrames, assemblyFrames, seamFrames, revealFrames, holdFrames } = plain.phases;
    const cards = fillFrames + assemblyFrames + seamFrames + revealFrames + holdFrames;
    const phaseStarts = [0, fillFrames, fillFrames + assemblyFrames, cards - holdFrames - revealFrames, cards - 1];
    for (const i of phaseStarts) expect(hash(labelled.frame(i)), `frame ${i}`).not.toBe(hash(plain.frame(i)));
    for (const i of [cards, cards + 50, plain.frameCount - 1])
      expect(hash(labelled.frame(i)), `frame ${i}`).toBe(hash(plain.frame(i)));
  });

  it.each([
    { fps: 24, steps: 7 },
    { fps: 60, steps: 18 },
  ])("card fades take $steps frames at $fps fps", ({ fps, steps }) => {
    const video = new GarmentVideo(jacket, options({ fps, seconds: 3, previewScale: 0.05 }));
    const cardStart = video.frameCount - Math.round(1.5 * fps) * 2;
    const at = (k: number) => hash(video.frame(cardStart + k));
    expect(at(-1)).not.toBe(at(0));
    expect(at(steps - 1)).not.toBe(at(steps));
    expect(at(steps)).toBe(at(steps + 1));
  });
});
