import { describe, expect, it } from "vitest";
import * as z from "zod/mini";
import { ApiOfflineError } from "../../base/services/errors";
import type { ApiGroup, ServiceRequest, ServiceResponse } from "../../base/services/types";
import { ServiceCallClient } from "./call-client";
import { ROUTES } from "./routes";

type Step = Partial<ServiceResponse> | Error;

/** A transport answering the steps in order, and a sleep that only records its waits. */
function scripted(...steps: Step[]) {
  const sent: ServiceRequest[] = [];
  const waits: number[] = [];
  const transport: ApiGroup = {
    available: true,
    request(request) {
      sent.push(request);
      const step = steps.shift();
      if (step === undefined) throw new Error("no more steps");
      if (step instanceof Error) return Promise.reject(step);
      return Promise.resolve({ status: 200, body: "", etag: null, retryAfter: null, ...step });
    },
  };
  const client = new ServiceCallClient(transport, {
    sleep: (ms) => {
      waits.push(ms);
      return Promise.resolve();
    },
  });
  return { client, sent, waits };
}

const offline = () => new ApiOfflineError("could not reach the server");
const okSchema = z.object({ ok: z.boolean() });

describe("ServiceCallClient", () => {
  it("config: a failure in transport, then 304 after 800 ms, is not-modified", async () => {
    const { client, sent, waits } = scripted(offline(), { status: 304, etag: '"a"' });
    expect(await client.config('"a"')).toEqual({ ok: true, value: { notModified: true } });
    expect(waits).toEqual([800]);
    expect(sent[1]).toEqual({ method: "GET", path: ROUTES.config, ifNoneMatch: '"a"' });
  });

  it("returns the third of three 503 answers as an api failure after 800 and 1,600 ms", async () => {
    const busy = { status: 503, body: '{"code":"server_error","message":"busy"}', retryAfter: 7 };
    const { client, sent, waits } = scripted(busy, busy, busy);
    expect(await client.call("GET", "/api/v1/x", undefined, okSchema)).toEqual({
      ok: false,
      kind: "api",
      error: { code: "server_error", message: "busy" },
      retryAfterSeconds: 7,
    });
    expect(sent).toHaveLength(3);
    expect(waits).toEqual([800, 1600]);
  });

  it.each([
    [
      "with a message: the body's seconds",
      { code: "rate_limited", message: "slow down", retryAfterSeconds: 30 },
      { code: "rate_limited", message: "slow down", retryAfterSeconds: 30 },
      30,
    ],
    [
      "without a message: unknown, the header's seconds",
      { code: "rate_limited", retryAfterSeconds: 30 },
      { code: "unknown", rawCode: "rate_limited", message: null },
      5,
    ],
  ])("429 %s", async (_, body, error, seconds) => {
    const { client } = scripted({ status: 429, body: JSON.stringify(body), retryAfter: 5 });
    expect(await client.call("GET", "/api/v1/x", undefined, okSchema)).toEqual({
      ok: false,
      kind: "api",
      error,
      retryAfterSeconds: seconds,
    });
  });

  it("reads a failed body that is not JSON as unknown, and cuts long texts", async () => {
    const { client } = scripted(
      { status: 404, body: "<html>" },
      { status: 400, body: JSON.stringify({ code: "x".repeat(70), message: "m".repeat(600) }) },
    );
    expect(await client.call("GET", "/api/v1/x", undefined, okSchema)).toMatchObject({
      error: { code: "unknown", rawCode: null, message: null },
      retryAfterSeconds: null,
    });
    expect(await client.call("GET", "/api/v1/x", undefined, okSchema)).toMatchObject({
      error: { code: "unknown", rawCode: "x".repeat(64), message: "m".repeat(500) },
    });
  });

  it.each([
    [401, {}, "invalid_credentials"],
    [403, {}, "invalid_credentials"],
    [400, { code: "locked", message: "Try later" }, "locked"],
    [400, {}, "weak_password"],
    [422, {}, "weak_password"],
    [429, {}, "rate_limited"],
    [502, {}, "server_error"],
    [409, {}, "unknown"],
  ])("an account call answered %i gives %s", async (status, body, code) => {
    const { client } = scripted({ status, body: JSON.stringify(body), retryAfter: 3 });
    const result = await client.signIn({ email: "a@b.c", password: "secret12" });
    expect(result).toMatchObject({ ok: false, kind: "account", error: { code }, retryAfterSeconds: 3 });
  });

  it("sends an account POST once: a failure in transport is offline at once", async () => {
    const { client, sent, waits } = scripted(offline());
    expect(await client.signUp({ email: "a@b.c", password: "secret12" })).toEqual({ ok: false, kind: "offline" });
    expect(sent).toEqual([
      { method: "POST", path: ROUTES.signUp, body: '{"email":"a@b.c","password":"secret12"}', bearer: undefined },
    ]);
    expect(waits).toEqual([]);
  });

  it("retries a refusal of the native rules like a transport failure", async () => {
    const { client, sent } = scripted(new Error("raw path must be under /api/v1/"), new Error("x"), new Error("y"));
    expect(await client.call("GET", "/API", undefined, okSchema)).toEqual({ ok: false, kind: "offline" });
    expect(sent).toHaveLength(3);
  });

  it.each([
    ["131,072 characters", "c".repeat(131_072), true],
    ["131,073 characters", "c".repeat(131_073), false],
    ["an empty text", "", false],
    ["a number", 5, false],
  ])("config of %s", async (_, config, fits) => {
    const { client } = scripted({ status: 200, body: JSON.stringify({ config }), etag: '"e"' });
    expect(await client.config()).toEqual(
      fits ? { ok: true, value: { document: config, etag: '"e"' } } : { ok: false, kind: "badResponse" },
    );
  });

  it("drops members a reply does not name, passes them where the table says, and never uses a partial fit", async () => {
    const account = { id: "6f1c1f0e-2a57-4c51-9d35-3d4a4c3b2a10", email: "a@b.c", verified: true };
    const { client } = scripted(
      { body: JSON.stringify({ ok: true, token: "t", account, extra: 1 }) },
      { body: JSON.stringify({ ok: true, queued: 2 }) },
      { body: JSON.stringify({ ok: true, token: "", account }) },
      { body: "not json" },
    );
    expect(await client.signIn({ email: "a@b.c", password: "p" })).toEqual({
      ok: true,
      value: { ok: true, token: "t", account },
    });
    expect(await client.resendCode({ email: "a@b.c" })).toEqual({ ok: true, value: { ok: true, queued: 2 } });
    expect(await client.signIn({ email: "a@b.c", password: "p" })).toEqual({ ok: false, kind: "badResponse" });
    expect(await client.signIn({ email: "a@b.c", password: "p" })).toEqual({ ok: false, kind: "badResponse" });
  });

  it("sends the session's token as the bearer", async () => {
    const { client, sent } = scripted({ body: JSON.stringify({ signedIn: true, account: null }) });
    expect(await client.accountSession("tok")).toEqual({ ok: true, value: { signedIn: true, account: null } });
    expect(sent[0]).toMatchObject({ method: "GET", path: ROUTES.session, bearer: "tok" });
  });
});
