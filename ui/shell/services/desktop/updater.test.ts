import { describe, expect, it } from "vitest";
import { desktopOver, fakeHost } from "../testing/desktop";
import { downloadProgress } from "./updater";

describe("updater", () => {
  it("sends the channel header and reads the offer", async () => {
    const host = fakeHost().reply("updater/check", { rid: 3, version: "1.1.0", body: null, date: "2026-12-01" });
    const { updater } = await desktopOver(host);
    const offer = await updater!.check("beta");
    expect(host.callsOf("updater/check")[0].args).toEqual({ headers: [["x-vq-update-channel", "beta"]] });
    expect(offer).toMatchObject({ version: "1.1.0", notes: "", date: "2026-12-01" });
  });

  it("downloads but does not install when beforeInstall answers false", async () => {
    const host = fakeHost()
      .reply("updater/check", { rid: 3, version: "1.1.0" })
      .reply("updater/download", 9)
      .reply("updater/install", null)
      .reply("process/restart", null);
    const { updater } = await desktopOver(host);
    const offer = await updater!.check();
    expect(
      await offer!.install(
        () => {},
        async () => false,
      ),
    ).toBe(false);
    expect(host.callsOf("updater/download")).toHaveLength(1);
    expect(host.callsOf("updater/install")).toHaveLength(0);
    expect(await offer!.install(() => {})).toBe(true);
    expect(host.calls.slice(-2).map((c) => c.name)).toEqual(["updater/install", "process/restart"]);
    // The package the download verified, never restartAfterInstall.
    expect(host.callsOf("updater/install")[0].args).toEqual({ updateRid: 3, bytesRid: 9 });
  });

  it.each([
    [
      [
        { event: "Started", data: { contentLength: 100 } },
        { event: "Progress", data: { chunkLength: 60 } },
        { event: "Progress", data: { chunkLength: 60 } },
        { event: "Finished" },
      ],
      [0, 0.6, 1, 1],
    ],
    [
      [
        { event: "Started", data: { contentLength: null } },
        { event: "Progress", data: { chunkLength: 5 } },
        { event: "Finished" },
      ],
      [null, null, 1],
    ],
  ])("reports download events as fractions", (events, fractions) => {
    const seen: (number | null)[] = [];
    const feed = downloadProgress((f) => seen.push(f));
    events.forEach(feed);
    expect(seen).toEqual(fractions);
  });
});
