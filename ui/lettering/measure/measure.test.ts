import { describe, expect, it } from "vitest";
import { openOutlineFont } from "../../fonts/parser";
import { box, makeTestFont } from "../../fonts/testing/make-font";
import { createFontMeasurer, MEASURE_WORKER_STOPPED, type MeasureWorker } from "./client";
import { answerMeasureRequest, type MeasureReply, type MeasureRequest } from "./protocol";
import { measureOutlineFont, readSize } from "./readability";

/** I and 1 drawn alike; O a ring; L an L. */
const TWINS = makeTestFont({
  glyphs: {
    I: { advance: 300, contours: [box(100, 0, 200, 700)] },
    1: { advance: 300, contours: [box(100, 0, 200, 700)] },
    O: { advance: 700, contours: [box(50, 0, 650, 700), box(150, 100, 550, 600).reverse()] },
    L: { advance: 600, contours: [box(50, 0, 150, 700), box(50, 0, 550, 100)] },
  },
});

describe("the readability test", () => {
  it("finds no readable size for a font whose I and 1 look alike at every size", () => {
    const font = openOutlineFont(TWINS, { id: "measure" });
    const reading = readSize(font, 10);
    expect(reading).toEqual({ size: 10, broken: [], lookalikes: [["I", "1"]] });
    // its boxes lie on a grid of 100 units, so it counts as a pixel font
    expect(measureOutlineFont(font)).toEqual({ minRows: null, pixel: true });
  });

  it("answers the measuring worker's requests with facts or a short error", () => {
    expect(answerMeasureRequest({ id: 3, bytes: TWINS })).toEqual({ id: 3, facts: { minRows: null, pixel: true } });
    const refused = answerMeasureRequest({ id: 4, bytes: Uint8Array.of(1, 2, 3) });
    expect(refused.id).toBe(4);
    expect("error" in refused && refused.error.length > 0 && refused.error.length <= 160).toBe(true);
  });
});

class FakeWorker implements MeasureWorker {
  onmessage: ((event: MessageEvent<MeasureReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  readonly sent: MeasureRequest[] = [];
  postMessage(message: MeasureRequest): void {
    this.sent.push(message);
  }
  terminate(): void {}
  reply(data: MeasureReply): void {
    this.onmessage?.({ data } as MessageEvent<MeasureReply>);
  }
}

describe("the measuring function", () => {
  it("sends copies of the bytes by id, resolves facts, rejects errors, and starts a new worker after a failure", async () => {
    const workers: FakeWorker[] = [];
    const measure = createFontMeasurer({ createWorker: () => workers[workers.push(new FakeWorker()) - 1]! });
    const bytes = Uint8Array.of(7, 8);
    const [a, b] = [measure(bytes), measure(bytes)];
    const worker = workers[0]!;
    expect(worker.sent.map((m) => m.id)).toEqual([1, 2]);
    expect(worker.sent[0]!.bytes).not.toBe(bytes);
    worker.reply({ id: 2, error: "bad font" });
    worker.reply({ id: 1, facts: { minRows: 9, pixel: true } });
    await expect(a).resolves.toEqual({ minRows: 9, pixel: true });
    await expect(b).rejects.toThrow("bad font");
    const lost = measure(bytes);
    worker.onerror?.(new Event("error"));
    await expect(lost).rejects.toThrow(MEASURE_WORKER_STOPPED);
    void measure(bytes);
    expect(workers).toHaveLength(2);
  });

  it("answers readable at no size without workers", async () => {
    await expect(createFontMeasurer({ createWorker: undefined })(Uint8Array.of(1))).resolves.toEqual({
      minRows: null,
      pixel: false,
    });
  });
});
