import { describe, expect, it } from "vitest";
import { SubjectFinderError } from "../../../base/services/errors";
import type { FaceTensors } from "../../../base/services/types";
import { planFaceRuns } from "../../../photo";
import { desktopOver, fakeHost } from "../testing/desktop";

/** The short-range run of a 128-pixel square picture, its tensor a view into a larger buffer. */
function input(): FaceTensors {
  const buffer = new Float32Array(3 * 128 * 128 + 8);
  buffer.fill(0.5);
  return { runs: [planFaceRuns(128, 128)[1]], tensors: buffer.subarray(4, 4 + 3 * 128 * 128), width: 128, height: 128 };
}

/** An answer with one strong 40-pixel face on anchor 0, centred on (4, 4). */
function answer(): Uint8Array {
  const values = new Float32Array(896 * 17);
  for (let a = 0; a < 896; a++) values[a * 17 + 16] = -100;
  values.set([0, 0, 40, 40], 0);
  values[16] = 5;
  return new Uint8Array(values.buffer);
}

const failureOf = (work: Promise<unknown>) =>
  work.then(
    () => null,
    (e: unknown) => e,
  );

describe("face", () => {
  it("sends exactly the tensors' own bytes with the plan and decodes the answer", async () => {
    const host = fakeHost().reply("face_run", answer());
    const { face } = await desktopOver(host);
    const tensors = input();
    const faces = await face!.find(tensors);
    const [call] = host.callsOf("face_run");
    expect(call.headers).toEqual({ "x-vq-plan": "short" });
    expect(call.body!.byteLength).toBe(3 * 128 * 128 * 4);
    expect(call.body!.byteOffset).toBe(16);
    expect(new Float32Array(call.body!.slice().buffer).every((v) => v === 0.5)).toBe(true);
    expect(faces).toHaveLength(1);
    expect(faces[0].box.map((v) => Math.round(v * 1e6) / 1e6)).toEqual([-16, -16, 24, 24]);
    // A face of 40 pixels is below 50 % of the picture's side.
    expect(await face!.find(tensors, { minFacePercent: 50 })).toEqual([]);
  });

  it.each([
    [
      "a native rejection keeps its kind",
      { kind: "unavailable", message: "short.onnx is missing" },
      "unavailable",
      "short.onnx is missing",
    ],
    ["a rejection without a message says its kind", { kind: "invalid" }, "invalid", "invalid"],
    ["anything else fails, cut to 200 characters", new Error("x".repeat(300)), "failed", "x".repeat(200)],
  ])("%s", async (_name, rejection, kind, message) => {
    const { face } = await desktopOver(fakeHost().reject("face_run", rejection));
    const failure = await failureOf(face!.find(input()));
    expect(failure).toBeInstanceOf(SubjectFinderError);
    expect(failure).toMatchObject({ kind, message });
  });

  it("fails an answer that does not fit the plan, and a release never fails", async () => {
    const host = fakeHost()
      .reply("face_run", new Uint8Array(8))
      .reject("face_release", { kind: "failed", message: "no" });
    const { face } = await desktopOver(host);
    expect(await failureOf(face!.find(input()))).toMatchObject({
      kind: "failed",
      message: "the face answer does not match the plan",
    });
    await expect(face!.release()).resolves.toBeUndefined();
    expect(host.callsOf("face_release")).toHaveLength(1);
  });
});
