import { describe, expect, it, vi } from "vitest";
import { ApiOfflineError } from "../../base/services/errors";
import type { ServiceRequest } from "../../base/services/types";
import { buildSupportReport, type SupportReportRequest } from "./report";
import { clipboardSender, fileSender, httpsSender, sendSupportReport } from "./send";

const REQUEST = { kind: "problem", description: "It broke" } as SupportReportRequest;
const answering = (status: number, body: string) => ({
  request: vi.fn(async (_request: ServiceRequest) => ({ status, body, etag: null, retryAfter: null })),
});

describe("sendSupportReport", () => {
  it("posts the request once, without a token", async () => {
    const api = answering(200, '{"ok":true,"ticket":"MRW-1042","linked":false}');
    expect(await sendSupportReport(api, REQUEST)).toEqual({ ok: true, ticket: "MRW-1042" });
    expect(api.request).toHaveBeenCalledTimes(1);
    expect(api.request.mock.calls[0][0]).toEqual({
      method: "POST",
      path: "/api/v1/support/reports",
      body: JSON.stringify(REQUEST),
    });
  });

  it.each([
    { status: 201, body: '{"ok":true}', result: { ok: true } },
    { status: 200, body: '{"ok":true,"ticket":"mrw-1042"}', result: { ok: true } },
    { status: 200, body: `{"ok":true,"ticket":"${"A".repeat(21)}"}`, result: { ok: true } },
    { status: 200, body: '{"ok":"yes"}', result: { ok: false, reason: "bad" } },
    { status: 200, body: "[true]", result: { ok: false, reason: "bad" } },
    { status: 403, body: '{"code":"reports_off"}', result: { ok: false, reason: "off" } },
    { status: 413, body: "<html>Request Entity Too Large</html>", result: { ok: false, reason: "tooLarge" } },
    { status: 400, body: '{"code":"too_large"}', result: { ok: false, reason: "tooLarge" } },
    { status: 400, body: '{"code":"logs_off"}', result: { ok: false, reason: "tooLarge" } },
    { status: 400, body: '{"code":"charts_off"}', result: { ok: false, reason: "tooLarge" } },
    {
      status: 400,
      body: '{"issues":[{"field":"title"},{"field":"email"}]}',
      result: { ok: false, reason: "badEmail" },
    },
    { status: 422, body: '{"issues":[{"field":"email"}]}', result: { ok: false, reason: "bad" } },
    { status: 429, body: "", result: { ok: false, reason: "failed" } },
    { status: 503, body: "down", result: { ok: false, reason: "failed" } },
    { status: 404, body: "no such route", result: { ok: false, reason: "bad" } },
  ])("answers $status $body as $result.reason", async ({ status, body, result }) => {
    expect(await sendSupportReport(answering(status, body), REQUEST)).toEqual(result);
  });

  it("tells offline apart from any other failure to ask", async () => {
    const failing = (error: Error) => ({ request: () => Promise.reject(error) });
    expect(await sendSupportReport(failing(new ApiOfflineError("offline")), REQUEST)).toEqual({
      ok: false,
      reason: "offline",
    });
    expect(await sendSupportReport(failing(new Error("bearer refused")), REQUEST)).toEqual({
      ok: false,
      reason: "bad",
    });
  });
});

const ENV = { appVersion: "1.0.2", os: "linux", osVersion: null, arch: null, uiLanguage: "en", runtime: "desktop" };
const INPUT = {
  title: "",
  description: "Lost my rows",
  email: "",
  error: null,
  includeError: true,
  includeLog: false,
  includeChart: true,
  includePhotos: false,
  includeScreenshot: true,
};
const report = buildSupportReport(
  INPUT,
  ENV,
  [],
  { fileName: "Rows.marrowlace", bytes: new Uint8Array(4), bytesWithoutPhotos: new Uint8Array(3), hasPhotos: false },
  { homeDir: null },
  0,
  undefined,
  { bytes: new Uint8Array([137, 80]), width: 10, height: 5 },
);

describe("the senders", () => {
  it("https sends the request and refuses a report without one", async () => {
    const api = answering(200, '{"ok":true}');
    expect(await httpsSender(api).send(report)).toEqual({ ok: false, reason: "bad" });
    expect(api.request).not.toHaveBeenCalled();
    const online = { ...report, request: REQUEST };
    expect(await httpsSender(api).send(online)).toEqual({ ok: true });
  });

  it("file writes the text, then each attachment the user places, skipping a declined one", async () => {
    const picks: [string, string][] = [];
    const written = new Map<string, Uint8Array>();
    const places: Record<string, string | null> = {
      "Marrowlace report 2026-12-16.txt": "/tmp/r.txt",
      "Rows.marrowlace": null,
      "window.png": "/tmp/w.png",
    };
    const sender = fileSender(
      async (name, purpose) => {
        picks.push([name, purpose]);
        return places[name];
      },
      async (path, bytes) => void written.set(path, bytes),
      () => Date.UTC(2026, 11, 16, 23, 59),
    );
    expect(await sender.send(report)).toEqual({ ok: true, note: "saved" });
    expect(picks).toEqual([
      ["Marrowlace report 2026-12-16.txt", "report"],
      ["Rows.marrowlace", "attachment"],
      ["window.png", "screenshot"],
    ]);
    expect(new TextDecoder().decode(written.get("/tmp/r.txt"))).toBe(report.text);
    expect([...written.keys()]).toEqual(["/tmp/r.txt", "/tmp/w.png"]);
  });

  it("file answers cancelled when no place is chosen and failed with the write's text", async () => {
    const write = vi.fn(async () => {});
    expect(await fileSender(async () => null, write).send(report)).toEqual({ ok: false, reason: "cancelled" });
    expect(write).not.toHaveBeenCalled();
    const full = fileSender(
      async (name) => `/tmp/${name}`,
      async () => {
        throw new Error("os error 28: no space left");
      },
    );
    expect(await full.send(report)).toEqual({ ok: false, reason: "failed", message: "os error 28: no space left" });
  });

  it("clipboard copies the text", async () => {
    const copy = vi.fn(async () => true);
    expect(await clipboardSender(copy).send(report)).toEqual({ ok: true, note: "copied" });
    expect(copy).toHaveBeenCalledWith(report.text);
    expect(await clipboardSender(async () => false).send(report)).toEqual({ ok: false, reason: "failed" });
  });
});
