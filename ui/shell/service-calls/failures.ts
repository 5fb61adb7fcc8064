import * as z from "zod/mini";

/** The error body of a failed general call, read by its `code`; "unknown" when it fits no member. */
export type ServiceErrorBody =
  | {
      readonly code: "bad_request";
      readonly message: string;
      readonly requestId?: string;
      readonly issues?: readonly { readonly path: string; readonly message: string }[];
    }
  | {
      readonly code: "rate_limited";
      readonly message: string;
      readonly requestId?: string;
      readonly retryAfterSeconds: number;
    }
  | { readonly code: "server_error"; readonly message: string; readonly requestId?: string }
  | { readonly code: "unknown"; readonly rawCode: string | null; readonly message: string | null };

export type AccountErrorCode =
  | "locked"
  | "weak_password"
  | "invalid_credentials"
  | "rate_limited"
  | "server_error"
  | "unknown";

export interface AccountError {
  readonly code: AccountErrorCode;
  readonly message: string | null;
}

const common = {
  message: z.string().check(z.maxLength(500)),
  requestId: z.optional(z.string().check(z.maxLength(64))),
};

const errorBodySchema = z.discriminatedUnion("code", [
  z.object({
    code: z.literal("bad_request"),
    ...common,
    issues: z.optional(
      z
        .array(z.object({ path: z.string().check(z.maxLength(200)), message: z.string().check(z.maxLength(300)) }))
        .check(z.maxLength(20)),
    ),
  }),
  z.object({
    code: z.literal("rate_limited"),
    ...common,
    retryAfterSeconds: z.int().check(z.minimum(1), z.maximum(86_400)),
  }),
  z.object({ code: z.literal("server_error"), ...common }),
]);

/** The body's member `key` when it is a text, cut to `max` characters. */
function textMember(body: unknown, key: string, max: number): string | null {
  if (body === null || typeof body !== "object") return null;
  const value = (body as Record<string, unknown>)[key];
  return typeof value === "string" ? value.slice(0, max) : null;
}

/** A body parsed as JSON, or null when it is not JSON. */
export function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

export function readServiceErrorBody(body: unknown): ServiceErrorBody {
  const fit = errorBodySchema.safeParse(body);
  if (fit.success) return fit.data;
  return { code: "unknown", rawCode: textMember(body, "code", 64), message: textMember(body, "message", 500) };
}

export function readAccountError(status: number, body: unknown): AccountError {
  const message = textMember(body, "message", 500);
  const code: AccountErrorCode =
    textMember(body, "code", 64) === "locked"
      ? "locked"
      : status === 400 || status === 422
        ? "weak_password"
        : status === 401 || status === 403
          ? "invalid_credentials"
          : status === 429
            ? "rate_limited"
            : status >= 500
              ? "server_error"
              : "unknown";
  return { code, message };
}
