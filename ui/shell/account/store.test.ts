import { describe, expect, it } from "vitest";
import { ApiOfflineError } from "../../base/services/errors";
import type { AccountKeyringGroup, ApiGroup, ServiceRequest, ServiceResponse } from "../../base/services/types";
import { ServiceCallClient } from "../service-calls";
import { AccountStore } from "./store";

const ACCOUNT = { id: "6f1c1f0e-2a57-4c51-9d35-3d4a4c3b2a10", email: "ada@example.org" };

/** A keyring holding at most one token; `broken` makes every call reject as a missing keyring does. */
function fakeKeyring(token: string | null = null, broken = false) {
  const fail = () => Promise.reject(new Error("the keyring is unavailable"));
  const keyring = {
    token,
    get: () => (broken ? fail() : Promise.resolve(keyring.token)),
    set: (next: string) => {
      if (broken) return fail();
      keyring.token = next;
      return Promise.resolve();
    },
    clear: () => {
      if (broken) return fail();
      keyring.token = null;
      return Promise.resolve();
    },
  };
  return keyring;
}

/** A store over a transport that answers each path from `answers` (an error throws). */
function storeWith(
  answers: Record<string, Partial<ServiceResponse> | Error>,
  keyring: AccountKeyringGroup | null = fakeKeyring(),
) {
  const sent: ServiceRequest[] = [];
  const api: ApiGroup = {
    available: true,
    request(request) {
      sent.push(request);
      const answer = answers[request.path];
      if (answer === undefined || answer instanceof Error) return Promise.reject(answer ?? new Error("no route"));
      return Promise.resolve({ status: 200, body: "", etag: null, retryAfter: null, ...answer });
    },
  };
  const store = new AccountStore(new ServiceCallClient(api, { sleep: () => Promise.resolve() }), keyring);
  let changes = 0;
  store.subscribe(() => changes++);
  return { store, sent, changes: () => changes };
}

const json = (body: unknown) => ({ body: JSON.stringify(body) });
const SIGNED_IN = json({ signedIn: true, account: { ...ACCOUNT, hasPassword: true } });

describe("AccountStore", () => {
  it("keeps the token once the session, asked with it, says signed in; signing out forgets it", async () => {
    const keyring = fakeKeyring();
    const { store, sent, changes } = storeWith(
      {
        "/api/v1/auth/sign-in": json({ ok: true, needsVerification: true }),
        "/api/v1/auth/verify-email": json({ ok: true, token: "tok" }),
        "/api/v1/auth/session": SIGNED_IN,
      },
      keyring,
    );
    expect(await store.signIn(ACCOUNT.email, "pw")).toEqual({ kind: "needsCode" });
    expect(store.accessToken()).toBeNull();
    expect(await store.verify(ACCOUNT.email, "246810")).toEqual({ kind: "signedIn" });
    expect(sent.at(-1)).toMatchObject({ method: "GET", path: "/api/v1/auth/session", bearer: "tok" });
    expect(store.accessToken()).toBe("tok");
    expect(store.getSnapshot()).toEqual({ profile: ACCOUNT, tokenKept: "keyring" });
    expect(keyring.token).toBe("tok");
    await store.signOut();
    expect([store.accessToken(), store.getSnapshot().profile, changes(), keyring.token]).toEqual([null, null, 2, null]);
  });

  it.each([
    ["the keyring does not answer", fakeKeyring(null, true)],
    ["there is no keyring", null],
  ])("keeps the token in memory alone when %s", async (_, keyring) => {
    const { store } = storeWith(
      { "/api/v1/auth/sign-in": json({ ok: true, token: "tok" }), "/api/v1/auth/session": SIGNED_IN },
      keyring,
    );
    expect(await store.signIn(ACCOUNT.email, "pw")).toEqual({ kind: "signedIn" });
    expect([store.accessToken(), store.getSnapshot()]).toEqual(["tok", { profile: ACCOUNT, tokenKept: "memory" }]);
    await store.signOut();
    expect(store.accessToken()).toBeNull();
  });

  describe("restoring the kept token at start", () => {
    it("signs in with it when the session accepts it", async () => {
      const { store, sent } = storeWith({ "/api/v1/auth/session": SIGNED_IN }, fakeKeyring("kept"));
      await store.restore();
      expect(sent).toMatchObject([{ method: "GET", path: "/api/v1/auth/session", bearer: "kept" }]);
      expect([store.accessToken(), store.getSnapshot()]).toEqual(["kept", { profile: ACCOUNT, tokenKept: "keyring" }]);
    });

    it.each([
      ["the session says not signed in", json({ signedIn: false, account: null }), null],
      ["the session refuses the token", { status: 401, body: '{"code":"unauthorized"}' }, null],
      ["the service is offline", new ApiOfflineError("could not reach the server"), "kept"],
      ["the service fails", { status: 503, body: "" }, "kept"],
    ])("signs nobody in when %s, and keeps the token only if it was not refused", async (_, session, left) => {
      const keyring = fakeKeyring("kept");
      const { store, changes } = storeWith({ "/api/v1/auth/session": session }, keyring);
      await store.restore();
      expect([store.accessToken(), store.getSnapshot().profile, changes(), keyring.token]).toEqual([
        null,
        null,
        0,
        left,
      ]);
    });

    it.each([
      ["nothing is kept", fakeKeyring()],
      ["the keyring does not answer", fakeKeyring("kept", true)],
      ["there is no keyring", null],
    ])("asks the service nothing when %s", async (_, keyring) => {
      const { store, sent } = storeWith({ "/api/v1/auth/session": SIGNED_IN }, keyring);
      await store.restore();
      expect([sent, store.getSnapshot().profile]).toEqual([[], null]);
    });
  });

  it.each([
    ["the session says not signed in", json({ signedIn: false, account: null }), { kind: "refused", code: "unknown" }],
    ["the service is offline", new ApiOfflineError("could not reach the server"), { kind: "offline" }],
  ])("signs nobody in when %s", async (_, session, step) => {
    const { store, changes } = storeWith({
      "/api/v1/auth/sign-in": json({ ok: true, token: "tok" }),
      "/api/v1/auth/session": session,
    });
    expect(await store.signIn(ACCOUNT.email, "pw")).toMatchObject(step);
    expect([store.accessToken(), store.getSnapshot().profile, changes()]).toEqual([null, null, 0]);
  });

  it("maps refusals and offline sign-ins to their steps", async () => {
    const { store } = storeWith({
      "/api/v1/auth/sign-in": { status: 401, body: '{"code":"invalid_credentials","message":"no"}' },
      "/api/v1/auth/password/reset": new ApiOfflineError("could not reach the server"),
    });
    expect(await store.signIn(ACCOUNT.email, "bad")).toEqual({
      kind: "refused",
      code: "invalid_credentials",
      retryAfterSeconds: null,
    });
    expect(await store.requestPasswordReset(ACCOUNT.email)).toEqual({ kind: "offline" });
  });
});
