import { describe, expect, it } from "vitest";
import { acceptableServiceOrigin, readPreviewSwitches } from "./query";

describe("preview switches", () => {
  it.each([
    ["?platform=windows", "Macintosh", "windows"],
    ["?platform=linux", "Windows NT", "linux"],
    ["?platform=amiga", "Macintosh; Intel Mac OS X", "macos"],
    ["", "X11; Linux x86_64", "linux"],
    ["", "Linux; Android 14", "windows"],
    ["", "Windows NT 10.0", "windows"],
  ])("%s with %s is %s", (search, agent, os) => {
    expect(readPreviewSwitches(search, agent).os).toBe(os);
  });

  it.each([
    ["https://api.example.com", "https://api.example.com"],
    ["https://api.example.com:8443", "https://api.example.com:8443"],
    ["http://127.0.0.1:5000", "http://127.0.0.1:5000"],
    ["http://localhost:5000", "http://localhost:5000"],
    ["http://[::1]:5000", "http://[::1]:5000"],
    ["http://api.example.com", null],
    ["http://127.0.0.1.evil.com", null],
    ["https://api.example.com/v1", null],
    ["javascript:alert(1)", null],
    ["ftp://127.0.0.1", null],
  ])("service origin %s gives %s", (value, expected) => {
    expect(acceptableServiceOrigin(value)).toBe(expected);
  });

  it("ignores the service address when the switch is not built in, or under auth=fake", () => {
    const search = "?api=https://api.example.com";
    expect(readPreviewSwitches(search, "", { apiSwitch: false }).api).toBeNull();
    expect(readPreviewSwitches(search, "", { apiSwitch: true }).api).toBe("https://api.example.com");
    expect(readPreviewSwitches(search + "&auth=fake", "", { apiSwitch: true })).toMatchObject({
      api: null,
      fakeAuth: true,
    });
  });
});
