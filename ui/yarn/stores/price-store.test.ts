import { describe, expect, it } from "vitest";
import { faultyStorage } from "../../shell/stores/testing/storage";
import { PRICES_FILE, decodePriceBook } from "..";
import { PersonFile, PriceStore, materialsServicesFor, type StoreLogFields } from ".";

const AT = new Date(2025, 2, 14, 14, 15, 3).getTime();
const BACKUP = "prices.unreadable-20250314-141503.json";
const TODAY = "2025-03-14";
const sweetRed = { name: "Red", yarn: { lineId: "baby-bee-sweet-delight", colorCode: "13" } };
const sweetCream = { name: "Cream", yarn: { lineId: "baby-bee-sweet-delight", colorCode: "2" } };
const ownMoss = { name: "Moss", yarn: { brand: "Farm", colorName: "Moss" } };
const book = (fields: Record<string, unknown>) =>
  JSON.stringify({ version: 1, currency: "USD", rate: null, prices: {}, ...fields }, null, 2);

async function storeWith(text?: string, arrange: (fault: ReturnType<typeof faultyStorage>) => void = () => {}) {
  const fault = faultyStorage();
  if (text !== undefined) await fault.base.writeText("config", PRICES_FILE, text);
  arrange(fault);
  const logged: { event: string; fields: StoreLogFields }[] = [];
  const log = (event: string, fields: StoreLogFields) => void logged.push({ event, fields });
  const file = new PersonFile(fault.storage, PRICES_FILE, { log, now: () => AT });
  const store = new PriceStore({ file, log, defaultCurrency: () => "EUR", today: () => TODAY });
  const read = (name = PRICES_FILE) => fault.base.readText("config", name);
  return { fault, store, logged, read, files: async () => (await fault.base.list("config", "")).sort() };
}

describe("the price store", () => {
  it("keeps one price for every shade of a line, with today's date, in the chosen currency", async () => {
    const { store, read } = await storeWith();
    await store.load();
    store.setPrice(sweetRed, 4.5);
    expect(store.priceOf(sweetCream)).toEqual({ amount: 4.5, currency: "EUR", at: TODAY });
    store.setPrice(ownMoss, 1200, "jpy");
    expect(store.priceOf({ name: "x", yarn: { brand: " FARM", colorName: "moss " } })).toEqual({
      amount: 1200,
      currency: "JPY",
      at: TODAY,
    });
    store.setPrice(sweetCream, null);
    await store.flush();
    expect(store.priceOf(sweetRed)).toBeNull();
    const text = await read();
    expect(text).toBe(
      book({ currency: "EUR", prices: { "yarn:farm||moss": { amount: 1200, currency: "JPY", at: TODAY } } }),
    );
  });

  it.each([
    ["a negative price", (s: PriceStore) => s.setPrice(sweetRed, -1)],
    ["a price above 1,000,000", (s: PriceStore) => s.setPrice(sweetRed, 1_000_001)],
    ["a price in no currency", (s: PriceStore) => s.setPrice(sweetRed, 2, "eu")],
    ['the currency "eu"', (s: PriceStore) => s.setCurrency("eu")],
    ["a rate in no currency", (s: PriceStore) => s.setRate({ amount: 20, currency: "dollars" })],
  ])("changes nothing for %s", async (_, change) => {
    const { store, fault } = await storeWith(book({ prices: { "line:x": { amount: 3, currency: "USD", at: TODAY } } }));
    await store.load();
    const before = store.getSnapshot();
    change(store);
    await store.flush();
    expect(store.getSnapshot()).toBe(before);
    expect(fault.writes).toEqual([]);
  });

  it("stores a chosen currency in upper case and a rate, and lets choices made before the load win", async () => {
    const { store, read } = await storeWith(
      book({
        currency: "GBP",
        rate: { amount: 15, currency: "GBP" },
        prices: {
          "line:a": { amount: 2, currency: "GBP", at: "2024-01-02" },
          "line:b": { amount: 3, currency: "GBP", at: "x" },
        },
      }),
    );
    store.setCurrency("chf");
    store.setPrice({ name: "B", yarn: { lineId: "b" } }, 9);
    await store.load();
    await store.flush();
    expect(store.getSnapshot()).toMatchObject({ loaded: true, currency: "CHF", rate: { amount: 15, currency: "GBP" } });
    expect([...store.getSnapshot().prices]).toEqual([
      ["line:a", { amount: 2, currency: "GBP", at: "2024-01-02" }],
      ["line:b", { amount: 9, currency: "CHF", at: TODAY }],
    ]);
    expect(JSON.parse((await read())!).currency).toBe("CHF");
    store.setRate({ amount: 20, currency: "chf" });
    expect(store.getSnapshot().rate).toEqual({ amount: 20, currency: "CHF" });
  });

  it("reads a bad currency or rate as none, takes the default currency, and keeps __proto__ as just a key", async () => {
    const text = book({
      currency: "dollars",
      rate: { amount: -2, currency: "USD" },
      prices: JSON.parse('{"__proto__": {"amount": 1, "currency": "USD", "at": "2025-01-01"}}'),
    });
    const { store } = await storeWith(text);
    await store.load();
    expect(store.getSnapshot()).toMatchObject({ currency: "EUR", rate: null });
    expect([...store.getSnapshot().prices.keys()]).toEqual(["__proto__"]);
    expect(Object.prototype).not.toHaveProperty("amount");
  });

  it("moves bad JSON aside under its backup name, and saves over it", async () => {
    const { store, logged, files, read } = await storeWith("{ not json");
    await store.load();
    expect(logged.map((l) => l.event)).toEqual(["personFile.unreadable", "personFile.backedUp"]);
    expect(await files()).toEqual([BACKUP]);
    expect(store.getSnapshot()).toMatchObject({ persistent: true, currency: "EUR" });
    store.setCurrency("USD");
    await store.flush();
    expect(JSON.parse((await read())!).currency).toBe("USD");
  });

  it("backs up a file with a dropped price first and keeps the good ones", async () => {
    const text = book({
      prices: {
        "line:a": { amount: 2, currency: "USD", at: TODAY },
        "line:b": { amount: 2_000_000, currency: "USD", at: TODAY },
        [`yarn:${"x".repeat(400)}`]: { amount: 2, currency: "USD", at: TODAY },
        "line:c": { amount: 2, currency: "us", at: TODAY },
      },
    });
    expect(decodePriceBook(JSON.parse(text)).dropped).toBe(3);
    const { store, logged, files, read } = await storeWith(text);
    await store.load();
    expect(logged.map((l) => l.event)).toEqual(["personFile.partlyUnreadable", "personFile.backedUp"]);
    expect(await files()).toEqual([BACKUP, PRICES_FILE].sort());
    expect(await read()).toBe(text);
    expect([...store.getSnapshot().prices.keys()]).toEqual(["line:a"]);
  });

  it("leaves a file of a newer version exactly as it is, for a read-only session", async () => {
    const text = JSON.stringify({ version: 2, currency: "USD", prices: { "line:a": { amount: 2, currency: "USD" } } });
    const { store, fault, read } = await storeWith(text);
    await store.load();
    expect(store.getSnapshot()).toMatchObject({ persistent: false, currency: "EUR" });
    store.setPrice(sweetRed, 3);
    await store.flush();
    expect(fault.writes).toEqual([]);
    expect(await read()).toBe(text);
  });

  it("sets saveFailed when a write fails, logs it, and clears it with the next good write", async () => {
    const { store, fault, logged } = await storeWith();
    await store.load();
    fault.failWrites(1);
    store.setPrice(sweetRed, 3);
    await store.flush();
    expect(store.getSnapshot().saveFailed).toBe(true);
    expect(logged).toEqual([{ event: "prices.saveFailed", fields: { message: "os error 112: disk full" } }]);
    store.setPrice(sweetRed, 4);
    await store.flush();
    expect(store.getSnapshot().saveFailed).toBe(false);
  });
});

describe("the materials bundle", () => {
  it("is one per services object, makes its stores on first use, and follows the remote settings", async () => {
    const fault = faultyStorage();
    const services = { storage: fault.storage };
    let flags: { stash?: unknown; yarnTypical?: unknown } = {};
    const context = { log: () => {}, flags: () => flags };
    const bundle = materialsServicesFor(services, context);
    expect(materialsServicesFor(services, context)).toBe(bundle);
    expect(bundle.stashSettings()).toEqual({ bitLeftPercent: 33, threadBeads: true });
    const table = bundle.typicalYardage();
    expect(bundle.typicalYardage()).toBe(table);
    flags = { stash: { bitLeftPercent: 50, threadBeads: false }, yarnTypical: { sc: { "4": 0.07 } } };
    expect(bundle.stashSettings()).toEqual({ bitLeftPercent: 50, threadBeads: false });
    expect(bundle.typicalYardage().sc["4"]).toBe(0.07);
    expect(bundle.stash).toBe(bundle.stash);
    await bundle.stash.load();
    await bundle.prices.load();
    expect(bundle.stash.getSnapshot().loaded && bundle.prices.getSnapshot().loaded).toBe(true);
  });
});
