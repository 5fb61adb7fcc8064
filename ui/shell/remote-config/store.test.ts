import { describe, expect, it, vi } from "vitest";
import { CACHE_FILE, configFetch, REFRESH_MS, RemoteConfigStore } from "./store";
import { makeKey, nodeVerify, payloadOf, signDocument } from "./testing/signed";

const key = makeKey();
const keys = { [key.kid]: key.publicKey };
const HOUR = 3_600_000;

function setup(
  options: { cache?: string | null; fetched?: (string | null)[]; readFails?: boolean; writeFails?: boolean } = {},
) {
  const files = new Map<string, string>();
  if (options.cache) files.set(CACHE_FILE, options.cache);
  const queue = [...(options.fetched ?? [])];
  let clock = 1_000_000;
  const report = vi.fn();
  const fetch = vi.fn(async () => queue.shift() ?? null);
  const store = new RemoteConfigStore({
    storage: {
      readText: async (_scope, name) => {
        if (options.readFails) throw new Error("disk gone");
        return files.get(name) ?? null;
      },
      writeText: async (_scope, name, text) => {
        if (options.writeFails) throw new Error("disk full");
        files.set(name, text);
      },
    },
    appVersion: "1.0.2",
    fetch,
    keys,
    verify: nodeVerify,
    report,
    now: () => clock,
    setInterval: () => "timer",
    clearInterval: () => undefined,
  });
  const settle = async () => {
    await store.refresh();
  };
  return { store, files, fetch, report, settle, advance: (ms: number) => (clock += ms), now: () => clock };
}

describe("RemoteConfigStore", () => {
  it("publishes the cache at start, then a fetched document of the same serial, and rewrites the cache", async () => {
    const cached = signDocument(key, payloadOf(9));
    const fetched = signDocument(key, payloadOf(9, { outline: { maxWidth: 20 } }));
    const { store, files, settle } = setup({ cache: cached, fetched: [fetched] });
    const sources: string[] = [];
    store.subscribe(() => sources.push(store.getSnapshot().source));
    const started = store.start();
    await started;
    await settle();
    expect(sources).toEqual(["cached", "fetched"]);
    expect(store.config.flags.outline.maxWidth).toBe(20);
    expect(files.get(CACHE_FILE)).toBe(fetched);
  });

  it.each([
    ["a stale document", signDocument(key, payloadOf(7)), "cached"],
    ["a tampered document", `${signDocument(key, payloadOf(10)).slice(0, -3)}AAA`, "cached"],
    ["no document", null, "cached"],
  ])("keeps the cache and its file on %s", async (_case, fetched, source) => {
    const cached = signDocument(key, payloadOf(9));
    const { store, files, settle } = setup({ cache: cached, fetched: [fetched] });
    await store.start();
    await settle();
    expect(store.getSnapshot().source).toBe(source);
    expect(files.get(CACHE_FILE)).toBe(cached);
  });

  it("runs on the built-in settings with an unreadable cache, and reports read and write failures", async () => {
    const { store, report, settle } = setup({
      readFails: true,
      writeFails: true,
      fetched: [signDocument(key, payloadOf(1))],
    });
    await store.start();
    expect(report).toHaveBeenCalledTimes(1);
    await settle();
    expect(store.getSnapshot().source).toBe("fetched");
    expect(report).toHaveBeenCalledTimes(2);
  });

  it("joins a refresh that is running, and reports a fetch that throws", async () => {
    const { store, fetch, report } = setup();
    fetch.mockRejectedValueOnce(new Error("boom"));
    const [a, b] = [store.refresh(), store.refresh()];
    expect(a).toBe(b);
    await a;
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(report).toHaveBeenCalledWith(new Error("boom"));
  });

  it("refreshes on focus only once a day has passed since the last fetch ended", async () => {
    const { store, fetch, advance } = setup();
    store.onFocus();
    await store.refresh();
    expect(fetch).toHaveBeenCalledTimes(1);
    advance(23 * HOUR);
    store.onFocus();
    expect(fetch).toHaveBeenCalledTimes(1);
    advance(HOUR);
    store.onFocus();
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(REFRESH_MS).toBe(24 * HOUR);
  });

  it("reads switches, messages in their window and the minimum version", async () => {
    const at = Date.parse("2026-10-01T12:00:00Z");
    const msg = (id: string, times: object) => ({ id, severity: "info", title: "T", body: "B", ...times });
    const fetched = signDocument(
      key,
      payloadOf(1, {
        flags: { "pattern-maker.home-card": true, "pattern-maker.side-list": true, gradients: false },
        minimumVersion: "1.0.10",
        messages: [
          msg("ends-now", { showUntil: "2026-10-01T12:00:00Z" }),
          msg("starts-now", { showFrom: "2026-10-01T12:00:00.000000Z" }),
          msg("later", { showFrom: "2026-10-01T12:00:01Z" }),
          msg("always", {}),
        ],
      }),
    );
    const { store, settle } = setup({ fetched: [fetched] });
    await settle();
    expect(["pattern-maker", "pattern-maker.home-card", "gradients", "toString"].map((id) => store.flag(id))).toEqual([
      false,
      true,
      false,
      false,
    ]);
    expect(store.messages(at).map((m) => m.id)).toEqual(["starts-now", "always"]);
    expect([store.belowMinimumVersion(), store.belowMinimumVersion("1.0.10"), store.belowMinimumVersion("")]).toEqual([
      true,
      false,
      false,
    ]);
  });

  it("offers the built-in switches before any document", () => {
    const { store } = setup();
    expect(["pattern-maker", "colorways", "gradients", "object-effects"].every((id) => store.flag(id))).toBe(true);
    expect(store.config.flags.voiceCommands.enabled).toBe(true);
  });
});

describe("configFetch", () => {
  it("sends the entity tag of the last document and yields nothing for not modified or a failure", async () => {
    const config = vi
      .fn()
      .mockResolvedValueOnce({ ok: true, value: { document: "doc-1", etag: '"e1"' } })
      .mockResolvedValueOnce({ ok: true, value: { notModified: true } })
      .mockResolvedValueOnce({ ok: false, kind: "offline" });
    const fetch = configFetch({ config });
    expect([await fetch(), await fetch(), await fetch()]).toEqual(["doc-1", null, null]);
    expect(config.mock.calls).toEqual([[null], ['"e1"'], ['"e1"']]);
  });
});
