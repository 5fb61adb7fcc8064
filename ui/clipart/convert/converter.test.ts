import { afterEach, describe, expect, it, vi } from "vitest";
import type { ArtTarget, RgbaPicture } from "../../photo";
import {
  CLIPART_CONVERSION_FAILED,
  CLIPART_CONVERTER_CLOSED,
  CLIPART_WORKER_UNAVAILABLE,
  ClipArtConverter,
  type ClipArtWorker,
} from "./converter";
import { answerClipArtRequest, type ClipArtRequest } from "./protocol";

/** A red disc on a clear 40 × 40 picture. */
const disc = (): RgbaPicture => {
  const data = new Uint8ClampedArray(40 * 40 * 4);
  for (let y = 0; y < 40; y++)
    for (let x = 0; x < 40; x++)
      if ((x - 19.5) ** 2 + (y - 19.5) ** 2 < 18 ** 2) data.set([220, 30, 40, 255], (y * 40 + x) * 4);
  return { width: 40, height: 40, data };
};

/** Workers that answer through the real protocol a turn later, or fail when told. */
function fakeWorkers() {
  const log = { started: 0, requests: [] as ClipArtRequest[], fail: false };
  const create = (): ClipArtWorker => {
    log.started++;
    const worker: ClipArtWorker = {
      onmessage: null,
      onerror: null,
      postMessage(message) {
        log.requests.push(message);
        setTimeout(() => {
          if (log.fail) worker.onerror?.(new Event("error"));
          else worker.onmessage?.({ data: answerClipArtRequest(message) } as MessageEvent);
        });
      },
      terminate() {},
    };
    return worker;
  };
  return { log, create };
}

const KEY = { item: "fluent-emoji-flat.red-heart", style: "flat" };
const cross: ArtTarget = { craft: "crossStitch", palette: [{ key: 1, rgb: { r: 220, g: 30, b: 40 } }] };

describe("ClipArtConverter", () => {
  it("reuses a result for the same drawing, size and palette, and converts again after a palette or craft change", async () => {
    const { log, create } = fakeWorkers();
    const converter = new ClipArtConverter({ createWorker: create });
    const first = await converter.convert(disc(), cross, { width: 16, maxColors: 4 }, KEY);
    expect(await converter.convert(disc(), cross, { width: 16, maxColors: 4 }, KEY)).toBe(first);
    expect(log.requests).toHaveLength(1);
    expect(first.colors.map((c) => c.reusedPaletteKey)).toContain(1);

    const morePalette = { ...cross, palette: [...cross.palette!, { key: 2, rgb: { r: 0, g: 0, b: 0 } }] };
    expect(await converter.convert(disc(), morePalette, { width: 16, maxColors: 4 }, KEY)).not.toBe(first);
    // Another craft with the very same palette: its cells are not square, so the rows differ.
    const knit = await converter.convert(disc(), { ...cross, craft: "knitStranded" }, { width: 16, maxColors: 4 }, KEY);
    expect([log.requests.length, knit.cols, knit.rows === first.rows]).toEqual([3, 16, false]);
    expect(await converter.convert(disc(), { ...cross, cellAspect: 0.5 }, { width: 16, maxColors: 4 }, KEY)).not.toBe(
      first,
    );
    converter.clearCache();
    await converter.convert(disc(), cross, { width: 16, maxColors: 4 }, KEY);
    expect([log.requests.length, log.started]).toEqual([5, 1]);
  });

  it("converts on the calling thread without a worker, unless a worker is required", async () => {
    const here = await new ClipArtConverter({ createWorker: undefined }).convert(disc(), cross, { width: 12 }, KEY);
    expect(here.cols).toBe(12);
    const refused = new ClipArtConverter({ createWorker: undefined, requireWorker: true });
    await expect(refused.convert(disc(), cross, { width: 12 }, KEY)).rejects.toThrow(CLIPART_WORKER_UNAVAILABLE);
    const throwing = new ClipArtConverter({
      createWorker: () => {
        throw new Error("no workers here");
      },
    });
    expect((await throwing.convert(disc(), cross, { width: 12 }, KEY)).cols).toBe(12);
  });

  it("rejects the waiting requests when the worker fails or the converter closes, and starts a new worker after", async () => {
    const { log, create } = fakeWorkers();
    const converter = new ClipArtConverter({ createWorker: create });
    log.fail = true;
    const a = converter.convert(disc(), cross, { width: 10 }, KEY);
    const b = converter.convert(disc(), cross, { width: 11 }, KEY);
    await expect(a).rejects.toThrow(CLIPART_CONVERSION_FAILED);
    await expect(b).rejects.toThrow(CLIPART_CONVERSION_FAILED);
    log.fail = false;
    expect((await converter.convert(disc(), cross, { width: 10 }, KEY)).cols).toBe(10);
    expect(log.started).toBe(2);
    const closed = converter.convert(disc(), cross, { width: 9 }, KEY);
    converter.dispose();
    await expect(closed).rejects.toThrow(CLIPART_CONVERTER_CLOSED);
  });

  it("posts many drawings asked for at once over several short turns, in order, and answers every one", async () => {
    const { log, create } = fakeWorkers();
    const slowPost = (): ClipArtWorker => {
      const worker = create();
      const post = worker.postMessage.bind(worker);
      worker.postMessage = (message, transfer) => {
        const until = performance.now() + 3;
        while (performance.now() < until);
        post(message, transfer);
      };
      return worker;
    };
    const converter = new ClipArtConverter({ createWorker: slowPost });
    const widths = Array.from({ length: 10 }, (_, i) => 6 + i);
    const answers = widths.map((width) => converter.convert(disc(), cross, { width }, KEY));
    expect(log.requests.length).toBeGreaterThan(0);
    expect(log.requests.length).toBeLessThan(widths.length);
    expect((await Promise.all(answers)).map((r) => r.cols)).toEqual(widths);
    expect(log.requests.map((r) => "options" in r && r.options.width)).toEqual(widths);
  });

  it("answers a bad picture with the art path's error", async () => {
    const converter = new ClipArtConverter({ createWorker: fakeWorkers().create });
    const clear = { width: 4, height: 4, data: new Uint8ClampedArray(64) };
    await expect(converter.convert(clear, cross, { width: 4 }, KEY)).rejects.toThrow(/no opaque pixels/);
  });

  it("sanitises a drawing in the worker, a refusal keeping its kind on the way back", async () => {
    const { log, create } = fakeWorkers();
    const converter = new ClipArtConverter({ createWorker: create, requireWorker: true });
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"><script>x()</script><rect width="2" height="2"/></svg>`;
    expect(await converter.sanitise(svg)).toBe(
      `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4" width="8" height="4"><rect width="2" height="2"/></svg>`,
    );
    await expect(converter.sanitise("<!DOCTYPE svg><svg/>")).rejects.toMatchObject({ kind: "unreadable" });
    expect(log.requests.map((r) => "sanitise" in r)).toEqual([true, true]);
  });

  describe("a drawing asked for as a picture", () => {
    afterEach(() => vi.unstubAllGlobals());
    const plain = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"><rect width="2" height="2" fill="#f00"/></svg>`;

    it("comes back drawn where the worker has an offscreen canvas, else as its sanitised text", async () => {
      const converter = new ClipArtConverter({ createWorker: fakeWorkers().create, requireWorker: true });
      expect(await converter.picture(plain, 16)).toBe(
        `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4" width="8" height="4"><rect width="2" height="2" fill="#f00"/></svg>`,
      );
      const filled: string[] = [];
      vi.stubGlobal(
        "Path2D",
        class {
          constructor(readonly d: string) {}
        },
      );
      vi.stubGlobal(
        "OffscreenCanvas",
        class {
          constructor(
            readonly width: number,
            readonly height: number,
          ) {}
          getContext() {
            const { width, height } = this;
            return {
              setTransform() {},
              setLineDash() {},
              fill: (path: { d: string }) => filled.push(path.d),
              stroke() {},
              getImageData: () => ({ data: new Uint8ClampedArray(width * height * 4) }),
            };
          }
        },
      );
      const drawn = (await converter.picture(plain, 16)) as RgbaPicture;
      expect([drawn.width, drawn.height, drawn.data.length, filled]).toEqual([16, 8, 16 * 8 * 4, ["M0 0H2V2H0Z"]]);
    });

    it("keeps the sanitiser's refusal", async () => {
      const converter = new ClipArtConverter({ createWorker: fakeWorkers().create, requireWorker: true });
      await expect(converter.picture("<!DOCTYPE svg><svg/>", 16)).rejects.toMatchObject({ kind: "unreadable" });
    });
  });
});
