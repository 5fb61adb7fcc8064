import { describe, expect, it } from "vitest";
import { base64Of } from "./index";

describe("base64Of", () => {
  it.each([0, 1, 2, 3, 4, 5, 1000])("writes standard base64 with padding for %i bytes", (length) => {
    const bytes = Uint8Array.from({ length }, (_, i) => (i * 151 + 7) & 255);
    expect(base64Of(bytes)).toBe(Buffer.from(bytes).toString("base64"));
  });
});
