import { afterEach, describe, expect, it, vi } from "vitest";
import { chart } from "../testing/fixtures";
import type { Pattern } from "../pattern/types";
import { createSerializerClient, type SerializerWorker } from "./client";
import { SerializeError } from "./errors";
import { answerSerializerMessage, type SerializerMessage, type SerializerReply } from "./protocol";
import type { ThumbnailRenderer } from "./serialize";

function sample(): Pattern {
  const pattern = chart({ cols: 4, rows: 2, cells: "0012 2211", colors: 2 });
  return { ...pattern, meta: { ...pattern.meta, updatedAt: "2025-01-02T03:04:05Z" } };
}
const request = {
  pattern: sample(),
  thumbnail: Uint8Array.of(1, 2),
  extraEntries: new Map([["notes.txt", Uint8Array.of(65)]]),
};

/**
 * A worker on the same thread: messages cross by structured clone (with
 * transfer) on a later task, as they do between threads. `failToLoad`
 * raises the error event a module that cannot load raises instead of any
 * reply.
 */
class FakeWorker implements SerializerWorker {
  onmessage: ((event: MessageEvent<SerializerReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  terminated = false;
  readonly seen: SerializerMessage[] = [];
  readonly transferred: number[] = [];
  /** Sizes of the buffers the client handed over with its messages. */
  readonly handedOver: number[] = [];

  constructor(
    private readonly behaviour: {
      failToLoad?: boolean;
      throwOnPost?: boolean;
      extraReply?: boolean;
      renderThumbnail?: ThumbnailRenderer;
    } = {},
  ) {}

  postMessage(message: SerializerMessage, transfer: Transferable[] = []): void {
    if (this.behaviour.throwOnPost) throw new DOMException("could not clone", "DataCloneError");
    this.handedOver.push(...transfer.map((b) => (b as ArrayBuffer).byteLength));
    const copy = structuredClone(message, { transfer });
    this.seen.push(copy);
    setTimeout(async () => {
      if (this.terminated) return;
      if (this.behaviour.failToLoad) {
        this.onerror?.(new Event("error"));
        return;
      }
      if (this.behaviour.extraReply)
        this.onmessage?.({ data: { id: 999, result: {} } } as MessageEvent<SerializerReply>);
      const { reply, transfer } = await answerSerializerMessage(copy, {
        renderThumbnail: this.behaviour.renderThumbnail,
      });
      this.transferred.push(...transfer.map((b) => (b as ArrayBuffer).byteLength));
      this.onmessage?.({ data: structuredClone(reply, { transfer }) } as MessageEvent<SerializerReply>);
    }, 0);
  }

  terminate(): void {
    this.terminated = true;
  }
}

function clientWith(...workers: FakeWorker[]) {
  return clientWithOptions({}, ...workers);
}

function clientWithOptions(options: { idleMs?: number }, ...workers: FakeWorker[]) {
  const started: FakeWorker[] = [];
  const client = createSerializerClient({
    ...options,
    createWorker: () => {
      const next = workers.shift();
      if (!next) throw new Error("no more workers");
      started.push(next);
      return next;
    },
  });
  return { client, started };
}

describe("serializer client", () => {
  it("gives identical bytes and reads in the worker and on the calling thread", async () => {
    const worker = new FakeWorker();
    const { client } = clientWith(worker);
    const here = createSerializerClient({ createWorker: undefined });
    const [inWorker, onThread] = await Promise.all([client.serialize(request), here.serialize(request)]);
    expect(inWorker.bytes).toEqual(onThread.bytes);
    expect(inWorker.thumbnail).toEqual(request.thumbnail);
    expect(worker.transferred).toEqual([inWorker.bytes.byteLength]);
    // The cells went over as a copy of their own; the caller's stay whole.
    expect(worker.handedOver).toEqual([request.pattern.cells.byteLength]);
    expect(request.pattern.cells.byteLength).toBeGreaterThan(0);
    const [readInWorker, readHere] = await Promise.all([
      client.deserialize(inWorker.bytes),
      here.deserialize(onThread.bytes),
    ]);
    expect(readInWorker).toEqual(readHere);
    expect(readInWorker.extraEntries).toEqual(request.extraEntries);
    expect(worker.seen.map((m) => [m.id, m.kind])).toEqual([
      [1, "serialize"],
      [2, "deserialize"],
    ]);
  });

  it("finishes waiting jobs on the calling thread when the worker fails to load, and stays there", async () => {
    const broken = new FakeWorker({ failToLoad: true });
    const { client, started } = clientWith(broken, new FakeWorker());
    const jobs = [
      client.serialize(request),
      client.serialize({ ...request, pattern: { ...sample(), formatVersion: 2 } }),
    ];
    const [saved, refused] = await Promise.allSettled(jobs);
    expect(saved.status === "fulfilled" && saved.value.bytes.length).toBeGreaterThan(0);
    expect(refused.status === "rejected" && refused.reason).toMatchObject({ code: "NEWER_VERSION_READ_ONLY" });
    expect(broken.terminated).toBe(true);
    await client.serialize(request);
    expect(started).toEqual([broken]);
    expect(broken.seen).toHaveLength(2);
  });

  it("reports a FormatError from the worker as a SerializeError with its code and message", async () => {
    const { client } = clientWith(new FakeWorker({ extraReply: true }));
    const error = await client
      .serialize({ pattern: sample(), extraEntries: new Map([["assets/a.png", new Uint8Array(0)]]) })
      .catch((e: unknown) => e);
    expect(error).toBeInstanceOf(SerializeError);
    expect(error).toMatchObject({
      code: "INVALID_ENTRY_NAME",
      message: 'Unsafe or reserved archive entry "assets/a.png".',
    });
    const unreadable = await client.deserialize(Uint8Array.of(1, 2, 3, 4)).catch((e: unknown) => e);
    expect(unreadable).toMatchObject({ name: "SerializeError", code: "NOT_A_ZIP" });
  });

  it("runs a job here when its message cannot be posted, and every job here when no worker can start", async () => {
    const { client: posting } = clientWith(new FakeWorker({ throwOnPost: true }));
    expect((await posting.serialize(request)).bytes.length).toBeGreaterThan(0);
    const { client: none } = clientWith();
    expect((await none.serialize(request)).bytes.length).toBeGreaterThan(0);
  });

  it.each([
    ["in the worker", () => clientWith(new FakeWorker()).client],
    ["on the calling thread", () => createSerializerClient({ createWorker: undefined })],
    ["here after a failed post", () => clientWith(new FakeWorker({ throwOnPost: true })).client],
  ])("writes the chart as it was at the call %s, though the caller changes it at once", async (_, make) => {
    const live = sample();
    const saving = make().serialize({ pattern: live });
    live.cells.fill(2);
    const read = await createSerializerClient({ createWorker: undefined }).deserialize((await saving).bytes);
    expect(read.pattern.cells).toEqual(sample().cells);
  });

  it("starts a new worker after dispose and finishes the jobs the old one held", async () => {
    const first = new FakeWorker();
    const { client, started } = clientWith(first, new FakeWorker());
    const held = client.serialize(request);
    client.dispose();
    expect(first.terminated).toBe(true);
    expect((await held).bytes.length).toBeGreaterThan(0);
    await client.serialize(request);
    expect(started).toHaveLength(2);
  });

  it("writes a freshly drawn thumbnail when asked and transfers it; a failing render keeps the previous one", async () => {
    const drawn = Uint8Array.of(137, 80, 78, 71, 9, 9);
    let broken = false;
    const draw: ThumbnailRenderer = async () => (broken ? Promise.reject(new Error("no canvas")) : drawn.slice());
    const worker = new FakeWorker({ renderThumbnail: draw });
    const { client } = clientWith(worker);
    const fresh = await client.serialize({ ...request, renderThumbnail: true });
    expect(fresh.thumbnail).toEqual(drawn);
    expect(worker.transferred).toEqual([fresh.bytes.byteLength, drawn.byteLength]);
    expect((await client.deserialize(fresh.bytes)).thumbnail).toEqual(drawn);
    const here = createSerializerClient({ createWorker: undefined, renderThumbnail: draw });
    broken = true;
    const failed = await here.serialize({ ...request, renderThumbnail: true });
    expect(failed.thumbnail).toEqual(request.thumbnail);
    const notAsked = await here.serialize(request);
    expect(notAsked.thumbnail).toEqual(request.thumbnail);
  });

  describe("an idle worker", () => {
    afterEach(() => {
      vi.useRealTimers();
    });

    /** Runs one job to its answer with the timers faked. */
    async function settled<T>(job: Promise<T>): Promise<T> {
      await vi.advanceTimersByTimeAsync(0);
      return job;
    }

    it("is ended once it has had no job for the idle time, and the next job starts a new one", async () => {
      vi.useFakeTimers();
      const first = new FakeWorker();
      const second = new FakeWorker();
      const { client, started } = clientWithOptions({ idleMs: 5_000 }, first, second);
      await settled(client.serialize(request));
      await vi.advanceTimersByTimeAsync(4_000);
      // a job within the idle time keeps the worker, and the wait starts again after it
      const saved = await settled(client.serialize(request));
      await vi.advanceTimersByTimeAsync(4_000);
      expect(first.terminated).toBe(false);
      await vi.advanceTimersByTimeAsync(1_000);
      expect(first.terminated).toBe(true);
      const read = await settled(client.deserialize(saved.bytes));
      expect(read.pattern.cells).toEqual(sample().cells);
      expect(started).toEqual([first, second]);
      expect(second.seen.map((m) => m.kind)).toEqual(["deserialize"]);
    });

    it("is never ended while a job is waiting on it", async () => {
      vi.useFakeTimers();
      const worker = new FakeWorker();
      const { client } = clientWithOptions({ idleMs: 10 }, worker);
      const jobs = [client.serialize(request), client.serialize(request), client.serialize(request)];
      const done = Promise.all(jobs);
      await vi.advanceTimersByTimeAsync(0);
      const answers = await done;
      expect(answers.map((a) => a.bytes.length > 0)).toEqual([true, true, true]);
      expect(worker.seen).toHaveLength(3);
      expect(worker.terminated).toBe(false);
      await vi.advanceTimersByTimeAsync(10);
      expect(worker.terminated).toBe(true);
    });
  });
});
