import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { KEEP_MS } from "../storage";
import { MemoryStorage } from "../testing/memory-storage";
import { RecoveryStore } from "./recovery-store";
import type { RecoveryDoc } from "./session-file";

const NOW = 1_700_000_000_000;
const OWN = "recovery/session-me.json";
const SEC = 1_000;
const DAY = 86_400_000;

let storage: MemoryStorage;
const newStore = () => new RecoveryStore({ storage, instanceId: "me" });
const doc = (docId: string, extra: Partial<RecoveryDoc> = {}): RecoveryDoc => ({
  docId,
  path: null,
  name: docId,
  craft: "crossStitch",
  cols: 10,
  rows: 10,
  lastChangeAt: NOW - DAY,
  snapshot: `${docId}.marrowlace`,
  ...extra,
});

/** A session file of another run, with its docs' snapshot files. */
function otherSession(id: string, heartbeatAt: number, docs: readonly RecoveryDoc[], extra: object = {}) {
  storage.put(`recovery/session-${id}.json`, JSON.stringify({ v: 2, instanceId: id, heartbeatAt, docs, ...extra }));
  for (const d of docs)
    for (const f of [d.snapshot, d.thumb])
      if (typeof f === "string") storage.put(`recovery/${f}`, "bytes", heartbeatAt);
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  storage = new MemoryStorage(() => Date.now());
});
afterEach(() => vi.useRealTimers());

describe("this run's session", () => {
  it("is written at start, every 10 seconds and when a doc changes, in a fixed key order", async () => {
    const store = newStore();
    store.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(storage.text(OWN)).toBe(`{"v":2,"instanceId":"me","heartbeatAt":${NOW},"docs":[]}`);
    store.upsert({ docId: "t1", name: "Rose", path: null, craft: "c2c", cols: 2, rows: 3, lastChangeAt: NOW });
    await vi.advanceTimersByTimeAsync(0);
    expect((storage.json(OWN) as { docs: unknown[] }).docs).toEqual([
      { docId: "t1", name: "Rose", path: null, craft: "c2c", cols: 2, rows: 3, lastChangeAt: NOW },
    ]);
    await vi.advanceTimersByTimeAsync(10 * SEC);
    expect((storage.json(OWN) as { heartbeatAt: number }).heartbeatAt).toBe(NOW + 10 * SEC);
  });

  it("a burst of changes gives one session write holding the latest docs", async () => {
    const store = newStore();
    for (let i = 0; i < 5; i++) store.upsert({ docId: "t1", cols: i });
    await store.flush();
    expect(storage.log.filter((c) => c.name === OWN && c.op === "writeBytes")).toHaveLength(1);
    expect((storage.json(OWN) as { docs: RecoveryDoc[] }).docs[0].cols).toBe(4);
  });

  it("a snapshot write that fails twice succeeds after waits of 250 and 1,000 ms", async () => {
    const store = newStore();
    store.upsert(doc("t1", { snapshot: undefined }));
    let failures = 2;
    storage.failWhen((op, name) => op === "writeBytes" && name === "recovery/t1.marrowlace" && failures-- > 0);
    const written = store.writeSnapshot("t1", new Uint8Array([7]));
    await vi.advanceTimersByTimeAsync(249);
    expect(storage.text("recovery/t1.marrowlace")).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(storage.text("recovery/t1.marrowlace")).toBeNull();
    await vi.advanceTimersByTimeAsync(1_000);
    await written;
    expect(storage.files.get("recovery/t1.marrowlace")?.bytes).toEqual(new Uint8Array([7]));
    expect(store.lastGoodAt("t1")).toBe(NOW + 1_250);
    expect(store.docOf("t1")).toMatchObject({ snapshot: "t1.marrowlace", lastChangeAt: NOW + 1_250 });
    expect(await store.readOwnSnapshot("t1")).toEqual(new Uint8Array([7]));
  });

  it("a third failure reaches the caller; keepTrying false stops at once", async () => {
    const store = newStore();
    store.upsert(doc("t1", { snapshot: undefined }));
    storage.failWhen((op, name) => op === "writeBytes" && name.endsWith(".marrowlace"));
    const failed = expect(store.writeSnapshot("t1", new Uint8Array([1]))).rejects.toThrow(/disk failure/);
    await vi.advanceTimersByTimeAsync(1_250);
    await failed;
    await expect(store.writeSnapshot("t1", new Uint8Array([1]), { keepTrying: () => false })).rejects.toThrow(
      /disk failure/,
    );
    expect(store.lastGoodAt("t1")).toBeNull();
  });

  it("refuses a doc id that would not make a safe file name", async () => {
    const store = newStore();
    await expect(store.writeSnapshot("../escape", new Uint8Array([1]))).rejects.toMatchObject({ code: "BAD_NAME" });
  });

  it("thumbnails: written once per bytes object, named in the session; clearing removes only the snapshot", async () => {
    const store = newStore();
    store.upsert(doc("t1", { snapshot: undefined }));
    await store.writeSnapshot("t1", new Uint8Array([1]));
    const png = new Uint8Array([0x89, 0x50]);
    await store.setThumbnail("t1", png);
    await store.setThumbnail("t1", png);
    expect(storage.log.filter((c) => c.op === "writeBytes" && c.name === "recovery/t1.png")).toHaveLength(1);
    expect(store.docOf("t1")?.thumb).toBe("t1.png");
    await store.clearSnapshot("t1");
    expect(storage.names()).toEqual([OWN, "recovery/t1.png"]);
    expect(store.lastGoodAt("t1")).toBeNull();
    await store.remove("t1");
    expect(storage.names()).toEqual([OWN]);
  });

  it("a snapshot that lands after its doc was removed is removed again", async () => {
    const store = newStore();
    store.upsert(doc("t1", { snapshot: undefined }));
    const writing = store.writeSnapshot("t1", new Uint8Array([1]));
    await store.remove("t1");
    await writing;
    expect(storage.names()).toEqual([OWN]);
    expect(store.lastGoodAt("t1")).toBeNull();
  });

  it("ends cleanly: the session file and its docs' files go, nothing is offered next time", async () => {
    const store = newStore();
    store.start();
    store.upsert(doc("t1", { snapshot: undefined }));
    await store.writeSnapshot("t1", new Uint8Array([1]));
    await store.endCleanly();
    expect(storage.names()).toEqual([]);
    vi.setSystemTime(NOW + DAY);
    expect(await new RecoveryStore({ storage, instanceId: "next" }).findCandidates()).toEqual([]);
  });

  it("park gives back the docs, files and candidates after a cancelled quit", async () => {
    otherSession("old", NOW - 60 * SEC, [doc("c1")]);
    const store = newStore();
    const [candidate] = await store.findCandidates();
    store.start();
    store.upsert(doc("t1", { snapshot: undefined }));
    await store.writeSnapshot("t1", new Uint8Array([1]));
    const before = storage.names();
    const restore = await store.park(["t1"], [candidate]);
    await store.resolve([candidate]);
    await store.endCleanly();
    expect(storage.names()).toEqual([]);
    await restore();
    expect(storage.names()).toEqual(before);
    expect(store.getPending()).toEqual([candidate]);
    expect(store.docOf("t1")?.snapshot).toBe("t1.marrowlace");
    expect((storage.json("recovery/session-old.json") as { docs: RecoveryDoc[] }).docs.map((d) => d.docId)).toEqual([
      "c1",
    ]);
  });
});

describe("candidates of earlier runs", () => {
  it("offers sessions that stopped 40 seconds ago, not 20; deletes those 31 days old with their files", async () => {
    otherSession("quiet20s", NOW - 20 * SEC, [doc("a")]);
    otherSession("quiet40s", NOW - 40 * SEC, [
      doc("b", { lastChangeAt: NOW - 50 * SEC }),
      doc("c", { lastChangeAt: NOW - 45 * SEC }),
    ]);
    otherSession("old", NOW - 31 * DAY, [doc("d", { thumb: "d.png" }), doc("shared", { snapshot: "c.marrowlace" })]);
    const store = newStore();
    const found = await store.findCandidates();
    expect(found.map((c) => [c.docId, c.sessionFile, c.endedAt, c.announced])).toEqual([
      ["c", "session-quiet40s.json", NOW - 40 * SEC, false],
      ["b", "session-quiet40s.json", NOW - 40 * SEC, false],
    ]);
    expect(store.getPending()).toEqual(found);
    // The old session's files go, except one that a live session still names.
    expect(storage.names()).toEqual([
      "recovery/a.marrowlace",
      "recovery/b.marrowlace",
      "recovery/c.marrowlace",
      "recovery/session-quiet20s.json",
      "recovery/session-quiet40s.json",
    ]);
  });

  it("names the time to look again for a session passed over as possibly running, and offers it then", async () => {
    otherSession("killed8s", NOW - 8 * SEC, [doc("a")]);
    otherSession("quiet20s", NOW - 20 * SEC, [doc("b")]);
    const store = newStore();
    expect(await store.findCandidates()).toEqual([]);
    expect(store.nextLookAt()).toBe(NOW + 15 * SEC);

    vi.setSystemTime(NOW + 15 * SEC);
    expect((await store.findCandidates()).map((c) => c.docId)).toEqual(["b"]);
    expect(store.nextLookAt()).toBe(NOW + 27 * SEC);
    vi.setSystemTime(NOW + 27 * SEC);
    expect((await store.findCandidates()).map((c) => c.docId).sort()).toEqual(["a", "b"]);
    expect(store.nextLookAt()).toBeNull();
  });

  it("removes unreadable sessions, docs that cannot be restored, and snapshots nothing names after 30 days", async () => {
    storage.put("recovery/session-broken.json", "{");
    storage.put("recovery/session-nodocs.json", JSON.stringify({ v: 2, heartbeatAt: NOW - DAY }));
    otherSession("mixed", NOW - DAY, [doc("keep"), doc("gone", { snapshot: undefined, thumb: "gone.png" })]);
    storage.put("recovery/gone.png", "png");
    storage.put("recovery/orphan-old.marrowlace", "x", NOW - KEEP_MS - 1);
    storage.put("recovery/orphan-new.marrowlace", "x", NOW - KEEP_MS + 1);
    const found = await newStore().findCandidates();
    expect(found.map((c) => c.docId)).toEqual(["keep"]);
    expect((storage.json("recovery/session-mixed.json") as { docs: RecoveryDoc[] }).docs.map((d) => d.docId)).toEqual([
      "keep",
    ]);
    expect(storage.names()).toEqual([
      "recovery/keep.marrowlace",
      "recovery/orphan-new.marrowlace",
      "recovery/session-mixed.json",
    ]);
  });

  it("never reads or deletes outside the folder for crafted names in a session file", async () => {
    storage.put("recents.json", "[]");
    storage.put("recovery/../recents.json", "trap");
    const crafted = ["../recents.json", "/etc/passwd", "..", ".x", "a/b.marrowlace", "x."];
    otherSession(
      "evil",
      NOW - DAY,
      crafted.map((name, i) => doc(`d${i}`, { snapshot: name, thumb: name })),
    );
    otherSession(
      "evil-old",
      NOW - 40 * DAY,
      crafted.map((name, i) => doc(`e${i}`, { snapshot: name, thumb: name })),
    );
    const store = newStore();
    expect(await store.findCandidates()).toEqual([]);
    const fake = {
      ...doc("x"),
      snapshot: "../recents.json",
      thumb: "../recents.json",
      sessionFile: "../x.json",
      endedAt: 0,
      announced: false,
    };
    expect(await store.readSnapshot(fake)).toBeNull();
    expect(await store.readThumbnail(fake)).toBeNull();
    await store.resolve([fake]);
    const touched = storage.log.filter((c) => c.op !== "list").map((c) => c.name);
    expect(touched.every((name) => /^recovery\/[A-Za-z0-9][A-Za-z0-9_.-]*$/.test(name) && !name.includes(".."))).toBe(
      true,
    );
    expect(storage.text("recents.json")).toBe("[]");
  });

  it("announcing marks the session file once; resolving removes the docs and their files", async () => {
    otherSession("old", NOW - DAY, [doc("a"), doc("b")]);
    const store = newStore();
    const found = await store.findCandidates();
    await store.markAnnounced(found);
    expect((storage.json("recovery/session-old.json") as { announcedAt: number }).announcedAt).toBe(NOW);
    expect(store.getPending().every((c) => c.announced)).toBe(true);
    vi.setSystemTime(NOW + SEC);
    await store.markAnnounced(await store.findCandidates());
    expect((storage.json("recovery/session-old.json") as { announcedAt: number }).announcedAt).toBe(NOW);

    let told = 0;
    store.subscribe(() => told++);
    await store.resolve([store.getPending().find((c) => c.docId === "a")!]);
    expect(told).toBe(1);
    expect(store.getPending().map((c) => c.docId)).toEqual(["b"]);
    expect(storage.names()).toEqual(["recovery/b.marrowlace", "recovery/session-old.json"]);
    await store.resolve(store.getPending());
    expect(storage.names()).toEqual([]);
  });

  it("a candidate taken for a restore waits no more, also after a new search or a cancelled close, until a failed restore gives it back", async () => {
    otherSession("old", NOW - DAY, [doc("older", { lastChangeAt: NOW - 2 * DAY }), doc("newer")]);
    const store = newStore();
    const [newer, older] = await store.findCandidates();
    const putBack = await store.park([], []);
    let told = 0;
    store.subscribe(() => told++);

    expect(store.take(newer)).toBe(true);
    expect(told).toBe(1);
    expect(store.take(newer)).toBe(false);
    expect(store.getPending()).toEqual([older]);
    expect(await store.findCandidates()).toEqual([older]);
    await putBack();
    expect(store.getPending()).toEqual([older]);
    // Its record and snapshot stay until it is resolved.
    expect((storage.json("recovery/session-old.json") as { docs: RecoveryDoc[] }).docs.map((d) => d.docId)).toEqual([
      "older",
      "newer",
    ]);
    expect(await store.readSnapshot(newer)).not.toBeNull();

    store.giveBack(newer);
    expect(store.getPending()).toEqual([newer, older]);
    expect(store.take(newer)).toBe(true);
    await store.resolve([newer]);
    store.giveBack(newer);
    expect(store.getPending()).toEqual([older]);
  });
});
