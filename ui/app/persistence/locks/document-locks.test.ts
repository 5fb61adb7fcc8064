import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LeaseOwner, ProcessesGroup } from "../../../base/services/types";
import { MemoryStorage } from "../testing/memory-storage";
import { DocumentLocks } from "./document-locks";
import { claimStoreName, fnv1a32, lockFileName, lockStoreName } from "./lock-file";

const NOW = 1_700_000_000_000;
const KEY = "/home/u/Charts/Rose.marrowlace";
const LOCK = lockStoreName(KEY);

let storage: MemoryStorage;
const locks = (instanceId: string, ignoreCase = false) => new DocumentLocks({ storage, instanceId, ignoreCase });
const lockOf = (instanceId: string, heartbeatAt: number) => JSON.stringify({ instanceId, heartbeatAt });

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  storage = new MemoryStorage();
});
afterEach(() => vi.useRealTimers());

describe("lock file names", () => {
  it("hash the path key with FNV-1a over UTF-16 code units, as 8 lower-case hex digits", () => {
    expect(lockFileName("")).toBe("811c9dc5");
    expect(lockFileName("a")).toBe("e40c292c");
    expect(lockFileName("foobar")).toBe("bf9cf968");
    // A unit above 255 goes in whole, not as UTF-8 bytes or its low byte.
    const wide = Number((BigInt((0x811c9dc5 ^ 0x0159) >>> 0) * 0x01000193n) % 2n ** 32n);
    expect(fnv1a32("ř")).toBe(wide);
    expect(lockFileName("\u{1F339}")).toMatch(/^[0-9a-f]{8}$/);
  });

  it("ignore letter case where paths do", async () => {
    await locks("A", true).acquire("C:\\Charts\\A.marrowlace");
    expect(await locks("B", true).acquireLease("c:\\charts\\a.marrowlace")).toBe("held");
    expect(await locks("C", false).acquireLease("C:\\Charts\\A.marrowlace")).toBe("acquired");
  });
});

describe("acquiring", () => {
  it("creates the lock with this instance's compact record", async () => {
    expect(await locks("A").acquireLease(KEY)).toBe("acquired");
    expect(storage.text(LOCK)).toBe(`{"instanceId":"A","heartbeatAt":${NOW}}`);
    expect(LOCK).toMatch(/^locks\/[0-9a-f]{8}\.json$/);
  });

  it.each([
    ["refreshed 29 seconds ago", 29_000, "held"],
    ["refreshed exactly 30 seconds ago", 30_000, "held"],
    ["stopped 31 seconds ago", 31_000, "acquired"],
  ])("a lock of another instance %s", async (_, age, answer) => {
    storage.put(LOCK, lockOf("B", NOW - age));
    expect(await locks("A").acquireLease(KEY)).toBe(answer);
    expect(JSON.parse(storage.text(LOCK)!).instanceId).toBe(answer === "acquired" ? "A" : "B");
    expect(storage.names().filter((n) => n.includes(".claim-"))).toEqual([]);
  });

  it("takes its own lock back with a fresh heartbeat", async () => {
    storage.put(LOCK, lockOf("A", NOW - 5_000));
    expect(await locks("A").acquireLease(KEY)).toBe("acquired");
    expect(storage.text(LOCK)).toBe(lockOf("A", NOW));
  });

  it("holds a garbage lock for 30 seconds after first seeing it, then takes it over", async () => {
    storage.put(LOCK, "garbage");
    const a = locks("A");
    expect(await a.acquireLease(KEY)).toBe("held");
    vi.setSystemTime(NOW + 30_000);
    expect(await a.acquireLease(KEY)).toBe("held");
    vi.setSystemTime(NOW + 30_001);
    expect(await a.acquireLease(KEY)).toBe("acquired");
  });

  it("answers held while another instance's fresh claim on the same stale record exists", async () => {
    storage.put(LOCK, lockOf("B", NOW - 60_000));
    const claim = claimStoreName(LOCK, { instanceId: "B", heartbeatAt: NOW - 60_000 }, 0);
    expect(claim).toBe(`${LOCK}.claim-B-${NOW - 60_000}`);
    storage.put(claim, JSON.stringify({ instanceId: "C", at: NOW - 1_000 }));
    expect(await locks("A").acquireLease(KEY)).toBe("held");
    // A claim being written is empty for a moment: it counts from its modification time.
    storage.put(claim, "", NOW - 1_000);
    expect(await locks("A").acquireLease(KEY)).toBe("held");
  });

  it("passes over old claims left by crashed instances and removes its own claim", async () => {
    storage.put(LOCK, lockOf("B", NOW - 60_000));
    const found = { instanceId: "B", heartbeatAt: NOW - 60_000 };
    for (let n = 0; n < 3; n++)
      storage.put(claimStoreName(LOCK, found, n), JSON.stringify({ instanceId: "C", at: NOW - 40_000 }));
    expect(await locks("A").acquireLease(KEY)).toBe("acquired");
    expect(storage.text(claimStoreName(LOCK, found, 3))).toBeNull();
    expect(storage.names().filter((n) => n.includes(".claim-"))).toHaveLength(3);
  });

  it("gives up after eight old claims", async () => {
    storage.put(LOCK, lockOf("B", NOW - 60_000));
    for (let n = 0; n < 8; n++)
      storage.put(claimStoreName(LOCK, { instanceId: "B", heartbeatAt: NOW - 60_000 }, n), "{}", 0);
    expect(await locks("A").acquireLease(KEY)).toBe("held");
  });

  it("cuts the claim owner of a very long instance id so the claim name stays short", () => {
    const name = claimStoreName(LOCK, { instanceId: "x/".repeat(500), heartbeatAt: 1 }, 7);
    expect(name.length).toBeLessThan(140);
    expect(name).toMatch(/\.claim-(x_)+\.7$/);
  });

  it("answers unavailable when storage fails", async () => {
    storage.failWhen((op) => op === "createExclusive");
    expect(await locks("A").acquireLease(KEY)).toBe("unavailable");
  });
});

describe("holding", () => {
  it("renews held leases every 10 seconds, so another instance never finds them stale", async () => {
    const a = locks("A");
    await a.acquire(KEY);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(storage.text(LOCK)).toBe(lockOf("A", NOW + 10_000));
    await vi.advanceTimersByTimeAsync(30_000);
    expect(await locks("B").acquireLease(KEY)).toBe("held");
  });

  it("reports a lease another instance overwrote at the next heartbeat", async () => {
    const a = locks("A");
    const lost: string[] = [];
    a.onLost((key) => lost.push(key));
    await a.acquire(KEY);
    storage.put(LOCK, lockOf("B", NOW));
    await vi.advanceTimersByTimeAsync(9_999);
    expect(lost).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(lost).toEqual([KEY]);
    expect(a.heldKeys()).toEqual([]);
    expect(storage.text(LOCK)).toBe(lockOf("B", NOW));
  });

  it.each([
    ["still ours", () => undefined, "ok", [KEY]],
    ["gone, so taken again", () => storage.files.delete(LOCK), "ok", [KEY]],
    ["overwritten by another", () => storage.put(LOCK, lockOf("B", NOW)), "lost", []],
    ["unreadable storage", () => storage.failWhen((op) => op === "readText"), "unknown", [KEY]],
  ])("verify: %s", async (_, meanwhile, answer, held) => {
    const a = locks("A");
    await a.acquire(KEY);
    meanwhile();
    expect(await a.verify(KEY)).toBe(answer);
    expect(a.heldKeys()).toEqual(held);
  });

  it("verify answers lost for a lease it does not hold", async () => {
    expect(await locks("A").verify(KEY)).toBe("lost");
  });
});

describe("releasing", () => {
  it("removes the lock only while it names this instance", async () => {
    const a = locks("A");
    await a.acquire(KEY);
    await a.release(KEY);
    expect(storage.text(LOCK)).toBeNull();
    await a.acquire(KEY);
    storage.put(LOCK, lockOf("B", NOW));
    await a.release(KEY);
    expect(storage.text(LOCK)).toBe(lockOf("B", NOW));
  });

  it("a release during a heartbeat leaves no lock behind", async () => {
    const a = locks("A");
    await a.acquire(KEY);
    storage.files.delete(LOCK); // the beat will find it missing and create it again
    await vi.advanceTimersByTimeAsync(10_000 - 1);
    vi.advanceTimersByTime(1);
    await a.release(KEY);
    await vi.advanceTimersByTimeAsync(0);
    expect(storage.text(LOCK)).toBeNull();
  });

  it("releaseAll removes every lock and stops the heartbeat; a lease taken afterwards is renewed again", async () => {
    const a = locks("A");
    await a.acquire(KEY);
    await a.acquire("/other.marrowlace");
    await a.releaseAll();
    expect(storage.names()).toEqual([]);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(storage.names()).toEqual([]);
    await a.acquire(KEY);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(storage.text(LOCK)).toBe(lockOf("A", NOW + 30_000));
  });
});

describe("owners this computer can check", () => {
  const ME: LeaseOwner = { pid: 100, start: 5, boot: "boot-1" };
  const OTHER: LeaseOwner = { pid: 200, start: 7, boot: "boot-1" };
  const checked = (instanceId: string, running: ProcessesGroup["running"], self = async () => ME) =>
    new DocumentLocks({ storage, instanceId, ignoreCase: false, processes: { self, running } });
  const lockWith = (instanceId: string, heartbeatAt: number, owner?: LeaseOwner) =>
    JSON.stringify({ instanceId, heartbeatAt, owner });

  it("writes this instance's process into its lock, and the compact record when the process cannot be told", async () => {
    await checked("A", async () => true).acquire(KEY);
    expect(storage.text(LOCK)).toBe(
      `{"instanceId":"A","heartbeatAt":${NOW},"owner":{"pid":100,"start":5,"boot":"boot-1"}}`,
    );
    storage.files.delete(LOCK);
    await checked(
      "A",
      async () => true,
      () => Promise.reject(new Error("no answer")),
    ).acquire(KEY);
    expect(storage.text(LOCK)).toBe(lockOf("A", NOW));
  });

  it.each<[string, LeaseOwner | undefined, ProcessesGroup["running"], string]>([
    ["has ended on this computer", OTHER, async () => false, "acquired"],
    ["still runs", OTHER, async () => true, "held"],
    ["cannot be told (another computer)", OTHER, async () => null, "held"],
    ["cannot be asked", OTHER, () => Promise.reject(new Error("gone")), "held"],
    ["was never recorded", undefined, async () => false, "held"],
  ])("a lock refreshed 5 seconds ago whose process %s", async (_, owner, running, answer) => {
    storage.put(LOCK, lockWith("B", NOW - 5_000, owner));
    expect(await checked("A", running).acquireLease(KEY)).toBe(answer);
    expect(JSON.parse(storage.text(LOCK)!).instanceId).toBe(answer === "acquired" ? "A" : "B");
    expect(storage.names().filter((n) => n.includes(".claim-"))).toEqual([]);
  });

  it("a lock whose process cannot be told still goes stale after 30 seconds", async () => {
    storage.put(LOCK, lockWith("B", NOW - 31_000, OTHER));
    expect(await checked("A", async () => null).acquireLease(KEY)).toBe("acquired");
  });

  it("takes a lease waited for at the first heartbeat after it is free, and hands it over", async () => {
    const OTHER_KEY = "/elsewhere.marrowlace";
    storage.put(LOCK, lockWith("B", NOW, OTHER));
    storage.put(lockStoreName(OTHER_KEY), lockWith("C", NOW + 10_000, OTHER));
    let running = true;
    let wanted = [KEY, OTHER_KEY];
    const a = checked("A", async () => running);
    const freed: string[] = [];
    a.waitForLeases(
      () => wanted,
      (key) => freed.push(key),
    );
    await vi.advanceTimersByTimeAsync(10_000);
    expect(freed).toEqual([]);
    running = false;
    wanted = [KEY]; // the other tab was closed
    await vi.advanceTimersByTimeAsync(10_000);
    expect(freed).toEqual([KEY]);
    expect(a.heldKeys()).toEqual([KEY]);
    expect(JSON.parse(storage.text(LOCK)!).instanceId).toBe("A");
    expect(JSON.parse(storage.text(lockStoreName(OTHER_KEY))!).instanceId).toBe("C");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(freed).toEqual([KEY]);
  });
});
