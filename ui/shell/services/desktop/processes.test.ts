import { describe, expect, it } from "vitest";
import { desktopOver, fakeHost } from "../testing/desktop";

describe("desktop processes", () => {
  const owner = { pid: 4321, start: 99_000, boot: "b7e1c0de-boot" };

  it("tells this process and asks after a recorded owner with exactly its three fields", async () => {
    const host = fakeHost().reply("process_identity", owner).reply("process_running", false);
    const processes = (await desktopOver(host)).processes!;
    expect(await processes.self()).toEqual(owner);
    expect(await processes.running({ ...owner, extra: 1 } as typeof owner)).toBe(false);
    expect(host.callsOf("process_running").map((c) => c.args)).toEqual([owner]);
  });

  it("answers null where the system cannot tell, and rejects an answer of another shape", async () => {
    const host = fakeHost().reply("process_identity", null).reply("process_running", null);
    const processes = (await desktopOver(host)).processes!;
    expect(await processes.self()).toBeNull();
    expect(await processes.running(owner)).toBeNull();
    host.reply("process_identity", { pid: "4321" }).reply("process_running", "yes");
    await expect(processes.self()).rejects.toThrow();
    await expect(processes.running(owner)).rejects.toThrow();
  });
});
