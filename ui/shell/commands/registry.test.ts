import { describe, expect, it, vi } from "vitest";
import { createCommandRegistry } from "./registry";
import type { CommandDefinition } from "./types";

const cmd = (id: string, extra: Partial<CommandDefinition> = {}): CommandDefinition => ({
  id,
  labelKey: `cmd.${id}`,
  run: () => {},
  ...extra,
});
const tick = () => new Promise<void>((done) => queueMicrotask(done));

describe("registration", () => {
  it("lets the last registration of an id win and uncovers the earlier one when it leaves", () => {
    const registry = createCommandRegistry();
    const first = cmd("file.save");
    const second = cmd("file.save");
    registry.register([first]);
    const firstSerial = registry.serialOf("file.save");
    const off = registry.register([second]);
    expect(registry.get("file.save")).toBe(second);
    expect(registry.serialOf("file.save")).toBeGreaterThan(firstSerial);
    off();
    expect(registry.get("file.save")).toBe(first);
    expect(registry.serialOf("file.save")).toBe(firstSerial);
    const version = registry.version;
    off();
    expect(registry.version).toBe(version);
    expect(registry.get("file.save")).toBe(first);
  });

  it("removes registrations by identity, not by position, and re-enters a vanished id at the end", () => {
    const registry = createCommandRegistry();
    const a1 = cmd("a");
    const offA1 = registry.register([a1]);
    registry.register([cmd("b")]);
    const a2 = cmd("a");
    const offA2 = registry.register([a2]);
    offA1();
    expect(registry.get("a")).toBe(a2);
    offA2();
    expect(registry.get("a")).toBeUndefined();
    registry.register([cmd("a")]);
    expect(registry.list().map((d) => d.id)).toEqual(["b", "a"]);
  });

  it("refuses a definition without id or label key with the id in JSON", () => {
    const registry = createCommandRegistry();
    expect(() => registry.register([{ id: "x", labelKey: "", run: () => {} }])).toThrow(
      'Command needs an id and a labelKey (got "x")',
    );
    expect(() => registry.register([{ labelKey: "k", run: () => {} } as unknown as CommandDefinition])).toThrow(
      "(got undefined)",
    );
  });

  it("hands out one frozen list per version", () => {
    const registry = createCommandRegistry();
    registry.register([cmd("a"), cmd("b")]);
    const list = registry.list();
    expect(Object.isFrozen(list)).toBe(true);
    expect(registry.list()).toBe(list);
    registry.register([cmd("c")]);
    expect(registry.list()).not.toBe(list);
  });
});

describe("notification", () => {
  it("coalesces ten state notifications in one task into one version step", async () => {
    const registry = createCommandRegistry();
    const listener = vi.fn();
    registry.subscribe(listener);
    for (let i = 0; i < 10; i++) registry.notifyStateChanged();
    expect(registry.version).toBe(0);
    await tick();
    expect(registry.version).toBe(1);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it("reports a throwing listener as registry.listener and still calls the others", () => {
    const onError = vi.fn();
    const registry = createCommandRegistry({ onError });
    const after = vi.fn();
    registry.subscribe(() => {
      throw new Error("boom");
    });
    registry.subscribe(after);
    registry.register([cmd("a")]);
    expect(onError).toHaveBeenCalledWith("registry.listener", expect.any(Error));
    expect(after).toHaveBeenCalledTimes(1);
  });
});

describe("execute", () => {
  it("answers false for an unknown id without a notification", async () => {
    const registry = createCommandRegistry();
    expect(await registry.execute("nope")).toBe(false);
    await tick();
    expect(registry.version).toBe(0);
  });

  it("does not run a disabled command, yet raises the version once afterwards", async () => {
    const registry = createCommandRegistry();
    const run = vi.fn();
    registry.register([cmd("a", { isEnabled: () => false, run })]);
    const before = registry.version;
    expect(await registry.execute("a")).toBe(false);
    await tick();
    expect(run).not.toHaveBeenCalled();
    expect(registry.version).toBe(before + 1);
  });

  it("calls the hooks, awaits run with the arguments and answers true", async () => {
    const registry = createCommandRegistry();
    const order: string[] = [];
    registry.beforeExecute(() => void order.push("hook"));
    registry.register([
      cmd("a", {
        run: async (args) => {
          await tick();
          order.push(`run ${JSON.stringify(args)}`);
        },
      }),
    ]);
    expect(await registry.execute("a", { n: 1 })).toBe(true);
    expect(order).toEqual(["hook", 'run {"n":1}']);
  });

  it("answers false without running when a hook vetoes", async () => {
    const registry = createCommandRegistry();
    const run = vi.fn();
    registry.register([cmd("a", { run })]);
    const off = registry.beforeExecute(() => false);
    expect(await registry.execute("a")).toBe(false);
    off();
    expect(await registry.execute("a")).toBe(true);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      "a throwing run",
      {
        run: () => {
          throw new Error("x");
        },
      },
    ],
    ["a rejected run", { run: () => Promise.reject(new Error("x")) }],
    [
      "a throwing enabled rule",
      {
        isEnabled: () => {
          throw new Error("x");
        },
      },
    ],
  ] as const)("reports %s through onError and answers false", async (_name, extra) => {
    const onError = vi.fn();
    const registry = createCommandRegistry({ onError });
    registry.register([cmd("chart.flip", extra as Partial<CommandDefinition>)]);
    expect(await registry.execute("chart.flip")).toBe(false);
    expect(onError).toHaveBeenCalledWith("chart.flip", expect.any(Error));
    expect(await registry.execute("nope")).toBe(false);
  });
});
