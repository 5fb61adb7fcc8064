import { describe, expect, it } from "vitest";
import type { RgbaPicture } from "../../../base/services/types";
import { desktopOver, fakeHost } from "../testing/desktop";

/** A 2 × 1 picture whose pixels are a view into a larger buffer. */
function picture(): RgbaPicture {
  const buffer = new Uint8Array(16).fill(7);
  return { width: 2, height: 1, data: buffer.subarray(4, 12) };
}

describe("ocr", () => {
  it("sends the picture's own bytes with numbered jobs and answers the text", async () => {
    const host = fakeHost().reply("ocr_read_text_crop", { text: "Navy blue 12", confidence: 0.97 });
    const { ocr } = await desktopOver(host);
    expect(await ocr!.readTextCrop(picture())).toEqual({ text: "Navy blue 12", confidence: 0.97 });
    await ocr!.readTextCrop(picture());
    const calls = host.callsOf("ocr_read_text_crop");
    expect(calls.map((c) => c.headers)).toEqual([
      { "x-vq-job": "1", "x-vq-width": "2", "x-vq-height": "1" },
      { "x-vq-job": "2", "x-vq-width": "2", "x-vq-height": "1" },
    ]);
    expect(calls[0].body!.byteOffset).toBe(4);
    expect(calls[0].body!.byteLength).toBe(8);
  });

  it.each([
    [
      "a native rejection",
      (host: ReturnType<typeof fakeHost>) =>
        host.reject("ocr_read_text_crop", { kind: "unavailable", message: "ch_PP-OCRv4_det_infer.onnx is missing" }),
    ],
    ["a bare failure", (host: ReturnType<typeof fakeHost>) => host.reject("ocr_read_text_crop", new Error("gone"))],
    ["an answer of another form", (host: ReturnType<typeof fakeHost>) => host.reply("ocr_read_text_crop", { text: 3 })],
  ])("answers nothing on %s", async (_name, answer) => {
    const { ocr } = await desktopOver(answer(fakeHost()));
    expect(await ocr!.readTextCrop(picture())).toBeNull();
  });

  it("releases the models and ignores a refusal", async () => {
    const host = fakeHost().reject("ocr_release", { kind: "failed", message: "busy" });
    const { ocr } = await desktopOver(host);
    await expect(ocr!.release()).resolves.toBeUndefined();
    expect(host.callsOf("ocr_release")).toHaveLength(1);
  });
});
