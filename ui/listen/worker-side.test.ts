import { describe, expect, it, vi } from "vitest";
import type { FromRecogniser, ToRecogniser } from "./protocol";
import { serveRecogniser, type Recogniser, type RecogniserLibrary, type RecogniserPort } from "./worker-side";

/** A recogniser library with an in-memory file system and heap; `results` are what AcceptWaveform ends utterances with. */
function fakeLibrary(options: { extractFails?: boolean; results?: string[]; final?: string } = {}) {
  const files = new Map<string, Uint8Array>();
  const calls: string[] = [];
  const recognisers: (Recogniser & { args: unknown[]; fed: number[][] })[] = [];
  let next = 64;
  const library: RecogniserLibrary = {
    SetLogLevel: (level) => calls.push(`log ${level}`),
    FS: {
      writeFile: (path, bytes) => void files.set(path, bytes),
      unlink: (path) => void files.delete(path),
    },
    ArchiveHelper: {
      Extract: (archive, folder, overwrite, done, failed) => {
        calls.push(`extract ${archive} ${folder} ${overwrite} ${files.get(archive)?.length}`);
        if (options.extractFails) failed("bad archive");
        else done();
      },
    },
    Model: class {
      constructor(folder: string) {
        calls.push(`model ${folder}`);
      }
    },
    Recognizer: class {
      args: unknown[];
      fed: number[][] = [];
      constructor(...args: unknown[]) {
        this.args = args;
        recognisers.push(this);
      }
      SetWords(on: boolean) {
        calls.push(`words ${on}`);
      }
      AcceptWaveform(address: number, count: number) {
        this.fed.push([...library.HEAPF32.subarray(address / 4, address / 4 + count)]);
        return (options.results?.length ?? 0) > 0;
      }
      Result() {
        return options.results!.shift()!;
      }
      FinalResult() {
        if (options.final === undefined) throw new Error("no final");
        return options.final;
      }
      delete() {
        calls.push("delete");
      }
    },
    _malloc: (bytes) => {
      calls.push(`malloc ${bytes}`);
      const at = next;
      next += bytes;
      return at;
    },
    _free: (address) => calls.push(`free ${address}`),
    HEAPF32: new Float32Array(4096),
  };
  return { library, files, calls, recognisers };
}

function serve(library: RecogniserLibrary) {
  const sent: FromRecogniser[] = [];
  const port: RecogniserPort = { onmessage: null, postMessage: (m) => sent.push(m) };
  const instantiate = vi.fn(() => Promise.resolve(library));
  serveRecogniser(port, instantiate);
  const post = (message: ToRecogniser) => port.onmessage!({ data: message } as MessageEvent<ToRecogniser>);
  return { sent, post, instantiate };
}

const load = { type: "load", wasm: new ArrayBuffer(4), model: new Uint8Array([1, 2, 3]).buffer } as const;

describe("the recogniser worker", () => {
  it("unpacks the model in the library's file system, then opens, feeds and closes one session", async () => {
    const fake = fakeLibrary({
      results: [
        JSON.stringify({
          text: " next row ",
          result: [
            { word: "next", conf: 0.9, start: 1 },
            { word: "row", conf: 0.8 },
          ],
        }),
      ],
    });
    const { sent, post } = serve(fake.library);
    post(load);
    await vi.waitFor(() => expect(sent).toEqual([{ type: "loaded" }]));
    expect(fake.calls).toEqual(["log -1", "extract /model.zip /model true 3", "model /model"]);
    expect(fake.files.size).toBe(0);

    post({ type: "open", session: 4, sampleRate: 16000, grammar: ["next", "[unk]"] });
    expect(sent.at(-1)).toEqual({ type: "opened", session: 4 });
    expect(fake.recognisers[0].args.slice(1)).toEqual([16000, '["next","[unk]"]']);

    post({ type: "audio", session: 3, samples: new Float32Array([9]) });
    post({ type: "audio", session: 4, samples: new Float32Array([1, 2]) });
    expect(sent.at(-1)).toEqual({
      type: "result",
      session: 4,
      text: "next row",
      words: [
        { word: "next", conf: 0.9 },
        { word: "row", conf: 0.8 },
      ],
    });
    post({ type: "audio", session: 4, samples: new Float32Array([3]) });
    post({ type: "audio", session: 4, samples: new Float32Array([4, 5, 6]) });
    expect(fake.recognisers[0].fed).toEqual([[1, 2], [3], [4, 5, 6]]);
    // One buffer, grown only for the longer chunk.
    expect(fake.calls.filter((c) => c.startsWith("malloc"))).toEqual(["malloc 8", "malloc 12"]);

    post({ type: "close", session: 4 });
    expect(fake.calls.slice(-2)).toEqual(["free 72", "delete"]);
    post({ type: "audio", session: 4, samples: new Float32Array([7]) });
    expect(fake.recognisers[0].fed).toHaveLength(3);
  });

  it("answers every flush, with the final result when there is text and an audio error when it fails", async () => {
    const fake = fakeLibrary({ final: JSON.stringify({ text: "back" }) });
    const { sent, post } = serve(fake.library);
    post(load);
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    post({ type: "open", session: 1, sampleRate: 16000, grammar: [] });
    post({ type: "flush", session: 1 });
    expect(sent.slice(-2)).toEqual([
      { type: "result", session: 1, text: "back", words: [] },
      { type: "flushed", session: 1 },
    ]);
    post({ type: "flush", session: 9 });
    expect(sent.at(-1)).toEqual({ type: "flushed", session: 9 });

    const silent = fakeLibrary({ final: JSON.stringify({ text: "  " }) });
    const quiet = serve(silent.library);
    quiet.post(load);
    await vi.waitFor(() => expect(quiet.sent).toHaveLength(1));
    quiet.post({ type: "open", session: 2, sampleRate: 8000, grammar: [] });
    quiet.post({ type: "flush", session: 2 });
    expect(quiet.sent.slice(1)).toEqual([
      { type: "opened", session: 2 },
      { type: "flushed", session: 2 },
    ]);

    const broken = serve(fakeLibrary().library);
    broken.post(load);
    await vi.waitFor(() => expect(broken.sent).toHaveLength(1));
    broken.post({ type: "open", session: 3, sampleRate: 8000, grammar: [] });
    broken.post({ type: "flush", session: 3 });
    expect(broken.sent.slice(2)).toEqual([
      { type: "error", stage: "audio", session: 3, message: "no final" },
      { type: "flushed", session: 3 },
    ]);
  });

  it("reports a bad archive at load and an open without a model", async () => {
    const fake = fakeLibrary({ extractFails: true });
    const { sent, post } = serve(fake.library);
    post({ type: "open", session: 1, sampleRate: 16000, grammar: [] });
    expect(sent).toEqual([{ type: "error", stage: "open", session: 1, message: "model not loaded" }]);
    post(load);
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1]).toEqual({ type: "error", stage: "load", message: "bad archive" });
  });

  it("a new open closes the session before it", async () => {
    const fake = fakeLibrary();
    const { sent, post } = serve(fake.library);
    post(load);
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    post({ type: "open", session: 1, sampleRate: 16000, grammar: [] });
    post({ type: "open", session: 2, sampleRate: 16000, grammar: [] });
    expect(fake.calls.filter((c) => c === "delete")).toHaveLength(1);
    expect(fake.recognisers).toHaveLength(2);
  });
});
