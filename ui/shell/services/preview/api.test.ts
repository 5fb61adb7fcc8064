import { describe, expect, it } from "vitest";
import { ApiOfflineError } from "../../../base/services/errors";
import { createPreviewApi } from "./api";

const switches = { os: "linux" as const, folder: null, fakeAuth: false };

describe("preview api", () => {
  it("sends the request to the chosen origin and reads the answer", async () => {
    const sent: [string, RequestInit][] = [];
    const api = createPreviewApi({ ...switches, api: "http://127.0.0.1:9" }, async (url, init) => {
      sent.push([String(url), init!]);
      return new Response('{"ok":true}', { status: 200, headers: { etag: '"v1"', "retry-after": "soon" } });
    });
    const answer = await api.request({
      method: "POST",
      path: "/api/v1/x",
      body: "{}",
      bearer: "t",
      ifNoneMatch: '"v0"',
    });
    expect(answer).toEqual({ status: 200, body: '{"ok":true}', etag: '"v1"', retryAfter: null });
    expect(sent[0][0]).toBe("http://127.0.0.1:9/api/v1/x");
    expect(sent[0][1]).toMatchObject({
      method: "POST",
      body: "{}",
      redirect: "error",
      headers: {
        accept: "application/json",
        "content-type": "application/json",
        authorization: "Bearer t",
        "if-none-match": '"v0"',
      },
    });
  });

  it("reports an unreachable origin as offline", async () => {
    const failure = new TypeError("Failed to fetch");
    const api = createPreviewApi({ ...switches, api: "http://127.0.0.1:9" }, async () => {
      throw failure;
    });
    const request = api.request({ method: "GET", path: "/" });
    await expect(request).rejects.toBeInstanceOf(ApiOfflineError);
    await expect(request).rejects.toMatchObject({ message: "could not reach the server", cause: failure });
  });

  it.each([
    [{ ...switches, api: null }, false, "the browser preview has no server (add ?api=… to use one)"],
    [{ ...switches, api: null, fakeAuth: true }, true, "the browser preview has no server"],
  ])("without a server: available %s, fails with %s", async (s, available, message) => {
    const api = createPreviewApi(s, async () => {
      throw new Error("must not be called");
    });
    expect(api.available).toBe(available);
    await expect(api.request({ method: "GET", path: "/" })).rejects.toEqual(new ApiOfflineError(message));
  });
});
