import { describe, expect, it } from "vitest";
import { createDesktopWindow } from "../services/desktop/window";
import { FakeTransport } from "../services/testing/fake-transport";
import {
  installQuitHandling,
  openChartPaths,
  readReopenList,
  readyToQuit,
  recoverAfterFailedInstall,
  reopenPaths,
  RESTART_LIST_FILE,
  writeReopenList,
} from ".";
import { fakeQuitCore, previewStorage } from "./testing";

const NOW = 1_800_000_000_000;
const settle = () => new Promise((r) => setTimeout(r, 0));

describe("the quit check", () => {
  it.each([
    ["the user cancels", { prepared: false }, false, ["prepare"]],
    ["all is settled", {}, true, ["prepare", "settings", "log"]],
  ])("%s", async (_name, options, ready, events) => {
    const { core, events: seen } = fakeQuitCore(options);
    expect(await readyToQuit(core)).toBe(ready);
    expect(seen).toEqual(events);
  });

  it("a settings write that fails calls the quit off and resumes the documents", async () => {
    const { core, events } = fakeQuitCore({ settingsFail: true });
    await expect(readyToQuit(core)).rejects.toThrow("no space left");
    expect(events).toEqual(["prepare", "settings", "resume"]);
  });
});

describe("closing the window", () => {
  async function windowWith(options: Parameters<typeof fakeQuitCore>[0]) {
    const transport = new FakeTransport().reply("window/destroy", null);
    const fake = fakeQuitCore(options);
    const told: unknown[] = [];
    const core = { ...fake.core, services: { ...fake.core.services, window: createDesktopWindow(transport) } };
    const stop = await installQuitHandling(core, (failure) => told.push(failure));
    return { ...fake, transport, told, stop };
  }

  it("destroys the window once the check passes", async () => {
    const { transport, events } = await windowWith({});
    transport.emit("close-requested", null);
    await settle();
    expect(events).toEqual(["prepare", "settings", "log"]);
    expect(transport.callsOf("window/destroy")).toHaveLength(1);
  });

  it("keeps the window open with a message when the settings cannot be written", async () => {
    const { transport, told, logged, events } = await windowWith({ settingsFail: true });
    transport.emit("close-requested", null);
    await settle();
    expect(transport.callsOf("window/destroy")).toHaveLength(0);
    expect(events.at(-1)).toBe("resume");
    expect(told).toHaveLength(1);
    expect(logged).toEqual([
      { level: "error", event: "quit.failed", fields: { message: "os error 28: no space left on device" } },
    ]);
  });

  it("keeps the window open, saying nothing, when the user cancels; stops listening when removed", async () => {
    const { transport, told, stop } = await windowWith({ prepared: false });
    transport.emit("close-requested", null);
    await settle();
    expect(transport.callsOf("window/destroy")).toHaveLength(0);
    expect(told).toEqual([]);
    stop();
    expect(transport.listenerCount("close-requested")).toBe(0);
    expect(transport.listenerCount("quit-requested")).toBe(0);
  });
});

describe("the restart list", () => {
  it.each([
    ["written 300,000 ms ago", { at: NOW - 300_000, paths: ["/c/a.marrowlace"] }, ["/c/a.marrowlace"]],
    ["written 300,001 ms ago", { at: NOW - 300_001, paths: ["/c/a.marrowlace"] }, []],
    ["dated in the future", { at: NOW + 1, paths: ["/c/a.marrowlace"] }, []],
    ["holding a number and a string", { at: NOW, paths: [7, "/c/b.marrowlace"] }, ["/c/b.marrowlace"]],
    ["without a list of paths", { at: NOW, paths: "/c/a.marrowlace" }, []],
    ["without a time", { paths: ["/c/a.marrowlace"] }, []],
  ])("%s", async (_name, list, paths) => {
    const storage = previewStorage();
    await storage.writeText("local", RESTART_LIST_FILE, JSON.stringify(list));
    expect(await readReopenList(storage, NOW)).toEqual(paths);
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBeNull();
  });

  it("is written without spaces, time first; a damaged or missing one gives nothing", async () => {
    const storage = previewStorage();
    await writeReopenList(storage, ["/c/a b.marrowlace"], NOW);
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBe(`{"at":${NOW},"paths":["/c/a b.marrowlace"]}`);
    await storage.writeText("local", RESTART_LIST_FILE, "{not json");
    expect(await readReopenList(storage, NOW)).toEqual([]);
    expect(await readReopenList(storage, NOW)).toEqual([]);
  });

  it("reopens each chart once, skipping launch files and open tabs by file key, and past failures", async () => {
    const { core, events } = fakeQuitCore({
      tabs: [{ kind: "chart", id: "open", path: "/c/Open.marrowlace" }],
      broken: ["/c/broken.marrowlace"],
    });
    const list = [
      "/c/A.marrowlace",
      "/c/open.marrowlace",
      "/c/launch.marrowlace",
      "/c/broken.marrowlace",
      "/c/a.marrowlace",
      "/c/b.marrowlace",
    ];
    const opened = await reopenPaths(core, list, ["/c/LAUNCH.marrowlace"]);
    expect(events).toEqual([
      "open /c/A.marrowlace (restart)",
      "open /c/broken.marrowlace (restart)",
      "open /c/b.marrowlace (restart)",
    ]);
    expect(opened).toEqual(["t1", "t2"]);
  });
});

describe("after a failed installation", () => {
  const saved = [
    { kind: "start", id: "s" },
    { kind: "chart", id: "a", path: "/c/a.marrowlace" },
    { kind: "chart", id: "b", path: "/c/b.marrowlace" },
  ];

  it("takes the open charts' files in tab order", () => {
    const { core } = fakeQuitCore({ tabs: [...saved, { kind: "chart", id: "new", path: null }] });
    expect(openChartPaths(core)).toEqual(["/c/a.marrowlace", "/c/b.marrowlace"]);
  });

  it("does nothing unless the documents were shut down", async () => {
    const { core, logged } = fakeQuitCore({ tabs: saved });
    expect(await recoverAfterFailedInstall(core, ["/c/a.marrowlace"], NOW)).toBe("untouched");
    expect(logged).toEqual([
      { level: "info", event: "update.recover", fields: { via: "none", reason: "notShutDown" } },
    ]);
  });

  it("relaunches with a restart list when every chart is on disk", async () => {
    const { core, events, setShutDown } = fakeQuitCore({ tabs: saved });
    setShutDown(true);
    expect(await recoverAfterFailedInstall(core, ["/c/a.marrowlace", "/c/b.marrowlace"], NOW)).toBe("relaunched");
    expect(events).toEqual(["log", "relaunch"]);
    expect(await readReopenList(core.services.storage, NOW)).toEqual(["/c/a.marrowlace", "/c/b.marrowlace"]);
  });

  it.each([
    ["an unsaved new chart is open", { tabs: [...saved, { kind: "chart", id: "new", path: null }] }, ["resume"]],
    ["a chart holds unsaved work", { tabs: saved, unsaved: ["b"] }, ["resume"]],
    [
      "the relaunch fails",
      { tabs: saved, relaunch: async () => Promise.reject(new Error("spawn failed")) },
      ["log", "resume"],
    ],
    ["the program cannot relaunch", { tabs: saved, relaunch: null }, ["resume"]],
  ])("resumes the documents when %s", async (_name, options, events) => {
    const fake = fakeQuitCore(options);
    fake.setShutDown(true);
    expect(await recoverAfterFailedInstall(fake.core, ["/c/a.marrowlace"], NOW)).toBe("resumed");
    expect(fake.events).toEqual(events);
    expect(fake.core.documents.isShutDownForQuit()).toBe(false);
    expect(await fake.core.services.storage.readText("local", RESTART_LIST_FILE)).toBeNull();
  });
});
