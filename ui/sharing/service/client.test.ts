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
      json(201, { link: { ...link, extra: 1 }, token: TOKEN, url: "https://marrowlace.orlendale.com/s/1", more: 2 }),
    );
    expect(await client.createLink(ID, {})).toEqual({
      ok: true,
      value: { link, token: TOKEN, url: "https://marrowlace.orlendale.com/s/1" },
    });
  });

  const AT = "2026-12-17T00:00:00.000Z";
  const pattern = {
    id: ID,
    purpose: "test",
    clientPatternId: "chart-1",
    title: "Tulips",
    version: 2,
    status: "active",
    openNotes: 0,
    updatedAt: AT,
  };
  const note = {
    id: ID,
    linkId: LINK_ID,
    linkLabel: "Ann",
    version: 2,
    rowIndex: 4,
    rowN: 5,
    rowHash: "0a1b2c3d",
    cell: [3, 4],
    kind: "typo",
    body: "row 5 says 12",
    testerName: null,
    status: "open",
    replies: [{ body: "fixed", at: AT }],
    createdAt: AT,
    updatedAt: AT,
  };
  const progress = { unit: "rows", total: 9, marks: [[1, 6_000]], current: 2, currentAt: 7_000, rev: 3 };
  const linkReply = (url: string, changed: object = {}) => ({ link: { ...link, ...changed }, token: TOKEN, url });
  const detailReply = (changed: object) => ({ pattern: { ...pattern, ...changed }, links: [] });
  const notesReply = (changed: object) => ({ notes: [{ ...note, ...changed }], serverTime: AT });
  const progressReply = (changed: object) => ({ progress: { ...progress, ...changed }, version: 2 });

  it.each<[string, (client: ShareApiClient) => Promise<unknown>, unknown, boolean]>([
    [
      "a link without label or dates",
      (c) => c.createLink(ID, {}),
      linkReply("https://marrowlace.orlendale.com/s/1", { label: null, expiresAt: null }),
      true,
    ],
    [
      "a link URL of 2048 characters",
      (c) => c.createLink(ID, {}),
      linkReply(`https://marrowlace.orlendale.com/${"a".repeat(2015)}`),
      true,
    ],
    [
      "a link URL of 2049 characters",
      (c) => c.createLink(ID, {}),
      linkReply(`https://marrowlace.orlendale.com/${"a".repeat(2016)}`),
      false,
    ],
    ["a link URL without a scheme", (c) => c.createLink(ID, {}), linkReply("x.test/s/1"), false],
    ...[
      "javascript:alert(1)",
      "file:///etc/passwd",
      "data:text/html,<b>x</b>",
      "app://marrowlace.orlendale.com/s/1",
      "marrowlace://open?chart=1",
      "http://marrowlace.orlendale.com/s/1",
      "https://elsewhere.test/s/1",
      "https://marrowlace.orlendale.com.elsewhere.test/s/1",
      "https://marrowlace.orlendale.com:8443/s/1",
      "https://someone@marrowlace.orlendale.com/s/1",
      "https://marrowlace.orlendale.com/s/\u202egpj.exe",
      "https://marrowlace.orlendale.com/s/1\u0007",
    ].map((url): [string, (client: ShareApiClient) => Promise<unknown>, unknown, boolean] => [
      `a link URL that is not the service's own, ${JSON.stringify(url)}`,
      (c) => c.createLink(ID, {}),
      linkReply(url),
      false,
    ]),
    [
      "a link id that is not a UUID",
      (c) => c.createLink(ID, {}),
      linkReply("https://marrowlace.orlendale.com/s/1", { id: "0b8c5a3e" }),
      false,
    ],
    [
      "a link date of 41 characters",
      (c) => c.createLink(ID, {}),
      linkReply("https://marrowlace.orlendale.com/s/1", { createdAt: `${AT}${"0".repeat(17)}` }),
      false,
    ],
    ["a pattern at version 0", (c) => c.detail(ID), detailReply({ version: 0 }), true],
    ["a pattern at a negative version", (c) => c.detail(ID), detailReply({ version: -1 }), false],
    ["a fractional count of open notes", (c) => c.detail(ID), detailReply({ openNotes: 1.5 }), false],
    ["a count past the safe integers", (c) => c.detail(ID), detailReply({ openNotes: 2 ** 53 }), false],
    ["a title of 121 characters", (c) => c.detail(ID), detailReply({ title: "a".repeat(121) }), false],
    ["a chart id that cannot be shared", (c) => c.detail(ID), detailReply({ clientPatternId: "chart 1" }), false],
    [
      "a note on no row",
      (c) => c.notes(ID, null),
      notesReply({ rowIndex: null, rowN: null, rowHash: null, cell: null, kind: null, replies: [] }),
      true,
    ],
    ["a note whose row hash is in capitals", (c) => c.notes(ID, null), notesReply({ rowHash: "0A1B2C3D" }), false],
    ["a note whose cell has three numbers", (c) => c.notes(ID, null), notesReply({ cell: [3, 4, 5] }), false],
    [
      "a note with 1001 replies",
      (c) => c.notes(ID, null),
      notesReply({ replies: Array.from({ length: 1_001 }, () => ({ body: "x", at: AT })) }),
      false,
    ],
    ["a mark at a negative time", (c) => c.progress(ID), progressReply({ marks: [[1, -6_000]] }), true],
    ["a mark at a fractional row", (c) => c.progress(ID), progressReply({ marks: [[1.5, 6_000]] }), false],
    ["no current row", (c) => c.progress(ID), progressReply({ current: null }), true],
  ])("checks a reply with %s against its record", async (_, call, reply, accepted) => {
    const { client } = channel(json(200, reply));
    expect(await call(client)).toEqual(accepted ? { ok: true, value: reply } : { ok: false, problem: "server" });
  });

  it.each<[string, Partial<ServiceResponse> | Error, string]>([
    ["a 2xx reply missing a field", json(200, { link, url: "https://marrowlace.orlendale.com/s/1" }), "server"],
    [
      "a token not of the link form",
      json(200, { link, token: "vqs1_short", url: "https://marrowlace.orlendale.com/s/1" }),
      "server",
    ],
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
