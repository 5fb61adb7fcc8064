import { describe, expect, it } from "vitest";
import { FakeTransport } from "../testing/fake-transport";
import { createDesktopServices } from ".";

describe("createDesktopServices", () => {
  it.each([
    ["linux", "linux"],
    ["macos", "macos"],
    ["windows", "windows"],
    ["freebsd", "linux"],
  ])("reads os %s as %s", async (reported, os) => {
    const services = await createDesktopServices(new FakeTransport().reply("platform_info", { os: reported }));
    expect(services.platform).toEqual({ os, runtime: "desktop" });
  });

  it("fails when platform_info fails", async () => {
    await expect(createDesktopServices(new FakeTransport())).rejects.toBe("Command platform_info not found");
  });

  it("answers a null home folder when the resolver fails", async () => {
    const services = await createDesktopServices(new FakeTransport().reply("platform_info", { os: "linux" }));
    expect(await services.homeDir()).toBeNull();
  });

  it("reads the system's release and architecture, and the window's picture as bytes", async () => {
    const png = new Uint8Array([137, 80, 78, 71]);
    const transport = new FakeTransport()
      .reply("platform_info", { os: "linux" })
      .reply("os/info", { version: "6.12.9-amd64", arch: "x86_64", host: "workshop" })
      .reply("webview/snapshot", png);
    const services = await createDesktopServices(transport);
    expect(await services.osDetails?.()).toEqual({ version: "6.12.9-amd64", arch: "x86_64", host: "workshop" });
    expect(await services.shell.snapshotWindow?.(1600)).toEqual(png);
    expect(transport.calls.at(-1)).toEqual({ name: "webview/snapshot", args: { maxWidth: 1600 } });
  });
});
