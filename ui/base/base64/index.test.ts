import { describe, expect, it } from "vitest";
import { base64Of, base64UrlOf } from "./index";

describe("base64Of and base64UrlOf", () => {
  it.each([0, 1, 2, 3, 4, 5, 1000])("match the platform's encoders for %i bytes", (length) => {
    const bytes = Uint8Array.from({ length }, (_, i) => (i * 151 + 7) & 255);
    expect(base64Of(bytes)).toBe(Buffer.from(bytes).toString("base64"));
    expect(base64UrlOf(bytes)).toBe(Buffer.from(bytes).toString("base64url"));
  });
});
