import { describe, expect, it } from "vitest";
import { ApiOfflineError, FontsOfflineError } from "../../../base/services/errors";
import { desktopOver, fakeHost } from "../testing/desktop";
import { parseFontFrame } from "./net";

function frame(header: object, body: number[], cut = 0): Uint8Array {
  const json = new TextEncoder().encode(JSON.stringify(header));
  const bytes = new Uint8Array(4 + json.length + body.length);
  new DataView(bytes.buffer).setUint32(0, json.length, true);
  bytes.set(json, 4);
  bytes.set(body, 4 + json.length);
  return bytes.subarray(0, bytes.length - cut);
}

describe("service and font requests", () => {
  it("sends a service request with every optional field as null", async () => {
    const host = fakeHost().reply("license_api_request", { status: 304, body: "", etag: '"a"', retryAfter: null });
    const { api } = await desktopOver(host);
    expect(await api.request({ method: "GET", path: "/api/v1/config" })).toEqual({
      status: 304,
      body: "",
      etag: '"a"',
      retryAfter: null,
    });
    expect(host.callsOf("license_api_request")[0].args).toEqual({
      request: { method: "GET", path: "/api/v1/config", body: null, bearer: null, ifNoneMatch: null },
    });
  });

  it("reads the signing keys and sends a signature check", async () => {
    const host = fakeHost().reply("service_public_keys", { abc: "key" }).reply("service_signature_check", true);
    const { signatures } = await desktopOver(host);
    expect(await signatures?.publicKeys()).toEqual({ abc: "key" });
    expect(await signatures?.verifyEd25519("key", "head.body", "sig")).toBe(true);
    expect(host.callsOf("service_signature_check")[0].args).toEqual({
      publicKey: "key",
      message: "head.body",
      signature: "sig",
    });
  });

  it.each([
    [{ kind: "offline", message: "the service cannot be reached" }, ApiOfflineError, "the service cannot be reached"],
    [{ kind: "invalid", message: "bad path" }, Error, "bad path"],
    ["socket hang up", Error, "the request could not be made"],
  ])("a service rejection %j becomes %s", async (rejection, type, message) => {
    const host = fakeHost().reject("license_api_request", rejection);
    const { api } = await desktopOver(host);
    const request = api.request({ method: "GET", path: "/" });
    await expect(request).rejects.toBeInstanceOf(type);
    await expect(request).rejects.toMatchObject({ message });
  });

  it.each([
    [{ kind: "offline", message: "no network" }, FontsOfflineError, "no network"],
    [{ kind: "invalid", message: "bad font path" }, Error, "bad font path"],
    [7, Error, "the font request could not be made"],
  ])("a font rejection %j becomes %s", async (rejection, type, message) => {
    const host = fakeHost().reject("fonts_api_get", rejection);
    const { fonts } = await desktopOver(host);
    const request = fonts!.get("/api/v2/fonts/x");
    await expect(request).rejects.toBeInstanceOf(type);
    await expect(request).rejects.toMatchObject({ message });
  });

  it("reads the font frame", async () => {
    const host = fakeHost().reply("fonts_api_get", frame({ status: 200, etag: "e", retryAfter: null }, [1, 2, 3]));
    const { fonts } = await desktopOver(host);
    const answer = await fonts!.get("/f", null);
    expect(answer).toMatchObject({ status: 200, etag: "e", retryAfter: null });
    expect([...answer.body]).toEqual([1, 2, 3]);
    expect(host.callsOf("fonts_api_get")[0].args).toEqual({ path: "/f", ifNoneMatch: null });
  });

  it.each([
    [{ status: 304 }, { status: 304, etag: null, retryAfter: null }],
    [
      { status: 200, etag: null, retryAfter: 2.5, extra: 1 },
      { status: 200, etag: null, retryAfter: 2.5 },
    ],
    [{ status: 200.5 }, null],
    [{ status: 2 ** 53 }, null],
    [{ status: 200, etag: 7 }, null],
    [{ etag: "e" }, null],
  ])("reads the frame header %j as %j", (header, read) => {
    const parse = () => parseFontFrame(frame(header, []));
    if (read) expect(parse()).toEqual({ ...read, body: new Uint8Array(0) });
    else expect(parse).toThrow();
  });

  it.each([
    [new Uint8Array(3), "font response frame is too short"],
    [frame({ status: 200 }, [], 2), "font response frame is truncated"],
  ])("refuses a broken frame", (bytes, message) => {
    expect(() => parseFontFrame(bytes)).toThrow(message);
  });
});
