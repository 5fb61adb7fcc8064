import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../persistence/testing/memory-storage";
import { RecentsStore } from "../persistence";
import { newProgress, setDone } from "./record";
import { ProgressStore } from "./store";
import { copyProgressToRecents } from "./recents-link";

describe("progress in the recent charts", () => {
  it("copies each chart's done fraction into its recent entry when the store changes, and nothing for PDFs or unknown paths", async () => {
    const storage = new MemoryStorage(() => 0);
    const recents = new RecentsStore(storage);
    await recents.load();
    recents.touch({ path: "/a.marrowlace", name: "A", craft: "c2c", cols: 4, rows: 4 });
    const progress = new ProgressStore(storage);
    await progress.load();
    const unlink = copyProgressToRecents(progress, recents);
    const quarter = setDone(newProgress("rows", 4, 1), 0, true, 2);
    progress.set({ kind: "chart", key: "/a.marrowlace" }, quarter, "A");
    progress.set({ kind: "chart", key: "/elsewhere.marrowlace" }, quarter, "B");
    progress.set({ kind: "pdf", key: "/a.marrowlace" }, { ...quarter, done: [0, 1, 2, 3], updatedAt: 3 }, "P");
    expect(recents.list().map((e) => [e.path, e.progress])).toEqual([["/a.marrowlace", 0.25]]);
    unlink();
    progress.set({ kind: "chart", key: "/a.marrowlace" }, { ...quarter, done: [0, 1], updatedAt: 4 }, "A");
    expect(recents.list()[0]?.progress).toBe(0.25);
  });
});
