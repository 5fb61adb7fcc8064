import { describe, expect, it, vi } from "vitest";
import type { ListenGroup } from "../../base/services/types";
import { listenAdapter } from "./read-aloud-host";

/** A listening group whose start answers as told and hands the test its event callback. */
function group(answer: () => Promise<Awaited<ReturnType<ListenGroup["start"]>>>) {
  let send: (event: unknown) => void = () => undefined;
  const openSettings = vi.fn(async () => {
    throw new Error("no settings");
  });
  const service: ListenGroup = {
    available: async () => null,
    start: (_lang, _commands, onEvent) => {
      send = onEvent;
      return answer();
    },
    openSettings,
  };
  return { service, send: (event: unknown) => send(event), openSettings };
}

describe("the listening adapter", () => {
  it.each([
    ["noMic", "noMic"],
    ["micDenied", "micDenied"],
    ["Mic gone", "unavailable"],
    [new Error("boom"), "unavailable"],
  ])("a refusal %s is the failure %s", async (refusal, failure) => {
    const { service } = group(() => Promise.reject(refusal));
    await expect(listenAdapter(service).start("en-US", [], () => undefined)).rejects.toBe(failure);
  });

  it("passes on outcomes of the expected shape, offers flush only where the engine has it, and ignores settings failures", async () => {
    const stop = vi.fn(async () => undefined);
    const { service, send, openSettings } = group(async () => ({ engine: "pocketsphinx", stop }));
    const heard: unknown[] = [];
    const session = await listenAdapter(service).start("en-US", [], (outcome) => heard.push(outcome));
    expect(session.flush).toBeUndefined();
    for (const event of [
      { type: "heard", id: "next", phrase: "next", confidence: "high" },
      { type: "heard", id: "next", phrase: "next", confidence: "certain" },
      { type: "heard", id: 3, phrase: "next", confidence: "high" },
      { type: "missed" },
      { type: "ended", reason: "noMic" },
      { type: "ended", reason: "gone" },
      "missed",
      null,
    ])
      send(event);
    expect(heard).toEqual([
      { type: "heard", id: "next", phrase: "next", confidence: "high" },
      { type: "missed" },
      { type: "ended", reason: "noMic" },
      { type: "ended", reason: "unavailable" },
    ]);
    await session.stop();
    expect(stop).toHaveBeenCalledTimes(1);
    listenAdapter(service).openSettings("microphone");
    expect(openSettings).toHaveBeenCalledWith("microphone");

    const flush = vi.fn(async () => undefined);
    const flushing = group(async () => ({ engine: "vosk", flush, stop }));
    await (await listenAdapter(flushing.service).start("en-US", [], () => undefined)).flush?.();
    expect(flush).toHaveBeenCalledTimes(1);
  });
});
