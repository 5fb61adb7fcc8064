import { describe, expect, it } from "vitest";
import { ExternalStore } from "./external-store";
import { WriteChain } from "./write-chain";

describe("ExternalStore", () => {
  it("notifies only when the state object is replaced", () => {
    const state = { n: 1 };
    const store = new ExternalStore(state);
    let count = 0;
    store.subscribe(() => count++);
    store.setState(state);
    expect(count).toBe(0);
    store.setState({ n: 1 });
    expect(count).toBe(1);
  });

  it("calls listeners in subscription order over the set as it was when the notification began", () => {
    const store = new ExternalStore(0);
    const calls: string[] = [];
    let removeB = () => {};
    store.subscribe(() => {
      calls.push("a");
      removeB();
      store.subscribe(() => calls.push("late"));
    });
    removeB = store.subscribe(() => calls.push("b"));
    store.setState(1);
    expect(calls).toEqual(["a", "b"]);
    calls.length = 0;
    store.setState(2);
    expect(calls).toEqual(["a", "late"]);
  });

  it("a remover drops only its own subscription, even of the same function", () => {
    const store = new ExternalStore(0);
    let calls = 0;
    const listener = () => calls++;
    const first = store.subscribe(listener);
    store.subscribe(listener);
    first();
    store.setState(1);
    expect(calls).toBe(1);
  });
});

describe("WriteChain", () => {
  it("runs tasks one after another, in order, and goes on after a failure", async () => {
    const chain = new WriteChain();
    const events: string[] = [];
    let release = () => {};
    const gate = new Promise<void>((settle) => (release = settle));
    const first = chain.run(async () => {
      events.push("first start");
      await gate;
      events.push("first end");
      throw new Error("disk full");
    });
    const second = chain.run(async () => {
      events.push("second");
      return 2;
    });
    const idle = chain.idle();
    await Promise.resolve();
    expect(events).toEqual(["first start"]);
    release();
    await expect(first).rejects.toThrow("disk full");
    await expect(second).resolves.toBe(2);
    await expect(idle).resolves.toBeUndefined();
    expect(events).toEqual(["first start", "first end", "second"]);
  });
});
