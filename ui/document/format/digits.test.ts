import { describe, expect, it } from "vitest";
import { digitCount, writeDigits } from "./digits";

describe("writeDigits", () => {
  it.each([0, 7, 9, 10, 99, 65535, 99999, 100000, 999999, 1000000, 4000000, 64000000, 2 ** 31 + 5])(
    "writes %i as its decimal text and says where it ends",
    (n) => {
      const out = new Uint8Array(16).fill(32);
      const end = writeDigits(out, 3, n);
      expect(digitCount(n)).toBe(String(n).length);
      expect(end).toBe(3 + String(n).length);
      expect(new TextDecoder().decode(out.subarray(3, end))).toBe(String(n));
      expect(out[2]).toBe(32);
      expect(out[end]).toBe(32);
    },
  );
});
