import { afterEach, describe, expect, it, vi } from "vitest";
import { createIpcTransport, EVENT_DISPATCH } from "./ipc-transport";

afterEach(() => vi.unstubAllGlobals());

function answering(response: Response) {
  const fetch = vi.fn(async (_url: string, _init: RequestInit) => response);
  vi.stubGlobal("fetch", fetch);
  return fetch;
}

describe("command-scheme transport", () => {
  it("posts named arguments as JSON and reads a JSON answer", async () => {
    const fetch = answering(new Response('{"os":"linux"}', { headers: { "content-type": "application/json" } }));
    expect(await createIpcTransport({}).invoke("platform_info")).toEqual({ os: "linux" });
    expect(fetch.mock.calls[0][0]).toBe("ipc://localhost/platform_info");
    expect(fetch.mock.calls[0][1]).toMatchObject({
      method: "POST",
      body: "{}",
      headers: { "content-type": "application/json" },
    });
  });

  it("posts a raw body with its headers and reads raw bytes", async () => {
    const fetch = answering(
      new Response(new Uint8Array([86, 81]), { headers: { "content-type": "application/octet-stream" } }),
    );
    const body = new Uint8Array([1, 2]);
    expect(await createIpcTransport({}).invokeRaw("subject_find", body, { "x-vq-job": "1" })).toEqual(
      new Uint8Array([86, 81]),
    );
    expect(fetch.mock.calls[0][1]).toMatchObject({
      body,
      headers: { "x-vq-job": "1", "content-type": "application/octet-stream" },
    });
  });

  it.each([
    [
      '{"kind":"forbidden","message":"path is not in the allowed scope"}',
      { kind: "forbidden", message: "path is not in the allowed scope" },
    ],
    ['"Command nope not found"', "Command nope not found"],
    ["not json", "not json"],
  ])("rejects with the native rejection value of %s", async (text, rejection) => {
    answering(new Response(text, { status: 400, headers: { "content-type": "application/json" } }));
    await expect(createIpcTransport({}).invoke("nope")).rejects.toEqual(rejection);
  });

  it("hands events from the global event function to their listeners until they stop", async () => {
    const target: Record<string, unknown> = {};
    const transport = createIpcTransport(target);
    const seen: unknown[] = [];
    const stop = await transport.listen("open-files", (p) => seen.push(p));
    const dispatch = target[EVENT_DISPATCH] as (e: string, p: unknown) => boolean;
    // The answer says whether a listener took the event.
    expect(dispatch("open-files", { paths: ["/a"], source: "launch" })).toBe(true);
    expect(dispatch("listen-event", {})).toBe(false);
    stop();
    expect(dispatch("open-files", { paths: ["/b"], source: "launch" })).toBe(false);
    expect(seen).toEqual([{ paths: ["/a"], source: "launch" }]);
  });
});
