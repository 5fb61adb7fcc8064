import fc from "fast-check";
import { describe, expect, it, vi } from "vitest";
import type { ServiceRequest, ServiceResponse } from "../../base/services/types";
import { OUTBOX_FLUSH_MS, SupportOutbox, type OutboxResult } from "./outbox";
import type { SupportReportRequest } from "./report";

/** The local scope as a map of names to texts. */
function folder(files: Record<string, string> = {}) {
  const map = new Map(Object.entries(files));
  return {
    map,
    storage: {
      readText: async (_scope: string, name: string) => map.get(name) ?? null,
      writeText: async (_scope: string, name: string, text: string) => void map.set(name, text),
      remove: async (_scope: string, name: string) => void map.delete(name),
      list: async (_scope: string, dir: string) =>
        [...map.keys()].filter((name) => name.startsWith(`${dir}/`)).map((name) => name.slice(dir.length + 1)),
    },
  };
}

const request = (description: string): SupportReportRequest =>
  ({ kind: "problem", type: "bug", description }) as SupportReportRequest;
const record = (id: string, queuedAt: string, description = id) =>
  JSON.stringify({ v: 1, id, queuedAt, kind: "problem", request: request(description) });
const ok = (ticket?: string): ServiceResponse => ({
  status: 200,
  body: JSON.stringify({ ok: true, ticket }),
  etag: null,
  retryAfter: null,
});
const status = (code: number): ServiceResponse => ({ status: code, body: "{}", etag: null, retryAfter: null });

function outboxOver(
  files: Record<string, string>,
  answer: (request: ServiceRequest) => Promise<ServiceResponse>,
  enabled = true,
) {
  const { map, storage } = folder(files);
  const results: OutboxResult[] = [];
  const log = { info: vi.fn(), warn: vi.fn() };
  const api = { available: true, request: vi.fn(answer) };
  let next = 0;
  const outbox = new SupportOutbox({
    storage,
    api,
    log,
    enabled: () => enabled,
    onResult: (result) => results.push(result),
    now: () => Date.UTC(2026, 11, 16),
    newId: () => `00000000-0000-4000-8000-00000000000${next++}`,
    setInterval: () => "timer",
    clearInterval: () => {},
  });
  const sentDescriptions = () =>
    api.request.mock.calls.map((call) => (JSON.parse(call[0].body!) as SupportReportRequest).description);
  return { outbox, map, results, log, api, sentDescriptions };
}

describe("SupportOutbox", () => {
  it("deletes files that are not records of their own name at load and orders the rest", async () => {
    const { outbox, map } = outboxOver(
      {
        "support-outbox/bbbbbbbb.json": record("bbbbbbbb", "2026-12-16T10:00:00.000Z"),
        "support-outbox/aaaaaaaa-1.json": record("aaaaaaaa-1", "2026-12-15T10:00:00.000Z"),
        "support-outbox/short.json": record("short", "2026-12-15T10:00:00.000Z"),
        "support-outbox/UPPERCASE.json": record("UPPERCASE", "2026-12-15T10:00:00.000Z"),
        "support-outbox/cccccccc.txt": record("cccccccc", "2026-12-15T10:00:00.000Z"),
        "support-outbox/dddddddd.json": record("eeeeeeee", "2026-12-15T10:00:00.000Z"),
        "support-outbox/ffffffff.json": "{not json",
        "support-outbox/gggggggg.json": JSON.stringify({ v: 2, id: "gggggggg", queuedAt: "x", request: {} }),
        "remote-config.jws": "kept",
      },
      async () => ok(),
    );
    await outbox.load();
    expect(outbox.list().map((item) => item.id)).toEqual(["aaaaaaaa-1", "bbbbbbbb"]);
    expect([...map.keys()].sort()).toEqual([
      "remote-config.jws",
      "support-outbox/aaaaaaaa-1.json",
      "support-outbox/bbbbbbbb.json",
    ]);
  });

  it("queues a record, sends it on flush with the result told, and removes its file", async () => {
    const { outbox, map, results, log } = outboxOver({}, async () => ok("MRW-7"));
    const changes = vi.fn();
    outbox.subscribe(changes);
    const id = await outbox.enqueue(request("Saved wrong"));
    expect(JSON.parse(map.get(`support-outbox/${id}.json`)!)).toEqual({
      v: 1,
      id,
      queuedAt: "2026-12-16T00:00:00.000Z",
      kind: "problem",
      request: request("Saved wrong"),
    });
    expect(log.info).toHaveBeenCalledWith("report.queued", { kind: "problem" });
    await outbox.flush();
    expect(results).toEqual([{ kind: "sent", ticket: "MRW-7" }]);
    expect(map.size).toBe(0);
    expect(outbox.list()).toEqual([]);
    expect(changes).toHaveBeenCalledTimes(2);
  });

  it("stops the flush at a passing failure and keeps every item; drops one that can never go", async () => {
    const files = {
      "support-outbox/aaaaaaaa.json": record("aaaaaaaa", "2026-12-15T10:00:00.000Z", "first"),
      "support-outbox/bbbbbbbb.json": record("bbbbbbbb", "2026-12-16T10:00:00.000Z", "second"),
    };
    const busy = outboxOver(files, async () => status(503));
    await busy.outbox.flush();
    expect(busy.sentDescriptions()).toEqual(["first"]);
    expect(busy.outbox.list()).toHaveLength(2);
    expect(busy.results).toEqual([]);

    const refused = outboxOver(files, async () => status(422));
    await refused.outbox.flush();
    expect(refused.sentDescriptions()).toEqual(["first", "second"]);
    expect(refused.results).toEqual([{ kind: "dropped" }, { kind: "dropped" }]);
    expect(refused.log.warn).toHaveBeenCalledWith("report.queue.dropped", { reason: "bad" });
    expect(refused.map.size).toBe(0);
  });

  it("sends nothing and touches no file while sending is switched off", async () => {
    const files = { "support-outbox/aaaaaaaa.json": record("aaaaaaaa", "2026-12-15T10:00:00.000Z") };
    const { outbox, map, api } = outboxOver(files, async () => ok(), false);
    const stop = outbox.start();
    await outbox.flush();
    stop();
    expect(api.request).not.toHaveBeenCalled();
    expect(map.get("support-outbox/aaaaaaaa.json")).toBe(files["support-outbox/aaaaaaaa.json"]);
    expect(outbox.list()).toHaveLength(1);
  });

  it("does not send a record that vanished or was damaged after it was queued", async () => {
    const { outbox, map, api } = outboxOver({}, async () => ok());
    const gone = await outbox.enqueue(request("gone"));
    const damaged = await outbox.enqueue(request("damaged"));
    map.delete(`support-outbox/${gone}.json`);
    map.set(`support-outbox/${damaged}.json`, record("someone-else", "2026-12-16T00:00:00.000Z"));
    await outbox.flush();
    expect(api.request).not.toHaveBeenCalled();
    expect(outbox.list()).toEqual([]);
    expect(map.size).toBe(0);
  });

  it("a cancellation while its report is being sent answers sent, with no toast, and the file is gone", async () => {
    let accept: (answer: ServiceResponse) => void = () => {};
    const { outbox, map, results, api } = outboxOver({}, () => new Promise((settle) => (accept = settle)));
    const id = await outbox.enqueue(request("racing"));
    const flushed = outbox.flush();
    await vi.waitFor(() => expect(api.request).toHaveBeenCalled());
    const cancelled = outbox.cancel(id);
    accept(ok("MRW-9"));
    expect(await cancelled).toBe("sent");
    await flushed;
    expect(results).toEqual([]);
    expect(map.size).toBe(0);
  });

  it("cancels a waiting report at once, and a flush skips it", async () => {
    const { outbox, map, api, log } = outboxOver({}, async () => ok());
    const id = await outbox.enqueue(request("never mind"));
    expect(await outbox.cancel(id)).toBe("cancelled");
    expect(log.info).toHaveBeenCalledWith("report.queue.cancelled");
    await outbox.flush();
    expect(api.request).not.toHaveBeenCalled();
    expect(map.size).toBe(0);
  });

  it("a failed write queues nothing and throws to the caller", async () => {
    const { outbox } = outboxOver({}, async () => ok());
    const storage = (outbox as unknown as { options: { storage: { writeText: unknown } } }).options.storage;
    storage.writeText = async () => {
      throw new Error("disk full");
    };
    await expect(outbox.enqueue(request("x"))).rejects.toThrow("disk full");
    expect(outbox.list()).toEqual([]);
  });

  it("flushes on online and focus and on the timer while items wait, until stopped", async () => {
    const { map, storage } = folder();
    const handlers = new Map<string, () => void>();
    const win = {
      addEventListener: (type: string, run: () => void) => handlers.set(type, run),
      removeEventListener: (type: string) => handlers.delete(type),
    };
    let tick: () => void = () => {};
    const interval = vi.fn((run: () => void, ms: number) => {
      tick = run;
      expect(ms).toBe(OUTBOX_FLUSH_MS);
      return 1;
    });
    const cleared = vi.fn();
    const api = { available: true, request: vi.fn(async () => status(503)) };
    const outbox = new SupportOutbox({
      storage,
      api,
      log: { info: () => {}, warn: () => {} },
      enabled: () => true,
      onResult: () => {},
      window: win,
      newId: () => "abcdefgh",
      setInterval: interval,
      clearInterval: cleared,
    });
    const stop = outbox.start();
    await outbox.flush();
    await outbox.enqueue(request("waiting"));
    handlers.get("online")!();
    await outbox.flush();
    handlers.get("focus")!();
    await outbox.flush();
    tick();
    await outbox.flush();
    expect(api.request).toHaveBeenCalledTimes(3);
    stop();
    expect(handlers.size).toBe(0);
    expect(cleared).toHaveBeenCalledWith(1);
    expect(map.size).toBe(1);
  });

  it("loads random folders without throwing and keeps only sound records", async () => {
    const name = fc.oneof(
      fc.stringMatching(/^[a-z0-9-]{8,12}\.json$/),
      fc.stringMatching(/^[A-Za-z0-9.-]{1,12}$/),
      fc.constant("aaaaaaaa.json"),
    );
    const body = fc.oneof(
      fc.string(),
      fc.json(),
      fc
        .record({
          v: fc.constantFrom(1, 2, "1"),
          id: fc.constantFrom("aaaaaaaa", "other-id"),
          queuedAt: fc.constantFrom("2026-12-16T00:00:00.000Z", 5),
          request: fc.oneof(fc.constant(null), fc.record({ description: fc.oneof(fc.string(), fc.integer()) })),
        })
        .map((value) => JSON.stringify(value)),
    );
    await fc.assert(
      fc.asyncProperty(fc.dictionary(name, body, { maxKeys: 8 }), async (entries) => {
        const files = Object.fromEntries(Object.entries(entries).map(([key, text]) => [`support-outbox/${key}`, text]));
        const { outbox, map } = outboxOver(files, async () => ok());
        await outbox.load();
        for (const item of outbox.list()) {
          const kept = JSON.parse(map.get(`support-outbox/${item.id}.json`)!) as Record<string, unknown>;
          expect(kept.v).toBe(1);
          expect(kept.id).toBe(item.id);
          expect(typeof (kept.request as { description?: unknown }).description).toBe("string");
        }
        expect(map.size).toBe(outbox.list().length);
      }),
      { numRuns: 150 },
    );
  });
});
