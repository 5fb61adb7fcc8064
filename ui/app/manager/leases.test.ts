import { describe, expect, it, vi } from "vitest";
import { lockFileName } from "../persistence/index";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const path = `${CHARTS}/rose.marrowlace`;
const lock = `locks/${lockFileName(path)}.json`;

async function openHeldElsewhere(h: Harness) {
  await h.files.write(path, await chartFile());
  h.storage.put(lock, JSON.stringify({ instanceId: "run-2", heartbeatAt: h.now() }));
  const id = (await h.manager.openPath(path))!;
  expect(h.manager.chart(id)!.readOnly).toBe("openElsewhere");
  return id;
}

describe("a chart another instance holds", () => {
  it("turns editable by itself once the lease is free, and says so", async () => {
    const h = managerHarness();
    await openHeldElsewhere(h);
    const from = h.storage.log.length;
    h.heartbeat(); // the other instance still holds it
    await vi.waitFor(() => expect(h.storage.log.slice(from)).toContainEqual({ op: "readText", name: lock }));
    expect(h.manager.activeChart!.readOnly).toBe("openElsewhere");

    h.storage.files.delete(lock); // the other instance closed it
    h.heartbeat();
    await vi.waitFor(() => expect(h.manager.activeChart).toMatchObject({ readOnly: null, notice: null }));
    expect(h.manager.activeChart!.doc!.readOnly).toBe(false);
    expect(h.locks.heldKeys()).toEqual([path]);
    expect(h.toasts()).toContain("“rose” is no longer open in another Marrowlace window. You can edit it here now.");
    expect(await h.manager.saveNow(h.manager.activeChart!.id)).toBe(true);
  });

  it.each([
    [
      "another instance holds it",
      (h: Harness) => openHeldElsewhere(h),
      "This chart is open in another Marrowlace window. Make changes there, or close it there to edit it here.",
    ],
    [
      "its lease could not be checked",
      async (h: Harness) => {
        await h.files.write(path, await chartFile());
        h.storage.failWhen((_op, name) => name.startsWith("locks/"));
        return (await h.manager.openPath(path))!;
      },
      "Marrowlace can't tell whether this chart is open in another window, so it is view-only for now.",
    ],
  ])("refuses a save with the reason when %s", async (_, open, message) => {
    const h = managerHarness();
    const id = await open(h);
    expect(await h.manager.saveNow(id)).toBe(false);
    expect(h.toasts()).toEqual([message]);
  });
});
