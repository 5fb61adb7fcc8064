import { describe, expect, it } from "vitest";
import {
  MAX_CHART_NAME_BYTES,
  sanitizeChartName,
  stripChartExtension,
  hasChartExtension,
  withChartExtension,
} from "./chart-names";
import { uniqueChartName } from "./unique-name";

describe("sanitizeChartName", () => {
  it.each([
    ["separators become spaces, edge dots and spaces go", "  my/chart:v2. ", "my chart v2"],
    ["only dots gives the fallback", "...", "Chart"],
    ["control characters are removed", "Ro\u0000se\u001f\u007f", "Rose"],
    ["white space collapses", "a \t\n  b", "a b"],
    ["every forbidden character", 'a\\b/c:d*e?f"g<h>i|j', "a b c d e f g h i j"],
    ["reserved device name", "CON", "CON chart"],
    ["reserved in any case", "lPt9", "lPt9 chart"],
    ["not reserved with more", "console", "console"],
    ["a cut that ends in a dot loses it", `${"a".repeat(119)}.b`, "a".repeat(119)],
  ])("%s", (_, text, expected) => {
    expect(sanitizeChartName(text, "Chart")).toBe(expected);
  });

  it("keeps the first 120 characters, counting a character outside the basic plane once", () => {
    expect(sanitizeChartName("x".repeat(200), "Chart")).toBe("x".repeat(120));
    const rose = "\u{1F339}";
    expect(Array.from(sanitizeChartName(rose.repeat(30), "Chart"))).toHaveLength(30);
  });

  it("caps the name by UTF-8 bytes without splitting a character", () => {
    const name = sanitizeChartName("\u{1F339}".repeat(100), "Chart");
    expect(new TextEncoder().encode(name).length).toBeLessThanOrEqual(MAX_CHART_NAME_BYTES);
    expect(name).toBe("\u{1F339}".repeat(45));
    // The longest name still makes a file name within Linux's 255 bytes with the writer's temporary suffix.
    const file = `.${withChartExtension(`${sanitizeChartName("é".repeat(120), "Chart")} ${Date.now()}`)}.vq-tmp-4194304-18446744073709551615`;
    expect(new TextEncoder().encode(file).length).toBeLessThanOrEqual(255);
  });
});

describe("chart extension", () => {
  it.each([
    ["Rose.MARROWLACE", "Rose", true],
    ["rose.pat", "rose", false],
    ["rose", "rose", false],
    [".marrowlace", "", true],
    ["a.b.marrowlace", "a.b", true],
  ])("%s", (file, stripped, has) => {
    expect(stripChartExtension(file)).toBe(stripped);
    expect(hasChartExtension(file)).toBe(has);
  });
});

describe("uniqueChartName", () => {
  const taken =
    (...names: string[]) =>
    async (name: string) =>
      names.includes(name);

  it.each([
    ["plain, free", () => uniqueChartName.plain("Rose", taken()), "Rose"],
    ["plain, taken", () => uniqueChartName.plain("Rose", taken("Rose")), "Rose 2"],
    ["plain, taken twice", () => uniqueChartName.plain("Rose", taken("Rose", "Rose 2")), "Rose 3"],
    ["continuing a number", () => uniqueChartName.continuing("Rose 7", taken("Rose 7")), "Rose 8"],
    ["continuing, free", () => uniqueChartName.continuing("Rose 7", taken()), "Rose 7"],
    ["continuing without a number", () => uniqueChartName.continuing("Rose", taken("Rose")), "Rose 2"],
    ["numbered from 1", () => uniqueChartName.numbered("Chart", taken()), "Chart 1"],
  ])("%s", async (_, run, expected) => {
    expect(await run()).toBe(expected);
  });

  it("falls back to the time after 10,000 taken numbers", async () => {
    const asked: string[] = [];
    const name = await uniqueChartName.numbered("Chart", async (n) => (asked.push(n), true), { now: () => 1234 });
    expect(name).toBe("Chart 1234");
    expect(asked).toHaveLength(10_000);
    expect(asked.at(-1)).toBe("Chart 10000");
  });
});
