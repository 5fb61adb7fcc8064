import type * as z from "zod/mini";
import type { ApiGroup, ServiceRequest, ServiceResponse } from "../../base/services/types";
import {
  parseJson,
  readAccountError,
  readServiceErrorBody,
  type AccountError,
  type ServiceErrorBody,
} from "./failures";
import { MAX_CONFIG_CHARS, replies, ROUTES } from "./routes";

export type ServiceResult<T> =
  | { readonly ok: true; readonly value: T }
  | { readonly ok: false; readonly kind: "offline" }
  | { readonly ok: false; readonly kind: "badResponse" }
  | {
      readonly ok: false;
      readonly kind: "api";
      readonly error: ServiceErrorBody;
      readonly retryAfterSeconds: number | null;
    }
  | {
      readonly ok: false;
      readonly kind: "account";
      readonly error: AccountError;
      readonly retryAfterSeconds: number | null;
    };

export type ServiceFailure = Exclude<ServiceResult<never>, { ok: true }>;

export type ConfigValue = { readonly notModified: true } | { readonly document: string; readonly etag: string | null };

export interface ServiceCallOptions {
  /** Attempts of a call (at least 1; 3 unless given). */
  readonly retries?: number;
  /** The wait before the second attempt; it doubles before each further one. */
  readonly retryDelayMs?: number;
  readonly sleep?: (ms: number) => Promise<void>;
}

const OFFLINE = { ok: false, kind: "offline" } as const;
const BAD_RESPONSE = { ok: false, kind: "badResponse" } as const;
const timer = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const isSuccess = (status: number) => status >= 200 && status <= 299;

/**
 * Calls of the maker's web service over `services.api`: retries with fixed
 * waits, JSON replies checked against their schemas, tagged results in place
 * of throws. Keeps nothing between calls; `retryAfter` is passed on, never
 * waited for here.
 */
export class ServiceCallClient {
  private readonly retries: number;
  private readonly retryDelayMs: number;
  private readonly sleep: (ms: number) => Promise<void>;

  constructor(
    private readonly transport: ApiGroup,
    options: ServiceCallOptions = {},
  ) {
    this.retries = Math.max(1, options.retries ?? 3);
    this.retryDelayMs = options.retryDelayMs ?? 800;
    this.sleep = options.sleep ?? timer;
  }

  get available(): boolean {
    return this.transport.available;
  }

  /**
   * One request with up to `attempts` tries, one after the other: a failure
   * in transport (or a refusal of the native rules) or a status of 500 and
   * above tries again; the last attempt's answer is returned; null when no
   * attempt got one.
   */
  async send(request: ServiceRequest, attempts: number): Promise<ServiceResponse | null> {
    for (let n = 0; n < attempts; n++) {
      if (n > 0) await this.sleep(this.retryDelayMs * 2 ** (n - 1));
      const last = n === attempts - 1;
      try {
        const response = await this.transport.request(request);
        if (response.status < 500 || last) return response;
      } catch {
        if (last) return null;
      }
    }
    return null;
  }

  async call<T>(
    method: "GET" | "POST",
    path: string,
    body: object | undefined,
    schema: z.ZodMiniType<T>,
    options: { bearer?: string | null; attempts?: number } = {},
  ): Promise<ServiceResult<T>> {
    const response = await this.send(
      {
        method,
        path,
        body: body === undefined ? undefined : JSON.stringify(body),
        bearer: options.bearer ?? undefined,
      },
      options.attempts ?? this.retries,
    );
    if (response === null) return OFFLINE;
    if (!isSuccess(response.status)) return this.failureFrom(response);
    return checked(response, schema);
  }

  failureFrom(response: ServiceResponse): ServiceFailure {
    const error = readServiceErrorBody(parseJson(response.body));
    const retryAfterSeconds = error.code === "rate_limited" ? error.retryAfterSeconds : response.retryAfter;
    return { ok: false, kind: "api", error, retryAfterSeconds: retryAfterSeconds ?? null };
  }

  async config(etag?: string | null): Promise<ServiceResult<ConfigValue>> {
    const response = await this.send(
      { method: "GET", path: ROUTES.config, ifNoneMatch: etag ?? undefined },
      this.retries,
    );
    if (response === null) return OFFLINE;
    if (response.status === 304) return { ok: true, value: { notModified: true } };
    if (response.status !== 200) return this.failureFrom(response);
    const body = parseJson(response.body);
    const config =
      body !== null && typeof body === "object" && !Array.isArray(body) ? (body as { config?: unknown }).config : null;
    if (typeof config !== "string" || config.length < 1 || config.length > MAX_CONFIG_CHARS) return BAD_RESPONSE;
    return { ok: true, value: { document: config, etag: response.etag } };
  }

  accountGet<T>(path: string, schema: z.ZodMiniType<T>, bearer?: string | null): Promise<ServiceResult<T>> {
    return this.accountSend({ method: "GET", path, bearer: bearer ?? undefined }, schema, this.retries);
  }

  /** An account POST: sent once unless told otherwise, as it may change the account. */
  accountCall<T>(
    path: string,
    body: object,
    schema: z.ZodMiniType<T>,
    bearer?: string | null,
    attempts = 1,
  ): Promise<ServiceResult<T>> {
    return this.accountSend(
      { method: "POST", path, body: JSON.stringify(body), bearer: bearer ?? undefined },
      schema,
      attempts,
    );
  }

  private async accountSend<T>(
    request: ServiceRequest,
    schema: z.ZodMiniType<T>,
    attempts: number,
  ): Promise<ServiceResult<T>> {
    const response = await this.send(request, attempts);
    if (response === null) return OFFLINE;
    if (!isSuccess(response.status)) {
      return {
        ok: false,
        kind: "account",
        error: readAccountError(response.status, parseJson(response.body)),
        retryAfterSeconds: response.retryAfter,
      };
    }
    return checked(response, schema);
  }

  signUp(body: { email: string; password: string }) {
    return this.accountCall(ROUTES.signUp, body, replies.signUp);
  }
  signIn(body: { email: string; password: string }) {
    return this.accountCall(ROUTES.signIn, body, replies.signIn);
  }
  verifyEmail(body: { email: string; code: string; password?: string }) {
    return this.accountCall(ROUTES.verifyEmail, body, replies.verifyEmail);
  }
  resendCode(body: { email: string }) {
    return this.accountCall(ROUTES.resendCode, body, replies.resendCode);
  }
  requestPasswordReset(body: { email: string }) {
    return this.accountCall(ROUTES.requestPasswordReset, body, replies.requestPasswordReset);
  }
  accountSession(token: string) {
    return this.accountGet(ROUTES.session, replies.session, token);
  }
}

/** A 2xx body checked whole against its schema; a body that does not fit is never partly used. */
function checked<T>(response: ServiceResponse, schema: z.ZodMiniType<T>): ServiceResult<T> {
  const fit = schema.safeParse(parseJson(response.body));
  return fit.success ? { ok: true, value: fit.data } : BAD_RESPONSE;
}
