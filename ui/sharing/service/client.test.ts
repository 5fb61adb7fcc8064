import { describe, expect, it } from "vitest";
import { ApiOfflineError } from "../../base/services/errors";
import type { ServiceRequest, ServiceResponse } from "../../base/services/types";
import { ShareApiClient } from "./client";
import { shareProblemFor } from "./problems";

const ID = "7d1f0c7e-6c1b-4b55-9a51-2f1c6a0e8b11";
const LINK_ID = "0b8c5a3e-2d7f-4e1a-8c6b-5f4e3d2c1b0a";
const link = {
  id: LINK_ID,
  purpose: "test",
  label: "Ann",
  expiresAt: "2027-02-15T23:59:59.000Z",
  revokedAt: null,
  firstUsedAt: null,
  lastUsedAt: null,
  createdAt: "2026-12-17T00:00:00.000Z",
};
const TOKEN = `vqs1_${"a".repeat(43)}`;

/** A channel that answers each request with the next of `answers` and keeps what was sent. */
function channel(...answers: (Partial<ServiceResponse> | Error)[]) {
  const sent: ServiceRequest[] = [];
  const api = {
    available: true,
    async request(request: ServiceRequest): Promise<ServiceResponse> {
      sent.push(request);
      const answer = answers.shift() ?? { status: 500 };
      if (answer instanceof Error) throw answer;
      return { status: 200, body: "", etag: null, retryAfter: null, ...answer };
    },
  };
  return { sent, client: new ShareApiClient(api, () => "token-1") };
}

const json = (status: number, body: unknown): Partial<ServiceResponse> => ({ status, body: JSON.stringify(body) });

describe("shareProblemFor", () => {
  it.each([
    [403, { code: "sharing_off" }, "off"],
    [401, { code: "unauthorized" }, "signin"],
    [409, { code: "cap" }, "cap"],
    [413, { code: "too_large" }, "tooLarge"],
    [403, { code: "suspended" }, "suspended"],
    [404, { code: "not_found" }, "notFound"],
    [410, { code: "link_unavailable" }, "notFound"],
    [429, { code: "rate_limited" }, "rate"],
    [500, { code: "bad_request" }, "bad"],
    [401, null, "signin"],
    [429, { code: "slow_down" }, "rate"],
    [403, {}, "bad"],
    [403, { code: "toString" }, "bad"],
    [503, "busy", "server"],
    [500, [], "server"],
  ])("status %i with %j is %s", (status, body, problem) => {
    expect(shareProblemFor(status, body)).toBe(problem);
  });
});

describe("ShareApiClient", () => {
  it("asks for the bearer before every call and sends nothing without one", async () => {
    let token: string | null = null;
    const sent: ServiceRequest[] = [];
    const api = {
      available: true,
      async request(request: ServiceRequest): Promise<ServiceResponse> {
        sent.push(request);
        return { status: 200, body: '{"ok":true}', etag: null, retryAfter: null };
      },
    };
    const client = new ShareApiClient(api, () => token);
    expect(await client.end(ID)).toEqual({ ok: false, problem: "signin" });
    expect(sent).toEqual([]);
    token = "t2";
    expect(await client.end(ID)).toEqual({ ok: true, value: { ok: true } });
    expect(sent).toEqual([{ method: "POST", path: `/api/v1/share/patterns/${ID}/end`, bearer: "t2", body: "{}" }]);
  });

  it("sends each route's method, path and body", async () => {
    const { sent, client } = channel();
    await client.notes(ID, "2026-12-17T10:00:00+01:00");
    await client.notes(ID, null);
    await client.revoke(LINK_ID);
    await client.createLink(ID, { label: "Ann", days: 60 });
    await client.updateNote(ID, { status: "resolved" });
    await client.progress(ID);
    expect(sent.map((r) => [r.method, r.path, r.body])).toEqual([
      ["GET", `/api/v1/share/patterns/${ID}/notes?since=2026-12-17T10%3A00%3A00%2B01%3A00`, undefined],
      ["GET", `/api/v1/share/patterns/${ID}/notes`, undefined],
      ["POST", `/api/v1/share/links/${LINK_ID}/revoke`, "{}"],
      ["POST", `/api/v1/share/patterns/${ID}/links`, '{"label":"Ann","days":60}'],
      ["POST", `/api/v1/share/notes/${ID}`, '{"status":"resolved"}'],
      ["GET", `/api/v1/share/patterns/${ID}/progress`, undefined],
    ]);
  });

  it("gives a new link with members the record does not name dropped", async () => {
    const { client } = channel(
      json(201, { link: { ...link, extra: 1 }, token: TOKEN, url: "https://x.test/s/1", more: 2 }),
    );
    expect(await client.createLink(ID, {})).toEqual({
      ok: true,
      value: { link, token: TOKEN, url: "https://x.test/s/1" },
    });
  });

  it.each<[string, Partial<ServiceResponse> | Error, string]>([
    ["a 2xx reply missing a field", json(200, { link, url: "https://x.test/s/1" }), "server"],
    ["a token not of the link form", json(200, { link, token: "vqs1_short", url: "https://x.test/s/1" }), "server"],
    ["a body that is not JSON", { status: 200, body: "<html>" }, "server"],
    ["a 403 without a code", json(403, { message: "no" }), "bad"],
    ["a 503", { status: 503, body: "" }, "server"],
    ["a cap refusal", json(409, { code: "cap", message: "too many", retryAfterSeconds: 3 }), "cap"],
    ["an unreachable service", new ApiOfflineError("no route"), "offline"],
    ["an answer over the channel's limit", new Error("response body is too large"), "offline"],
    ["a body over the channel's limit", new Error("request body is too large"), "tooLarge"],
  ])("turns %s into %s", async (_, answer, problem) => {
    const { client } = channel(answer);
    expect(await client.createLink(ID, { label: "Ann" })).toEqual({ ok: false, problem });
  });
});
