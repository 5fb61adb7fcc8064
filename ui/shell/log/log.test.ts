import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { StorageError } from "../../base/services/errors";
import { faultyStorage } from "../stores/testing/storage";
import { DAY_FILE_CAP, DAY_FILE_KEEP } from "./day-files";
import { LogWriteError } from "./errors";
import { AppLog, FLUSH_DELAY_MS } from "./log";

const START = Date.UTC(2024, 4, 1, 9, 30);
const TODAY = "logs/2024-05-01.log";
const HOME = { homeDir: "/home/jo" };

beforeEach(() => {
  vi.useFakeTimers({ now: START });
});
afterEach(() => {
  vi.useRealTimers();
});

/** A log attached to faulty in-memory storage, its clean-up done. */
async function attachedLog() {
  const disk = faultyStorage(() => Date.now());
  const log = new AppLog();
  await log.attach(disk.storage, HOME);
  const file = async (name = TODAY) => (await disk.base.readText("local", name)) ?? "";
  return { log, disk, file };
}

describe("AppLog in memory", () => {
  it("keeps the last 400 lines, oldest first", () => {
    const log = new AppLog();
    for (let i = 1; i <= 401; i++) log.info("test.line", { i });
    const all = log.recent(500);
    expect(all).toHaveLength(400);
    expect(all[0]).toMatch(/ i=2$/);
    expect(all[399]).toMatch(/ i=401$/);
    expect(log.recent()).toEqual(all.slice(-200));
    expect(log.recent(0)).toEqual([]);
  });

  it("records the exact line form, scrubbed", () => {
    const log = new AppLog();
    log.info("open.request", { count: 2, source: "launch" });
    log.warn("remoteConfig.failed", { message: "mail jo@example.com" });
    expect(log.recent()).toEqual([
      '2024-05-01T09:30:00.000Z INFO open.request count=2 source="launch"',
      '2024-05-01T09:30:00.000Z WARN remoteConfig.failed message="mail <email>"',
    ]);
  });
});

describe("AppLog on disk", () => {
  it("writes lines recorded before attachment at the first flush, scrubbed with the home folder it was given", async () => {
    const disk = faultyStorage(() => Date.now());
    const log = new AppLog();
    log.info("early", { path: "/home/jo/x" });
    await log.attach(disk.storage, { homeDir: "/home/jo" });
    expect(disk.writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(FLUSH_DELAY_MS);
    expect(await disk.base.readText("local", TODAY)).toBe('2024-05-01T09:30:00.000Z INFO early path="~/x"\n');
    expect(log.recent()).toEqual(['2024-05-01T09:30:00.000Z INFO early path="~/x"']);
  });

  it("gathers the lines of 4 seconds into one write, appended to the day of the flush", async () => {
    const { log, disk, file } = await attachedLog();
    await disk.base.writeText("local", "logs/2024-05-02.log", "old\n");
    vi.setSystemTime(Date.UTC(2024, 4, 1, 23, 59, 58));
    log.info("a.one");
    await vi.advanceTimersByTimeAsync(3_000);
    log.info("a.two");
    expect(disk.writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(disk.writes.map((w) => w.name)).toEqual(["logs/2024-05-02.log"]);
    expect(await file("logs/2024-05-02.log")).toBe(
      "old\n2024-05-01T23:59:58.000Z INFO a.one\n2024-05-02T00:00:01.000Z INFO a.two\n",
    );
  });

  it("cuts a day file that would pass 5 MiB to its last 2.5 MiB", async () => {
    const { log, disk, file } = await attachedLog();
    await disk.base.writeText("local", TODAY, "x".repeat(DAY_FILE_CAP - 10) + "\n");
    log.info("big.tail");
    await log.flush();
    const text = await file();
    expect(text).toHaveLength(DAY_FILE_KEEP);
    expect(text.endsWith("INFO big.tail\n")).toBe(true);
  });

  it("an explicit flush during a running one waits for it, so no line is lost or written twice", async () => {
    const { log, disk, file } = await attachedLog();
    log.info("first.batch");
    const release = disk.hold();
    await vi.advanceTimersByTimeAsync(FLUSH_DELAY_MS);
    expect(disk.writes).toHaveLength(1);
    log.info("second.batch");
    const explicit = log.flush();
    log.info("third.batch");
    release();
    await explicit;
    expect(disk.mostAtOnce()).toBe(1);
    expect((await file()).split("\n")).toEqual([
      "2024-05-01T09:30:00.000Z INFO first.batch",
      "2024-05-01T09:30:04.000Z INFO second.batch",
      "2024-05-01T09:30:04.000Z INFO third.batch",
      "",
    ]);
  });

  it("a failed write rejects the explicit flush and keeps its lines for the next one", async () => {
    const { log, disk, file } = await attachedLog();
    log.info("kept.line");
    disk.failWrites(1);
    await expect(log.flush()).rejects.toBeInstanceOf(LogWriteError);
    expect(await file()).toBe("");
    log.info("later.line");
    await log.flush();
    expect((await file()).split("\n").map((line) => line.split(" ")[2])).toEqual([
      "kept.line",
      "later.line",
      undefined,
    ]);
  });

  it("a failed timed flush reaches nobody; the quit's flush still writes the lines", async () => {
    const { log, disk, file } = await attachedLog();
    log.error("ui.crashed");
    disk.failWrites(1);
    await vi.advanceTimersByTimeAsync(FLUSH_DELAY_MS);
    expect(disk.writes).toHaveLength(1);
    await log.flush();
    expect(await file()).toMatch(/ERROR ui\.crashed\n$/);
  });

  it("keeps aside a day file that is not text and starts it afresh", async () => {
    const { log, disk, file } = await attachedLog();
    await disk.base.writeText("local", TODAY, "garbled");
    const readText = disk.storage.readText;
    disk.storage.readText = async (scope, name) => {
      if (name === TODAY && (await disk.base.readText(scope, name)) === "garbled")
        throw new StorageError("unreadable", name, "not UTF-8");
      return readText(scope, name);
    };
    log.info("fresh.start");
    await log.flush();
    expect(await file()).toBe("2024-05-01T09:30:00.000Z INFO fresh.start\n");
    expect(await disk.base.list("local", "logs")).toContainEqual(
      expect.stringMatching(/^2024-05-01\.log\.unreadable-/),
    );
  });

  it("before attachment a flush writes nothing and keeps the lines", async () => {
    const log = new AppLog();
    log.info("waiting");
    await log.flush();
    const disk = faultyStorage();
    await log.attach(disk.storage, HOME);
    await log.flush();
    expect(disk.writes).toHaveLength(1);
  });
});
