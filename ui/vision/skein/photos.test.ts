import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { rgbDeltaE } from "../../document";
import type { Rgb } from "../../base/vocabulary";
import type { Point } from "../../base/page-geometry";
import type { RgbaPicture } from "../../base/services/types";
import { createVisionDispatcher } from "../dispatcher";
import { VISION_OPERATIONS } from "../operations";
import type { OutlineSegment, SkeinReading } from "../protocol";
import type { VisionState } from "../state";
import {
  photoCopy,
  readPictureFile,
  renderSkein,
  SKIMAGE_DATA,
  type Light,
  type SkeinPhoto,
} from "../testing/skein-photos";
import { BLOCK } from "./settings";
import type { SkeinAnalysis } from "./operations";

const TRUE: Rgb = { r: 60, g: 120, b: 170 };

function start(picture: RgbaPicture) {
  const dispatcher = createVisionDispatcher({
    ...VISION_OPERATIONS,
    skeinAnalysis: (_request: object, state: VisionState) => state.skein,
  });
  let rid = 0;
  const reading = (op: string, fields: object = {}): SkeinReading => {
    const reply = dispatcher.handle({ rid: ++rid, op, ...fields });
    if (!reply.ok) throw new Error(reply.message);
    return reply.value as SkeinReading;
  };
  const first = reading("skeinStart", { image: picture });
  const analysis = dispatcher.handle({ rid: ++rid, op: "skeinAnalysis" }) as { value: SkeinAnalysis };
  return { first, reading, analysis: analysis.value };
}

/** The share of a true area (sampled every third pixel) that lies on the found blocks, through the copy's map. */
function coverage(
  photo: SkeinPhoto,
  area: Uint8Array,
  analysis: SkeinAnalysis,
  mask: Uint8Array,
  size: { width: number; height: number },
  map: (p: Point) => Point = (p) => p,
): number {
  const { width } = photo.picture;
  const { picture } = analysis;
  let inside = 0;
  let all = 0;
  for (let i = 0; i < area.length; i += 3) {
    if (!area[i]) continue;
    all++;
    const p = map({ x: (i % width) + 0.5, y: Math.floor(i / width) + 0.5 });
    const bx = Math.floor(((p.x / size.width) * picture.width) / BLOCK);
    const by = Math.floor(((p.y / size.height) * picture.height) / BLOCK);
    if (bx >= 0 && by >= 0 && bx < picture.grid.cols && by < picture.grid.rows && mask[by * picture.grid.cols + bx])
      inside++;
  }
  return inside / all;
}

describe("solid yarn under other lights", () => {
  it.each<Light>(["A", "F2", "D50"])(
    "under %s the corrected colour is the true one, flat and as photographed",
    (light) => {
      const photo = renderSkein({ width: 3000, height: 2000, yarn: [TRUE], light, table: "coffee" });
      const flat = start(photo.picture);
      const copy = photoCopy(photo);
      const shot = start(copy.picture);
      const measured = {
        flat: rgbDeltaE(flat.first.result!.corrected, TRUE),
        photo: rgbDeltaE(shot.first.result!.corrected, TRUE),
        photographed: rgbDeltaE(shot.first.result!.asPhotographed, TRUE),
        paper: coverage(photo, photo.paper, shot.analysis, shot.analysis.paper!.blocks, copy.picture, copy.map),
        yarn: coverage(photo, photo.yarn, shot.analysis, shot.analysis.yarn!.blocks, copy.picture, copy.map),
        flatPaper: coverage(photo, photo.paper, flat.analysis, flat.analysis.paper!.blocks, photo.picture),
        flatYarn: coverage(photo, photo.yarn, flat.analysis, flat.analysis.yarn!.blocks, photo.picture),
      };
      expect(measured.flat).toBeLessThan(3);
      expect(measured.photo).toBeLessThan(5);
      if (light === "A") expect(measured.photographed).toBeGreaterThan(10);
      for (const share of [measured.paper, measured.yarn, measured.flatPaper, measured.flatYarn])
        expect(share).toBeGreaterThanOrEqual(0.9);
    },
  );
});

/** Whether every segment lies in the box (fractions of the picture). */
const within = (outline: readonly OutlineSegment[], [x0, y0, x1, y1]: readonly number[]) =>
  outline.every(
    ([ax, ay, bx, by]) =>
      Math.min(ax, bx) >= x0 && Math.max(ax, bx) <= x1 && Math.min(ay, by) >= y0 && Math.max(ay, by) <= y1,
  );

describe("real photographs", () => {
  it("takes a paper tapped on the white cup of the coffee photo and a yarn tapped on its crema", () => {
    // The cup's white body and rim, boxed by hand; the crema is inside it.
    const cup = [165 / 600, 10 / 400, 415 / 600, 215 / 400];
    const { first, reading, analysis } = start(readPictureFile(join(SKIMAGE_DATA, "coffee.png")));
    // Under the lamp's shading no bright area is flat enough to be taken by itself.
    expect(first.notes).toEqual(["noPaper", "noYarn"]);
    const paper = reading("skeinTap", { which: "paper", x: 185 / 600, y: 140 / 400 }).paper;
    expect(paper?.source).toBe("tap");
    expect(within(paper!.outline, cup)).toBe(true);
    const tapped = reading("skeinTap", { which: "yarn", x: 290 / 600, y: 150 / 400 });
    expect(tapped.yarn?.source).toBe("tap");
    expect(tapped.result?.correction).toBe("full");
    const { cols } = analysis.picture.grid;
    const crema = [];
    for (let by = 14; by < 22; by++) for (let bx = 30; bx < 42; bx++) crema.push(analysis.yarn!.blocks[by * cols + bx]);
    expect(crema.every((v) => v === 1)).toBe(true);
  });

  it.each(["chelsea", "astronaut", "brick", "gravel"])("reads %s.png without a fault", (name) => {
    const { first, reading } = start(readPictureFile(join(SKIMAGE_DATA, `${name}.png`)));
    const readings = [
      first,
      reading("skeinTap", { which: "paper", x: 0.5, y: 0.5 }),
      reading("skeinTap", { which: "yarn", x: 0.1, y: 0.9 }),
    ];
    expect(first.paper !== null || first.notes.includes("noPaper")).toBe(true);
    for (const r of readings) {
      const colours = [
        r.paper?.rgb,
        r.result?.asPhotographed,
        r.result?.corrected,
        ...(r.result?.colors ?? []).map((c) => c.rgb),
      ];
      for (const rgb of colours) if (rgb) expect(Object.values(rgb).every(Number.isFinite)).toBe(true);
    }
  });
});
