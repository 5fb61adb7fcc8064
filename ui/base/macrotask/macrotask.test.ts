import { afterEach, describe, expect, it, vi } from "vitest";
import { nextMacrotaskOrTimer } from ".";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** A message channel whose messages are never delivered, as a worker's can wait on a busy page; it records being closed. */
class StalledChannel {
  static closed = 0;
  readonly port1 = { onmessage: null, close: () => void StalledChannel.closed++ };
  readonly port2 = { postMessage: () => undefined };
}

describe("the next macrotask by channel or timer", () => {
  it.each([
    [
      "the timer, when the channel's message is held up, closing the channel",
      () => vi.stubGlobal("MessageChannel", StalledChannel),
      () => expect(StalledChannel.closed).toBe(1),
    ],
    [
      "the channel, when timers do not run, clearing the timer",
      () => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }),
      () => expect(vi.getTimerCount()).toBe(0),
    ],
  ])("comes by %s", async (_, hold, cleaned) => {
    StalledChannel.closed = 0;
    hold();
    await nextMacrotaskOrTimer();
    cleaned();
  });
});
