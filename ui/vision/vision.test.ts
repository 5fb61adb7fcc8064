import { describe, expect, it } from "vitest";
import {
  CLIENT_CLOSED,
  createVisionClient,
  createVisionDispatcher,
  VISION_OPERATIONS,
  VisionError,
  WORKER_STOPPED,
  type VisionClient,
  type VisionReply,
} from "./index";
import { FakeVisionWorker, type FakeWorkerOptions } from "./testing/fake-worker";
import { TEST_OPERATIONS, type TestOp } from "./testing/operations";

const OPERATIONS = { ...VISION_OPERATIONS, ...TEST_OPERATIONS };

const picture = (width: number, height: number, seed = 1) => ({
  width,
  height,
  data: Uint8ClampedArray.from({ length: width * height * 4 }, (_, i) => (i * seed) % 251),
});
const byteSum = (data: Uint8ClampedArray) => data.reduce((sum, b) => sum + b, 0);

/** Calls an operation the protocol does not name (the tests' own). */
const testCall = (client: VisionClient, op: TestOp | "paint", fields: object = {}) =>
  (client.call as unknown as (op: string, fields: object) => Promise<unknown>)(op, fields);

function workerClient(options: FakeWorkerOptions = {}) {
  const workers: FakeVisionWorker[] = [];
  const client = createVisionClient({
    operations: OPERATIONS,
    createWorker: () => {
      const worker = new FakeVisionWorker({ operations: OPERATIONS, ...options });
      workers.push(worker);
      return worker;
    },
  });
  return { client, workers };
}

const failure = (error: unknown) => ({ code: (error as VisionError).code, message: (error as Error).message });

describe("the vision dispatcher", () => {
  const first = picture(4, 3);
  const second = picture(5, 2, 7);
  it.each<[string, object[], VisionReply]>([
    [
      "a skein tap before any skein photo",
      [{ op: "skeinTap", which: "yarn", x: 0.5, y: 0.5 }],
      { rid: 1, ok: false, message: "No skein photo loaded." },
    ],
    [
      "a ruler search before any swatch photo",
      [{ op: "gaugeRuler", unit: "cm" }],
      { rid: 1, ok: false, message: "No swatch photo loaded." },
    ],
    [
      "an operation nobody made",
      [{ op: "paint" }],
      { rid: 1, ok: false, message: 'Unknown vision operation "paint".' },
    ],
    [
      "an exception of 400 characters",
      [{ op: "testThrow", message: "x".repeat(400) }],
      { rid: 1, ok: false, message: "x".repeat(300) },
    ],
    [
      "a second swatch photo in place of the first",
      [{ op: "gaugeStart", image: first }, { op: "gaugeStart", image: second }, { op: "testSwatch" }],
      { rid: 3, ok: true, value: { width: 5, height: 2, sum: byteSum(second.data) } },
    ],
    [
      "a swatch photo without four bytes a pixel, after a good one",
      [
        { op: "gaugeStart", image: first },
        { op: "gaugeStart", image: { width: 2, height: 2, data: new Uint8Array(3) } },
        { op: "testSwatch" },
      ],
      { rid: 3, ok: false, message: "No swatch photo loaded." },
    ],
  ])("answers %s", (_name, requests, last) => {
    const dispatcher = createVisionDispatcher(OPERATIONS);
    const replies = requests.map((request, i) => dispatcher.handle({ rid: i + 1, op: "", ...request }));
    expect(replies.at(-1)).toEqual(last);
  });
});

describe("the vision client", () => {
  it("numbers its requests from 1 and settles replies that come out of order by their numbers, ignoring numbers it never sent", async () => {
    const { client, workers } = workerClient({ waits: true });
    const settled: string[] = [];
    const calls = [
      testCall(client, "testThrow", { message: "first" }),
      testCall(client, "testThrow", { message: "second" }),
      client.call("gaugeStart", { image: picture(2, 2) }),
    ].map((call, i) =>
      call.then(
        (value) => settled.push(`${i}: ${String(value)}`),
        (error: Error) => settled.push(`${i}: ${error.message}`),
      ),
    );
    const [worker] = workers;
    expect(worker!.received.map((r) => r.rid)).toEqual([1, 2, 3]);
    worker!.onmessage!({ data: { rid: 99, ok: true, value: "stray" } } as MessageEvent<VisionReply>);
    for (const rid of [3, 1, 2]) worker!.answer(rid);
    await Promise.all(calls);
    expect(settled).toEqual(["2: true", "0: first", "1: second"]);
  });

  it("hands a start's pixels to the worker and keeps a copy: a worker that stops mid-operation fails that call, and the next call's new worker gets the photo again", async () => {
    const { client, workers } = workerClient();
    const image = picture(8, 6);
    const sum = byteSum(image.data);
    expect(await client.call("gaugeStart", { image }, [image.data.buffer])).toBe(true);
    expect(image.data.length).toBe(0);
    expect(await testCall(client, "testSwatch")).toEqual({ width: 8, height: 6, sum });

    const crashed = await testCall(client, "testCrash").catch(failure);
    expect(crashed).toEqual({ code: "stopped", message: WORKER_STOPPED });
    expect(workers[0]!.terminated).toBe(true);

    expect(await testCall(client, "testSwatch")).toEqual({ width: 8, height: 6, sum });
    expect(workers).toHaveLength(2);
    expect(workers[1]!.received.map((r) => r.op)).toEqual(["gaugeStart", "testSwatch"]);
    expect(client.mode).toBe("worker");
  });

  it("fails every call waiting on a worker that stops", async () => {
    const { client, workers } = workerClient({ waits: true });
    const waiting = [client.call("gaugeStart", { image: picture(2, 2) }), testCall(client, "testSwatch")].map((c) =>
      c.catch(failure),
    );
    await new Promise((done) => setTimeout(done, 0));
    workers[0]!.crash();
    expect(await Promise.all(waiting)).toEqual([
      { code: "stopped", message: WORKER_STOPPED },
      { code: "stopped", message: WORKER_STOPPED },
    ]);
  });

  it.each<[string, () => FakeVisionWorker]>([
    [
      "a worker that cannot be made",
      () => {
        throw new Error("no workers here");
      },
    ],
    ["a worker whose script never loads", () => new FakeVisionWorker({ failsToLoad: true })],
  ])("works on this thread for good after %s, answering what it had sent", async (_name, createWorker) => {
    let made = 0;
    const client = createVisionClient({ operations: OPERATIONS, createWorker: () => (made++, createWorker()) });
    const image = picture(3, 3);
    const sum = byteSum(image.data);
    const answers = [client.call("gaugeStart", { image }, [image.data.buffer]), testCall(client, "testSwatch")];
    expect(await Promise.all(answers)).toEqual([true, { width: 3, height: 3, sum }]);
    expect(await testCall(client, "testSwatch")).toEqual({ width: 3, height: 3, sum });
    expect(client.mode).toBe("local");
    expect(made).toBe(1);
  });

  it("rejects waiting and later calls with Closed. once disposed", async () => {
    const { client, workers } = workerClient({ waits: true });
    const waiting = testCall(client, "testSwatch").catch(failure);
    client.dispose();
    expect(await waiting).toEqual({ code: "closed", message: CLIENT_CLOSED });
    expect(workers[0]!.terminated).toBe(true);
    expect(await testCall(client, "testSwatch").catch(failure)).toEqual({ code: "closed", message: CLIENT_CLOSED });
  });

  it("without workers answers on this thread the same values, in the same order", async () => {
    const run = async (client: VisionClient) => {
      const order: number[] = [];
      const calls = [
        client.call("skeinTap", { which: "paper", x: 0.2, y: 0.3 }),
        client.call("gaugeStart", { image: picture(6, 4) }),
        testCall(client, "testSwatch"),
        testCall(client, "testThrow", { message: "y".repeat(400) }),
        testCall(client, "paint"),
      ].map((call, i) => call.finally(() => order.push(i)));
      const results = (await Promise.allSettled(calls)).map((r) =>
        r.status === "fulfilled" ? r.value : failure(r.reason),
      );
      return { results, order };
    };
    const here = createVisionClient({ operations: OPERATIONS });
    expect(here.mode).toBe("local");
    const inWorker = await run(workerClient().client);
    expect(await run(here)).toEqual(inWorker);
    expect(inWorker.order).toEqual([0, 1, 2, 3, 4]);
  });
});
