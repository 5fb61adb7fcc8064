// The product's face detectors on a real photograph: astronaut.png of
// Debian's python3-skimage, its tensors built here, run through the native
// face job (the tests-only runner of the build) and decoded here.
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { decodeFaceAnswer } from "./decode";
import { buildFaceTensor, buildFaceTensors } from "./plan";

const BUILD = resolve(import.meta.dirname, "../../../build");
const ASTRONAUT = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

function astronaut() {
  const decoded = spawnSync("convert", [ASTRONAUT, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 24 });
  if (decoded.status !== 0) throw new Error(`convert failed: ${decoded.stderr}`);
  return { width: 512, height: 512, data: new Uint8Array(decoded.stdout) };
}

function faceRun(plan: string, tensors: Float32Array): Uint8Array {
  const ran = spawnSync(
    resolve(BUILD, "src/face/marrowlace_face_run_file"),
    [resolve(BUILD, "onnxruntime/lib"), resolve(BUILD, "face"), plan],
    { input: new Uint8Array(tensors.buffer, tensors.byteOffset, tensors.byteLength), maxBuffer: 1 << 24 },
  );
  if (ran.status !== 0) throw new Error(`face run failed: ${ran.stderr}`);
  return new Uint8Array(ran.stdout);
}

const near = (point: readonly number[], expected: readonly number[], within: number) =>
  point.every((v, i) => Math.abs(v - expected[i]) <= within);

describe("the product's face detectors on astronaut.png", () => {
  const picture = astronaut();

  it("find the face with the short-range run", () => {
    const run = buildFaceTensors(picture).runs[1];
    const tensors = buildFaceTensor(picture, run);
    const faces = decodeFaceAnswer({ runs: [run], tensors, width: 512, height: 512 }, faceRun("short", tensors));
    expect(faces).toHaveLength(1);
    const [face] = faces;
    expect(face.score).toBeGreaterThan(0.75);
    expect(near(face.box, [177, 80, 272, 175], 6), `box ${face.box}`).toBe(true);
    expect(near(face.keypoints[0], [203, 100], 6), `right eye ${face.keypoints[0]}`).toBe(true);
    expect(near(face.keypoints[1], [246, 106], 6), `left eye ${face.keypoints[1]}`).toBe(true);
  });

  it("find the same face with the whole six-run plan", () => {
    const input = buildFaceTensors(picture);
    const plan = input.runs.map((r) => r.model).join(",");
    const faces = decodeFaceAnswer(input, faceRun(plan, input.tensors));
    expect(faces).toHaveLength(1);
    expect(near(faces[0].box, [177, 80, 272, 175], 12), `box ${faces[0].box}`).toBe(true);
  });
});
