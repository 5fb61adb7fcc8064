import { beforeEach, describe, expect, it } from "vitest";
import { boxMask, setCells, type PaletteKey } from "../../document";
import type { SystemPictureService } from "../host/props";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { cellClipboard, copy } from "./clipboard";
import { claimPictures, paste } from "./paste";

const PICTURE = new File([new Uint8Array([137, 80, 78, 71])], "Pasted picture.png", { type: "image/png" });

/** A system clipboard whose answers the test gives by hand. */
function fakeClipboard(noteWritten: boolean) {
  const reads: ((file: File | null | "refused") => void)[] = [];
  const service: SystemPictureService & { notes: string[]; opened: File[] } = {
    notes: [],
    opened: [],
    noteAreaCopied: async (text) => {
      service.notes.push(text);
      return noteWritten;
    },
    readPicture: () => new Promise<File | null | "refused">((resolve) => reads.push(resolve)),
    openAsNewChart: (file) => void service.opened.push(file),
  };
  return { service, answer: (file: File | null | "refused") => reads.shift()!(file) };
}

/** A 12 × 8 cross-stitch chart with a 2 × 1 black area selected and copied. */
async function copied(noteWritten = true) {
  const clip = fakeClipboard(noteWritten);
  const h = editorHarness({ cols: 12, rows: 8, props: { systemPicture: clip.service } });
  setTool(h.ctl.core, "select");
  h.doc.execute(setCells([0, 1], 2 as PaletteKey));
  h.doc.setSelection(boxMask(0, 0, 1, 0, 12, 8));
  copy(h.ctl.core);
  await Promise.resolve();
  const menu = () =>
    (h.ctl.core.ui.contextMenu?.items ?? []).map((i) => [h.ctl.core.t(i.labelKey), i.disabledReasonKey === undefined]);
  return { ...h, core: h.ctl.core, clip, menu };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => cellClipboard.set({ cols: 0, rows: 0, cells: new Uint16Array(0), palette: [] }));

describe("the system clipboard", () => {
  it("copying puts a note of the area there, in the craft's words", async () => {
    const h = await copied();
    expect(h.clip.service.notes).toEqual(["Marrowlace chart area, 2 × 1 stitches"]);
    expect(cellClipboard.noted).toBe(true);
  });

  it("without a picture there, Paste pastes the copied area", async () => {
    const h = await copied();
    paste(h.core, { col: 4, row: 4 });
    h.clip.answer(null);
    await settle();
    expect(h.core.live.float).not.toBeNull();
    expect(h.core.ui.contextMenu).toBeNull();
  });

  it("a drawing there that was refused pastes nothing, not the older copied area", async () => {
    const h = await copied(false);
    paste(h.core, { col: 4, row: 4 });
    h.clip.answer("refused");
    await settle();
    expect(h.core.live.float).toBeNull();
    expect(h.core.ui.contextMenu).toBeNull();
  });

  it.each([
    ["the note reached it: the picture is newer, only the picture's choices", true, [] as string[]],
    ["the note failed: the copied area is offered first", false, ["Paste the area I copied"]],
  ])("with a picture there and %s", async (_, written, first) => {
    const h = await copied(written);
    paste(h.core);
    h.clip.answer(PICTURE);
    await settle();
    expect(h.menu()).toEqual([
      ...first.map((label) => [label, true]),
      ["Paste into this chart", true],
      ["Make a new chart from this picture", true],
      ["Add it here as a tracing photo", true],
    ]);
    expect(h.core.live.float).toBeNull();
  });

  it("the picture's choices run: into this chart at the cell asked for, a new chart from it, or the copied area", async () => {
    const h = await copied(false);
    paste(h.core, { col: 6, row: 2 });
    h.clip.answer(PICTURE);
    await settle();
    const items = h.core.ui.contextMenu!.items;
    items.find((i) => i.labelKey === "paste.choice.stitches")!.run!();
    expect(h.core.ui.pastePicture).toEqual({ file: PICTURE, at: { col: 6, row: 2 } });
    items.find((i) => i.labelKey === "paste.choice.newChart")!.run!();
    expect(h.clip.service.opened).toEqual([PICTURE]);
    items.find((i) => i.labelKey === "paste.choice.area")!.run!();
    expect(h.doc.pattern.cells[2 * 12 + 6]).toBe(2);
  });

  it("an answer that comes after another paste started is dropped", async () => {
    const h = await copied();
    paste(h.core);
    paste(h.core, { col: 8, row: 6 });
    h.clip.answer(PICTURE);
    h.clip.answer(null);
    await settle();
    expect(h.core.ui.contextMenu).toBeNull();
    expect(h.doc.pattern.cells[6 * 12 + 8]).toBe(2);
  });

  it("a later copy is not marked noted by an earlier copy's late answer", async () => {
    const h = await copied();
    let finish: (written: boolean) => void = () => undefined;
    h.clip.service.noteAreaCopied = () => new Promise((resolve) => (finish = resolve));
    copy(h.core);
    const slow = finish;
    copy(h.core);
    slow(true);
    await settle();
    expect(cellClipboard.noted).toBe(false);
  });
});

describe("pictures dropped while the editor is active", () => {
  it("are offered with the picture's choices alone, until the claim is released", async () => {
    const h = await copied(false);
    let claimed: ((file: File) => void) | null = null;
    h.clip.service.claim = (onPicture) => {
      claimed = onPicture;
      return () => (claimed = null);
    };
    const release = claimPictures(h.core);
    claimed!(PICTURE);
    expect(h.menu().map(([label]) => label)).toEqual([
      "Paste into this chart",
      "Make a new chart from this picture",
      "Add it here as a tracing photo",
    ]);
    release();
    expect(claimed).toBeNull();
  });
});
