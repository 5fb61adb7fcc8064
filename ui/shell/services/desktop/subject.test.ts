import { describe, expect, it } from "vitest";
import { desktopOver, fakeHost } from "../testing/desktop";
import { readSubjectMaskAnswer } from "./subject";

function maskAnswer(width: number, height: number, magic = "VQM1", extra = 0): Uint8Array {
  const bytes = new Uint8Array(20 + width * height + extra);
  const view = new DataView(bytes.buffer);
  for (let i = 0; i < 4; i++) bytes[i] = magic.charCodeAt(i);
  view.setUint32(4, width, true);
  view.setUint32(8, height, true);
  view.setFloat32(12, -2.5, true);
  view.setFloat32(16, 3.5, true);
  bytes.fill(200, 20);
  return bytes;
}

const picture = { width: 2, height: 1, data: new Uint8Array(8) };

describe("subject", () => {
  it("numbers jobs from 1 and routes progress to the job's own callback until it settles", async () => {
    const host = fakeHost();
    const answers: ((v: unknown) => void)[] = [];
    host.answer("subject_find", () => new Promise((done) => answers.push(done)));
    const { subject } = await desktopOver(host);
    const first: unknown[] = [];
    const second: unknown[] = [];
    const a = subject!.find(picture, (stage, fraction) => first.push([stage, fraction]));
    const b = subject!.find(picture, (stage, fraction) => second.push([stage, fraction]));
    expect([a.job, b.job]).toEqual([1, 2]);
    expect(host.callsOf("subject_find").map((c) => c.headers)).toEqual([
      { "x-vq-width": "2", "x-vq-height": "1", "x-vq-job": "1" },
      { "x-vq-width": "2", "x-vq-height": "1", "x-vq-job": "2" },
    ]);
    await new Promise((r) => setTimeout(r, 0));
    expect(host.listenerCount("subject-progress")).toBe(1);
    host.emit("subject-progress", { job: 2, stage: "finding", fraction: 0.2 });
    answers[0](maskAnswer(2, 1));
    const result = await a.done;
    host.emit("subject-progress", { job: 1, stage: "finishing", fraction: 1 });
    expect(first).toEqual([]);
    expect(second).toEqual([["finding", 0.2]]);
    expect(result.mask).toMatchObject({ width: 2, height: 1 });
    expect([result.rawMin, result.rawMax]).toEqual([-2.5, 3.5]);
  });

  it("drops a cancelled job's progress and maps a rejection", async () => {
    const host = fakeHost()
      .reject("subject_find", { kind: "cancelled", message: "the job was cancelled" })
      .reply("subject_cancel", null);
    const { subject } = await desktopOver(host);
    const seen: unknown[] = [];
    const { job, done } = subject!.find(picture, (s) => seen.push(s));
    await subject!.cancel(job);
    host.emit("subject-progress", { job, stage: "finding", fraction: 0.2 });
    await expect(done).rejects.toMatchObject({ name: "SubjectFinderError", kind: "cancelled" });
    expect(seen).toEqual([]);
    expect(host.callsOf("subject_cancel")[0].args).toEqual({ job: 1 });
  });

  it.each([
    [new Uint8Array(19), "the mask came back empty"],
    [maskAnswer(2, 2, "VQI1"), "the mask came back in an unknown format"],
    [maskAnswer(0, 2), "the mask does not match its size"],
    [maskAnswer(2, 2, "VQM1", 1), "the mask does not match its size"],
  ])("refuses a broken answer: %s", (bytes, message) => {
    expect(() => readSubjectMaskAnswer(bytes)).toThrow(expect.objectContaining({ kind: "failed", message }));
  });
});
