import { describe, expect, it } from "vitest";
import { readTimelapseJournal } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { EncodeCancelled, EncoderUnavailable } from "../index";
import { beanieScene } from "../garment/testing/scenes";
import { GarmentVideo } from "../garment-video";
import { withPieceRows } from "../garment-video/testing";
import { stubCodecs, type StubOptions } from "../testing/stub-codecs";
import { logoVariantFor, productCardPicture, type TimelapseSource } from "../timelapse";
import { recordedJournal, videoOptions } from "../timelapse/testing";
import {
  startGarmentVideoJob,
  startTimelapseVideoJob,
  startVideoJob,
  type SameThreadRunner,
  type VideoJob,
  type VideoWorker,
} from "./client";
import { drawProductLogo, LOGO_HEIGHT, LOGO_WIDTH, productLogoLoader } from "./logos";
import type { VideoJobOptions, VideoReply, VideoRequest } from "./protocol";
import { runTimelapseVideo, type VideoJobEnvironment } from "./run";
import { serveVideoJobs } from "./worker-side";

const fonts = loadTestPrintFonts();
const source: TimelapseSource = chart({ cols: 12, rows: 10 });
const journal = recordedJournal(12, 10, 30);
const { fonts: _fonts, ...base } = videoOptions(fonts, { seconds: 3, fps: 10, previewScale: 0.05 });
const options: VideoJobOptions = {
  ...base,
  holdSeconds: 0.5,
  endCardSeconds: 0.5,
  marrowlaceCardSeconds: 0.5,
  bitrate: 1_000_000,
};

/**
 * A worker in this process: requests are cloned into `serveVideoJobs` and
 * replies cloned back (the done reply's buffer transferred), each on a later
 * tick, as between threads. It records what crossed.
 */
function fakeWorker(stub: StubOptions = {}, env: Partial<VideoJobEnvironment> = {}) {
  const { scope, record } = stubCodecs(stub);
  const seen = {
    requests: [] as VideoRequest[],
    sent: [] as ArrayBuffer[],
    replies: [] as VideoReply[],
    transferred: [] as ArrayBuffer[],
    terminated: false,
    painted: 0,
  };
  let inside: ((event: MessageEvent<VideoRequest>) => void) | null = null;
  const worker: VideoWorker = {
    onmessage: null,
    onerror: null,
    postMessage(message, transfer = []) {
      const copy = structuredClone(message, { transfer });
      seen.sent.push(...(transfer as ArrayBuffer[]));
      seen.requests.push(copy);
      setTimeout(() => inside?.({ data: copy } as MessageEvent<VideoRequest>), 0);
    },
    terminate() {
      seen.terminated = true;
    },
  };
  serveVideoJobs(
    {
      set onmessage(handler) {
        inside = handler;
      },
      get onmessage() {
        return inside;
      },
      postMessage(message, transfer = []) {
        const copy = structuredClone(message, { transfer });
        seen.transferred.push(...(transfer as ArrayBuffer[]));
        seen.replies.push(copy);
        setTimeout(() => {
          if (seen.terminated) return;
          worker.onmessage?.({ data: copy } as MessageEvent<VideoReply>);
        }, 0);
      },
    },
    { fonts: () => Promise.resolve(fonts), codecs: scope, ...env },
  );
  return { worker, seen, record };
}

const progressOf = () => {
  const calls: [number, number][] = [];
  return { calls, on: (done: number, total: number) => calls.push([done, total]) };
};

describe("a time-lapse job in the video worker", () => {
  it("reports progress once per frame, ending at done = total, and resolves to the transferred file", async () => {
    const { worker, seen, record } = fakeWorker();
    const progress = progressOf();
    const job = startTimelapseVideoJob(source, journal, options, progress.on, () => worker);
    const bytes = await job.promise;
    const total = record.frames.length;
    expect(total).toBeGreaterThan(20);
    expect(progress.calls).toEqual(Array.from({ length: total }, (_, i) => [i + 1, total]));
    expect(new TextDecoder().decode(bytes.subarray(4, 8))).toBe("ftyp");
    expect(seen.transferred).toHaveLength(1);
    expect(seen.transferred[0].byteLength).toBe(0); // moved, not copied
    expect(seen.terminated).toBe(true);
    // The journal went in as its stored bytes, moved, and reads back whole.
    const start = seen.requests[0] as Extract<VideoRequest, { type: "start" }>;
    expect(seen.sent.map((buffer) => buffer.byteLength)).toEqual([0]);
    expect(readTimelapseJournal(start.journal)).toEqual(journal);
  });

  it("stops on cancel with EncodeCancelled before the next frame, and no done follows", async () => {
    const { worker, seen, record } = fakeWorker();
    let job: ReturnType<typeof startTimelapseVideoJob> | null = null;
    const at = { frames: 0 };
    job = startTimelapseVideoJob(
      source,
      journal,
      options,
      (done) => {
        if (done === 3) {
          at.frames = record.frames.length;
          job?.cancel();
        }
      },
      () => worker,
    );
    await expect(job.promise).rejects.toBeInstanceOf(EncodeCancelled);
    expect(seen.replies.some((r) => r.type === "done")).toBe(false);
    // The cancel crosses to the worker on a later tick: at most the frames already under way are painted.
    expect(record.frames.length).toBeLessThan(at.frames + 3);
    job.cancel(); // after the end: nothing happens
  });

  it("rejects with EncoderUnavailable before a frame is painted when there is no encoder", async () => {
    const { worker, record } = fakeWorker({ supports: () => false });
    const job = startTimelapseVideoJob(
      source,
      journal,
      options,
      () => undefined,
      () => worker,
    );
    const error = await job.promise.catch((e: unknown) => e);
    expect(error).toBeInstanceOf(EncoderUnavailable);
    expect(String((error as Error).message)).toContain("No H.264 encoder");
    expect(record.frames).toHaveLength(0);
  });

  it("passes a failure on as a plain error with the error's name and message", async () => {
    const { worker } = fakeWorker({}, { fonts: () => Promise.reject(new TypeError("font file 404")) });
    const job = startTimelapseVideoJob(
      source,
      journal,
      options,
      () => undefined,
      () => worker,
    );
    await expect(job.promise).rejects.toThrow("TypeError: font file 404");
  });

  it.each([
    ["with a message", "out of memory", "out of memory"],
    ["without one", "", "video worker failed"],
  ])("a worker crash %s rejects with a plain error", async (_case, message, expected) => {
    const seen = { terminated: false };
    const worker: VideoWorker = {
      onmessage: null,
      onerror: null,
      postMessage() {
        setTimeout(() => worker.onerror?.({ message } as ErrorEvent), 0);
      },
      terminate() {
        seen.terminated = true;
      },
    };
    const job = startTimelapseVideoJob(
      source,
      journal,
      options,
      () => undefined,
      () => worker,
    );
    await expect(job.promise).rejects.toThrow(new Error(expected));
    expect(seen.terminated).toBe(true);
  });
});

describe("a garment job in the video worker", () => {
  const scene = withPieceRows(beanieScene());
  const frameCount = new GarmentVideo(scene, { ...options, fonts }).frameCount;

  it("copies the scene in, reports each frame up to done = total = the frame count, and transfers the file out", async () => {
    const { worker, seen, record } = fakeWorker();
    const progress = progressOf();
    const bytes = await startGarmentVideoJob(scene, options, progress.on, () => worker).promise;
    expect(record.frames).toHaveLength(frameCount);
    expect(progress.calls).toEqual(Array.from({ length: frameCount }, (_, i) => [i + 1, frameCount]));
    expect(new TextDecoder().decode(bytes.subarray(4, 8))).toBe("ftyp");
    expect(seen.transferred.map((buffer) => buffer.byteLength)).toEqual([0]);
    const request = seen.requests[0] as Extract<VideoRequest, { type: "startGarment" }>;
    expect(seen.sent).toEqual([]);
    expect(request.scene).toEqual(scene);
    expect(request.scene.placements.front[0].quads).toBeInstanceOf(Float32Array);
    expect(seen.terminated).toBe(true);
  });

  it("stops on cancel before the next frame with no done; no encoder rejects before a frame is painted", async () => {
    const cancelling = fakeWorker();
    let job: VideoJob | null = null;
    let at = 0;
    job = startGarmentVideoJob(
      scene,
      options,
      (done) => {
        if (done !== 3) return;
        at = cancelling.record.frames.length;
        job?.cancel();
      },
      () => cancelling.worker,
    );
    await expect(job.promise).rejects.toBeInstanceOf(EncodeCancelled);
    expect(cancelling.seen.replies.some((r) => r.type === "done")).toBe(false);
    expect(cancelling.record.frames.length).toBeLessThan(at + 3);

    const missing = fakeWorker({ supports: () => false });
    const refused = startGarmentVideoJob(
      scene,
      options,
      () => undefined,
      () => missing.worker,
    );
    await expect(refused.promise).rejects.toBeInstanceOf(EncoderUnavailable);
    expect(missing.record.frames).toHaveLength(0);
  });

  it('rejects with "video worker failed" when the worker crashes without a message', async () => {
    const worker: VideoWorker = {
      onmessage: null,
      onerror: null,
      postMessage() {
        setTimeout(() => worker.onerror?.({ message: "" } as ErrorEvent), 0);
      },
      terminate() {},
    };
    const job = startGarmentVideoJob(
      scene,
      options,
      () => undefined,
      () => worker,
    );
    await expect(job.promise).rejects.toThrow(new Error("video worker failed"));
  });
});

describe("a time-lapse job without a worker", () => {
  it.each([
    ["no worker constructor", undefined],
    [
      "a constructor that throws",
      () => {
        throw new Error("no workers here");
      },
    ],
  ])("runs on this thread with %s; a cancel stops it before the next frame", async (_case, create) => {
    const { scope, record } = stubCodecs();
    const env = { fonts: () => Promise.resolve(fonts), codecs: scope };
    const request = { type: "start", source, journal: null, options } as const;
    const run: SameThreadRunner = (progress, cancelled) =>
      runTimelapseVideo(source, journal, options, progress, cancelled, env);
    const whole = await startVideoJob(request, run, () => undefined, create).promise;
    expect(new TextDecoder().decode(whole.subarray(4, 8))).toBe("ftyp");
    const painted = record.frames.length;
    const job: VideoJob = startVideoJob(request, run, (done) => done === 3 && job.cancel(), create);
    await expect(job.promise).rejects.toBeInstanceOf(EncodeCancelled);
    expect(record.frames.length - painted).toBe(3);
  });
});

describe("the product logos", () => {
  it("draws four colourings of 512 × 256 pixels with clear corners", () => {
    const pictures = (["black", "white", "color", "reversed"] as const).map(drawProductLogo);
    for (const p of pictures) {
      expect([p.width, p.height]).toEqual([LOGO_WIDTH, LOGO_HEIGHT]);
      expect(p.rgba[3]).toBe(0);
      expect(p.rgba[(128 * LOGO_WIDTH + 128) * 4 + 3]).toBe(255);
    }
    const centre = (128 * LOGO_WIDTH + 128) * 4;
    expect(new Set(pictures.map((p) => p.rgba.subarray(centre, centre + 3).join()))).toHaveProperty("size", 4);
  });

  it("a variant that fails to draw is left out: only the cards that need it lose the logo", async () => {
    let draws = 0;
    const load = productLogoLoader((variant) => {
      draws++;
      if (variant === "white") throw new Error("unreadable");
      return drawProductLogo(variant);
    });
    const [a, b] = await Promise.all([load(), load()]);
    expect(Object.keys(a).sort()).toEqual(["black", "color", "reversed"]);
    expect(b).toEqual(a);
    expect(draws).toBe(4); // one load shared by both callers
    const dark = { r: 150, g: 20, b: 30 };
    const light = { r: 236, g: 233, b: 227 };
    expect([logoVariantFor(dark), logoVariantFor(light)]).toEqual(["white", "color"]);
    const plain = (picture: { data: Uint8ClampedArray }) => picture.data.every((v, i) => v === picture.data[i % 4]);
    expect(plain(productCardPicture(108, 192, dark, a))).toBe(true);
    expect(plain(productCardPicture(108, 192, light, a))).toBe(false);
    await load(); // the missing variant is tried again
    expect(draws).toBe(5);
  });
});
