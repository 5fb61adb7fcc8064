import { unzlibSync } from "fflate";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deflateBytes } from "./deflate";
import { inflateExact } from "./inflate";

/** Text-like bytes with some noise, long enough to span several of the native stream's chunks. */
function sample(length: number): Uint8Array {
  const data = new Uint8Array(length);
  let seed = 99;
  for (let i = 0; i < length; i++) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    data[i] = seed >>> 28 === 0 ? seed >>> 24 : 48 + ((i >> 5) % 10);
  }
  return data;
}

describe("deflateBytes", () => {
  afterEach(() => vi.unstubAllGlobals());

  // The engine's own stream, and fflate where the engine has none.
  it.each([
    ["the engine's stream", false],
    ["fflate", true],
  ])("through %s: inflates back exactly, the same bytes every time", async (_path, withoutNative) => {
    if (withoutNative) vi.stubGlobal("CompressionStream", undefined);
    for (const data of [new Uint8Array(0), sample(1), sample(600_000)]) {
      const raw = await deflateBytes(data, "raw");
      expect(Buffer.compare(inflateExact(raw, data.length), data)).toBe(0);
      expect(await deflateBytes(data, "raw")).toEqual(raw);
      expect(Buffer.compare(unzlibSync(await deflateBytes(data, "zlib")), data)).toBe(0);
    }
  });
});
