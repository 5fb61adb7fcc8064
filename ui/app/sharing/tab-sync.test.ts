import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ShareTabSync } from "./tab-sync";

describe("ShareTabSync", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("fetches at once, then every interval of at least 10 s, and restarts on a new target", () => {
    const fetched: string[] = [];
    const sync = new ShareTabSync({ refreshNotes: async (id) => (fetched.push(id), { ok: true, value: 0 }) });
    sync.set({ id: "a", seconds: 3 });
    expect(fetched).toEqual(["a"]);
    vi.advanceTimersByTime(9_999);
    expect(fetched).toEqual(["a"]);
    vi.advanceTimersByTime(1);
    expect(fetched).toEqual(["a", "a"]);
    sync.set({ id: "a", seconds: 3 });
    expect(fetched).toHaveLength(2);
    sync.set({ id: "b", seconds: 30 });
    vi.advanceTimersByTime(29_999);
    expect(fetched).toEqual(["a", "a", "b"]);
    sync.set(null);
    vi.advanceTimersByTime(60_000);
    expect(fetched).toEqual(["a", "a", "b"]);
  });
});
