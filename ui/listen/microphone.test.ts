import { describe, expect, it, vi } from "vitest";
import { ChunkBatcher, chunkLength, MIC_TAP, registerMicTap, type WorkletScope } from "./mic-tap";
import { openMicrophone, type CaptureEnvironment } from "./microphone";

class FakeTrack extends EventTarget {
  stop = vi.fn();
  end() {
    this.dispatchEvent(new Event("ended"));
  }
}

/** A fake page audio: the context's rate, what fails, and what was asked and done. */
function fakeCapture(options: { rate?: number; refuse16k?: boolean; refuse?: unknown; brokenModule?: boolean } = {}) {
  const track = new FakeTrack();
  const stream = { getTracks: () => [track] } as unknown as MediaStream;
  const port = { onmessage: null as ((event: MessageEvent) => void) | null };
  const tap = { port, disconnect: vi.fn() };
  const source = { connect: vi.fn(), disconnect: vi.fn() };
  const contexts: {
    options?: AudioContextOptions;
    close: ReturnType<typeof vi.fn>;
    resume: ReturnType<typeof vi.fn>;
  }[] = [];
  const asked: MediaStreamConstraints[] = [];
  const env: CaptureEnvironment = {
    getUserMedia: (constraints) => {
      asked.push(constraints);
      return options.refuse === undefined ? Promise.resolve(stream) : Promise.reject(options.refuse);
    },
    makeContext: (contextOptions) => {
      if (contextOptions?.sampleRate && options.refuse16k) throw new DOMException("rate", "NotSupportedError");
      const context = {
        options: contextOptions,
        sampleRate: contextOptions?.sampleRate ?? options.rate ?? 48000,
        state: "suspended",
        audioWorklet: {
          addModule: () => (options.brokenModule ? Promise.reject(new Error("no module")) : Promise.resolve()),
        },
        createMediaStreamSource: () => source,
        resume: vi.fn(() => Promise.reject(new Error("not now"))),
        close: vi.fn(() => Promise.resolve()),
      };
      contexts.push(context);
      return context as unknown as AudioContext;
    },
    makeTap: () => tap as unknown as AudioWorkletNode,
    tapModule: "/tap.js",
  };
  return { env, track, port, tap, source, contexts, asked };
}

describe("openMicrophone", () => {
  it("asks for one channel with the voice filters, at 16,000 Hz, and hands chunks on until closed once", async () => {
    const fake = fakeCapture();
    const mic = await openMicrophone(fake.env);
    expect(fake.asked).toEqual([
      {
        audio: { channelCount: 1, echoCancellation: true, noiseSuppression: true, autoGainControl: true },
        video: false,
      },
    ]);
    expect(mic.sampleRate).toBe(16000);
    expect(fake.source.connect).toHaveBeenCalledWith(fake.tap);
    expect(fake.contexts[0].resume).toHaveBeenCalled();

    const chunks: Float32Array[] = [];
    mic.onChunk = (chunk) => chunks.push(chunk);
    const chunk = new Float32Array(1600);
    fake.port.onmessage?.({ data: chunk } as MessageEvent);
    expect(chunks).toEqual([chunk]);

    const ended = vi.fn();
    mic.onEnded = ended;
    fake.track.end();
    expect(ended).toHaveBeenCalledTimes(1);
    mic.close();
    mic.close();
    fake.track.end();
    expect(ended).toHaveBeenCalledTimes(1);
    expect(fake.track.stop).toHaveBeenCalledTimes(1);
    expect(fake.contexts[0].close).toHaveBeenCalledTimes(1);
    expect(fake.port.onmessage).toBeNull();
  });

  it("takes the default rate when 16,000 Hz is refused", async () => {
    const fake = fakeCapture({ refuse16k: true, rate: 44100 });
    const mic = await openMicrophone(fake.env);
    expect(mic.sampleRate).toBe(44100);
    expect(fake.contexts[0].options).toBeUndefined();
  });

  it.each([
    ["NotAllowedError", "micDenied"],
    ["SecurityError", "micDenied"],
    ["NotReadableError", "micDenied"],
    ["NotFoundError", "noMic"],
    ["OverconstrainedError", "noMic"],
    ["AbortError", "unavailable"],
  ])("maps a refusal named %s to %s", async (name, failure) => {
    await expect(openMicrophone(fakeCapture({ refuse: new DOMException("no", name) }).env)).rejects.toBe(failure);
  });

  it("is unavailable without capture, and a failed set-up stops the tracks and closes the context", async () => {
    await expect(openMicrophone({ ...fakeCapture().env, getUserMedia: null })).rejects.toBe("unavailable");
    const fake = fakeCapture({ brokenModule: true });
    await expect(openMicrophone(fake.env)).rejects.toBe("unavailable");
    expect(fake.track.stop).toHaveBeenCalled();
    expect(fake.contexts[0].close).toHaveBeenCalled();
  });
});

describe("the microphone tap", () => {
  it.each([
    [16000, 1600],
    [44100, 4410],
    [48000, 4800],
    [1000, 128],
  ])("batches %i Hz in chunks of %i samples", (rate, length) => {
    expect(chunkLength(rate)).toBe(length);
  });

  it("scales without clamping and carries a quantum's rest into the next chunk", () => {
    const chunks: Float32Array[] = [];
    const batcher = new ChunkBatcher(200, (chunk) => chunks.push(chunk));
    const quantum = new Float32Array(128).fill(0.5);
    quantum[0] = 1;
    quantum[1] = -2;
    batcher.push(quantum);
    expect(chunks).toHaveLength(0);
    batcher.push(quantum);
    expect(chunks).toHaveLength(1);
    expect(chunks[0].slice(0, 2)).toEqual(new Float32Array([32768, -65536]));
    expect(chunks[0][128]).toBe(32768);
    expect(chunks[0][199]).toBe(16384);
    batcher.push(new Float32Array(144).fill(0.25));
    expect(chunks).toHaveLength(2);
    expect(chunks[1][0]).toBe(16384);
    expect(chunks[1][56]).toBe(8192);
  });

  it("registers a processor that posts chunks, transferred, ignores a missing input and stays alive", () => {
    const posted: [Float32Array, Transferable[]][] = [];
    let made: { process(inputs: Float32Array[][]): boolean } | null = null;
    const scope: WorkletScope = {
      sampleRate: 1280,
      AudioWorkletProcessor: class {
        port = {
          postMessage: (chunk: Float32Array, transfer: Transferable[]) => posted.push([chunk, transfer]),
        } as unknown as MessagePort;
      },
      registerProcessor: (name, processor) => {
        expect(name).toBe(MIC_TAP);
        made = new processor() as typeof made;
      },
    };
    registerMicTap(scope);
    expect(made!.process([])).toBe(true);
    expect(made!.process([[new Float32Array(128).fill(1)]])).toBe(true);
    expect(posted).toHaveLength(1);
    expect(posted[0][0]).toHaveLength(128);
    expect(posted[0][1]).toEqual([posted[0][0].buffer]);
  });
});
