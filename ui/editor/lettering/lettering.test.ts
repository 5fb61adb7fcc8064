import { describe, expect, it } from "vitest";
import {
  createPattern,
  setCells,
  type PaletteKey,
  layerCells,
  listLayers,
  readPatternJson,
  textOf,
  updateTextLayer,
  writePatternJson,
} from "../../document";
import { builtinFont, carryFontCommand, FontLoader, readStitchAlphabet, readStitchAlphabets } from "../../fonts";
import { builtinFileBytes } from "../../fonts/testing/builtin-files";
import { DEFAULT_LETTERING_SETTINGS } from "../../fonts";
import { createCommandRegistry } from "../../shell/commands";
import { registerEditorCommands } from "../commands/register";
import { buildEditorCommands } from "../commands/table";
import type { EditorCore } from "../core/core";
import { editorHarness, type HarnessOptions } from "../testing/harness";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { centerDraft, moveDraft, setTextAngle, updateTextSpec } from "./draft";
import { chooseTextTool, editTextLayer, letteringCellsInScope, letteringMask } from "./open";
import { chartTools } from "../chart-tools";
import { answerDeleteText, cancelDraft, commitDraft, requestDeleteTextConfirm } from "./place";
import { letteringOf } from "./state";
import { createObjectRasterizer } from "../../lettering";
import { FakeObjectsWorker } from "../../lettering/testing/objects-worker";
import { draftCellGroups } from "./overlay";
import { readableRows } from "./placeholders";
import { cellClipboard } from "../selection/clipboard";

const TINY = "vq.tiny-sans";
const ARCHIVO = "google:archivoblack";

/** The application's font loader over the shipped files of the built-in fonts. */
const builtinLoader = () =>
  new FontLoader(
    {
      builtinFont,
      builtin: async (entry) => ({
        regular: builtinFileBytes(entry.id, "regular")!,
        bold: builtinFileBytes(entry.id, "bold") ?? null,
      }),
    },
    () => undefined,
  );

function textEditor(options: HarnessOptions = {}) {
  const registry = createCommandRegistry();
  const fonts = builtinLoader();
  const h = editorHarness({
    cols: 60,
    rows: 40,
    ...options,
    props: { commands: registry, lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS }, ...options.props },
  });
  registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
  const core = h.ctl.core;
  const draft = () => letteringOf(core).draft;
  const textLayers = () => listLayers(core.pattern).filter((l) => l.kind === "text");
  /** The text tool at a cell, with words typed. */
  const type = (words: string, at = { col: 2, row: 2 }) => {
    chooseTextTool(core, at);
    updateTextSpec(core, { text: words });
  };
  return { ...h, registry, core, draft, textLayers, type, fonts };
}

describe("a text draft", () => {
  it("becomes a text layer named from its words: Hello in Sampler Block is 29 × 6 cells, one undo step", async () => {
    const { core, registry, draft, textLayers, type, doc } = textEditor();
    type("Hello\nworld");
    expect(draft()).toMatchObject({ col: 2, stamp: { cols: expect.any(Number) } });
    expect(await registry.execute("text.place")).not.toBe(false);
    const [layer] = textLayers();
    expect(layer.name).toBe("Hello");
    const text = textOf(core.pattern, layer.id)!;
    expect(text.font).toEqual({ id: "vq.sampler-block", source: "marrowlace", family: "Sampler Block" });
    expect(text.settings).not.toHaveProperty("angle");
    expect(text.settings).not.toHaveProperty("italic");
    expect(doc.history.entries.at(-1)?.label).toBe("Added text");
    expect(draft()).toBeNull();
    expect(core.ui.textSpec).toMatchObject({ text: "", layerId: null });
    doc.undo();
    expect(textLayers()).toEqual([]);

    type("Hello");
    expect(draft()!.stamp).toMatchObject({ cols: 29, rows: 6 });
  });

  it("in the chart's own alphabet is placed in one step, named as the user's, and its undo keeps the alphabet", () => {
    const mine = readStitchAlphabet({
      id: "mine",
      name: "Mine",
      height: 3,
      glyphs: { H: { width: 3, rows: ["#.#", "###", "#.#"] }, I: { width: 1, rows: ["#", "#", "#"] } },
    })!;
    const { core, type, textLayers, doc } = textEditor();
    doc.execute(carryFontCommand(mine));
    const steps = doc.history.entries.length;
    type("HI");
    updateTextSpec(core, { alphabetId: "mine", sizeRows: 3 });
    expect(commitDraft(core)).toBe(true);
    expect(doc.history.entries.length).toBe(steps + 1);
    expect(textOf(core.pattern, textLayers()[0].id)!.font).toEqual({ id: "mine", source: "yours", family: "Mine" });
    doc.undo();
    expect(textLayers()).toEqual([]);
    expect(readStitchAlphabets(core.pattern).map((a) => a.id)).toEqual(["mine"]);
  });

  it("tells the overlays over the canvas when it moves, so its turn knob goes with it", () => {
    const { core, type, runFrames } = textEditor();
    type("Hello");
    runFrames();
    const before = core.view.revision;
    moveDraft(core, 20, 12);
    runFrames();
    expect(core.view.revision).toBeGreaterThan(before);
  });

  it("keeps at least one cell on the chart however far it is moved", () => {
    const { core, draft } = textEditor();
    chooseTextTool(core, { col: 0, row: 0 });
    updateTextSpec(core, { alphabetId: TINY, sizeRows: 5, text: "A" });
    expect(draft()!.stamp.rows).toBeLessThanOrEqual(5);
    moveDraft(core, 500, 500);
    expect(draft()).toMatchObject({ col: 59, row: 39 });
    moveDraft(core, -500, -500);
    const d = draft()!;
    expect([d.col + d.stamp.cols - 1, d.row + d.stamp.rows - 1]).toEqual([0, 0]);
  });

  it("waits for an outline font, saying so, and starts when it arrives", async () => {
    const { core, draft, fonts } = textEditor();
    chooseTextTool(core, { col: 10, row: 10 });
    updateTextSpec(core, { text: "Hi", alphabetId: ARCHIVO, sizeRows: 12 });
    expect(core.ui.fontLoading).toBe(ARCHIVO);
    expect(draft()!.spec.alphabetId).not.toBe(ARCHIVO);
    await fonts.load(ARCHIVO);
    expect(core.ui.fontLoading).toBeNull();
    expect(draft()!.spec.alphabetId).toBe(ARCHIVO);
    expect(draft()!.stamp.rows).toBeGreaterThanOrEqual(12);
  });

  it("on staggered rows changes its cells when moved one row and not when moved two", async () => {
    const base = createPattern({ craft: "crossStitch", cols: 60, rows: 40 });
    const { core, draft, fonts } = textEditor({ pattern: { ...base, grid: { ...base.grid, offset: "rows" } } });
    await fonts.load(ARCHIVO);
    chooseTextTool(core, { col: 10, row: 10 });
    updateTextSpec(core, { text: "SOX", alphabetId: ARCHIVO, sizeRows: 12 });
    const before = draft()!.stamp.cells;
    moveDraft(core, draft()!.col, draft()!.row - 2);
    expect(draft()!.stamp.cells).toEqual(before);
    moveDraft(core, draft()!.col, draft()!.row - 1);
    expect(draft()!.stamp.cells).not.toEqual(before);
  });

  it.each([
    [135, { quarterTurns: 0, angle: 135 }],
    [180, { quarterTurns: 2, angle: 0 }],
    [270, { quarterTurns: 3, angle: 0 }],
    [-90, { quarterTurns: 3, angle: 0 }],
    [200, { quarterTurns: 0, angle: -160 }],
    [360, { quarterTurns: 0, angle: 0 }],
  ])("turned from a quarter turn to %i° stores %o", (degrees, stored) => {
    const { core, type } = textEditor();
    type("Hi");
    setTextAngle(core, 90);
    setTextAngle(core, degrees);
    expect(core.ui.textSpec).toMatchObject(stored);
  });

  it("keeps its centre where it was while it turns", () => {
    const { core, type, draft } = textEditor();
    type("HELLO", { col: 20, row: 10 });
    const centre = (d = draft()!) => [Math.round(d.col + d.stamp.cols / 2), Math.round(d.row + d.stamp.rows / 2)];
    const before = centre();
    setTextAngle(core, 90);
    expect(centre()).toEqual(before);
  });

  it("snaps a stitch alphabet's size to its height: Tiny Sans at 12 draws at 10", () => {
    const { core, type } = textEditor();
    type("A");
    updateTextSpec(core, { alphabetId: ARCHIVO, sizeRows: 12 });
    updateTextSpec(core, { alphabetId: TINY });
    expect(core.ui.textSpec.sizeRows).toBe(10);
    updateTextSpec(core, { sizeRows: 13 });
    expect(core.ui.textSpec.sizeRows).toBe(15);
  });

  it("centres across, and across and down", () => {
    const { core, type, draft } = textEditor();
    type("Hello");
    centerDraft(core, false);
    expect(draft()).toMatchObject({ col: Math.floor((60 - 29) / 2), row: 2 });
    centerDraft(core, true);
    expect(draft()).toMatchObject({ row: Math.floor((40 - 6) / 2) });
  });

  it("steps its settings back and forward in the text box, not in the chart's history", async () => {
    const { core, registry, type, doc } = textEditor();
    type("Hello");
    updateTextSpec(core, { sizeRows: 14 });
    const entries = doc.history.entries.length;
    await registry.execute("edit.undo");
    expect(core.ui.textSpec).toMatchObject({ sizeRows: 7, text: "Hello" });
    await registry.execute("edit.redo");
    expect(core.ui.textSpec.sizeRows).toBe(14);
    expect(doc.history.entries.length).toBe(entries);
  });

  it("takes a turn back and forward with one press each", async () => {
    const { core, registry, type } = textEditor();
    type("Hello");
    setTextAngle(core, 90);
    await registry.execute("edit.undo");
    expect(core.ui.textSpec.quarterTurns).toBe(0);
    await registry.execute("edit.redo");
    expect(core.ui.textSpec.quarterTurns).toBe(1);
  });

  it.each([
    ["the words", (core: EditorCore) => updateTextSpec(core, { text: "Hello there" })],
    ["the size", (core: EditorCore) => updateTextSpec(core, { sizeRows: 14 })],
    ["the angle", (core: EditorCore) => setTextAngle(core, 90)],
  ])("changed in %s, drops a chart step undone while it was open, so Redo cannot bring it back", async (_, change) => {
    const { core, registry, type, doc } = textEditor();
    doc.execute(setCells([0], 1 as PaletteKey));
    type("Hello");
    await registry.execute("edit.undo");
    expect(doc.canRedo).toBe(true);
    change(core);
    expect(doc.canRedo).toBe(false);
    await registry.execute("edit.redo");
    expect(doc.pattern.cells[0]).toBe(0);
  });
});

describe("placing and cancelling", () => {
  it("puts a placed text back with one Redo after its Undo", async () => {
    const { registry, type, textLayers } = textEditor();
    type("Hello");
    await registry.execute("text.place");
    await registry.execute("edit.undo");
    expect(textLayers()).toHaveLength(0);
    await registry.execute("edit.redo");
    expect(textLayers()).toHaveLength(1);
  });

  it("says there is nothing to place for words off the chart or no words", () => {
    const { core, type, toastTexts, textLayers } = textEditor();
    type("Hello");
    letteringOf(core).draft = { ...letteringOf(core).draft!, col: 70, row: 50 };
    expect(commitDraft(core)).toBe(false);
    cancelDraft(core, false);
    type("   ");
    expect(commitDraft(core)).toBe(false);
    expect(toastTexts()).toEqual(["Nothing to place here.", "Nothing to place here."]);
    expect(textLayers()).toEqual([]);
  });

  it("offers cancelled words back when the text tool is chosen again", async () => {
    const { core, registry, type } = textEditor();
    type("Our family");
    expect(await registry.execute("objects.cancelDraft")).not.toBe(false);
    expect(core.ui.textSpec.text).toBe("");
    await registry.execute("tool.draw");
    await registry.execute("tool.text");
    expect(core.ui.textSpec.text).toBe("Our family");
  });

  it("places words with a tool switch and drops a blank box", async () => {
    const { registry, type, textLayers, core } = textEditor();
    type("Hi");
    await registry.execute("tool.draw");
    expect(textLayers().map((l) => l.name)).toEqual(["Hi"]);
    chooseTextTool(core);
    await registry.execute("tool.draw");
    expect(textLayers()).toHaveLength(1);
  });

  it("asks before deleting: yes on an edited layer removes it, no keeps it", () => {
    const { core, type, textLayers, doc } = textEditor();
    type("Hi");
    commitDraft(core);
    const id = textLayers()[0].id;
    editTextLayer(core, id);
    requestDeleteTextConfirm(core);
    expect(core.ui.confirmDeleteText).toBe("Hi");
    answerDeleteText(core, false);
    expect(textLayers()).toHaveLength(1);
    requestDeleteTextConfirm(core);
    answerDeleteText(core, true);
    expect(textLayers()).toEqual([]);
    expect(doc.history.entries.at(-1)?.label).toBe("Removed text");
    expect(letteringOf(core).draft).toBeNull();
  });
});

describe("copying a draft", () => {
  it("puts its stamp on the clipboard with the colours it uses, shaped to the letters, and pastes as stitches", async () => {
    const { core, registry, type, draft } = textEditor();
    const copyEnabled = () => registry.get("edit.copy")!.isEnabled!();
    expect(copyEnabled()).toBe(false);
    type("Hi");
    expect(copyEnabled()).toBe(true);
    expect(await registry.execute("edit.copy")).not.toBe(false);
    const { stamp } = draft()!;
    const block = cellClipboard.get()!;
    expect(block).toMatchObject({ cols: stamp.cols, rows: stamp.rows });
    expect(block.cells).toEqual(stamp.cells);
    const used = new Set([...stamp.cells].filter((k) => k !== 0));
    expect(block.palette.map((e) => e.key).sort()).toEqual([...used].sort());
    expect([...block.mask!]).toEqual([...stamp.cells].map((k) => (k === 0 ? 0 : 1)));

    cancelDraft(core, false);
    expect(copyEnabled()).toBe(false);
    expect(await registry.execute("edit.paste")).toBe(true);
    const piece = listLayers(core.pattern).at(-1)!;
    expect(piece.name).toBe("Pasted 1");
  });
});

describe("a placed text", () => {
  it("opens with its stored stamp and, placed unchanged, keeps it cell for cell", () => {
    const { core, type, textLayers, draft, doc } = textEditor();
    type("Hello");
    commitDraft(core);
    const id = textLayers()[0].id;
    // A stamp the font would not draw today: opening and placing must keep it.
    const stored = textOf(core.pattern, id)!;
    const odd = new Uint16Array(stored.render.stamp.cells.length).fill(2);
    doc.execute(
      updateTextLayer(id, { ...stored, render: { ...stored.render, stamp: { ...stored.render.stamp, cells: odd } } }),
    );
    expect(editTextLayer(core, id)).toBe(true);
    expect(core.ui.tool).toBe("text");
    expect(core.ui.textSpec).toMatchObject({ text: "Hello", layerId: id });
    expect(draft()!.stamp.cells).toEqual(odd);
    expect(commitDraft(core)).toBe(true);
    expect(textOf(core.pattern, id)!.render.stamp.cells).toEqual(odd);
    expect(doc.history.entries.at(-1)?.label).toBe("Changed text");
  });

  it("while open, hides its old words on the chart behind the other layers' cells, and shows them again on cancel", () => {
    const { core, type, textLayers, draft, renderer, doc } = textEditor();
    // Stitches under the left part of the words, none under the rest.
    const under = Array.from({ length: 20 * 8 }, (_, i) => (2 + Math.floor(i / 8)) * 60 + 2 + (i % 8));
    doc.execute(setCells(under, 2 as PaletteKey));
    type("Hi");
    commitDraft(core);
    const id = textLayers()[0].id;
    const before = core.pattern.cells.slice();
    const text = textOf(core.pattern, id)!;
    const old = draftCellGroups(
      { col: text.col + text.render.dx, row: text.row + text.render.dy, ...text.render },
      60,
      40,
    ).flatMap((g) => g.cells);
    expect(old.length).toBeGreaterThan(0);

    editTextLayer(core, id);
    updateTextSpec(core, { text: "H" });
    const ghost = renderer.named("setGhost").at(-1)!.args[0] as { groups: { key: number; cells: number[] }[] };
    const shown = new Map<number, number>();
    for (const g of ghost.groups) for (const cell of g.cells) shown.set(cell, g.key);
    const now = new Set(draftCellGroups(draft()!, 60, 40).flatMap((g) => g.cells));
    const gone = old.filter((cell) => !now.has(cell));
    expect(gone.length).toBeGreaterThan(0);
    for (const cell of gone) expect(shown.get(cell)).toBe(under.includes(cell) ? 2 : 0);
    for (const cell of now) expect(shown.get(cell)).toBe(draft()!.spec.key);
    expect(core.pattern.cells).toEqual(before);

    cancelDraft(core, false);
    expect(renderer.named("setGhost").at(-1)!.args[0]).toBeNull();
    expect(textOf(core.pattern, id)!.settings.text).toBe("Hi");
  });

  it("survives saving and reopening, cell for cell, and opens again", () => {
    const { core, type, textLayers } = textEditor();
    type("Hello");
    commitDraft(core);
    const id = textLayers()[0].id;
    const cells = layerCells(core.pattern, id);
    const reopened = readPatternJson(writePatternJson(core.pattern));
    const again = textEditor({ pattern: reopened.pattern });
    expect(layerCells(again.core.pattern, id)).toEqual(cells);
    expect(editTextLayer(again.core, id)).toBe(true);
    expect(again.draft()!.stamp.cols).toBe(29);
  });

  it("opens on a double click with any tool, and a paint press over it offers Edit text once in 2 s", async () => {
    const { core, ctl, type, textLayers, registry, toasts } = textEditor();
    type("Hello", { col: 2, row: 2 });
    commitDraft(core);
    const id = textLayers()[0].id;
    await registry.execute("tool.draw");
    core.doc.setActiveLayer(listLayers(core.pattern)[0].id);
    const { render, col, row } = textOf(core.pattern, id)!;
    const first = render.stamp.cells.findIndex((v) => v !== 0);
    const at = [col + render.dx + (first % render.stamp.cols), row + render.dy + Math.floor(first / render.stamp.cols)];
    const pointer = pointerDriver(ctl);
    pointer.press(at[0], at[1]);
    pointer.release();
    expect(core.ui.tool).toBe("draw");
    pointer.press(at[0], at[1]);
    pointer.release();
    expect(toasts.filter((t) => t.action?.label === "Edit text")).toHaveLength(1);
    expect(core.ui.textSpec.layerId).toBe(id);
  });

  it("is the lettering mask: the cells its stamp draws", () => {
    const { core, type } = textEditor();
    type("I", { col: 5, row: 5 });
    commitDraft(core);
    const mask = letteringMask(core);
    const d = textOf(core.pattern, listLayers(core.pattern).find((l) => l.kind === "text")!.id)!;
    const drawn = d.render.stamp.cells.filter((v) => v !== 0).length;
    expect(mask.reduce((a, b) => a + b, 0)).toBe(drawn);
  });

  it("is left alone by Tidy rows and colors, which counts the squares it left out", async () => {
    const { core, type } = textEditor();
    type("I", { col: 5, row: 5 });
    commitDraft(core);
    const drawn = letteringMask(core).reduce((a, b) => a + b, 0);
    const review = chartTools(core).enhance;
    review.start();
    await expect.poll(() => review.state.reply).not.toBeNull();
    expect(review.state.letteringLeftOut).toBe(drawn);
    expect(core.t("text.lettering.leftOut", { count: drawn })).toBe(
      `${drawn} squares of lettering were left out of this.`,
    );
  });

  it.each([
    ["the whole chart", null, 4],
    ["a selection over its left half", { col: 0, row: 0, cols: 2, rows: 2 }, 2],
    [
      "a selection whose mask leaves a lettering cell out",
      { col: 0, row: 0, cols: 2, rows: 2, mask: Uint8Array.of(1, 0, 1, 1) },
      1,
    ],
  ] as const)("counts the lettering cells in %s", (_name, selection, count) => {
    // A 4 × 2 chart whose lettering covers the middle two columns.
    const mask = Uint8Array.of(0, 1, 1, 0, 0, 1, 1, 0);
    expect(letteringCellsInScope(mask, 4, selection)).toBe(count);
  });
});

describe("large stitch-alphabet text", () => {
  // 50 letters of Sampler Block at 21 rows cost 50 × 21² = 22,050: the worker draws them.
  const LONG = "HELLO".repeat(10);

  function workerEditor() {
    const editor = textEditor({ cols: 300, rows: 60 });
    const workers: FakeObjectsWorker[] = [];
    letteringOf(editor.core).rasterizer = createObjectRasterizer({
      createWorker: () => workers[workers.push(new FakeObjectsWorker()) - 1]!,
    });
    chooseTextTool(editor.core, { col: 2, row: 2 });
    updateTextSpec(editor.core, { sizeRows: 21 });
    return { ...editor, sent: () => workers[0]?.sent.length ?? 0, answer: (k: number) => workers[0]!.answer(k) };
  }
  /** The same words drawn on this thread, to compare with. */
  const drawnHere = (words: string) => {
    const { core, draft } = textEditor({ cols: 300, rows: 60 });
    chooseTextTool(core, { col: 2, row: 2 });
    updateTextSpec(core, { sizeRows: 21, text: words });
    return draft()!.stamp;
  };

  it("shows only the newest answer; placing draws the words as they are now and drops the late answer", () => {
    const { core, draft, textLayers, sent, answer } = workerEditor();
    updateTextSpec(core, { text: LONG });
    updateTextSpec(core, { text: `${LONG}!` });
    expect([sent(), draft()!.spec.text]).toEqual([2, ""]);
    answer(0);
    expect(draft()!.spec.text).toBe("");
    answer(1);
    expect(draft()!.spec.text).toBe(`${LONG}!`);
    expect(draft()!.stamp).toEqual(drawnHere(`${LONG}!`));

    updateTextSpec(core, { text: `${LONG}?` });
    expect(commitDraft(core)).toBe(true);
    const [layer] = textLayers();
    expect(textOf(core.pattern, layer.id)!.settings.text).toBe(`${LONG}?`);
    answer(2);
    expect(draft()).toBeNull();
  });

  it("moves the words as they are now, and keeps text with effects on this thread", () => {
    const { core, draft, sent, answer } = workerEditor();
    updateTextSpec(core, { text: LONG });
    answer(0);
    updateTextSpec(core, { text: `${LONG}!` });
    moveDraft(core, 10, 3);
    expect(draft()).toMatchObject({ col: 10, row: 3, spec: { text: `${LONG}!` } });
    answer(1);
    expect(draft()).toMatchObject({ col: 10, row: 3 });

    updateTextSpec(core, { effects: { shadow: { enabled: true, key: 2, direction: "se", distance: 1, soft: false } } });
    expect(sent()).toBe(2);
    expect(draft()!.spec.effects).toMatchObject({ shadow: { enabled: true } });
  });
});

describe("a fill-in font's readable rows", () => {
  const [measuredId, unreadableId, unknownId] = ["a", "b", "c"].map((d) => `user:${d.repeat(32)}`);
  const measured: Record<string, { minRows: number | null }> = {
    [measuredId]: { minRows: 9 },
    [unreadableId]: { minRows: null },
    "dl:abel": { minRows: 11 },
  };
  const { core } = textEditor({
    props: {
      lettering: {
        fonts: builtinLoader(),
        settings: DEFAULT_LETTERING_SETTINGS,
        measures: { get: (key: string) => measured[key] } as never,
      },
    },
  });
  it.each([
    ["a stitch alphabet: its height", "vq.sampler-block", 7],
    [
      "a built-in font: its registered minimum",
      "google:archivoblack",
      builtinFont("google:archivoblack")!.minReadableRows,
    ],
    ["a measured font file", measuredId, 9],
    ["a downloaded family, measured by family", "google:abel", 11],
    ["a font no size was readable in", unreadableId, 24],
    ["an unmeasured font: the table's other", unknownId, DEFAULT_LETTERING_SETTINGS.readableRowsByCategory.other],
  ])("%s", (_, id, rows) => {
    expect(readableRows(core, id)).toBe(rows);
  });
});
