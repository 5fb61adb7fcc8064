import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ListenCommand, ListenOutcome } from "../base/services/types";
import {
  FLUSH_TIMEOUT_MS,
  IDLE_UNLOAD_MS,
  LOAD_TIMEOUT_MS,
  VoskSessionManager,
  type RecogniserWorker,
  type VoskSessionDeps,
} from "./manager";
import type { MicrophoneHandle } from "./microphone";
import type { FromRecogniser, ToRecogniser } from "./protocol";

const COMMANDS: ListenCommand[] = [
  { id: "next", phrases: ["next", "next row"] },
  { id: "back", phrases: ["back"] },
];

class FakeWorker implements RecogniserWorker {
  onmessage: ((event: MessageEvent<FromRecogniser>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  readonly posted: ToRecogniser[] = [];
  terminated = false;
  /** Answers `load` and `open` at once unless told otherwise. */
  answer = true;

  postMessage(message: ToRecogniser): void {
    this.posted.push(message);
    if (!this.answer) return;
    if (message.type === "load") queueMicrotask(() => this.send({ type: "loaded" }));
    if (message.type === "open") queueMicrotask(() => this.send({ type: "opened", session: message.session }));
  }
  terminate(): void {
    this.terminated = true;
  }
  send(message: FromRecogniser): void {
    this.onmessage?.({ data: message } as MessageEvent<FromRecogniser>);
  }
  types(): string[] {
    return this.posted.map((m) => m.type);
  }
}

function fakeMic() {
  const close = vi.fn<() => void>();
  const mic: MicrophoneHandle & { close: typeof close } = { sampleRate: 16000, onChunk: null, onEnded: null, close };
  return mic;
}

/** A manager over fakes; any dependency can be replaced, and workers made silent. */
function setUp(options: Partial<VoskSessionDeps> = {}, silent = false) {
  const workers: FakeWorker[] = [];
  const mics: ReturnType<typeof fakeMic>[] = [];
  const deps: VoskSessionDeps = {
    makeWorker: () => {
      const worker = new FakeWorker();
      worker.answer = !silent;
      workers.push(worker);
      return worker;
    },
    loadCode: () => Promise.resolve(new ArrayBuffer(8)),
    loadModel: () => Promise.resolve(new ArrayBuffer(16)),
    openMicrophone: () => {
      const mic = fakeMic();
      mics.push(mic);
      return Promise.resolve(mic);
    },
    ...options,
  };
  const manager = new VoskSessionManager(deps);
  const events: ListenOutcome[] = [];
  return { manager, workers, mics, events, onEvent: (e: ListenOutcome) => events.push(e) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("VoskSessionManager", () => {
  it("loads once, opens a session at the microphone's rate with the grammar, and matches its results", async () => {
    const { manager, workers, mics, events, onEvent } = setUp();
    const handle = await manager.start(COMMANDS, onEvent);
    expect(handle.engine).toBe("vosk");
    const [worker] = workers;
    expect(worker.posted[1]).toEqual({
      type: "open",
      session: 1,
      sampleRate: 16000,
      grammar: ["next", "next row", "back", "[unk]"],
    });

    const chunk = new Float32Array(1600);
    mics[0].onChunk?.(chunk);
    expect(worker.posted[2]).toEqual({ type: "audio", session: 1, samples: chunk });
    worker.send({
      type: "result",
      session: 1,
      text: "next row",
      words: [
        { word: "next", conf: 1 },
        { word: "row", conf: 1 },
      ],
    });
    worker.send({ type: "result", session: 7, text: "back", words: [] });
    expect(events).toEqual([{ type: "heard", id: "next", phrase: "next row", confidence: "high" }]);

    await handle.stop();
    await handle.stop();
    expect(mics[0].close).toHaveBeenCalledTimes(1);
    expect(worker.types().filter((t) => t === "close")).toHaveLength(1);
    await manager.start(COMMANDS, onEvent);
    expect(workers).toHaveLength(1);
  });

  it("fails a start overtaken by another with unavailable and closes its microphone", async () => {
    const { manager, workers, mics, onEvent } = setUp();
    // A second start while the first is still loading: the first never opens a microphone.
    const first = manager.start(COMMANDS, onEvent);
    const second = manager.start(COMMANDS, onEvent);
    await expect(first).rejects.toBe("unavailable");
    await second;
    expect(workers).toHaveLength(1);
    expect(mics).toHaveLength(1);

    // A third while the session is being opened: the third's microphone closes.
    workers[0].answer = false;
    const third = manager.start(COMMANDS, onEvent);
    await vi.waitFor(() => expect(mics).toHaveLength(2));
    const fourth = manager.start(COMMANDS, onEvent);
    workers[0].send({ type: "opened", session: 3 });
    await expect(third).rejects.toBe("unavailable");
    expect(mics[1].close).toHaveBeenCalled();
    await vi.waitFor(() => expect(mics).toHaveLength(3));
    workers[0].send({ type: "opened", session: 4 });
    await expect(fourth).resolves.toMatchObject({ engine: "vosk" });
    expect(mics[2].close).not.toHaveBeenCalled();
  });

  it.each([
    ["missing", "reinstall"],
    ["damaged", "reinstall"],
    ["failed", "unavailable"],
    [{ kind: "failed", message: "x" }, "unavailable"],
  ])("a model refused with %j fails the start with %s", async (refusal, failure) => {
    const { manager, workers, onEvent } = setUp({ loadModel: () => Promise.reject(refusal) });
    await expect(manager.start(COMMANDS, onEvent)).rejects.toBe(failure);
    expect(workers).toHaveLength(0);
  });

  it("fails a load over 60 s with unavailable and loads afresh on the next start", async () => {
    const { manager, workers, onEvent } = setUp({}, true);
    const started = manager.start(COMMANDS, onEvent);
    await vi.waitFor(() => expect(workers).toHaveLength(1));
    const failed = expect(started).rejects.toBe("unavailable");
    await vi.advanceTimersByTimeAsync(LOAD_TIMEOUT_MS);
    await failed;
    expect(workers[0].terminated).toBe(true);
    const again = manager.start(COMMANDS, onEvent);
    await vi.waitFor(() => expect(workers).toHaveLength(2));
    workers[1].send({ type: "loaded" });
    await vi.waitFor(() => expect(workers[1].types()).toContain("open"));
    workers[1].send({ type: "opened", session: 2 });
    await expect(again).resolves.toMatchObject({ engine: "vosk" });
  });

  it("unloads 300 s after the last session closed, not while one is open", async () => {
    const { manager, workers, onEvent } = setUp();
    const handle = await manager.start(COMMANDS, onEvent);
    await vi.advanceTimersByTimeAsync(IDLE_UNLOAD_MS * 2);
    expect(workers[0].terminated).toBe(false);
    await handle.stop();
    await vi.advanceTimersByTimeAsync(IDLE_UNLOAD_MS - 1);
    expect(workers[0].terminated).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(workers[0].terminated).toBe(true);
  });

  it("resolves a flush when the worker answers, or after 1,500 ms when it never does", async () => {
    const { manager, workers, onEvent } = setUp();
    const handle = await manager.start(COMMANDS, onEvent);
    const worker = workers[0];
    const answered = handle.flush!();
    expect(worker.posted.at(-1)).toEqual({ type: "flush", session: 1 });
    worker.send({ type: "flushed", session: 1 });
    await answered;

    let done = false;
    void handle.flush!().then(() => (done = true));
    await vi.advanceTimersByTimeAsync(FLUSH_TIMEOUT_MS - 1);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);

    await handle.stop();
    const posted = worker.posted.length;
    await handle.flush!();
    expect(worker.posted).toHaveLength(posted);
  });

  it("ends the session with noMic when the microphone ends and with unavailable on an audio error", async () => {
    const { manager, workers, mics, events, onEvent } = setUp();
    await manager.start(COMMANDS, onEvent);
    mics[0].onEnded?.();
    expect(events).toEqual([{ type: "ended", reason: "noMic" }]);
    expect(mics[0].close).toHaveBeenCalled();

    await manager.start(COMMANDS, onEvent);
    workers[0].send({ type: "error", stage: "audio", session: 1, message: "late" });
    workers[0].send({ type: "error", stage: "audio", session: 2, message: "broken" });
    expect(events.at(-1)).toEqual({ type: "ended", reason: "unavailable" });
    expect(events).toHaveLength(2);
  });

  it("a worker crash ends the session, fails what waits with unavailable and unloads", async () => {
    const { manager, workers, mics, events, onEvent } = setUp();
    await manager.start(COMMANDS, onEvent);
    workers[0].onerror?.({} as ErrorEvent);
    expect(events).toEqual([{ type: "ended", reason: "unavailable" }]);
    expect(mics[0].close).toHaveBeenCalled();
    expect(workers[0].terminated).toBe(true);

    await manager.start(COMMANDS, onEvent);
    const worker = workers[1];
    worker.answer = false;
    const waiting = manager.start(COMMANDS, onEvent);
    await vi.waitFor(() => expect(mics).toHaveLength(3));
    worker.onerror?.({} as ErrorEvent);
    await expect(waiting).rejects.toBe("unavailable");
    expect(mics[2].close).toHaveBeenCalled();
    expect(worker.terminated).toBe(true);
  });

  it("passes the microphone's own failure word through", async () => {
    const { manager, onEvent } = setUp({ openMicrophone: () => Promise.reject("micDenied") });
    await expect(manager.start(COMMANDS, onEvent)).rejects.toBe("micDenied");
  });

  it("fails a recogniser that cannot be made with unavailable and keeps the library", async () => {
    const { manager, workers, mics, onEvent } = setUp();
    await (await manager.start(COMMANDS, onEvent)).stop();
    workers[0].answer = false;
    const started = manager.start(COMMANDS, onEvent);
    await vi.waitFor(() => expect(mics).toHaveLength(2));
    workers[0].send({ type: "error", stage: "open", session: 2, message: "bad grammar" });
    await expect(started).rejects.toBe("unavailable");
    expect(mics[1].close).toHaveBeenCalled();
    expect(workers[0].terminated).toBe(false);
  });
});
