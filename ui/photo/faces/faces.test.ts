import { describe, expect, it } from "vitest";
import { SubjectFinderError } from "../../base/services/errors";
import type { DetectedFace, FaceRun } from "../../base/services/types";
import { solid } from "../testing/pictures";
import type { RgbaPicture } from "../types";
import { boxIoU, boxMostlyInside, decodeFaceAnswer, decodeFaceRun, faceAnchors, mergeFaceRuns } from "./decode";
import { buildFaceTensor, buildFaceTensors, FACE_DEFAULTS, planFaceRuns } from "./plan";

const rect = (r: FaceRun) => [r.model, r.x, r.y, r.width, r.height];

describe("planFaceRuns", () => {
  it.each([
    [
      "399 × 300: the two whole-picture runs",
      399,
      300,
      [
        ["full", 0, 0, 399, 300],
        ["short", 0, 0, 399, 300],
      ],
    ],
    [
      "400 × 300: four 240 × 180 tiles follow",
      400,
      300,
      [
        ["full", 0, 0, 400, 300],
        ["short", 0, 0, 400, 300],
        ["full", 0, 0, 240, 180],
        ["full", 0, 120, 240, 180],
        ["full", 160, 0, 240, 180],
        ["full", 160, 120, 240, 180],
      ],
    ],
    ["300 × 400 tiles too", 300, 400, 6],
    ["1 × 400: tiles with no width", 1, 400, 6],
  ])("%s", (_name, width, height, expected) => {
    const runs = planFaceRuns(width, height);
    if (typeof expected === "number") expect(runs).toHaveLength(expected);
    else expect(runs.map(rect)).toEqual(expected);
    expect(runs.map((r) => r.threshold)).toEqual([0.6, 0.75, 0.7, 0.7, 0.7, 0.7].slice(0, runs.length));
  });

  it("letterboxes a run in the middle of its tensor", () => {
    const [full, short] = planFaceRuns(300, 100);
    expect(full).toMatchObject({ scale: 0.64, ox: 0, oy: 64 });
    expect(short).toMatchObject({ ox: 0, oy: 42 });
    expect(short.scale).toBeCloseTo(128 / 300, 12);
  });

  it("refuses a picture without pixels", () => {
    expect(() => planFaceRuns(0, 5)).toThrow("a picture of 0 × 5 has no pixels to search");
  });
});

/** A picture whose red byte is its column and green byte its row. */
function ramp(width: number, height: number): RgbaPicture {
  const picture = solid(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) picture.data.set([x, y, 255, 255], (y * width + x) * 4);
  }
  return picture;
}

const value = (byte: number) => byte / 127.5 - 1;

describe("buildFaceTensor", () => {
  it("pads with −1 where a 300 × 100 picture does not reach", () => {
    const [full] = planFaceRuns(300, 100);
    const tensor = buildFaceTensor(solid(300, 100), full);
    const plane = 192 * 192;
    for (let c = 0; c < 3; c++) {
      const at = (x: number, y: number) => tensor[c * plane + y * 192 + x];
      expect([at(0, 63), at(191, 63), at(0, 128), at(100, 191)]).toEqual([-1, -1, -1, -1]);
      expect([at(0, 64), at(191, 127)]).toEqual([1, 1]);
    }
    expect(tensor.filter((v) => v === -1)).toHaveLength(3 * 128 * 192);
  });

  it.each([
    // 96 × 48 doubled: each tensor pixel samples between two columns.
    ["bilinear when a tensor pixel covers at most one source pixel", 96, 48, [48, value(0), value(0.25), value(0)]],
    // 192 × 96 at scale 1: the pixels themselves.
    ["bilinear at scale 1", 192, 96, [48, value(0), value(1), value(0)]],
    // 193 × 96: columns span 193/192 pixels, rows exactly 1; the two touched columns are averaged.
    ["averaging when either span is above one pixel", 193, 96, [48, value(0.5), value(1.5), value(0)]],
    // 384 × 192: two by two pixels a tensor pixel.
    ["averaging a larger picture", 384, 192, [48, value(0.5), value(2.5), value(0.5)]],
  ])("%s", (_name, width, height, [oy, first, second, green]) => {
    const [full] = planFaceRuns(width, height);
    expect(full.oy).toBe(oy);
    const tensor = buildFaceTensor(ramp(width, height), full);
    const row = oy * 192;
    expect(tensor[row]).toBeCloseTo(first, 6);
    expect(tensor[row + 1]).toBeCloseTo(second, 6);
    expect(tensor[192 * 192 + row]).toBeCloseTo(green, 6);
    expect(tensor[2 * 192 * 192 + row]).toBe(1);
  });

  it("keeps a tile with no area all −1 and every tensor free of NaN", () => {
    const input = buildFaceTensors(ramp(400, 1));
    expect(input.runs[2]).toMatchObject({ width: 240, height: 0 });
    const size = 3 * 192 * 192;
    const tile = input.tensors.subarray(size + 3 * 128 * 128, 2 * size + 3 * 128 * 128);
    expect(tile.every((v) => v === -1)).toBe(true);
    expect(input.tensors.some(Number.isNaN)).toBe(false);
  });
});

describe("faceAnchors", () => {
  it("lays the anchors out layer by layer, row by row, and keeps them", () => {
    const full = faceAnchors("full");
    const short = faceAnchors("short");
    expect([full.length, short.length]).toEqual([2 * 2304, 2 * 896]);
    expect([...full.subarray(0, 4)]).toEqual([0.5 / 48, 0.5 / 48, 1.5 / 48, 0.5 / 48].map(Math.fround));
    // Two anchors a cell on the 16 grid, then six a cell on the 8 grid.
    expect([...short.subarray(0, 6)]).toEqual([1 / 32, 1 / 32, 1 / 32, 1 / 32, 3 / 32, 1 / 32]);
    expect([...short.subarray(2 * 512, 2 * 512 + 2)]).toEqual([1 / 16, 1 / 16]);
    expect([...short.subarray(2 * 517, 2 * 519)]).toEqual([1 / 16, 1 / 16, 3 / 16, 1 / 16]);
    expect([...short.subarray(-2)]).toEqual([15 / 16, 15 / 16]);
    expect(faceAnchors("full")).toBe(full);
  });
});

/** A short-range run over a 128-pixel square picture at scale 1: tensor pixels are picture pixels. */
const SQUARE: FaceRun = planFaceRuns(128, 128)[1];

/** A short-range answer: every logit −100 except the given anchors' boxes (in tensor pixels, offsets from the anchor). */
function answer(
  anchors: Record<number, { logit: number; dx?: number; dy?: number; w?: number; h?: number; kx?: number }>,
) {
  const values = new Float32Array(896 * 17);
  for (let a = 0; a < 896; a++) values[a * 17 + 16] = -100;
  for (const [a, { logit, dx = 0, dy = 0, w = 10, h = 10, kx = 0 }] of Object.entries(anchors)) {
    const at = Number(a) * 17;
    values.set([dx, dy, w, h], at);
    for (let m = 0; m < 6; m++) values.set([kx + m, -m], at + 4 + 2 * m);
    values[at + 16] = logit;
  }
  return values;
}

const sigmoid = (logit: number) => 1 / (1 + Math.exp(-logit));

describe("decodeFaceRun", () => {
  it("maps boxes and keypoints back to picture pixels", () => {
    // Anchor 0 is centred on (4, 4) of the tensor.
    const tilePlan = planFaceRuns(800, 400)[1];
    const [face] = decodeFaceRun(answer({ 0: { logit: 3, dx: 2, dy: 1, w: 8, h: 6 } }), tilePlan);
    const px = (t: number) => (t - tilePlan.ox) / tilePlan.scale;
    const py = (t: number) => (t - tilePlan.oy) / tilePlan.scale;
    expect(face.score).toBeCloseTo(sigmoid(3), 12);
    expect(face.box.map((v) => Math.round(v * 1000) / 1000)).toEqual([px(2), py(2), px(10), py(8)]);
    expect(face.keypoints[1][0]).toBeCloseTo(px(5), 9);
    expect(face.keypoints[1][1]).toBeCloseTo(py(3), 9);
    expect(face.keypoints).toHaveLength(6);
  });

  it.each([
    ["a score equal to the threshold is kept", { ...SQUARE, threshold: 0.5 }, { 0: { logit: 0 } }, [0.5]],
    ["a score just below is not", { ...SQUARE, threshold: 0.5 }, { 0: { logit: -1e-6 } }, []],
    ["a logit of 1000 scores as 100", SQUARE, { 0: { logit: 1000 } }, [sigmoid(100)]],
    ["NaN-free for a logit of −1000", SQUARE, { 0: { logit: -1000 } }, []],
  ])("%s", (_name, run, anchors, scores) => {
    expect(decodeFaceRun(answer(anchors), run).map((f) => f.score)).toEqual(scores);
  });

  it("blends overlapping detections by score around the strongest, keeping its score", () => {
    // Anchors 0 and 1 share the centre (4, 4): boxes 10 wide, 2 pixels apart.
    const faces = decodeFaceRun(answer({ 0: { logit: 2 }, 1: { logit: 3, dx: 2, kx: 4 } }), SQUARE);
    expect(faces).toHaveLength(1);
    const [face] = faces;
    const weight = sigmoid(2) / (sigmoid(2) + sigmoid(3));
    expect(face.score).toBe(sigmoid(3));
    expect(face.box[0]).toBeCloseTo(-1 + 2 * (1 - weight), 9);
    expect(face.keypoints[0][0]).toBeCloseTo(4 + 4 * (1 - weight), 9);
  });

  it("keeps detections whose boxes meet at an IoU of exactly 0.3 apart, strongest first, ties in anchor order", () => {
    // 13 × 5 boxes, 7 pixels apart: 30 shared of 100.
    const faces = decodeFaceRun(
      answer({ 0: { logit: 1, w: 13, h: 5 }, 1: { logit: 1, dx: 7, w: 13, h: 5 }, 600: { logit: 4 } }),
      { ...SQUARE, threshold: 0.5 },
    );
    expect(faces.map((f) => [f.score, f.box[0]])).toEqual([
      [sigmoid(4), 99],
      [sigmoid(1), -2.5],
      [sigmoid(1), 4.5],
    ]);
  });

  it("refuses an answer of the wrong length", () => {
    expect(() => decodeFaceRun(new Float32Array(10), SQUARE)).toThrow("face output has 10 values, expected 15232");
  });
});

const face = (score: number, box: [number, number, number, number]): DetectedFace => ({
  score,
  box,
  keypoints: [],
});

describe("boxes and the merge of the runs", () => {
  it.each([
    ["IoU of exactly 0.3", [0, 0, 13, 5], [7, 0, 20, 5], 0.3, false],
    ["one inside the other", [0, 0, 10, 10], [2, 2, 6, 6], 0.16, true],
    ["apart", [0, 0, 1, 1], [2, 2, 3, 3], 0, false],
    ["no area", [0, 0, 0, 0], [0, 0, 0, 0], 0, false],
  ] as const)("%s", (_name, a, b, iou, inside) => {
    expect(boxIoU(a, b)).toBe(iou);
    expect(boxMostlyInside(a, b)).toBe(inside);
  });

  it("keeps faces at IoU 0.3, drops one mostly inside a kept face, and orders equal scores by x0 then y0", () => {
    const merged = mergeFaceRuns(
      [
        [face(0.9, [50, 0, 63, 5]), face(0.8, [0, 0, 13, 5]), face(0.75, [100, 100, 200, 200])],
        [face(0.9, [50, 50, 63, 55]), face(0.9, [43, 0, 56, 5]), face(0.7, [110, 110, 130, 130])],
      ],
      200,
      200,
      { ...FACE_DEFAULTS, minFacePercent: 0 },
    );
    expect(merged.map((f) => f.box)).toEqual([
      [43, 0, 56, 5],
      [50, 0, 63, 5],
      [50, 50, 63, 55],
      [0, 0, 13, 5],
      [100, 100, 200, 200],
    ]);
  });

  it.each([
    [1.5, [[0, 0, 60, 10]]],
    [
      0,
      [
        [0, 0, 60, 10],
        [100, 0, 159.9, 59.9],
      ],
    ],
  ])("with minFacePercent %s of a 4000 × 3000 picture keeps %j", (percent, boxes) => {
    const faces = [face(0.9, [0, 0, 60, 10]), face(0.8, [100, 0, 159.9, 59.9])];
    expect(mergeFaceRuns([faces], 4000, 3000, { ...FACE_DEFAULTS, minFacePercent: percent }).map((f) => f.box)).toEqual(
      boxes,
    );
  });
});

describe("decodeFaceAnswer", () => {
  const input = { runs: [SQUARE], tensors: new Float32Array(0), width: 128, height: 128 };
  const bytesOf = (values: Float32Array) => new Uint8Array(values.buffer);

  it("decodes each run's slice of the answer and merges them", () => {
    const two = { ...input, runs: [SQUARE, SQUARE] };
    const values = new Float32Array(2 * 896 * 17);
    values.set(answer({ 0: { logit: 2, w: 20, h: 20 } }));
    values.set(answer({ 700: { logit: 3, w: 20, h: 20 } }), 896 * 17);
    const faces = decodeFaceAnswer(two, bytesOf(values));
    expect(faces.map((f) => f.score)).toEqual([sigmoid(3), sigmoid(2)]);
  });

  it("reads an answer lying at any offset of its buffer", () => {
    const values = bytesOf(answer({ 3: { logit: 2, w: 20, h: 20 } }));
    const shifted = new Uint8Array(values.length + 1);
    shifted.set(values, 1);
    expect(decodeFaceAnswer(input, shifted.subarray(1))).toEqual(decodeFaceAnswer(input, values));
  });

  it.each([
    ["one float short", new Uint8Array(896 * 17 * 4 - 4)],
    ["a byte over", new Uint8Array(896 * 17 * 4 + 1)],
    ["empty", new Uint8Array(0)],
  ])("refuses an answer %s before decoding", (_name, bytes) => {
    let failure: unknown;
    try {
      decodeFaceAnswer(input, bytes);
    } catch (error) {
      failure = error;
    }
    expect(failure).toBeInstanceOf(SubjectFinderError);
    expect(failure).toMatchObject({ kind: "failed", message: "the face answer does not match the plan" });
  });
});
