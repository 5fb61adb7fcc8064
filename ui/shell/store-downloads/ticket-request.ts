import { StoreDownloadError } from "../../base/services/store-download";
import type { ServiceCallClient } from "../service-calls";
import { LONGEST_TICKET, type StoreItem } from "./ticket";

/** Where the service issues download tickets, to the signed-in account. */
export const TICKETS_ROUTE = "/api/v1/store/tickets";

const fail = (reason: ConstructorParameters<typeof StoreDownloadError>[0]): never => {
  throw new StoreDownloadError(reason);
};

function parsed(body: string): unknown {
  try {
    return JSON.parse(body);
  } catch {
    return null;
  }
}

/**
 * Asks the service once for the item's ticket, {"document": <ticket>}, with
 * the account's token as the bearer. A service out of reach is `network`;
 * its refusals map as the stream's do (401 and 403 `sign_in`, 429
 * `rate_limited`, 503 with "downloads_paused" `paused`, anything else
 * `unavailable`).
 */
export function ticketRequester(calls: ServiceCallClient) {
  return async (item: StoreItem, bearer: string): Promise<string> => {
    const response = await calls.send(
      {
        method: "POST",
        path: TICKETS_ROUTE,
        body: JSON.stringify({
          listingId: item.listingId,
          version: item.version,
          shapeId: item.shapeId,
          sizeId: item.sizeId,
          role: item.role,
        }),
        bearer,
      },
      1,
    );
    if (response === null) return fail("network");
    const body = parsed(response.body) as { code?: unknown; document?: unknown } | null;
    if (response.status === 401 || response.status === 403) return fail("sign_in");
    if (response.status === 429) return fail("rate_limited");
    if (response.status === 503 && body?.code === "downloads_paused") return fail("paused");
    if (response.status !== 200) return fail("unavailable");
    const document = body?.document;
    if (typeof document !== "string" || document.length === 0 || document.length > LONGEST_TICKET) {
      return fail("unavailable");
    }
    return document;
  };
}
