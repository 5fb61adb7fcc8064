import { afterEach, describe, expect, it, vi } from "vitest";
import {
  CoreError,
  setCells,
  setMeta,
  type ChartDocument,
  type DocumentCommand,
  type PaletteKey,
} from "../../document";
import type { CanvasDraft, FloatingBlock, ToolSession } from "../core/live-work";
import { gestureSinkOf } from "../controller/gesture-sink";
import { editorHarness } from "../testing/harness";

const paint = (index: number, key = 1): DocumentCommand => setCells([index], key as PaletteKey);

/** A stroke that writes live inside an inner transaction, as paint sessions do. */
function liveStroke(doc: ChartDocument, log: string[]): ToolSession {
  doc.beginTransaction("Draw", "draw");
  doc.execute(paint(0, 2));
  return {
    flush: () => {},
    end: () => {
      log.push("stroke ended");
      doc.commit();
    },
    cancel: () => {
      log.push("stroke cancelled");
      doc.cancel();
    },
  };
}

function floatingPiece(log: string[], moves: number): FloatingBlock {
  let left = moves;
  return {
    kind: "piece",
    undoStep: () => {
      if (left === 0) return false;
      left--;
      log.push("piece stepped back");
      return true;
    },
    commit: () => log.push("piece placed"),
    cancel: () => log.push("float cancelled"),
  };
}

function textDraft(log: string[], steps: number): CanvasDraft {
  let left = steps;
  return {
    kind: "text",
    hasWords: true,
    textSteps: {
      get canUndo() {
        return left > 0;
      },
      canRedo: false,
      undo: () => {
        left--;
        log.push("text box stepped back");
      },
      redo: () => {},
    },
    commit: () => log.push("text placed"),
    cancel: () => log.push("text dropped"),
  };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("refusals", () => {
  it.each([
    [
      "the host's read-only message",
      { props: { readOnly: true, readOnlyMessage: "Opened in another window." } },
      "Opened in another window.",
      false,
    ],
    ["the host's read-only flag", { props: { readOnly: true } }, "This chart is read-only. Update to edit it.", false],
    ["the document's read-only flag", { docReadOnly: true }, "This chart is read-only. Update to edit it.", false],
    ["tracking a crochet chart", { craft: "graphghan" as const }, "Track progress is on — leave it to edit", true],
  ])("%s refuses every edit with its toast and changes nothing", (_, options, text, undoExplains) => {
    const h = editorHarness(options);
    h.ctl.store.set({ progressOpen: true });
    const before = h.doc.pattern.cells.slice();
    expect(h.ctl.perform(paint(0), "Drew")).toBe(false);
    expect(h.ctl.run("Filled", "fill", () => h.doc.execute(paint(1)))).toBe(false);
    h.ctl.undo();
    expect(h.toastTexts()).toEqual([text, text, ...(undoExplains ? [text] : [])]);
    expect(h.doc.pattern.cells).toEqual(before);
    expect(h.doc.history.entries).toHaveLength(0);
  });

  it("lets instruction settings through the tracking lock, and does not lock cross stitch", () => {
    const crochet = editorHarness({ craft: "graphghan" });
    crochet.ctl.store.set({ progressOpen: true });
    expect(crochet.ctl.perform(setMeta({ notes: "Row 4 done" }), "Changed notes", { allowWhileTracking: true })).toBe(
      true,
    );
    expect(crochet.ctl.editBlockedReasonKey()).toBe("cp.disabled.tracking");

    const stitch = editorHarness({ craft: "crossStitch" });
    stitch.ctl.store.set({ progressOpen: true });
    expect(stitch.ctl.perform(paint(0), "Drew")).toBe(true);
    expect(stitch.toasts).toHaveLength(0);
  });

  it("shows the lock's notice once per tracking period when cells are tapped", () => {
    const h = editorHarness({ craft: "tapestry" });
    const taps: unknown[] = [];
    h.ctl.core.live.onTrackTap = (cell) => taps.push(cell);
    h.ctl.store.set({ progressOpen: true });
    h.ctl.settleForTracking();
    h.ctl.trackTap({ col: 1, row: 1 });
    h.ctl.trackTap({ col: 2, row: 1 });
    expect(taps).toEqual([
      { col: 1, row: 1 },
      { col: 2, row: 1 },
    ]);
    expect(h.ctl.ui.cursor).toEqual({ col: 2, row: 1 });
    expect(h.toastTexts()).toEqual(["Track progress is on — leave it to edit"]);
  });

  it("turns layer refusals into notices and lets other errors through", () => {
    const h = editorHarness();
    const refusing = (error: Error): DocumentCommand => ({
      type: "x",
      label: "x",
      apply: () => {
        throw error;
      },
    });
    expect(
      h.ctl.perform(refusing(new CoreError("LAYER_OPERATION", "no", { reason: "belowLocked", name: "Sky" })), "Merged"),
    ).toBe(false);
    expect(h.ctl.perform(refusing(new CoreError("LAYER_OPERATION", "no", { reason: "strange" })), "Merged")).toBe(
      false,
    );
    expect(
      h.ctl.perform(
        refusing(new CoreError("LAYER_NOT_PAINTABLE", "no", { reason: "hidden", layerName: "Sky" })),
        "Drew",
      ),
    ).toBe(false);
    expect(h.toastTexts()).toEqual([
      "Sky is locked.",
      "That can’t be done to this layer.",
      "Sky is hidden, so you can’t see what you’d draw.",
    ]);
    expect(() => h.ctl.perform(refusing(new CoreError("INVALID_ARGUMENT", "bad")), "Drew")).toThrow("bad");
  });
});

describe("run and perform", () => {
  it("cancels the transaction of a throwing body before the error goes on", () => {
    const h = editorHarness();
    expect(() =>
      h.ctl.run("Filled", "fill", () => {
        h.doc.execute(paint(3));
        throw new Error("broken");
      }),
    ).toThrow("broken");
    expect(h.doc.inTransaction).toBe(false);
    expect(h.doc.pattern.cells[3]).toBe(0);
  });

  it("commits a floating block first, or with the body as one entry when asked to keep it", () => {
    const h = editorHarness();
    const log: string[] = [];
    h.ctl.core.setFloat({ kind: "block", commit: () => log.push("placed"), cancel: () => log.push("cancelled") });
    h.ctl.run("Filled", "fill", () => h.doc.execute(paint(1)));
    expect(log).toEqual(["placed"]);

    h.ctl.core.setFloat({
      kind: "block",
      commit: () => {
        log.push("placed with body");
        h.doc.execute(paint(2));
      },
      cancel: () => {},
    });
    expect(h.ctl.run("Recoloured", "recolor", () => h.doc.execute(paint(5, 2)), { settleFloatAfter: true })).toBe(true);
    expect(log).toEqual(["placed", "placed with body"]);
    expect(h.doc.history.entries.map((e) => e.label)).toEqual(["Filled", "Recoloured"]);
  });

  it("merges runs of one merge key until the tool changes", () => {
    const h = editorHarness();
    h.ctl.perform(setMeta({ notes: "a" }), "Changed notes", { mergeKey: "notes" });
    h.ctl.perform(setMeta({ notes: "ab" }), "Changed notes", { mergeKey: "notes" });
    expect(h.doc.history.entries).toHaveLength(1);
    h.ctl.store.set({ tool: "fill" });
    h.ctl.perform(setMeta({ notes: "abc" }), "Changed notes", { mergeKey: "notes" });
    expect(h.doc.history.entries).toHaveLength(2);
  });
});

describe("undo routing", () => {
  it("undoes the stroke, then the floating piece, the text box, the deleted block, and only then the history", () => {
    const h = editorHarness();
    const log: string[] = [];
    h.ctl.perform(paint(9), "Drew");
    // Stands for a block deleted just now, whatever the steps before it did to the revision.
    h.ctl.core.live.deletedFloat = {
      get revision() {
        return h.doc.revision;
      },
      restore: () => log.push("deleted block back"),
    };
    h.ctl.core.live.draft = textDraft(log, 1);
    h.ctl.core.live.float = floatingPiece(log, 1);
    h.ctl.core.live.session = liveStroke(h.doc, log);
    expect(h.ctl.canUndo()).toBe(true);

    const steps: string[][] = [];
    for (let i = 0; i < 6; i++) {
      h.ctl.undo();
      steps.push(log.splice(0));
    }
    expect(steps).toEqual([
      ["stroke cancelled"],
      ["piece stepped back"],
      ["float cancelled"],
      ["text box stepped back"],
      ["deleted block back"],
      [],
    ]);
    expect(h.doc.pattern.cells[0]).toBe(0);
    expect(h.doc.pattern.cells[9]).toBe(0);
    expect(h.doc.history.position).toBe(0);
  });

  it("leaves the history as it was when undo withdraws a stroke, and redo waits while one runs", () => {
    const h = editorHarness();
    h.ctl.perform(paint(4), "Drew");
    h.ctl.undo();
    h.ctl.core.live.session = liveStroke(h.doc, []);
    h.ctl.redo();
    expect(h.doc.history.position).toBe(0);
    h.ctl.undo();
    expect(h.doc.history.position).toBe(0);
    expect(h.doc.history.entries).toHaveLength(1);
    h.ctl.redo();
    expect(h.doc.pattern.cells[4]).toBe(1);
  });

  it("skips a deleted block once the document moved on", () => {
    const h = editorHarness();
    const log: string[] = [];
    h.ctl.core.live.deletedFloat = { revision: h.doc.revision, restore: () => log.push("back") };
    h.ctl.perform(paint(1), "Drew");
    h.ctl.undo();
    expect(log).toEqual([]);
    expect(h.doc.pattern.cells[1]).toBe(0);
  });

  it("uses the progress history while the tracking lock is on", () => {
    const h = editorHarness({ craft: "c2c" });
    const log: string[] = [];
    h.ctl.core.live.progressHistory = {
      canUndo: true,
      canRedo: false,
      undo: () => log.push("progress undo"),
      redo: () => log.push("progress redo"),
    };
    h.ctl.store.set({ progressOpen: true });
    h.ctl.undo();
    h.ctl.redo();
    expect(log).toEqual(["progress undo", "progress redo"]);
    expect([h.ctl.canUndo(), h.ctl.canRedo()]).toEqual([true, false]);
  });

  it("undoes on two fingers and redoes on three", () => {
    const h = editorHarness();
    h.ctl.perform(paint(2), "Drew");
    gestureSinkOf(h.ctl.core).multiTap(2);
    expect(h.doc.pattern.cells[2]).toBe(0);
    gestureSinkOf(h.ctl.core).multiTap(3);
    expect(h.doc.pattern.cells[2]).toBe(1);
  });
});

describe("Escape", () => {
  it("closes the menu, the stroke, the draft, the float, the highlight, the picker, the selection and the colour panel, in that order", () => {
    const h = editorHarness();
    const log: string[] = [];
    h.doc.setSelection({ col: 0, row: 0, cols: 2, rows: 2, mask: new Uint8Array([1, 1, 1, 1]) });
    h.ctl.store.set({
      colorOpenKey: 1,
      tool: "pick",
      toolBeforePick: "fill",
      highlightKey: 2,
      contextMenu: { x: 1, y: 1, items: [] },
    });
    h.ctl.core.setFloat({ kind: "block", commit: () => {}, cancel: () => log.push("float cancelled") });
    h.ctl.core.setDraft({
      kind: "text",
      hasWords: false,
      commit: () => log.push("text placed"),
      cancel: () => log.push("text dropped"),
    });
    h.ctl.core.live.session = liveStroke(h.doc, log);

    const names: (string | undefined)[] = [];
    for (let i = 0; i < 9; i++) names.push(h.ctl.escape());
    expect(names).toEqual([
      "contextMenu",
      "session",
      "draft",
      "float",
      "highlight",
      "pick",
      "selection",
      "colorPanel",
      undefined,
    ]);
    expect(log).toEqual(["stroke cancelled", "text dropped", "float cancelled"]);
    expect(h.ctl.ui.tool).toBe("fill");
    expect(h.doc.selection).toBeUndefined();
  });

  it("turns a highlight off before it deselects", () => {
    const h = editorHarness();
    h.doc.setSelection({ col: 0, row: 0, cols: 1, rows: 1, mask: new Uint8Array([1]) });
    h.ctl.store.set({ highlightKey: 1 });
    h.ctl.escape();
    expect([h.ctl.ui.highlightKey, h.doc.selection !== undefined]).toEqual([null, true]);
    h.ctl.escape();
    expect(h.doc.selection).toBeUndefined();
  });
});

describe("the editor's own toasts", () => {
  it("shows one at a time, closes it after 5 s (8 s with an action) and ignores a stale dismissal", () => {
    vi.useFakeTimers();
    const h = editorHarness({ hostToasts: false });
    h.ctl.toast("First");
    h.ctl.undoToast("Cleared 4 stitches");
    const shown = h.ctl.ui.toast!;
    expect(shown).toMatchObject({ id: 2, message: "Cleared 4 stitches", action: { label: "Undo" } });
    h.ctl.dismissToast(1);
    expect(h.ctl.ui.toast).toBe(shown);
    vi.advanceTimersByTime(7999);
    expect(h.ctl.ui.toast).toBe(shown);
    vi.advanceTimersByTime(1);
    expect(h.ctl.ui.toast).toBeNull();
    h.ctl.toast("Plain");
    vi.advanceTimersByTime(5000);
    expect(h.ctl.ui.toast).toBeNull();
  });
});
