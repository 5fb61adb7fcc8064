import { ApiOfflineError } from "../../../base/services/errors";
import type { ApiGroup } from "../../../base/services/types";
import type { PreviewSwitches } from "./query";

const NO_SERVER = "the browser preview has no server";

/** Service requests of the preview: none, a faked signed-out service, or a chosen origin. */
export function createPreviewApi(switches: PreviewSwitches, fetchImpl: typeof fetch = (...a) => fetch(...a)): ApiGroup {
  if (switches.fakeAuth) {
    return {
      available: true,
      request: async () => {
        throw new ApiOfflineError(NO_SERVER);
      },
    };
  }
  const origin = switches.api;
  if (origin === null) {
    return {
      available: false,
      request: async () => {
        throw new ApiOfflineError(`${NO_SERVER} (add ?api=… to use one)`);
      },
    };
  }
  return {
    available: true,
    async request(request) {
      const headers: Record<string, string> = { accept: "application/json" };
      if (request.body != null) headers["content-type"] = "application/json";
      if (request.bearer) headers.authorization = `Bearer ${request.bearer}`;
      if (request.ifNoneMatch) headers["if-none-match"] = request.ifNoneMatch;
      let response: Response;
      try {
        response = await fetchImpl(origin + request.path, {
          method: request.method,
          headers,
          body: request.body ?? undefined,
          redirect: "error",
        });
      } catch (failure) {
        throw new ApiOfflineError("could not reach the server", failure);
      }
      const body = await response.text().catch(() => "");
      const retry = response.headers.get("retry-after");
      return {
        status: response.status,
        body,
        etag: response.headers.get("etag"),
        retryAfter: retry !== null && /^\d+$/.test(retry.trim()) ? Number.parseInt(retry, 10) : null,
      };
    },
  };
}
