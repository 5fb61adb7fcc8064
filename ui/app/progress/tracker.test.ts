import { describe, expect, it, vi } from "vitest";
import { faultyStorage } from "../../shell/stores/testing/storage";
import { ProgressStore } from "./store";
import { ProgressTracker } from "./tracker";
import type { ProgressSubject } from "./subject";

const subject: ProgressSubject = { kind: "pdf", key: "/p.pdf" };
const labels = { mark: "Mark", unmark: "Unmark", move: "Move", reset: "Reset" };

async function setup(total = 3) {
  const store = new ProgressStore(faultyStorage().storage);
  await store.load();
  let allowed = true;
  let time = 10;
  const onRefused = vi.fn();
  const onChange = vi.fn();
  const tracker = new ProgressTracker({
    store,
    subject,
    unit: "pages",
    total,
    name: "P",
    labels,
    canMark: () => allowed,
    onRefused,
    onChange,
    now: () => ++time,
  });
  return { store, tracker, onRefused, onChange, lock: (locked: boolean) => (allowed = !locked) };
}

describe("ProgressTracker", () => {
  it("builds on a mark stored from elsewhere instead of overwriting it", async () => {
    const { store, tracker, onChange } = await setup(5);
    tracker.mark(0, true);
    const phone = { ...store.get(subject)!, done: [0, 3], updatedAt: 50 };
    store.set(subject, phone, "P");
    tracker.refresh();
    expect(onChange).toHaveBeenLastCalledWith(phone);
    tracker.mark(1, true);
    expect(store.get(subject)?.done).toEqual([0, 1, 3]);
  });

  it("marking every page of a 3-page file completes it; undo and redo walk the marks and the store follows", async () => {
    const { store, tracker } = await setup();
    expect(tracker.next() && tracker.next() && tracker.next()).toBe(true);
    expect(tracker.percent).toBe(100);
    expect(store.get(subject)?.done).toEqual([0, 1, 2]);
    expect(tracker.undo()).toBe(true);
    expect(store.get(subject)?.done).toEqual([0, 1]);
    expect(tracker.canRedo).toBe(true);
    expect(tracker.redo()).toBe(true);
    expect(store.get(subject)?.done).toEqual([0, 1, 2]);
    tracker.undo();
    tracker.undo();
    tracker.mark(2, true);
    expect(tracker.canRedo).toBe(false);
    expect(tracker.current.done).toEqual([0, 2]);
  });

  it("while marking is locked every change and undo is refused and reported", async () => {
    const { tracker, onRefused, lock } = await setup();
    tracker.next();
    lock(true);
    expect([tracker.next(), tracker.reset(), tracker.undo(), tracker.mark(2, true)]).toEqual([
      false,
      false,
      false,
      false,
    ]);
    expect(onRefused).toHaveBeenCalledTimes(4);
    expect(tracker.current.done).toEqual([0]);
    expect(tracker.canUndo).toBe(true);
  });

  it("a frozen subject keeps the tracker's record and history", async () => {
    const { store, tracker } = await setup();
    tracker.next();
    const release = store.freezeMutations([subject]);
    expect(tracker.next()).toBe(false);
    expect(tracker.undo()).toBe(false);
    expect(tracker.current.done).toEqual([0]);
    release();
    expect(tracker.undo()).toBe(true);
    expect(store.get(subject)).toBeNull();
  });

  it("goTo moves without history; a change that changes nothing succeeds without an entry", async () => {
    const { tracker, onChange } = await setup(5);
    expect(tracker.goTo(3)).toBe(true);
    expect(tracker.at).toBe(3);
    expect(tracker.canUndo).toBe(false);
    expect(tracker.mark(1, false)).toBe(true);
    expect(tracker.canUndo).toBe(false);
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it("rebind stores the record under the new subject; retotal reports the clamped record", async () => {
    const { store, tracker, onChange } = await setup(5);
    tracker.mark(4, true);
    tracker.rebind({ kind: "pdf", key: "/new.pdf" }, "New");
    expect(store.get({ kind: "pdf", key: "/new.pdf" })?.done).toEqual([4]);
    tracker.retotal(3);
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ total: 3, done: [] }));
  });
});
