import { describe, expect, it } from "vitest";
import { AiToolError, toAiToolError } from "../../../base/services/errors";
import { FakeTransport } from "../testing/fake-transport";
import { createAiService, expectMask, expectPicture, readAiAnswer } from "./ai";

function answer(width: number, height: number, channels: number, options: { magic?: string; length?: number } = {}) {
  const bytes = new Uint8Array(options.length ?? 20 + width * height * channels);
  const view = new DataView(bytes.buffer);
  const magic = options.magic ?? "VQI1";
  for (let i = 0; i < 4 && i < bytes.length; i++) bytes[i] = magic.charCodeAt(i);
  if (bytes.length >= 20) {
    view.setUint32(4, width, true);
    view.setUint32(8, height, true);
    view.setUint32(12, channels, true);
    view.setFloat32(16, 0.75, true);
    for (let i = 20; i < bytes.length; i++) bytes[i] = i;
  }
  return bytes;
}

const picture = { width: 2, height: 1, data: new Uint8ClampedArray(8) };
const tick = () => new Promise((r) => setTimeout(r, 0));

/** A host whose queued commands wait until the test settles them, in order. */
function heldHost() {
  const host = new FakeTransport().reply("ai_cancel", null).reply("ai_release", null);
  const held: { resolve: (v: unknown) => void; reject: (e: unknown) => void }[] = [];
  const hold = () => new Promise((resolve, reject) => held.push({ resolve, reject }));
  for (const name of ["ai_select_prepare", "ai_outline", "ai_upscale", "ai_remove_object"]) host.answer(name, hold);
  return { host, held };
}

describe("AI answers", () => {
  it.each([
    ["19 bytes", answer(0, 0, 1, { length: 19 }), "the answer came back empty"],
    ["20 bytes with width 0", answer(0, 1, 1), "the answer does not match its size"],
    ["an unknown magic", answer(1, 1, 1, { magic: "VQM1" }), "the answer came back in an unknown format"],
    ["3 channels", answer(1, 1, 3), "the answer does not match its size"],
    ["one byte too many", answer(2, 1, 1, { length: 23 }), "the answer does not match its size"],
  ])("refuses %s", (_, bytes, message) => {
    expect(() => readAiAnswer(bytes)).toThrow(new AiToolError("failed", message));
  });

  it("reads masks and pictures as views of the answer's own bytes", () => {
    const maskBytes = answer(2, 1, 1);
    const mask = expectMask(readAiAnswer(maskBytes));
    expect(maskBytes.length).toBe(22);
    expect(mask).toMatchObject({ width: 2, height: 1 });
    expect(mask.data.buffer).toBe(maskBytes.buffer);
    expect([...mask.data]).toEqual([20, 21]);

    const pictureBytes = answer(2, 1, 4);
    expect(pictureBytes.length).toBe(28);
    const read = readAiAnswer(pictureBytes);
    expect(read.score).toBeCloseTo(0.75);
    const rgba = expectPicture(read);
    expect(rgba.data).toBeInstanceOf(Uint8ClampedArray);
    expect(rgba.data.buffer).toBe(pictureBytes.buffer);
    expect(rgba.data.length).toBe(8);
    expect(() => expectMask(read)).toThrow("expected a mask");
    expect(() => expectPicture(readAiAnswer(maskBytes))).toThrow("expected a picture");
  });

  it.each([
    ["an AiToolError", new AiToolError("invalid", "gone"), "invalid", "gone"],
    ["a known native kind", { kind: "unavailable", message: "no model" }, "unavailable", "no model"],
    ["a known kind without a message", { kind: "cancelled" }, "cancelled", "cancelled"],
    ["an unknown kind", { kind: "diskFull", message: "disk is full" }, "failed", "disk is full"],
    ["a long text", "x".repeat(500), "failed", "x".repeat(200)],
  ])("turns %s into an AiToolError", (_, rejection, kind, message) => {
    expect(toAiToolError(rejection)).toMatchObject({ name: "AiToolError", kind, message });
  });
});

describe("the AI queue", () => {
  it("sends one job at a time; a cancelled waiting job sends nothing and the next still runs", async () => {
    const { host, held } = heldHost();
    const ai = createAiService(host);
    const first = ai.selectPrepare(picture);
    const second = ai.outline(picture);
    const third = ai.upscale(picture);
    expect([first.job, second.job, third.job]).toEqual([1, 2, 3]);
    ai.cancel(second.job);
    await tick();
    expect(host.calls.filter((c) => c.name !== "ai_cancel").map((c) => c.name)).toEqual(["ai_select_prepare"]);
    expect(host.callsOf("ai_select_prepare")[0].headers).toEqual({
      "x-vq-width": "2",
      "x-vq-height": "1",
      "x-vq-job": "1",
    });
    held[0].resolve(null);
    await expect(first.done).resolves.toBeUndefined();
    await expect(second.done).rejects.toMatchObject({ kind: "cancelled", message: "cancelled before it started" });
    await tick();
    expect(host.callsOf("ai_outline")).toEqual([]);
    expect(host.callsOf("ai_upscale")).toHaveLength(1);
    held[1].resolve(answer(8, 4, 4));
    expect((await third.done).width).toBe(8);
  });

  it("starts the next job after a failing one and rejects the failure as an AiToolError", async () => {
    const { host, held } = heldHost();
    const ai = createAiService(host);
    const failing = ai.removeObject(picture, { width: 2, height: 1, data: new Uint8Array([0, 255]) });
    const next = ai.outline(picture);
    await tick();
    expect(host.callsOf("ai_remove_object")[0].body).toHaveLength(10);
    held[0].reject({ kind: "diskFull", message: "no room" });
    await expect(failing.done).rejects.toMatchObject({ kind: "failed", message: "no room" });
    await tick();
    held[1].resolve(answer(2, 1, 4));
    await expect(next.done).rejects.toMatchObject({ message: "expected a mask" });
  });

  it("answers a mask outside the queue, with the prompt as named arguments", async () => {
    const { host } = heldHost();
    host.answer("ai_select_mask", () => answer(2, 1, 1));
    const ai = createAiService(host);
    ai.selectPrepare(picture);
    const result = await ai.selectMask(1, { points: [{ x: 1, y: 0, keep: true }] });
    expect(result.score).toBeCloseTo(0.75);
    expect(host.callsOf("ai_select_mask")[0].args).toEqual({
      picture: 1,
      points: [{ x: 1, y: 0, keep: true }],
      rect: null,
    });
    host.reject("ai_select_mask", { kind: "invalid", message: "not prepared" });
    await expect(ai.selectMask(1, { points: [] })).rejects.toMatchObject({ kind: "invalid" });
  });
});

describe("AI claims", () => {
  it("keeps the models while another owner's prepare runs, then releases once all is given back", async () => {
    const { host, held } = heldHost();
    const ai = createAiService(host);
    const editor = ai.claim();
    const photo = ai.claim();
    const prepare = ai.selectPrepare(picture);
    await tick();
    await photo.release();
    await photo.release();
    expect(host.callsOf("ai_release")).toEqual([]);
    held[0].resolve(null);
    await expect(prepare.done).resolves.toBeUndefined();
    await editor.release();
    expect(host.callsOf("ai_release")).toHaveLength(1);
  });

  it("releases after the last job when the last claim went back while it ran", async () => {
    const { host, held } = heldHost();
    const ai = createAiService(host);
    const claim = ai.claim();
    const job = ai.outline(picture);
    await claim.release();
    expect(host.callsOf("ai_release")).toEqual([]);
    await tick();
    held[0].reject({ kind: "cancelled" });
    await expect(job.done).rejects.toMatchObject({ kind: "cancelled" });
    await tick();
    expect(host.callsOf("ai_release")).toHaveLength(1);
  });

  it("gives a claim back without rejecting when the release fails", async () => {
    const host = new FakeTransport().reject("ai_release", { kind: "failed", message: "stuck" });
    await expect(createAiService(host).claim().release()).resolves.toBeUndefined();
    expect(host.callsOf("ai_release")).toHaveLength(1);
  });
});
