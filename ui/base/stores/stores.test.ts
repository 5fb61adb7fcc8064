import { describe, expect, it } from "vitest";
import { ExternalStore } from "./external-store";
import { ListenerList } from "./listener-list";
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

describe("ListenerList", () => {
  type Listeners = ListenerList<() => void>;
  /** Tells a, b and c in turn; b does `during` to the list while it is told. */
  function twice(during: (list: Listeners, a: () => void, d: () => void) => void): string[][] {
    const list: Listeners = new ListenerList();
    const calls: string[] = [];
    const a = () => calls.push("a");
    const d = () => calls.push("d");
    let first = true;
    list.add(a);
    list.add(() => {
      calls.push("b");
      if (first) during(list, a, d);
      first = false;
    });
    list.add(() => calls.push("c"));
    const told: string[][] = [];
    for (let i = 0; i < 2; i++) {
      calls.length = 0;
      for (const listener of list.current) listener();
      told.push([...calls]);
    }
    return told;
  }

  it.each<[string, (list: Listeners, a: () => void, d: () => void) => void, string[], string[]]>([
    ["removing one already told", (list, a) => list.delete(a), ["a", "b", "c"], ["b", "c"]],
    ["adding a listener that is in already", (list, a) => list.add(a), ["a", "b", "c"], ["a", "b", "c"]],
    ["adding a new listener", (list, _a, d) => list.add(d), ["a", "b", "c"], ["a", "b", "c", "d"]],
    ["removing one not in", (list, _a, d) => list.delete(d), ["a", "b", "c"], ["a", "b", "c"]],
  ])("%s while the list is told changes only the next notification", (_name, during, first, second) => {
    expect(twice(during)).toEqual([first, second]);
  });

  it("a remover drops its own listener and keeps the others in the order they were added", () => {
    const list = new ListenerList<string>();
    const offA = list.add("a");
    list.add("b");
    list.add("c");
    offA();
    offA();
    expect(list.current).toEqual(["b", "c"]);
    expect(list.size).toBe(2);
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
