// What a project costs in whole minor units of one currency: the yarn, the
// yarn still to buy, and the maker's time.
import { fractionDigits } from "./currency";

export interface Money {
  readonly amount: number;
  readonly currency: string;
}

export interface CostColor {
  readonly key: number;
  /** Skeins needed, a whole number; absent when the skein size is unknown. */
  readonly skeins?: number;
  /** Skeins owned. */
  readonly owned?: number;
  readonly price?: Money;
}

export interface ProjectCostInput {
  readonly currency: string;
  readonly colors: readonly CostColor[];
  readonly labour?: { readonly hours: number; readonly rate: Money };
}

export type LeftOut = "noSkeinSize" | "noPrice" | "otherCurrency";

export interface CostLine {
  readonly key: number;
  readonly leftOut: LeftOut | null;
  readonly skeins?: number;
  readonly toBuy?: number;
  readonly priceMinor?: number;
  readonly yarnMinor?: number;
  readonly spendMinor?: number;
}

export interface ProjectCost {
  readonly currency: string;
  readonly fractionDigits: number;
  readonly lines: readonly CostLine[];
  readonly yarnMinor: number;
  /** Null when no colour gave a stock. */
  readonly spendMinor: number | null;
  /** Null without labour or with a rate in another currency. */
  readonly labourMinor: number | null;
  readonly labourOtherCurrency: boolean;
  readonly totalMinor: number;
  readonly skeins: number;
  readonly noPrice: number;
  readonly otherCurrency: number;
  readonly noSkeinSize: number;
  readonly complete: boolean;
}

/** Skeins are to buy only beyond this: owning exactly the need is enough. */
const BUY_MARGIN = 1e-9;

const isCount = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value >= 0;

export function projectCost(input: ProjectCostInput): ProjectCost {
  if (typeof input.currency !== "string" || !/^[A-Za-z]{3}$/.test(input.currency)) {
    throw new RangeError(`Not an ISO 4217 currency code: ${JSON.stringify(input.currency)}.`);
  }
  const currency = input.currency.toUpperCase();
  const digits = fractionDigits(currency);
  const scale = 10 ** digits;
  const counts = { noPrice: 0, otherCurrency: 0, noSkeinSize: 0 };
  let [yarnMinor, spendMinor, skeins] = [0, 0, 0];
  let stockGiven = false;

  const lines = input.colors.map((color): CostLine => {
    const { key, skeins: needed, owned, price } = color;
    if (needed !== undefined && !(Number.isInteger(needed) && needed >= 0)) {
      throw new RangeError(`projectCost: skeins must be a whole number ≥ 0 (got ${needed} for ${key}).`);
    }
    if (owned !== undefined && !isCount(owned)) {
      throw new RangeError(`projectCost: owned skeins must be ≥ 0 (got ${owned} for ${key}).`);
    }
    if (owned !== undefined) stockGiven = true;
    const toBuy =
      needed !== undefined && owned !== undefined ? Math.max(0, Math.ceil(needed - owned - BUY_MARGIN)) : undefined;
    const stock = { ...(needed !== undefined ? { skeins: needed } : {}), ...(toBuy !== undefined ? { toBuy } : {}) };
    if (needed !== undefined) skeins += needed;
    const leftOut: LeftOut | null =
      needed === undefined
        ? "noSkeinSize"
        : !price || !isCount(price.amount)
          ? "noPrice"
          : String(price.currency).toUpperCase() !== currency
            ? "otherCurrency"
            : null;
    if (leftOut !== null) {
      counts[leftOut]++;
      return { key, leftOut, ...stock };
    }
    const priceMinor = Math.round(price!.amount * scale);
    const yarn = priceMinor * needed!;
    const spend = toBuy !== undefined ? priceMinor * toBuy : yarn;
    yarnMinor += yarn;
    spendMinor += spend;
    return { key, leftOut, ...stock, priceMinor, yarnMinor: yarn, spendMinor: spend };
  });

  let labourMinor: number | null = null;
  let labourOtherCurrency = false;
  if (input.labour) {
    const { hours, rate } = input.labour;
    if (!isCount(hours)) throw new RangeError("hours must be ≥ 0.");
    if (!isCount(rate.amount)) throw new RangeError("the hourly rate must be ≥ 0.");
    if (String(rate.currency).toUpperCase() === currency)
      labourMinor = Math.round(Math.round(rate.amount * scale) * hours);
    else labourOtherCurrency = true;
  }

  return {
    currency,
    fractionDigits: digits,
    lines,
    yarnMinor,
    spendMinor: stockGiven ? spendMinor : null,
    labourMinor,
    labourOtherCurrency,
    totalMinor: yarnMinor + (labourMinor ?? 0),
    skeins,
    ...counts,
    complete: counts.noPrice + counts.otherCurrency + counts.noSkeinSize === 0,
  };
}
