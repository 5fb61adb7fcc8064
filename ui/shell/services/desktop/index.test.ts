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
});
