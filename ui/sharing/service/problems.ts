export type ShareProblem =
  | "off"
  | "signin"
  | "cap"
  | "tooLarge"
  | "suspended"
  | "notFound"
  | "rate"
  | "bad"
  | "server"
  | "offline";

/** The result of every sharing operation: nothing of sharing throws. */
export type ShareResult<T> =
  | { readonly ok: true; readonly value: T }
  | { readonly ok: false; readonly problem: ShareProblem };

export const shareOk = <T>(value: T): ShareResult<T> => ({ ok: true, value });
export const shareFailed = <T = never>(problem: ShareProblem): ShareResult<T> => ({ ok: false, problem });

const BY_CODE: Readonly<Record<string, ShareProblem>> = {
  sharing_off: "off",
  unauthorized: "signin",
  cap: "cap",
  too_large: "tooLarge",
  suspended: "suspended",
  not_found: "notFound",
  link_unavailable: "notFound",
  rate_limited: "rate",
  bad_request: "bad",
};

/** The problem of a refused call: the body's `code` when it is one the service names, else the status. */
export function shareProblemFor(status: number, body: unknown): ShareProblem {
  if (body !== null && typeof body === "object" && !Array.isArray(body)) {
    const code = (body as { code?: unknown }).code;
    if (typeof code === "string" && Object.hasOwn(BY_CODE, code)) return BY_CODE[code];
  }
  if (status === 401) return "signin";
  if (status === 429) return "rate";
  if (status >= 500) return "server";
  return "bad";
}
