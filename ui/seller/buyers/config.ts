// The buyer copies settings: batch limits and the headings an orders file's
// columns are recognised by, from the remote settings group (checked against
// its bounds there, with these defaults for what it leaves out).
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

/** The remote settings' buyer copies group as parsed. */
export interface BuyerCopiesGroup {
  readonly batchWarn: number;
  readonly batchMax: number;
  readonly nameHeaders: readonly string[];
  readonly orderHeaders: readonly string[];
  readonly helpUrl: string;
}

/** The settings of the parsed remote group; a help address that is not "https" is left out. */
export function buyerCopiesConfig(group: BuyerCopiesGroup): BuyerCopiesConfig {
  return {
    batchWarn: group.batchWarn,
    batchMax: group.batchMax,
    headers: { name: group.nameHeaders, order: group.orderHeaders },
    helpUrl: group.helpUrl.startsWith("https://") ? group.helpUrl : "",
  };
}
