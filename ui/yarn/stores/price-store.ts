// The user's prices, chosen currency and hourly rate, kept in prices.json
// through a person file.
import { ExternalStore } from "../../base/stores";
import type { PaletteEntry } from "../../document";
import {
  decodePriceBook,
  isCurrencyCode,
  isMoneyAmount,
  moneyOf,
  priceBookText,
  priceKey,
  type Money,
  type PriceBook,
  type StoredPrice,
} from "../index";
import { FileSaver } from "./file-saver";
import type { PersonFile, StoreLog } from "./person-file";

export interface PriceSnapshot extends PriceBook {
  readonly loaded: boolean;
  /** False when nothing can be saved: no storage, or a file that may not be written over. */
  readonly persistent: boolean;
  /** The latest write failed; the next good one clears it. */
  readonly saveFailed: boolean;
}

export interface PriceStoreOptions {
  /** Null for a store without storage: loaded at once, never persistent, never writing. */
  readonly file: PersonFile | null;
  readonly log?: StoreLog;
  /** The currency when none is chosen (`defaultCurrency` of the web view's language). */
  readonly defaultCurrency: () => string | null;
  /** Today's local date, YYYY-MM-DD. */
  readonly today?: () => string;
}

const sameMoney = (a: Money | null, b: Money | null) =>
  a === b || (a !== null && b !== null && a.amount === b.amount && a.currency === b.currency);

const two = (n: number) => String(n).padStart(2, "0");
const localToday = () => {
  const now = new Date();
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
};

/**
 * The price book of one `services` object. Choices made before the load
 * win over the file's; prices set before it are laid over the file's; they
 * are saved once it is done. Every change once loaded queues a write of the
 * whole book, in the order of the changes.
 */
export class PriceStore {
  private readonly state: ExternalStore<PriceSnapshot>;
  private readonly file: PersonFile | null;
  private readonly saver: FileSaver;
  private readonly defaultCurrency: () => string | null;
  private readonly today: () => string;
  private loading: Promise<void> | null = null;
  /** What was changed before the load: the chosen currency and rate, and prices set (null: removed). */
  private early: { currency?: string; rate?: Money | null; prices: Map<string, StoredPrice | null> } | null = {
    prices: new Map(),
  };

  constructor({ file, log = () => {}, defaultCurrency, today = localToday }: PriceStoreOptions) {
    this.file = file;
    this.defaultCurrency = defaultCurrency;
    this.today = today;
    this.saver = new FileSaver(file, "prices.saveFailed", log, (saveFailed) => {
      if (this.getSnapshot().saveFailed !== saveFailed) this.state.setState({ ...this.getSnapshot(), saveFailed });
    });
    this.state = new ExternalStore<PriceSnapshot>({
      loaded: file === null,
      currency: defaultCurrency(),
      rate: null,
      prices: new Map(),
      persistent: file !== null,
      saveFailed: false,
    });
    if (file === null) this.early = null;
  }

  readonly getSnapshot = (): PriceSnapshot => this.state.getSnapshot();
  readonly subscribe = (listener: () => void): (() => void) => this.state.subscribe(listener);

  /** Reads the file once; later calls answer the same promise. */
  load(): Promise<void> {
    this.loading ??= this.file === null ? Promise.resolve() : this.readFile(this.file);
    return this.loading;
  }

  /** Settles when every write queued so far has settled. */
  flush(): Promise<void> {
    return this.saver.idle();
  }

  /** The price kept for the colour's yarn, or null. */
  priceOf(colour: Pick<PaletteEntry, "name" | "yarn">): StoredPrice | null {
    return this.getSnapshot().prices.get(priceKey(colour)) ?? null;
  }

  /**
   * Null removes the colour's price; an amount of 0 to 1,000,000 in a known
   * currency (the chosen one unless given) is kept with today's date.
   * Anything else changes nothing.
   */
  setPrice(
    colour: Pick<PaletteEntry, "name" | "yarn">,
    amount: number | null,
    currency = this.getSnapshot().currency,
  ): void {
    const key = priceKey(colour);
    if (amount === null) {
      if (!this.getSnapshot().prices.has(key) && !this.early) return;
      this.changePrice(key, null);
      return;
    }
    if (!isMoneyAmount(amount) || !isCurrencyCode(currency)) return;
    const price = { amount, currency: currency.toUpperCase(), at: this.today() };
    const kept = this.getSnapshot().prices.get(key);
    if (!this.early && kept && sameMoney(kept, price) && kept.at === price.at) return;
    this.changePrice(key, price);
  }

  /** Chooses a currency: three letters the number formatter accepts, kept in upper case; others are ignored. */
  setCurrency(code: string): void {
    if (!isCurrencyCode(code)) return;
    const currency = code.toUpperCase();
    if (this.early) this.early.currency = currency;
    else if (currency === this.getSnapshot().currency) return;
    this.commit({ currency });
  }

  /** The hourly rate, or null for none; a rate with a bad amount or currency is ignored. */
  setRate(rate: Money | null): void {
    const checked = rate === null ? null : moneyOf(rate);
    if (rate !== null && checked === null) return;
    if (this.early) this.early.rate = checked;
    else if (sameMoney(checked, this.getSnapshot().rate)) return;
    this.commit({ rate: checked });
  }

  private changePrice(key: string, price: StoredPrice | null): void {
    this.early?.prices.set(key, price);
    const prices = new Map(this.getSnapshot().prices);
    if (price === null) prices.delete(key);
    else prices.set(key, price);
    this.commit({ prices });
  }

  private commit(change: Partial<PriceBook>): void {
    this.state.setState({ ...this.getSnapshot(), ...change });
    if (this.getSnapshot().loaded) this.save();
  }

  private save(): void {
    const { currency, rate, prices } = this.getSnapshot();
    this.saver.save(() => priceBookText({ currency, rate, prices }));
  }

  private async readFile(file: PersonFile): Promise<void> {
    const read = await file.readDecoded(decodePriceBook);
    const early = this.early!;
    this.early = null;
    const book =
      read.kind === "ok" ? read.value : { currency: null, rate: null, prices: new Map<string, StoredPrice>() };
    const prices = new Map(book.prices);
    for (const [key, price] of early.prices) {
      if (price === null) prices.delete(key);
      else prices.set(key, price);
    }
    if (read.kind === "unreadable") this.saver.mayWrite = read.backedUp;
    if (read.kind === "newer") this.saver.mayWrite = false;
    this.state.setState({
      ...this.getSnapshot(),
      loaded: true,
      currency: early.currency ?? book.currency ?? this.defaultCurrency(),
      rate: early.rate !== undefined ? early.rate : book.rate,
      prices,
      persistent: this.saver.mayWrite,
    });
    if (early.currency !== undefined || early.rate !== undefined || early.prices.size > 0) this.save();
  }
}
