// The buyer copies settings: batch limits and the headings an orders file's
// columns are recognised by, from the remote settings group when it gives
// valid values, else the defaults.
import type { BuyerHeaders } from "./lists";

export interface BuyerCopiesConfig {
  /** More buyers than this get a note that the batch takes a while. */
  readonly batchWarn: number;
  /** The most copies one batch makes. */
  readonly batchMax: number;
  readonly headers: BuyerHeaders;
  /** An https address with advice on leaked copies; "" for none. */
  readonly helpUrl: string;
}

export const DEFAULT_BUYER_COPIES_CONFIG: BuyerCopiesConfig = {
  batchWarn: 500,
  batchMax: 2000,
  headers: {
    name: [
      "name",
      "full name",
      "buyer",
      "buyer name",
      "customer",
      "customer name",
      "ship name",
      "shipping name",
      "billing name",
      "recipient",
    ],
    order: [
      "order",
      "order id",
      "order number",
      "order no",
      "order #",
      "order no.",
      "transaction id",
      "receipt id",
      "sale id",
    ],
  },
  helpUrl: "",
};

const count = (value: unknown, fallback: number): number =>
  typeof value === "number" && Number.isFinite(value) && value >= 1 && value <= 5000 ? Math.round(value) : fallback;
const words = (value: unknown, fallback: readonly string[]): readonly string[] =>
  Array.isArray(value) && value.every((v) => typeof v === "string") ? (value as string[]) : fallback;

/** The settings of the remote group's raw values (absent: the defaults); each value outside its rule falls back alone. */
export function buyerCopiesConfig(group: Readonly<Record<string, unknown>> | undefined): BuyerCopiesConfig {
  const d = DEFAULT_BUYER_COPIES_CONFIG;
  const g = group ?? {};
  return {
    batchWarn: count(g.batchWarn, d.batchWarn),
    batchMax: count(g.batchMax, d.batchMax),
    headers: { name: words(g.nameHeaders, d.headers.name), order: words(g.orderHeaders, d.headers.order) },
    helpUrl: typeof g.helpUrl === "string" && g.helpUrl.startsWith("https://") ? g.helpUrl : d.helpUrl,
  };
}
