import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { ChartDocument, CoreError, createPattern, type PaletteEntry } from "../../document";
import {
  COST_EXTENSION,
  currencyLabel,
  defaultCurrency,
  formatMinor,
  formatMoney,
  isCurrencyCode,
  priceKey,
  projectCost,
  readMoneyInput,
  readProjectHours,
  setProjectHours,
  type CostColor,
} from "..";
import { REGION_CURRENCY } from "./region-currencies";

const colour = (name: string, yarn?: PaletteEntry["yarn"]) => ({ name, ...(yarn ? { yarn } : {}) });
const cost = (currency: string, colors: CostColor[], labour?: Parameters<typeof projectCost>[0]["labour"]) =>
  projectCost({ currency, colors, ...(labour ? { labour } : {}) });

describe("price keys", () => {
  it("gives two shades of one library line one price", () => {
    const a = priceKey(colour("Red", { lineId: "drops-alaska", colorCode: "1", brand: "DROPS" }));
    expect(a).toBe("line:drops-alaska");
    expect(priceKey(colour("Blue", { lineId: " drops-alaska ", colorCode: "B5200" }))).toBe(a);
  });

  it("keys an own yarn by brand, line and name, whatever their case or spacing", () => {
    const key = priceKey(colour("x", { brand: "Acme  Yarns", line: "Soft", colorName: " Cherry   Red" }));
    expect(key).toBe("yarn:acme yarns|soft|cherry red");
    expect(priceKey(colour("x", { brand: " ACME yarns", line: "soft ", colorName: "cherry\tred" }))).toBe(key);
    expect(priceKey(colour(" Moss  Green "))).toBe("yarn:||moss green");
  });
});

describe("projectCost", () => {
  it.each([
    ["JPY", { amount: 1200, currency: "JPY" }, 0, 1200],
    ["BHD", { amount: 1.234, currency: "BHD" }, 3, 1234],
    ["USD", { amount: 12.5, currency: "usd" }, 2, 1250],
  ])("stores a %s price in its minor units", (currency, price, digits, minor) => {
    const result = cost(currency, [{ key: 1, skeins: 1, price }]);
    expect(result.fractionDigits).toBe(digits);
    expect(result.lines[0].priceMinor).toBe(minor);
    expect(result.yarnMinor).toBe(minor);
  });

  it("buys 1 skein of 3 with 2.33 owned, and none when exactly the need is owned", () => {
    const price = { amount: 4, currency: "USD" };
    const result = cost("usd", [
      { key: 1, skeins: 3, owned: 2.33, price },
      { key: 2, skeins: 2, owned: 2, price },
    ]);
    expect(result.lines.map((line) => [line.toBuy, line.yarnMinor, line.spendMinor])).toEqual([
      [1, 1200, 400],
      [0, 800, 0],
    ]);
    expect(result).toMatchObject({ currency: "USD", yarnMinor: 2000, spendMinor: 400, skeins: 5, complete: true });
  });

  it("leaves out and counts colours without a skein size, a price, or in another currency", () => {
    const result = cost("EUR", [
      { key: 1, price: { amount: 5, currency: "EUR" } },
      { key: 2, skeins: 2 },
      { key: 3, skeins: 2, price: { amount: Number.NaN, currency: "EUR" } },
      { key: 4, skeins: 1, price: { amount: 5, currency: "usd" } },
      { key: 5, skeins: 1, price: { amount: 5, currency: "eur" } },
    ]);
    expect(result.lines.map((line) => line.leftOut)).toEqual([
      "noSkeinSize",
      "noPrice",
      "noPrice",
      "otherCurrency",
      null,
    ]);
    expect(result).toMatchObject({ noSkeinSize: 1, noPrice: 2, otherCurrency: 1, complete: false, yarnMinor: 500 });
    expect(result.spendMinor).toBeNull();
  });

  it("adds the time in the same currency, and no labour line for a rate in another", () => {
    const colors = [{ key: 1, skeins: 1, price: { amount: 10, currency: "USD" } }];
    expect(cost("USD", colors, { hours: 2.5, rate: { amount: 20, currency: "USD" } })).toMatchObject({
      labourMinor: 5000,
      labourOtherCurrency: false,
      totalMinor: 6000,
    });
    expect(cost("USD", colors, { hours: 2.5, rate: { amount: 20, currency: "EUR" } })).toMatchObject({
      labourMinor: null,
      labourOtherCurrency: true,
      totalMinor: 1000,
    });
  });

  it.each([
    ["a currency code that is not three letters", () => cost("eu", []), 'Not an ISO 4217 currency code: "eu".'],
    ["half a skein", () => cost("USD", [{ key: 1, skeins: 1.5 }]), "skeins must be a whole number"],
    ["a negative stock", () => cost("USD", [{ key: 1, skeins: 1, owned: -1 }]), "owned skeins must be ≥ 0"],
    [
      "negative hours",
      () => cost("USD", [], { hours: -1, rate: { amount: 1, currency: "USD" } }),
      "hours must be ≥ 0.",
    ],
    [
      "an endless rate",
      () => cost("USD", [], { hours: 1, rate: { amount: Infinity, currency: "USD" } }),
      "the hourly rate must be ≥ 0.",
    ],
  ])("throws a range error for %s", (_, run, message) => {
    expect(run).toThrow(RangeError);
    expect(run).toThrow(message);
  });
});

describe("the chosen money", () => {
  it("shows a euro price on a dollar chart as € or EUR, never $", () => {
    for (const locale of ["en-US", "en-CA", "de-DE", "fr-FR"]) {
      const text = formatMoney(12.5, "EUR", { locale, otherCurrency: true });
      expect(text).toMatch(/€|EUR/);
      expect(text).not.toContain("$");
    }
    expect(formatMoney(12.5, "CAD", { locale: "en-US", otherCurrency: true })).not.toMatch(/^\$/);
    expect(formatMoney(12.5, "USD", { locale: "en-US" })).toBe("$12.50");
    expect(formatMinor(1200, "JPY", "en-US")).toBe("¥1,200");
  });

  it("formats in English when the formatter refuses the web view's language", () => {
    const shown = [formatMoney(22.5, "EUR", { locale: "c" }), formatMinor(1250, "BHD", "c")];
    expect(shown.map((text) => text.replace(/\s/g, " "))).toEqual(["€22.50", "BHD 1.250"]);
  });

  // The web view's own list: withdrawn currencies and funds beside the ones in use.
  const webView = ["DEM", "EUR", "USD", "USN", "USS", "JPY", "CLF", "CLP", "PAB", "CHF", "CHE", "CHW"];
  it.each([
    ["en-US", undefined, "USD"],
    ["en-US", webView, "USD"],
    ["ja-JP", undefined, "JPY"],
    ["de-DE", webView, "EUR"],
    ["de-CH", webView, "CHF"],
    ["es-CL", webView, "CLP"],
    ["es-PA", webView, null],
    ["de-DE", ["DEM", "USD"], null],
    ["not a locale!", undefined, null],
  ])("gives %s (formatter list %j) the default currency %s", (locale, supported, code) => {
    expect(defaultCurrency(locale, supported)).toBe(code);
  });

  it("takes each region's one current legal tender from the CLDR data, and leaves out regions with none or two", () => {
    type Spans = Record<string, { _to?: string; _tender?: string }>;
    const data = JSON.parse(
      readFileSync(join(import.meta.dirname, "../../node_modules/cldr-core/supplemental/currencyData.json"), "utf8"),
    ) as { supplemental: { currencyData: { region: Record<string, Spans[]> } } };
    for (const [region, spans] of Object.entries(data.supplemental.currencyData.region)) {
      const inUse = spans.flatMap((span) =>
        Object.keys(span).filter((code) => span[code]._to === undefined && span[code]._tender !== "false"),
      );
      expect(REGION_CURRENCY[region], region).toBe(inUse.length === 1 ? inUse[0] : undefined);
    }
  });

  it("labels and checks codes", () => {
    expect(currencyLabel("eur", "en")).toBe("Euro (EUR)");
    expect(isCurrencyCode("eu")).toBe(false);
    expect(isCurrencyCode("jpy")).toBe(true);
  });
});

describe("typed amounts", () => {
  it.each([
    ["", 2, { kind: "empty" }],
    ["abc", 2, { kind: "invalid" }],
    ["-3", 2, { kind: "invalid" }],
    ["1000000.01", 2, { kind: "invalid" }],
    ["12,345", 2, { kind: "amount", minor: 1235, amount: 12.35 }],
    ["12,345", 0, { kind: "amount", minor: 12, amount: 12 }],
    [" .5 ", 3, { kind: "amount", minor: 500, amount: 0.5 }],
  ])("reads %j at %i digits as %j", (text, digits, read) => {
    expect(readMoneyInput(text, digits)).toEqual(read);
  });
});

describe("the project's hours", () => {
  const chart = (record?: unknown) => {
    const pattern = createPattern({ craft: "graphghan", cols: 4, rows: 4 });
    if (record !== undefined) pattern.extensions[COST_EXTENSION] = record;
    return pattern;
  };

  it.each([
    [{ version: 1, hours: 12.5 }, 12.5],
    [{ version: 2, hours: 12.5 }, undefined],
    [{ version: 1, hours: 100_001 }, undefined],
    [{ version: 1, hours: "3" }, undefined],
    [undefined, undefined],
  ])("reads %j as %j", (record, hours) => {
    expect(readProjectHours(chart(record))).toBe(hours);
  });

  it("sets the hours as one undo step, and undo puts back the record or its absence", () => {
    const doc = new ChartDocument(chart({ version: 1, hours: 3 }));
    expect(doc.execute(setProjectHours(7.5))).toBe(true);
    expect(doc.pattern.extensions[COST_EXTENSION]).toEqual({ version: 1, hours: 7.5 });
    expect(doc.history.entries.map((entry) => [entry.type, entry.label])).toEqual([
      ["setProjectHours", "Set your time"],
    ]);
    doc.undo();
    expect(doc.pattern.extensions[COST_EXTENSION]).toEqual({ version: 1, hours: 3 });
    const fresh = new ChartDocument(chart());
    fresh.execute(setProjectHours(2));
    fresh.execute(setProjectHours(undefined));
    expect(COST_EXTENSION in fresh.pattern.extensions).toBe(false);
    fresh.undo();
    fresh.undo();
    expect(COST_EXTENSION in fresh.pattern.extensions).toBe(false);
  });

  it.each([-1, 100_000.5, Number.NaN])("refuses %d hours with INVALID_ARGUMENT", (hours) => {
    let refusal: unknown;
    try {
      setProjectHours(hours);
    } catch (error) {
      refusal = error;
    }
    expect(refusal).toBeInstanceOf(CoreError);
    expect(refusal).toMatchObject({
      code: "INVALID_ARGUMENT",
      message: `Hours must be between 0 and 100000 (got ${hours}).`,
    });
  });
});
