import { describe, expect, it } from "vitest";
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
