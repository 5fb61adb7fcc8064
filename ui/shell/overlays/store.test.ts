import { describe, expect, it, vi } from "vitest";
import { OverlayStore } from "./store";

const kinds = (store: OverlayStore) => store.getSnapshot().dialogs.map((d) => d.kind);

describe("dialogs", () => {
  it("keeps one dialog per kind and brings a reopened kind to the top", () => {
    const store = new OverlayStore();
    store.openDialog({ kind: "about" });
    store.openDialog({ kind: "settings" });
    expect(kinds(store)).toEqual(["about", "settings"]);
    store.openDialog({ kind: "about" });
    expect(kinds(store)).toEqual(["settings", "about"]);
    store.closeDialog("settings");
    expect(kinds(store)).toEqual(["about"]);
  });

  it("closes the context menu and the palette when a dialog opens", () => {
    const store = new OverlayStore();
    store.setPalette(true);
    store.showContextMenu({ x: 1, y: 2, entries: [], label: "Cells" });
    store.openDialog({ kind: "shortcuts" });
    expect(store.getSnapshot()).toMatchObject({ palette: false, contextMenu: null });
  });

  it("settles a question with its answer, closing its dialog", async () => {
    const store = new OverlayStore();
    const answer = store.confirmSaveChanges([{ id: "t1", name: "Owl", isNew: false }]);
    const [request] = store.getSnapshot().dialogs;
    if (request.kind !== "saveChanges") throw new Error("expected the save-changes question");
    request.resolve("discard");
    expect(await answer).toBe("discard");
    expect(kinds(store)).toEqual([]);
  });

  it.each([
    ["replaced by a second question of its kind", (s: OverlayStore) => void s.confirmCloseUnsaved("Second")],
    ["closed without an answer", (s: OverlayStore) => s.closeDialog("closeUnsaved")],
  ])("settles a question as cancel when its dialog is %s", async (_name, leave) => {
    const store = new OverlayStore();
    const first = store.confirmCloseUnsaved("First");
    const request = store.getSnapshot().dialogs[0];
    leave(store);
    expect(await first).toBe("cancel");
    if (request.kind === "closeUnsaved") request.resolve("close");
    expect(await first).toBe("cancel");
  });

  it("a late answer of a replaced question does not close its successor", async () => {
    const store = new OverlayStore();
    void store.askChartOrPicture("a.png");
    const old = store.getSnapshot().dialogs[0];
    const second = store.askChartOrPicture("b.png");
    if (old.kind === "chartPhotoQuestion") old.resolve("chart");
    expect(kinds(store)).toEqual(["chartPhotoQuestion"]);
    const current = store.getSnapshot().dialogs[0];
    if (current.kind === "chartPhotoQuestion") current.resolve("picture");
    expect(await second).toBe("picture");
  });
});

describe("toasts, announcements and one-shot requests", () => {
  it("keeps the newest four toasts, oldest first", () => {
    const store = new OverlayStore();
    const ids = [1, 2, 3, 4, 5, 6].map((n) => store.showToast({ message: `toast ${n}` }));
    expect(store.getSnapshot().toasts.map((t) => t.message)).toEqual(["toast 3", "toast 4", "toast 5", "toast 6"]);
    store.dismissToast(ids[2]);
    expect(store.getSnapshot().toasts[0].message).toBe("toast 4");
  });

  it("announces the same text twice under two ids", () => {
    const store = new OverlayStore();
    store.announce("Saved");
    const first = store.getSnapshot().announcement;
    store.announce("Saved");
    expect(store.getSnapshot().announcement?.text).toBe("Saved");
    expect(store.getSnapshot().announcement?.id).not.toBe(first?.id);
  });

  it("clears a canvas focus request only for its own sequence number and notifies only on change", () => {
    const store = new OverlayStore();
    const listener = vi.fn();
    store.subscribe(listener);
    store.focusChart("tab-1");
    const seq = store.getSnapshot().canvasFocus!.seq;
    store.consumeCanvasFocus(seq + 1);
    expect(store.getSnapshot().canvasFocus).not.toBeNull();
    store.consumeCanvasFocus(seq);
    expect(store.getSnapshot().canvasFocus).toBeNull();
    store.setPalette(false);
    store.closeContextMenu();
    store.setRenaming(null);
    expect(listener).toHaveBeenCalledTimes(2);
  });
});
