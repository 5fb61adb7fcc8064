import { describe, expect, it } from "vitest";
import { clientHintDetails } from ".";

describe("clientHintDetails", () => {
  const hints = (values: Record<string, string>) => ({ getHighEntropyValues: async () => values });

  it.each([
    [
      { platformVersion: "15.0.0", architecture: "x86", bitness: "64" },
      { version: "15.0.0", arch: "x86-64" },
    ],
    [
      { platformVersion: "", architecture: "arm" },
      { version: null, arch: "arm" },
    ],
    [{}, { version: null, arch: null }],
  ])("reads %j", async (values, details) => {
    expect(await clientHintDetails(hints(values))).toEqual(details);
  });

  it("knows nothing without client hints or when they fail", async () => {
    expect(await clientHintDetails(undefined)).toEqual({ version: null, arch: null });
    const failing = { getHighEntropyValues: () => Promise.reject(new Error("denied")) };
    expect(await clientHintDetails(failing)).toEqual({ version: null, arch: null });
  });
});
