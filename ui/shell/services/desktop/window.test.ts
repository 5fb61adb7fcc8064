import { describe, expect, it, vi } from "vitest";
import type { OpenRequest } from "../../../base/services/types";
import { desktopOver, fakeHost } from "../testing/desktop";

describe("open requests", () => {
  it("listens before it takes the pending queue, and reports the queue as a launch", async () => {
    const host = fakeHost()
      .reply("take_pending_open_files", ["/a.marrowlace", "/b.marrowlace"])
      .reply("deep-link/get_current", ["marrowlace://open/x", "https://example.com"]);
    const { openRequests } = await desktopOver(host);
    const seen: OpenRequest[] = [];
    host.answer("take_pending_open_files", () => {
      // A second launch that lands while the queue is taken still arrives.
      host.emit("open-files", { paths: ["/c.marrowlace"], source: "second-instance" });
      return ["/a.marrowlace", "/b.marrowlace"];
    });
    const stop = await openRequests.start((r) => seen.push(r));
    host.emit("deep-link-new-url", ["MARROWLACE:share/1", "mailto:x"]);
    host.emit("deep-link-new-url", null);
    expect(seen).toEqual([
      { kind: "files", paths: ["/c.marrowlace"], source: "second-instance" },
      { kind: "files", paths: ["/a.marrowlace", "/b.marrowlace"], source: "launch" },
      { kind: "link", url: "marrowlace://open/x" },
      { kind: "link", url: "MARROWLACE:share/1" },
    ]);
    stop();
    expect(host.listenerCount("open-files") + host.listenerCount("deep-link-new-url")).toBe(0);
  });

  it("asks for the current links while the queue is taken, and still passes the queue first", async () => {
    let release: (paths: string[]) => void = () => {};
    const host = fakeHost()
      .answer("take_pending_open_files", () => new Promise<string[]>((done) => (release = done)))
      .reply("deep-link/get_current", ["marrowlace://open/x"]);
    const { openRequests } = await desktopOver(host);
    const seen: OpenRequest[] = [];
    const started = openRequests.start((r) => seen.push(r));
    await vi.waitFor(() => expect(host.callsOf("deep-link/get_current")).toHaveLength(1));
    expect(seen).toEqual([]);
    release(["/a.marrowlace"]);
    await started;
    expect(seen).toEqual([
      { kind: "files", paths: ["/a.marrowlace"], source: "launch" },
      { kind: "link", url: "marrowlace://open/x" },
    ]);
  });

  it.each([
    { failing: "take_pending_open_files", passed: [] },
    {
      failing: "deep-link/get_current",
      passed: [{ kind: "files", paths: ["/a.marrowlace"], source: "launch" }],
    },
  ])(
    "fails when $failing fails, after passing what came before it, and stops listening",
    async ({ failing, passed }) => {
      const host = fakeHost()
        .reply("take_pending_open_files", ["/a.marrowlace"])
        .reply("deep-link/get_current", ["marrowlace://open/x"])
        .reject(failing, "host gone");
      const { openRequests } = await desktopOver(host);
      const seen: OpenRequest[] = [];
      await expect(openRequests.start((r) => seen.push(r))).rejects.toBe("host gone");
      expect(seen).toEqual(passed);
      expect(host.listenerCount("open-files") + host.listenerCount("deep-link-new-url")).toBe(0);
    },
  );

  it("passes nothing for an empty queue", async () => {
    const host = fakeHost().reply("take_pending_open_files", []).reply("deep-link/get_current", null);
    const { openRequests } = await desktopOver(host);
    const seen: OpenRequest[] = [];
    await openRequests.start((r) => seen.push(r));
    expect(seen).toEqual([]);
  });
});

describe("window", () => {
  it("destroys the window only when the question answers yes, and falls back when destroying fails", async () => {
    const host = fakeHost().reject("window/destroy", "gone");
    const { window } = await desktopOver(host);
    const answers = [false, true];
    let fellBack = 0;
    await window.onCloseRequested(
      async () => answers.shift()!,
      async () => void fellBack++,
    );
    host.emit("close-requested", null);
    await new Promise((r) => setTimeout(r, 0));
    expect(host.callsOf("window/destroy")).toHaveLength(0);
    host.emit("close-requested", null);
    await new Promise((r) => setTimeout(r, 0));
    expect(host.callsOf("window/destroy")).toHaveLength(1);
    expect(fellBack).toBe(1);
  });
});
