import { describe, expect, it } from "vitest";
import { ContentBytes } from "./content-bytes";
import { pdfNumber } from "./format";

const text = (out: ContentBytes, from?: number, to?: number) => new TextDecoder().decode(out.bytes(from, to));

describe("ContentBytes", () => {
  it.each([
    [12.5, "12.5"],
    [3, "3"],
    [-0.25, "-0.25"],
    [0.001, "0.001"],
    [0.01, "0.01"],
    [0.1, "0.1"],
    [10.1, "10.1"],
    [100.007, "100.007"],
    [0.0005, "0.001"],
    [-0.0005, "0"],
    [-0.0015, "-0.001"],
    [999.9996, "1000"],
    [-123456.789, "-123456.789"],
    [999999999999.125, "999999999999.125"],
    [1000000000000.25, "1000000000000.25"],
    [-0, "0"],
    [1e-7, "0"],
    [NaN, "0"],
    [-Infinity, "0"],
    [1e21, "1000000000000000000000"],
  ])("writes %s as %s and a blank", (value, expected) => {
    const out = new ContentBytes();
    out.number(value);
    expect(text(out)).toBe(`${expected} `);
  });

  it("writes every number of a sweep over the magnitudes as pdfNumber does", () => {
    let seed = 99;
    const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
    const values: number[] = [];
    for (let exponent = -5; exponent <= 16; exponent++) {
      for (let i = 0; i < 500; i++) values.push((random() - 0.5) * 10 ** exponent);
      // Halves of a thousandth, where rounding turns.
      for (let i = 0; i < 50; i++) values.push((Math.floor(random() * 10 ** Math.min(exponent, 12)) + 0.5) / 1000);
    }
    const out = new ContentBytes();
    for (const v of values) out.number(v);
    expect(text(out)).toBe(values.map((v) => `${pdfNumber(v)} `).join(""));
  });

  it("hands its buffer on when finished and keeps its own bytes, also for writing on", () => {
    const first = new ContentBytes();
    first.ascii("first page ");
    first.number(1.5);
    expect(new TextDecoder().decode(first.finish())).toBe("first page 1.5 ");
    // The next stream writes into the buffer the first one handed on.
    const second = new ContentBytes();
    second.ascii("the second page overwrites it");
    expect(text(second)).toBe("the second page overwrites it");
    expect(text(first)).toBe("first page 1.5 ");
    first.ascii("and more");
    expect(new TextDecoder().decode(first.finish())).toBe("first page 1.5 and more");
    expect(text(second, 4)).toBe("second page overwrites it");
  });

  it("grows past its first buffer and gives any stretch of what was written", () => {
    const out = new ContentBytes();
    const expected: string[] = [];
    for (let i = 0; i < 4000; i++) {
      out.ascii("BT /sans ");
      out.number(i / 7);
      out.hex(i, 4);
      out.byte(10);
      expected.push(`BT /sans ${pdfNumber(i / 7)} ${i.toString(16).padStart(4, "0")}\n`);
    }
    const all = expected.join("");
    expect(out.length).toBeGreaterThan(1 << 16);
    expect(text(out)).toBe(all);
    expect(text(out, 20000, 20500)).toBe(all.slice(20000, 20500));
    expect(text(out, 60000)).toBe(all.slice(60000));
  });
});
