import { describe, expect, it, vi } from "vitest";
import { loadOnce } from "./index";

describe("loadOnce", () => {
  it("makes the value once for every load, and has it as current only once made", async () => {
    const make = vi.fn(async () => ({ made: true }));
    const once = loadOnce(make);
    expect(once.current).toBeNull();
    const [first, second] = await Promise.all([once.load(), once.load()]);
    expect(first).toBe(second);
    expect(once.current).toBe(first);
    expect(await once.load()).toBe(first);
    expect(make).toHaveBeenCalledTimes(1);
  });

  it("tries a failed make again at the next load, and keeps nothing of the failure", async () => {
    const make = vi.fn().mockRejectedValueOnce(new Error("chunk missing")).mockResolvedValueOnce("loaded");
    const once = loadOnce<string>(make);
    await expect(once.load()).rejects.toThrow("chunk missing");
    expect(once.current).toBeNull();
    expect(await once.load()).toBe("loaded");
    expect(make).toHaveBeenCalledTimes(2);
  });
});
