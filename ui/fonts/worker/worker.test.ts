import { afterEach, describe, expect, it, vi } from "vitest";
import { box, makeTestFont } from "../testing/make-font";
import { builtinFileBytes } from "../testing/builtin-files";
import { createFontProbe, FONT_CHECK_DEADLINE_MS, FONT_WORKER_STOPPED, type FontWorker } from "./client";
import { probeFontFile } from "./probe";
import { answerFontProbe, type FontProbeReply, type FontProbeRequest } from "./protocol";

const LETTERS = makeTestFont({ names: { familyName: "Probe" }, glyphs: { A: { contours: [box(0, 0, 100, 700)] } } });
const SYMBOLS = makeTestFont({ glyphs: { "!": { contours: [box(0, 0, 100, 700)] } } });
const WOFF2 = builtinFileBytes("google:tiny5", "regular")!;
const tagged = (tag: string, length = 64) => {
  const bytes = new Uint8Array(length);
  bytes.set([...tag].map((c) => c.charCodeAt(0)));
  return bytes;
};

describe("checking an untrusted font file", () => {
  it.each([
    ["a file over the limit", LETTERS, LETTERS.length - 1, "tooBig"],
    ["a collection", tagged("ttcf"), 1 << 20, "collection"],
    ["a picture", tagged("\x89PNG"), 1 << 20, "notAFont"],
    ["an OpenType header over garbage", tagged("OTTO"), 1 << 20, "notAFont"],
    ["a damaged WOFF2 file", WOFF2.slice(0, 200), 1 << 20, "unreadable"],
    ["a WOFF2 file that unpacks past the limit", WOFF2, WOFF2.length + 1, "tooBig"],
    ["a symbol font", SYMBOLS, 1 << 20, "noLetters"],
  ])("refuses %s", async (_, bytes, maxBytes, reason) => {
    expect(await probeFontFile(bytes, maxBytes)).toEqual({ ok: false, reason });
  });

  it("keeps a WOFF2 file converted and a TrueType file as it is, with their facts", async () => {
    const woff2 = await probeFontFile(WOFF2, 1 << 20);
    expect(woff2).toMatchObject({ ok: true, format: "woff2", facts: { family: "Tiny5", letters: 62 } });
    expect(woff2.ok && [...woff2.bytes.subarray(0, 4)]).toEqual([0, 1, 0, 0]);
    const plain = await probeFontFile(LETTERS, 1 << 20);
    expect(plain).toMatchObject({
      ok: true,
      format: "truetype",
      bytes: LETTERS,
      facts: { family: "Probe", letters: 1 },
    });
  });
});

/** A worker that answers in this thread, or stops on demand. */
function fakeWorkers() {
  const started: (FontWorker & { fail(): void })[] = [];
  const create = (): FontWorker & { fail(): void } => {
    const worker: FontWorker & { fail(): void } = {
      onmessage: null,
      onerror: null,
      postMessage(message: FontProbeRequest) {
        void answerFontProbe(message).then(({ reply }) => {
          if (started.includes(worker)) worker.onmessage?.({ data: reply } as MessageEvent<FontProbeReply>);
        });
      },
      terminate() {
        started.splice(started.indexOf(worker), 1);
      },
      fail() {
        worker.onerror?.(new Event("error"));
      },
    };
    started.push(worker);
    return worker;
  };
  return { started, create };
}

describe("the font worker's client", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("answers each check by its id through one worker", async () => {
    const { create, started } = fakeWorkers();
    const probe = createFontProbe({ createWorker: create });
    const [a, b] = await Promise.all([probe(LETTERS, 1 << 20), probe(SYMBOLS, 1 << 20)]);
    expect([a.ok, b]).toEqual([true, { ok: false, reason: "noLetters" }]);
    expect(started).toHaveLength(1);
  });

  it("ends a worker that passes the deadline, refuses that font and checks the next in a new worker", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { create, started } = fakeWorkers();
    let stuck: FontWorker | undefined;
    const probe = createFontProbe({
      createWorker: () => {
        if (stuck) return create();
        stuck = { ...create(), postMessage() {} };
        return stuck;
      },
    });
    const slow = probe(LETTERS, 1 << 20);
    const next = probe(LETTERS, 1 << 20);
    await vi.advanceTimersByTimeAsync(FONT_CHECK_DEADLINE_MS - 1);
    expect(started).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(await slow).toEqual({ ok: false, reason: "unreadable" });
    expect((await next).ok).toBe(true);
    expect(started).toHaveLength(1);
  });

  it("rejects the waiting checks when the worker stops and starts a new one for the next", async () => {
    const { create, started } = fakeWorkers();
    const probe = createFontProbe({ createWorker: create });
    const waiting = probe(LETTERS, 1 << 20);
    started[0]!.fail();
    await expect(waiting).rejects.toThrow(FONT_WORKER_STOPPED);
    expect((await probe(LETTERS, 1 << 20)).ok).toBe(true);
    expect(started).toHaveLength(1);
  });
});
