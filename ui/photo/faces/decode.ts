/** The detectors' answers decoded into faces: anchors, per-run blending and the merge of the runs. */
import { SubjectFinderError } from "../../base/services/errors";
import type { DetectedFace, FaceRun, FaceTensors } from "../../base/services/types";
import { FACE_DEFAULTS, FACE_MODELS, type FaceModelName, type FaceSettings } from "./plan";

type Box = readonly [number, number, number, number];

/** Values an anchor answers: 16 regressor values, then the score logit. */
const PER_ANCHOR = 17;
const KEYPOINTS = 6;
/** Boxes overlapping more than this are one face. */
const SAME_FACE_IOU = 0.3;
const MOSTLY_INSIDE = 0.6;
const LOGIT_LIMIT = 100;

const anchorCache = new Map<FaceModelName, Float32Array>();

/**
 * The model's anchor centres as fractions of its input side, (x, y) per
 * anchor, in answer order: consecutive equal strides form one layer with
 * `perLayer` anchors a cell for each of them; cells row by row.
 */
export function faceAnchors(model: FaceModelName): Float32Array {
  const cached = anchorCache.get(model);
  if (cached) return cached;
  const { size, strides, perLayer, anchors } = FACE_MODELS[model];
  const centres = new Float32Array(2 * anchors);
  let at = 0;
  for (let s = 0; s < strides.length; ) {
    let n = 1;
    while (s + n < strides.length && strides[s + n] === strides[s]) n++;
    const grid = Math.ceil(size / strides[s]);
    for (let y = 0; y < grid; y++) {
      for (let x = 0; x < grid; x++) {
        for (let k = 0; k < perLayer * n; k++) {
          centres[at++] = (x + 0.5) / grid;
          centres[at++] = (y + 0.5) / grid;
        }
      }
    }
    s += n;
  }
  anchorCache.set(model, centres);
  return centres;
}

const area = (b: Box): number => (b[2] - b[0]) * (b[3] - b[1]);

function intersection(a: Box, b: Box): number {
  return (
    Math.max(0, Math.min(a[2], b[2]) - Math.max(a[0], b[0])) * Math.max(0, Math.min(a[3], b[3]) - Math.max(a[1], b[1]))
  );
}

/** Intersection over union; 0 when the union is not positive. */
export function boxIoU(a: Box, b: Box): number {
  const shared = intersection(a, b);
  const union = area(a) + area(b) - shared;
  return union > 0 ? shared / union : 0;
}

/** True when the boxes share more than 0.6 of the smaller one's area. */
export function boxMostlyInside(a: Box, b: Box): boolean {
  return intersection(a, b) > MOSTLY_INSIDE * Math.min(area(a), area(b));
}

interface Candidate {
  readonly score: number;
  /** The box's four coordinates, then the keypoints' twelve, as fractions of the tensor side. */
  readonly coords: Float64Array;
}

const boxOf = (c: Candidate): Box => [c.coords[0], c.coords[1], c.coords[2], c.coords[3]];

/** One run's faces, in pixels of the turned picture, strongest first after blending overlapping detections. */
export function decodeFaceRun(values: ArrayLike<number>, run: FaceRun): DetectedFace[] {
  const { size, anchors } = FACE_MODELS[run.model];
  if (values.length !== anchors * PER_ANCHOR) {
    throw new Error(`face output has ${values.length} values, expected ${anchors * PER_ANCHOR}`);
  }
  const centres = faceAnchors(run.model);
  const kept: Candidate[] = [];
  for (let a = 0; a < anchors; a++) {
    const v = a * PER_ANCHOR;
    const logit = Math.min(LOGIT_LIMIT, Math.max(-LOGIT_LIMIT, values[v + 16]));
    const score = 1 / (1 + Math.exp(-logit));
    if (score < run.threshold) continue;
    const ax = centres[2 * a];
    const ay = centres[2 * a + 1];
    const cx = values[v] / size + ax;
    const cy = values[v + 1] / size + ay;
    const w = values[v + 2] / size;
    const h = values[v + 3] / size;
    const coords = new Float64Array(4 + 2 * KEYPOINTS);
    coords.set([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2]);
    for (let m = 0; m < KEYPOINTS; m++) {
      coords[4 + 2 * m] = values[v + 4 + 2 * m] / size + ax;
      coords[5 + 2 * m] = values[v + 5 + 2 * m] / size + ay;
    }
    kept.push({ score, coords });
  }
  kept.sort((p, q) => q.score - p.score);

  const faces: DetectedFace[] = [];
  let rest = kept;
  while (rest.length > 0) {
    const seed = rest[0];
    const seedBox = boxOf(seed);
    const group = [seed];
    const others: Candidate[] = [];
    for (const c of rest.slice(1)) (boxIoU(seedBox, boxOf(c)) > SAME_FACE_IOU ? group : others).push(c);
    rest = others;
    const blended = new Float64Array(seed.coords.length);
    let total = 0;
    for (const c of group) {
      total += c.score;
      for (let k = 0; k < blended.length; k++) blended[k] += c.score * c.coords[k];
    }
    const px = (f: number) => (f * size - run.ox) / run.scale + run.x;
    const py = (f: number) => (f * size - run.oy) / run.scale + run.y;
    const at = (k: number) => blended[k] / total;
    faces.push({
      score: seed.score,
      box: [px(at(0)), py(at(1)), px(at(2)), py(at(3))],
      keypoints: Array.from({ length: KEYPOINTS }, (_, m) => [px(at(4 + 2 * m)), py(at(5 + 2 * m))] as const),
    });
  }
  return faces;
}

/**
 * The faces of all runs as one list: strongest first (equal scores by the
 * box's left, then top edge), dropping faces smaller than `minFacePercent` of
 * the longer side and any face overlapping a kept one.
 */
export function mergeFaceRuns(
  perRun: readonly (readonly DetectedFace[])[],
  width: number,
  height: number,
  options: FaceSettings = FACE_DEFAULTS,
): DetectedFace[] {
  const all = perRun.flat();
  all.sort((p, q) => q.score - p.score || p.box[0] - q.box[0] || p.box[1] - q.box[1]);
  const smallest = (options.minFacePercent / 100) * Math.max(width, height);
  const kept: DetectedFace[] = [];
  for (const face of all) {
    const side = Math.max(face.box[2] - face.box[0], face.box[3] - face.box[1]);
    if (side < smallest) continue;
    if (kept.some((k) => boxIoU(k.box, face.box) > SAME_FACE_IOU || boxMostlyInside(k.box, face.box))) continue;
    kept.push(face);
  }
  return kept;
}

/** The answer's floats, read little-endian wherever the bytes lie. */
function floatsOf(answer: Uint8Array): Float32Array | null {
  if (answer.byteLength % 4 !== 0) return null;
  if (answer.byteOffset % 4 === 0) return new Float32Array(answer.buffer, answer.byteOffset, answer.byteLength / 4);
  return new Float32Array(answer.slice().buffer);
}

/** The faces in a `face_run` answer for the input it was asked with. */
export function decodeFaceAnswer(input: FaceTensors, answer: Uint8Array, minFacePercent = 1.5): DetectedFace[] {
  const floats = floatsOf(answer);
  const expected = input.runs.reduce((sum, run) => sum + FACE_MODELS[run.model].anchors * PER_ANCHOR, 0);
  if (!floats || floats.length !== expected) {
    throw new SubjectFinderError("failed", "the face answer does not match the plan");
  }
  let offset = 0;
  const perRun = input.runs.map((run) => {
    const count = FACE_MODELS[run.model].anchors * PER_ANCHOR;
    const faces = decodeFaceRun(floats.subarray(offset, offset + count), run);
    offset += count;
    return faces;
  });
  return mergeFaceRuns(perRun, input.width, input.height, { ...FACE_DEFAULTS, minFacePercent });
}
