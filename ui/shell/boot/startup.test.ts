import { describe, expect, it, vi } from "vitest";
import type { OpenRequest } from "../../base/services/types";
import { RESTART_LIST_FILE } from "../quit";
import { previewStorage } from "../quit/testing";
import type { AppCore } from "../core/app-core";
import type { RecoveryCandidate } from "../../app/persistence";
import { runStartup } from "./startup";
import { endIssuedPrint } from "../../print";

vi.mock("../../print", () => ({ endIssuedPrint: vi.fn(() => true) }));

const NOW = Date.now();
const settle = async () => {
  for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
};

/** The members of `core` the start-up sequence uses, recording what happened. */
function startupCore(
  options: { launch?: string[]; candidates?: { sessionFile: string; docId: string; announced: boolean }[] } = {},
) {
  const events: string[] = [];
  const tabs: { kind: string; id: string; path?: string }[] = [];
  let handler: ((request: OpenRequest) => void) | null = null;
  let printFailed: ((message: string) => void) | null = null;
  let printEnded: ((outcome: "done" | "cancelled" | "failed" | null) => void) | null = null;
  const storage = previewStorage();
  const core = {
    services: {
      storage,
      openRequests: {
        async start(h: (request: OpenRequest) => void) {
          handler = h;
          if (options.launch) h({ kind: "files", paths: options.launch, source: "launch" });
          return () => void events.push("stop open requests");
        },
      },
      shell: {
        async onPrintFailed(report: (message: string) => void) {
          printFailed = report;
          return () => void events.push("stop print failures");
        },
        async onPrintEnded(ended: (outcome: "done" | "cancelled" | "failed" | null) => void) {
          printEnded = ended;
          return () => void events.push("stop print ends");
        },
      },
      window: {
        onCloseRequested: async () => () => void events.push("stop close"),
        onQuitRequested: async () => () => void events.push("stop quit"),
      },
    },
    documents: {
      getSnapshot: () => ({ tabs, activeId: null }),
      openPath: async (path: string, { source }: { source: string }) => {
        events.push(`open ${path} (${source})`);
        tabs.push({ kind: "chart", id: path, path });
        return path;
      },
      openStartTab: () => {
        events.push("start tab");
        tabs.push({ kind: "start", id: "start" });
        return "start";
      },
      fileKey: async (path: string) => path,
      resumeAfterQuit: async () => undefined,
    },
    recovery: {
      findCandidates: async () => options.candidates ?? [],
      getPending: () => options.candidates ?? [],
      nextLookAt: () => null,
      start: () => void events.push("recovery session"),
      markAnnounced: async (c: unknown[]) => void events.push(`announced ${c.length}`),
    },
    diagnostics: { addFiles: () => undefined, setLink: () => undefined },
    log: {
      info: (event: string, fields?: object) => void events.push(`log ${event} ${JSON.stringify(fields ?? {})}`),
      warn: (event: string, fields?: object) => void events.push(`warn ${event} ${JSON.stringify(fields ?? {})}`),
    },
    overlays: {
      openDialog: (d: { kind: string }) => void events.push(`dialog ${d.kind}`),
      showToast: (toast: { message: string }) => void events.push(`toast ${toast.message}`),
    },
    t: (key: string) => key,
  };
  return {
    core: core as unknown as AppCore,
    events,
    storage,
    later: (r: OpenRequest) => handler?.(r),
    printFails: (message: string) => printFailed?.(message),
    printEnds: (outcome: "done" | "cancelled" | "failed" | null) => printEnded?.(outcome),
  };
}

describe("the start-up sequence", () => {
  it("opens the launch's charts, logs one request and adds no start tab", async () => {
    const { core, events } = startupCore({ launch: ["/c/a.marrowlace", "/c/b.marrowlace"] });
    runStartup(core);
    await settle();
    expect(events).toEqual([
      "recovery session",
      'log open.request {"count":2,"source":"launch"}',
      "open /c/a.marrowlace (launch)",
      "open /c/b.marrowlace (launch)",
    ]);
  });

  it("opens exactly one start tab when nothing was asked for", async () => {
    const { core, events } = startupCore();
    runStartup(core);
    await settle();
    expect(events.filter((e) => e === "start tab")).toHaveLength(1);
  });

  it("adds none to the start tab boot opened before the first render", async () => {
    const { core, events } = startupCore();
    core.documents.openStartTab();
    runStartup(core);
    await settle();
    expect(events.filter((e) => e === "start tab")).toHaveLength(1);
  });

  it("reopens a restart list, skipping a launch file, instead of a start tab", async () => {
    const { core, events, storage } = startupCore({ launch: ["/c/a.marrowlace"] });
    await storage.writeText(
      "local",
      RESTART_LIST_FILE,
      JSON.stringify({ at: NOW, paths: ["/c/a.marrowlace", "/c/r.marrowlace"] }),
    );
    runStartup(core);
    await settle();
    expect(events.slice(3)).toEqual([
      'log open.request {"count":2,"source":"restart"}',
      "open /c/r.marrowlace (restart)",
    ]);
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBeNull();
  });

  it("offers crash recovery, also work offered at an earlier start, and marks none of it as announced", async () => {
    const { core, events } = startupCore({
      candidates: [
        { sessionFile: "session-a.json", docId: "t1", announced: true },
        { sessionFile: "session-b.json", docId: "t2", announced: false },
      ],
    });
    runStartup(core);
    await settle();
    expect(events.slice(-1)).toEqual(["dialog recovery"]);
    expect(events.filter((e) => e.startsWith("announced"))).toEqual([]);
  });

  it("takes boot's lookup of earlier work: starts the session only once it is found, and offers what it found", async () => {
    const { core, events } = startupCore();
    core.recovery.findCandidates = () => Promise.reject(new Error("boot looked already"));
    let found: (candidates: { sessionFile: string; docId: string; announced: boolean }[]) => void = () => {};
    const lookup = new Promise<RecoveryCandidate[]>((resolve) => {
      found = (candidates) => resolve(candidates as unknown as RecoveryCandidate[]);
    });
    runStartup(core, lookup);
    await settle();
    expect(events).toEqual([]);
    found([{ sessionFile: "session-a.json", docId: "t1", announced: false }]);
    await settle();
    expect(events).toEqual(["recovery session", "start tab", "dialog recovery"]);
  });

  it("undoes its subscriptions when the root goes, and stops before opening anything", async () => {
    const { core, events } = startupCore();
    const stop = runStartup(core);
    stop();
    await settle();
    expect(events).toEqual([
      "recovery session",
      "stop open requests",
      "stop close",
      "stop quit",
      "stop print failures",
      "stop print ends",
    ]);
  });

  it("reads the restart list while the subscriptions are made, and takes it only once they are", async () => {
    const { core, events, storage } = startupCore();
    const list = JSON.stringify({ at: NOW, paths: ["/c/r.marrowlace"] });
    await storage.writeText("local", RESTART_LIST_FILE, list);
    let subscribed: () => void = () => undefined;
    const starting = core.services.openRequests.start;
    core.services.openRequests.start = async (handler) => {
      await new Promise<void>((done) => (subscribed = done));
      return starting(handler);
    };
    const reads = vi.spyOn(storage, "readText");
    runStartup(core);
    await settle();
    expect(reads).toHaveBeenCalledWith("local", RESTART_LIST_FILE);
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBe(list);
    expect(events).toEqual(["recovery session"]);
    subscribed();
    await settle();
    expect(events).toContain("open /c/r.marrowlace (restart)");
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBeNull();
  });

  it("fails on a subscription the host refuses: keeps the restart list and opens nothing, and undoes the rest when the root goes", async () => {
    const { core, events, storage } = startupCore();
    core.services.shell.onPrintFailed = () => Promise.reject(new Error("no print signal"));
    const list = JSON.stringify({ at: NOW, paths: ["/c/r.marrowlace"] });
    await storage.writeText("local", RESTART_LIST_FILE, list);
    const failed = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const stop = runStartup(core);
    await settle();
    expect(failed).toHaveBeenCalledWith(
      "[shell] start-up failed",
      expect.objectContaining({ message: "no print signal" }),
    );
    failed.mockRestore();
    expect(events).toEqual(["recovery session"]);
    expect(await storage.readText("local", RESTART_LIST_FILE)).toBe(list);
    stop();
    expect(events.slice(1)).toEqual(["stop open requests", "stop close", "stop quit", "stop print ends"]);
  });

  it("tells of a print job the system failed after its dialog, and logs the system's reason", async () => {
    const { core, events, printFails } = startupCore({ launch: ["/c/a.marrowlace"] });
    runStartup(core);
    await settle();
    events.length = 0;
    printFails("Printer 'Office' is out of paper");
    expect(events).toEqual([
      'warn print.system.failed {"message":"Printer \'Office\' is out of paper"}',
      "toast print.error.print",
    ]);
  });

  it("ends the page's pending print when the host says the system print is over, and logs it when there was one", async () => {
    const { core, events, printEnds } = startupCore();
    runStartup(core);
    await settle();
    events.length = 0;
    expect(endIssuedPrint).not.toHaveBeenCalled();
    printEnds("cancelled");
    await vi.waitFor(() => expect(endIssuedPrint).toHaveBeenCalledTimes(1));
    vi.mocked(endIssuedPrint).mockReturnValueOnce(false);
    printEnds("done");
    await vi.waitFor(() => expect(endIssuedPrint).toHaveBeenCalledTimes(2));
    printEnds(null);
    await vi.waitFor(() => expect(endIssuedPrint).toHaveBeenCalledTimes(3));
    expect(events).toEqual([
      'log print.system.ended {"outcome":"cancelled"}',
      'log print.system.ended {"outcome":"unknown"}',
    ]);
  });
});
