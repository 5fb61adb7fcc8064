import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { UpdateOffer } from "../../base/services/types";
import { classifyUpdateFailure } from "./classify";
import { CHECK_INTERVAL_MS, UpdateController, type UpdateControllerOptions } from "./controller";
import { FAILURE_FILE } from "./failure-file";

const HOUR = 3_600_000;

function offer(version: string, install: UpdateOffer["install"] = async () => true): UpdateOffer {
  return { version, notes: "", date: null, install };
}

/** A controller over a scripted updater, an in-memory failure file and Vitest's fake clock. */
function setup(overrides: Partial<UpdateControllerOptions> = {}, file: string | null = null) {
  const files = new Map<string, string>(file === null ? [] : [[FAILURE_FILE, file]]);
  const answers: (UpdateOffer | null | Error)[] = [];
  const channels: (string | undefined)[] = [];
  let channel = "stable";
  const events: string[] = [];
  const options: UpdateControllerOptions = {
    updater: {
      check: vi.fn(async (c?: string) => {
        channels.push(c);
        const next = answers.length > 1 ? answers.shift() : answers[0];
        if (next instanceof Error) throw next;
        return next ?? null;
      }),
    },
    storage: {
      readText: async (_s, name) => files.get(name) ?? null,
      writeText: async (_s, name, text) => void files.set(name, text),
      remove: async (_s, name) => void files.delete(name),
    },
    log: { info: (e) => events.push(e), warn: (e) => events.push(e) },
    channel: () => channel,
    now: () => Date.now(),
    timers: {
      setTimeout: (run, ms) => setTimeout(run, ms),
      clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    },
    ...overrides,
  };
  const controller = new UpdateController(options);
  return {
    controller,
    files,
    events,
    channels,
    answer: (...next: (UpdateOffer | null | Error)[]) => answers.splice(0, answers.length, ...next),
    setChannel: (c: string) => (channel = c),
    checks: () => channels.length,
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2026-12-14T08:00:00Z"));
});
afterEach(() => vi.useRealTimers());

describe("when checks run", () => {
  it("runs the first check when start-up settles at 2 s, and none at 5 s", async () => {
    const t = setup();
    t.controller.start();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(t.checks()).toBe(0);
    t.controller.markStartupSettled();
    await vi.advanceTimersByTimeAsync(0);
    expect(t.checks()).toBe(1);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(t.checks()).toBe(1);
  });

  it("runs the first check at 5 s when start-up never settles, then 6 hours after each check", async () => {
    const t = setup();
    t.controller.start();
    await vi.advanceTimersByTimeAsync(4_999);
    expect(t.checks()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(t.checks()).toBe(1);
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS - 1);
    expect(t.checks()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(t.checks()).toBe(2);
  });

  it("stops its timers when the last start is undone", async () => {
    const t = setup();
    const stopA = t.controller.start();
    const stopB = t.controller.start();
    stopA();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(t.checks()).toBe(1);
    stopB();
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
    expect(t.checks()).toBe(1);
  });

  it.each([
    [5, 0],
    [7, 1],
  ])(
    "a window focus %i hours after the last check runs %i checks, leaving the periodic timer as it is",
    async (hours, extra) => {
      const t = setup();
      t.controller.start();
      t.controller.markStartupSettled();
      await vi.advanceTimersByTimeAsync(0);
      vi.setSystemTime(Date.now() + hours * HOUR); // the clock moves without the timers firing
      t.controller.onFocus();
      await vi.advanceTimersByTimeAsync(0);
      expect(t.checks()).toBe(1 + extra);
      await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
      expect(t.checks()).toBe(2 + extra);
    },
  );

  it("does nothing without an updater service (the browser preview)", async () => {
    const t = setup({ updater: null });
    t.controller.start();
    t.controller.markStartupSettled();
    expect(await t.controller.check()).toBeNull();
    expect(t.controller.getSnapshot().phase).toBe("idle");
    expect(t.controller.showBanner).toBe(false);
  });
});

describe("offers, failures and dismissal", () => {
  it("hides the banner on a failed background check but keeps the offer; the next success shows it again", async () => {
    const t = setup();
    t.answer(offer("2.0.0"));
    await t.controller.check({ background: true });
    expect(t.controller.showBanner).toBe(true);
    t.answer(new Error("error sending request for url (https://u/): Could not resolve host: u"));
    await t.controller.check({ background: true });
    expect(t.controller.getSnapshot()).toMatchObject({
      phase: "idle",
      failureCategory: "offline",
      update: { version: "2.0.0" },
    });
    expect(t.controller.showBanner).toBe(false);
    t.answer(offer("2.0.0"));
    await t.controller.check({ background: true });
    expect(t.controller.showBanner).toBe(true);
  });

  it("a foreground check failure is the dialog's, with the status in the diagnostic: no update ran, so no banner", async () => {
    const t = setup();
    t.answer(new Error("Could not fetch a valid release JSON from the remote 503"));
    await t.controller.check();
    expect(t.controller.getSnapshot()).toMatchObject({
      phase: "failed",
      error: "check/other HTTP 503",
      failedOp: "check",
    });
    expect(t.controller.showBanner).toBe(false);
    t.answer(new Error("error sending request for url (https://u/): Could not resolve host: u"));
    await t.controller.check();
    expect(t.controller.getSnapshot()).toMatchObject({ phase: "failed", failureCategory: "offline" });
    expect(t.controller.showBanner).toBe(false);
  });

  it("keeps a dismissed version hidden and shows a newer one", async () => {
    const t = setup();
    t.answer(offer("2.0.0"));
    await t.controller.check();
    t.controller.dismiss();
    await vi.advanceTimersByTimeAsync(0);
    await t.controller.check();
    expect(t.controller.showBanner).toBe(false);
    t.answer(offer("2.0.1"));
    await t.controller.check();
    expect(t.controller.showBanner).toBe(true);
  });

  it("drops the offer when the channel moves and checks again on the new channel", async () => {
    const t = setup();
    t.answer(offer("2.0.0"));
    await t.controller.check();
    t.setChannel("beta");
    expect(t.controller.showBanner).toBe(false);
    t.controller.syncChannel();
    await vi.advanceTimersByTimeAsync(0);
    expect(t.channels).toEqual(["stable", "beta"]);
    expect(t.events).toContain("update.channelMoved");
  });

  it("a channel move during the download drops the offer at the installation step, installing nothing", async () => {
    const t = setup();
    let declined: boolean | undefined;
    const t2 = t;
    t.answer(
      offer("2.0.0", async (progress, beforeInstall) => {
        progress(0.5);
        t2.setChannel("beta");
        t2.controller.syncChannel(); // ignored while downloading
        declined = !(await beforeInstall!());
        return false;
      }),
    );
    await t.controller.check();
    expect(await t.controller.install()).toBe(false);
    expect(declined).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(t.channels).toEqual(["stable", "beta"]);
    expect(t.events.filter((e) => e === "update.channelMoved")).toHaveLength(1);
  });
});

describe("installing", () => {
  it("goes to installing when the download finishes and the installer starts", async () => {
    const seen: (string | number | null)[] = [];
    const t = setup({ beforeInstall: async () => true });
    t.answer(
      offer("2.0.0", async (progress, beforeInstall) => {
        progress(null);
        seen.push(t.controller.getSnapshot().phase, t.controller.getSnapshot().progress);
        progress(1);
        seen.push(t.controller.getSnapshot().phase);
        return beforeInstall!();
      }),
    );
    await t.controller.check();
    expect(await t.controller.install()).toBe(true);
    expect(seen).toEqual(["downloading", null, "installing"]);
    expect(t.controller.getSnapshot()).toMatchObject({ phase: "installing", progress: 1 });
  });

  it("returns to the offer when the user declines the quit preparation", async () => {
    const t = setup({ beforeInstall: async () => false });
    t.answer(offer("2.0.0", async (_p, beforeInstall) => beforeInstall!()));
    await t.controller.check();
    expect(await t.controller.install()).toBe(false);
    expect(t.controller.getSnapshot()).toMatchObject({ phase: "available", progress: null });
    expect(t.events).toContain("update.installCancelled");
  });

  it("a failure after the quit preparation writes the failure file, then recovers", async () => {
    const order: string[] = [];
    const t = setup({
      beforeInstall: async () => true,
      afterFailedInstall: async () => void order.push(`recover with file ${t.files.get(FAILURE_FILE)}`),
    });
    t.answer(
      offer("2.0.0", async (_p, beforeInstall) => {
        await beforeInstall!();
        throw new Error("Broken pipe");
      }),
    );
    await t.controller.check();
    expect(await t.controller.install()).toBe(false);
    expect(order).toEqual(['recover with file {"category":"install"}']);
    expect(t.controller.getSnapshot()).toMatchObject({
      phase: "failed",
      failedOp: "install",
      error: "install/install",
      recovering: false,
    });
  });

  it.each([
    [
      'downloaded, not installed: the authentication was dismissed; the verified package at path "/run/u/M-2.0.0.deb"',
      "install/notInstalled",
      "/run/u/M-2.0.0.deb",
    ],
    ["another installation holds the package system's lock", "install/busy", null],
  ])(
    "a package the system did not install resumes the program as it was, keeping no failure file: %s",
    async (text, error, packagePath) => {
      const order: string[] = [];
      const t = setup({
        beforeInstall: async () => (t.files.set(FAILURE_FILE, '{"category":"install"}'), true),
        afterFailedInstall: async () => void order.push("recover"),
        afterRefusedInstall: async () => void order.push(`resume with file ${t.files.get(FAILURE_FILE) ?? "none"}`),
      });
      t.answer(
        offer("2.0.0", async (_p, beforeInstall) => {
          await beforeInstall!();
          throw new Error(text);
        }),
      );
      await t.controller.check();
      expect(await t.controller.install()).toBe(false);
      expect(order).toEqual(["resume with file none"]);
      expect(t.controller.getSnapshot()).toMatchObject({ phase: "failed", failedOp: "install", error, packagePath });
    },
  );

  it("a download that failed before the preparation recovers nothing and writes no file", async () => {
    const recover = vi.fn(async () => undefined);
    const t = setup({ beforeInstall: async () => true, afterFailedInstall: recover });
    t.answer(
      offer("2.0.0", async () => {
        throw new Error("Download request failed with status: 503 Service Unavailable");
      }),
    );
    await t.controller.check();
    await t.controller.install();
    expect(recover).not.toHaveBeenCalled();
    expect(t.files.has(FAILURE_FILE)).toBe(false);
    expect(t.controller.getSnapshot().error).toBe("install/interrupted HTTP 503");
  });

  it("starts failed from the stored file after a restart; Retry checks and dismissing deletes it", async () => {
    const t = setup({}, JSON.stringify({ category: "signature" }));
    await t.controller.check({ background: true }); // a background check leaves a shown failure alone
    expect(t.controller.getSnapshot()).toMatchObject({
      phase: "failed",
      failureCategory: "signature",
      error: "install/signature",
      failedOp: "check",
    });
    expect(t.checks()).toBe(0);
    t.controller.dismiss();
    await vi.advanceTimersByTimeAsync(0);
    expect(t.files.has(FAILURE_FILE)).toBe(false);
    expect(t.controller.showBanner).toBe(false);
    await t.controller.retry();
    expect(t.checks()).toBe(1);
  });

  it.each(["not json", JSON.stringify({ category: "gremlins" })])(
    "ignores a failure file it cannot use: %s",
    async (text) => {
      const t = setup({}, text);
      await t.controller.check();
      expect(t.controller.getSnapshot().phase).toBe("upToDate");
    },
  );

  it("logs a failure file that cannot be written and goes on", async () => {
    const t = setup({
      beforeInstall: async () => true,
      afterFailedInstall: async () => undefined,
      storage: {
        readText: async () => null,
        writeText: async () => Promise.reject(new Error("EACCES")),
        remove: async () => undefined,
      },
    });
    t.answer(offer("2.0.0", async (_p, b) => (await b!(), Promise.reject(new Error("x")))));
    await t.controller.check();
    await t.controller.install();
    expect(t.events).toContain("update.failureDiagnosticUnavailable");
    expect(t.controller.getSnapshot().phase).toBe("failed");
  });
});

describe("classifyUpdateFailure", () => {
  it.each([
    ["The signature verification failed", false, "signature", "install/signature"],
    ["Invalid symbol 33, offset 4.", false, "signature", "install/signature"],
    ["Invalid padding", false, "signature", "install/signature"],
    ['No space left on device at path "/u"', false, "disk", "install/disk"],
    ["error sending request for url (https://u/): Could not resolve host: u", false, "offline", "install/offline"],
    [
      "error sending request for url (https://127.0.0.1:1/b): Failed to connect to 127.0.0.1 port 1 after 0 ms: Couldn't connect to server",
      false,
      "offline",
      "install/offline",
    ],
    ["Download request failed with status: 404 Not Found", false, "interrupted", "install/interrupted HTTP 404"],
    ["Operation timed out", false, "interrupted", "install/interrupted"],
    ["Access is denied.", false, "other", "install/other"],
    ["Permission denied while installing", false, "install", "install/install"],
    ["something odd", true, "install", "install/install"],
    ["code 4040 and 50x are no statuses", false, "other", "install/other"],
    ["another installation holds the package system's lock", true, "busy", "install/busy"],
    ["the package installer failed with status 100: E: Unable to locate package", true, "install", "install/install"],
  ] as const)("%s", (text, afterQuit, category, diagnostic) => {
    expect(classifyUpdateFailure(new Error(text), "install", afterQuit)).toEqual({
      category,
      diagnostic,
      packagePath: null,
    });
  });

  it.each([
    // The word "download" and a path that says "verify" choose nothing else.
    ['downloaded, not installed: no installer; the verified package at path "/run/verify/M.deb"', "/run/verify/M.deb"],
    ['Downloaded, not installed: x; the verified package at path "C:\\\\Temp\\\\M.deb"', "C:\\Temp\\M.deb"],
    ['downloaded, not installed: x; the verified package at path "/a "quoted" b.deb"', '/a "quoted" b.deb'],
    ["downloaded, not installed", null],
  ])("a package downloaded, not installed names the verified file: %s", (text, packagePath) => {
    expect(classifyUpdateFailure(text, "install", true)).toEqual({
      category: "notInstalled",
      diagnostic: "install/notInstalled",
      packagePath,
    });
  });

  it("reads a rejection without a message as its text", () => {
    expect(classifyUpdateFailure("invalid updater binary format", "install").category).toBe("other");
  });
});
