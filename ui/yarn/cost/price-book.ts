// prices.json: the chosen currency, the hourly rate and the prices per
// skein, written with two-space indentation and no trailing newline.
import { ownValue } from "../amounts/numbers";
import { NewerFileVersionError, isNewerVersion } from "../errors";
import { isCurrencyCode } from "./currency";
import { MAX_PRICE_KEY } from "./keys";
import { MAX_MONEY_AMOUNT } from "./money-input";
import type { Money } from "./project-cost";

export const PRICES_FILE = "prices.json";
export const PRICES_FILE_VERSION = 1;

export interface StoredPrice extends Money {
  /** The local date it was set, YYYY-MM-DD, or "" when the file held no such date. */
  readonly at: string;
}

export interface PriceBook {
  /** Upper case; null while none is chosen. */
  readonly currency: string | null;
  readonly rate: Money | null;
  /** By price key. A map: the keys come from the user's file, and "__proto__" is just a key there. */
  readonly prices: ReadonlyMap<string, StoredPrice>;
}

/** Finite, 0 to 1,000,000, in major units. */
export const isMoneyAmount = (amount: unknown): amount is number =>
  typeof amount === "number" && Number.isFinite(amount) && amount >= 0 && amount <= MAX_MONEY_AMOUNT;

/** An amount and a valid currency, the code in upper case; null for anything else. */
export function moneyOf(value: unknown): Money | null {
  const amount = ownValue(value, "amount");
  const currency = ownValue(value, "currency");
  return isMoneyAmount(amount) && isCurrencyCode(currency) ? { amount, currency: currency.toUpperCase() } : null;
}

const DAY = /^\d{4}-\d{2}-\d{2}$/;

/**
 * The book of a parsed prices file: a bad currency or rate reads as null,
 * `prices` that are no record as none, and a price with a key over 400
 * characters, a bad amount or a bad currency is dropped and counted. Throws
 * when the file as a whole cannot be read, and `NewerFileVersionError` for
 * a file a later program wrote.
 */
export function decodePriceBook(value: unknown): { readonly value: PriceBook; readonly dropped: number } {
  if (typeof value !== "object" || value === null || Array.isArray(value)) throw new Error("not an object");
  const version = ownValue(value, "version");
  if (isNewerVersion(version, PRICES_FILE_VERSION)) throw new NewerFileVersionError(version);
  if (version !== PRICES_FILE_VERSION) throw new Error("unsupported version");
  const currency = ownValue(value, "currency");
  const stored = ownValue(value, "prices");
  const prices = new Map<string, StoredPrice>();
  let dropped = 0;
  if (typeof stored === "object" && stored !== null && !Array.isArray(stored)) {
    for (const key of Object.keys(stored)) {
      const entry = ownValue(stored, key);
      const money = moneyOf(entry);
      if (key.length > MAX_PRICE_KEY || money === null) {
        dropped++;
        continue;
      }
      const at = ownValue(entry, "at");
      prices.set(key, { ...money, at: typeof at === "string" && DAY.test(at) ? at : "" });
    }
  }
  return {
    value: {
      currency: isCurrencyCode(currency) ? currency.toUpperCase() : null,
      rate: moneyOf(ownValue(value, "rate")),
      prices,
    },
    dropped,
  };
}

export function priceBookText(book: PriceBook): string {
  const prices = Object.fromEntries(
    [...book.prices].map(([key, { amount, currency, at }]) => [key, { amount, currency, at }]),
  );
  return JSON.stringify({ version: PRICES_FILE_VERSION, currency: book.currency, rate: book.rate, prices }, null, 2);
}
