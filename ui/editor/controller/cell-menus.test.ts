import { describe, expect, it } from "vitest";
import { addTextLayer, setCells, type PaletteKey } from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { editorHarness, t } from "../testing/harness";
import { buildEditorCommands } from "../commands/table";
import type { HostMenuRequest } from "../host/props";
import { cellClipboard, pasteArea } from "../selection/clipboard";
import { pieceView, reopenActiveLayer } from "../selection/piece";
import { cellMenuKind, eraseCell, pieceMenuItems, selectionMenuItems, squareMenuItems } from "./cell-menus";
import { openContextMenu, openContextMenuAtCursor } from "./menus";
import type { ContextMenuItem } from "../core/ui-state";

const labels = (items: readonly { labelKey: string; labelVars?: Readonly<Record<string, string | number>> }[]) =>
  items.map((i) => t(i.labelKey, i.labelVars));

describe("the cell menus", () => {
  it("disables the colour items of an empty square with their reason and names the colour of a full one", () => {
    const h = editorHarness();
    h.doc.execute(setCells([1], 1 as PaletteKey));
    const ids = ["pick", "whereUsed", "replaceColor"];
    const empty = squareMenuItems(h.ctl.core, { col: 0, row: 0 }, ids);
    expect(empty.map((i) => i.disabledReasonKey && t(i.disabledReasonKey))).toEqual(
      Array(3).fill("There is no color here."),
    );
    const full = squareMenuItems(h.ctl.core, { col: 1, row: 0 }, ids);
    expect([labels(full), full.map((i) => i.disabledReasonKey)]).toEqual([
      ["Pick this color", "Where is White used?", "Replace White with…"],
      [undefined, undefined, undefined],
    ]);
    expect(full[0].args).toEqual({ key: 1, col: 1, row: 0 });
  });

  it("leaves the area items out of the square menu even when the list names them; the selection menu keeps them", () => {
    const h = editorHarness();
    const ids = ["copy", "flipH", "rotateLeft", "crop", "closeLines", "erase", "insertRowBelow", "unknown"];
    expect(labels(squareMenuItems(h.ctl.core, { col: 2, row: 3 }, ids))).toEqual([
      "Copy",
      "Erase",
      "Add Row Below This",
    ]);
    expect(labels(selectionMenuItems(h.ctl.core, { col: 2, row: 3 }, ids))).toEqual([
      "Copy",
      "Flip left–right",
      "Rotate left",
      "Crop chart to selection",
      "Close lines…",
      "Erase",
      "Add Row Below This",
    ]);
  });

  it("chooses the text menu over text, the selection menu inside the selection, else the square menu", () => {
    const h = editorHarness({ cols: 10, rows: 8 });
    h.doc.execute(addTextLayer({ text: textRecord("1", { col: 5, row: 5 }), aboveId: "L1" }));
    h.doc.setSelection({ col: 0, row: 0, cols: 2, rows: 1, mask: new Uint8Array([1, 0]) });
    const kind = (col: number, row: number) => cellMenuKind(h.ctl.core, { col, row });
    expect([kind(5, 5), kind(0, 0), kind(1, 0), kind(3, 3)]).toEqual(["text", "selection", "square", "square"]);
  });

  it("erases one cell as one step, and not on a read-only chart", () => {
    const h = editorHarness();
    h.doc.execute(setCells([0], 1 as PaletteKey));
    expect(eraseCell(h.ctl.core, { col: 0, row: 0 })).toBe(true);
    expect([h.doc.pattern.cells[0], h.doc.history.entries.at(-1)?.label]).toEqual([
      h.ctl.core.backgroundKey(),
      "Cleared 1 stitch",
    ]);
    const locked = editorHarness({ docReadOnly: true });
    expect(
      squareMenuItems(locked.ctl.core, { col: 0, row: 0 }).find((i) => i.labelKey === "selectionMenu.erase")
        ?.disabledReasonKey,
    ).toBe("cp.disabled.readOnly");
  });

  it("opens the square menu at the keyboard cursor, followed by the chart menu", () => {
    const h = editorHarness({ hostToasts: true });
    h.ctl.store.set({ cursor: { col: 2, row: 2 } });
    openContextMenuAtCursor(h.ctl.core);
    const menu = h.ctl.store.get().contextMenu!;
    expect(labels(menu.items)).toEqual([
      "Copy",
      "Paste here",
      "Erase",
      "Fill here",
      "Add Row Above This",
      "Add Row Below This",
      "Add Column Left of This",
      "Add Column Right of This",
      "&Undo",
      "&Redo",
      "Zoom &in",
      "Zoom &out",
      "Zoom to fit",
    ]);
    expect(menu.items[8].separatorBefore).toBe(true);
    expect(h.ctl.core.pointer.lastTapped).toEqual({ col: 2, row: 2 });
  });
});

describe("the floating piece's menu", () => {
  const LOCKED = t("cp.disabled.tracking");
  /** A 12 × 8 chart with a 4 × 2 block pasted as a piece at (4, 3), the host's menus recorded; optionally a crochet chart being tracked. */
  function floating(tracking = false) {
    const shown: HostMenuRequest[] = [];
    const h = editorHarness({
      cols: 12,
      rows: 8,
      craft: tracking ? "graphghan" : "crossStitch",
      props: { showContextMenu: (menu) => void shown.push(menu) },
    });
    cellClipboard.set({
      cols: 4,
      rows: 2,
      cells: new Uint16Array(8).fill(2),
      palette: h.doc.pattern.palette.map((e) => ({ ...e })),
    });
    pasteArea(h.ctl.core, { col: 4, row: 3 });
    if (tracking) h.ctl.store.set({ progressOpen: true });
    const table = buildEditorCommands(h.ctl.core);
    /** Each item's label and, when its command or the item refuses, the reason. */
    const state = (items: readonly ContextMenuItem[]) =>
      items.map((i) => {
        const command = table.find((c) => c.id === i.commandId)!;
        const reason =
          i.disabledReasonKey ?? (command.isEnabled?.() === false ? (command.disabledReasonKey?.() ?? "") : undefined);
        return [t(i.labelKey, i.labelVars), reason === undefined ? "on" : t(reason)];
      });
    return { ...h, shown, state };
  }

  it("opens over the piece with its name as the title, followed by the chart menu; beside it the square menu opens", () => {
    const h = floating();
    openContextMenu(h.ctl.core, { col: 5, row: 4 }, 10, 10);
    openContextMenu(h.ctl.core, { col: 9, row: 4 }, 10, 10);
    expect(h.shown.map((m) => m.label)).toEqual(["Pasted piece Pasted 1", "Chart menu"]);
    const piece = h.shown[0].entries.map((e) => (e.kind === "separator" ? "—" : t(e.labelKey!)));
    expect(piece).toEqual([
      "Place it",
      "Rotate right",
      "Flip left–right",
      "Copy",
      "Cancel",
      "—",
      "&Undo",
      "&Redo",
      "—",
      "Zoom &in",
      "Zoom &out",
      "Zoom to fit",
    ]);
    expect(cellMenuKind(h.ctl.core, { col: 9, row: 4 })).toBe("square");
  });

  it.each([
    ["an editable chart", false, ["on", "on", "on", "on", "on", "on", "on", "on"]],
    ["a chart locked by tracking", true, ["on", LOCKED, LOCKED, LOCKED, LOCKED, "on", LOCKED, "on"]],
  ])("offers every item a piece can take on %s, each enabled or with its reason", (_, tracking, reasons) => {
    const h = floating(tracking);
    const ids = [
      "place",
      "rotateLeft",
      "rotateRight",
      "flipH",
      "flipV",
      "copy",
      "cut",
      "cancel",
      "erase",
      "paste",
      "crop",
    ];
    const items = pieceMenuItems(h.ctl.core, { col: 5, row: 4 }, ids);
    expect(h.state(items)).toEqual(
      ["Place it", "Rotate left", "Rotate right", "Flip left–right", "Flip top–bottom", "Copy", "Cut", "Cancel"].map(
        (label, i) => [label, reasons[i]],
      ),
    );
  });

  it('says "Done" for a reopened layer', () => {
    const h = floating();
    h.ctl.core.commitFloat();
    reopenActiveLayer(h.ctl.core);
    expect(labels(pieceMenuItems(h.ctl.core, { col: 4, row: 3 }))[0]).toBe("Done");
  });

  it("opens from the menu key on the piece when there is no keyboard cursor, and its turn keeps the piece's centre", () => {
    const h = editorHarness({ cols: 12, rows: 8, hostToasts: true });
    cellClipboard.set({
      cols: 4,
      rows: 2,
      cells: new Uint16Array(8).fill(2),
      palette: h.doc.pattern.palette.map((e) => ({ ...e })),
    });
    pasteArea(h.ctl.core, { col: 4, row: 3 });
    openContextMenuAtCursor(h.ctl.core);
    const menu = h.ctl.store.get().contextMenu!;
    expect(menu.title).toBe("Pasted piece Pasted 1");
    const turn = menu.items.find((i) => i.labelKey === "selection.rotateRight")!;
    buildEditorCommands(h.ctl.core)
      .find((c) => c.id === turn.commandId)!
      .run();
    expect(pieceView(h.ctl.core)?.rect).toEqual({ col: 5, row: 2, cols: 2, rows: 4 });
  });
});
