// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PIECE_MENU_ITEMS, SELECTION_MENU_ITEMS, TEXT_MENU_ITEMS } from "../../shell/settings";
import { testCore } from "../../shell/tabs/testing/core";
import { OVERLAY_TEXT_EN } from "../../shell/overlays";
import { SETTINGS_DIALOG_TEXT_EN } from "../settings/text.en";
import { MENU_CONTEXTS } from "./actions";
import { dragIndex, moveEntry, tickAction } from "./lists";
import { MenuCustomizeDialog } from "./MenuCustomizeDialog";
import { MENU_CUSTOMIZE_TEXT_EN } from "./text.en";

afterEach(cleanup);

// jsdom has no pointer events; a mouse event carrying the pointer's id stands in.
if (typeof window.PointerEvent === "undefined") {
  class PointerEventStandIn extends MouseEvent {
    readonly pointerId: number;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
    }
  }
  Object.assign(window, { PointerEvent: PointerEventStandIn });
}

describe("the menus' actions", () => {
  it("name every id the settings keep, in the settings' order, each with a label", () => {
    const ids = Object.fromEntries(MENU_CONTEXTS.map((c) => [c.id, c.actions.map((a) => a.id)]));
    expect(ids).toEqual({
      selection: [...SELECTION_MENU_ITEMS],
      piece: [...PIECE_MENU_ITEMS],
      text: [...TEXT_MENU_ITEMS],
    });
    const keys = MENU_CONTEXTS.flatMap((c) =>
      c.actions.flatMap((a) => [
        a.labelKey,
        a.dialogLabelKey ?? a.labelKey,
        ...c.groups.map((g) => `selectionMenu.group.${g}`),
      ]),
    );
    expect(keys.filter((key) => !(key in MENU_CUSTOMIZE_TEXT_EN))).toEqual([]);
    for (const c of MENU_CONTEXTS) expect(new Set(c.actions.map((a) => a.group))).toEqual(new Set(c.groups));
  });
});

describe("editing a list", () => {
  it.each([
    ["ticking appends at the end", ["copy", "paste"], "cut", true, ["copy", "paste", "cut"]],
    ["ticking what is there changes nothing", ["copy", "paste"], "copy", true, ["copy", "paste"]],
    ["clearing removes", ["copy", "paste", "cut"], "paste", false, ["copy", "cut"]],
  ])("%s", (_case, list, id, ticked, expected) => expect(tickAction(list, id, ticked)).toEqual(expected));

  it.each([
    ["down by one", 0, 1, ["b", "a", "c", "d"]],
    ["the last above the first", 3, 0, ["d", "a", "b", "c"]],
    ["past the end stops at the end", 0, 9, ["b", "c", "d", "a"]],
    ["before the start stops at the start", 2, -4, ["c", "a", "b", "d"]],
    ["an index outside the list moves nothing", 7, 0, ["a", "b", "c", "d"]],
  ])("moves %s", (_case, from, to, expected) => expect(moveEntry(["a", "b", "c", "d"], from, to)).toEqual(expected));

  it.each([
    ["above every row", 0, 3, 0],
    ["between the second and third row", 0, 55, 1],
    ["below every row", 0, 200, 3],
    ["the dragged row's own middle does not count", 3, 200, 3],
    ["the last row dragged above the first", 3, 5, 0],
  ])("drops %s", (_case, dragged, y, index) => expect(dragIndex([10, 30, 70, 90], dragged, y)).toBe(index));
});

function openDialog(setup?: Parameters<typeof testCore>[0], before?: (harness: ReturnType<typeof testCore>) => void) {
  const harness = testCore({ ...setup, texts: [OVERLAY_TEXT_EN, SETTINGS_DIALOG_TEXT_EN, MENU_CUSTOMIZE_TEXT_EN] });
  before?.(harness);
  const onClose = vi.fn();
  render(harness.wrap(<MenuCustomizeDialog onClose={onClose} />));
  const yours = () => within(screen.getByRole("region", { name: /Your menu/ }));
  const entries = () =>
    yours()
      .queryAllByRole("listitem")
      .map((li) => li.querySelector(".vq-menu-customize__label")?.textContent);
  return { ...harness, onClose, yours, entries };
}

const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const tick = (name: string) => fireEvent.click(screen.getByRole("checkbox", { name: new RegExp(`^${name}`) }));

describe("the customisation dialog", () => {
  it("stores the three lists only on Done; Cancel drops the copy", () => {
    const { settings, onClose, entries } = openDialog();
    expect(entries()).toEqual([
      "Copy",
      "Paste",
      "Erase",
      "Change color",
      "Close lines…",
      "Add Row Above This",
      "Add Row Below This",
      "Add Column Left of This",
      "Add Column Right of This",
      "Customize menu…",
    ]);
    tick("Cut");
    expect(entries().slice(-2)).toEqual(["Cut", "Customize menu…"]);
    tab("Floating piece");
    fireEvent.click(screen.getByRole("button", { name: "Remove Copy" }));
    expect(settings.get().selectionMenu).not.toContain("cut");
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(settings.get().selectionMenu.at(-1)).toBe("cut");
    expect(settings.get().pieceMenu).toEqual(["place", "rotateRight", "flipH", "cancel"]);
    expect(onClose).toHaveBeenCalled();
  });

  it("Cancel leaves the settings as they were", () => {
    const { settings, onClose } = openDialog();
    const before = settings.get();
    tick("Copy");
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(settings.get()).toBe(before);
    expect(onClose).toHaveBeenCalled();
  });

  it("an emptied selection menu is stored empty and says how to add", () => {
    const { settings, entries } = openDialog();
    for (const name of [
      "Copy",
      "Paste",
      "Erase",
      "Change color",
      "Close lines…",
      "Add Row Above This",
      "Add Row Below This",
      "Add Column Left of This",
      "Add Column Right of This",
    ])
      tick(name.replace(/[…]/g, "."));
    expect(entries()).toEqual(["Customize menu…"]);
    expect(screen.getByText("Nothing yet. Tick an action to add it.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(settings.get().selectionMenu).toEqual([]);
  });

  it("Reset to default on the Text tab restores its list and leaves the other tabs' copies", () => {
    const { settings, entries } = openDialog();
    tick("Cut");
    tab("Text");
    fireEvent.click(screen.getByRole("button", { name: "Remove Change words" }));
    expect(entries()).toEqual(["Copy", "Delete text", "Customize menu…"]);
    fireEvent.click(screen.getByRole("button", { name: "Reset to default" }));
    expect(entries()).toEqual(["Change words", "Copy", "Delete text", "Customize menu…"]);
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(settings.get().textMenu).toEqual(["editWords", "copy", "deleteText"]);
    expect(settings.get().selectionMenu.at(-1)).toBe("cut");
  });

  it("moves rows by their arrow buttons and the handle's keys; the ends are disabled", () => {
    const { entries } = openDialog();
    expect((screen.getByRole("button", { name: "Move Copy up" }) as HTMLButtonElement).disabled).toBe(true);
    expect(
      (screen.getByRole("button", { name: "Move Add Column Right of This down" }) as HTMLButtonElement).disabled,
    ).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Move Copy down" }));
    expect(entries().slice(0, 2)).toEqual(["Paste", "Copy"]);
    const handle = screen.getByRole("button", { name: "Drag to reorder Erase" });
    fireEvent.keyDown(handle, { key: "ArrowUp" });
    fireEvent.keyDown(screen.getByRole("button", { name: "Drag to reorder Erase" }), { key: "ArrowUp" });
    expect(entries().slice(0, 3)).toEqual(["Erase", "Paste", "Copy"]);
  });

  it("drags the last row above the first with the pointer captured; the fixed row has no handle", () => {
    const { entries, yours } = openDialog();
    const rows = yours().getAllByRole("listitem");
    rows.forEach(
      (row, i) =>
        (row.getBoundingClientRect = () => ({
          top: i * 20,
          height: 20,
          bottom: i * 20 + 20,
          left: 0,
          right: 100,
          width: 100,
          x: 0,
          y: i * 20,
          toJSON: () => ({}),
        })),
    );
    const handle = screen.getByRole("button", { name: "Drag to reorder Add Column Right of This" });
    const captured = vi.fn();
    handle.setPointerCapture = captured;
    fireEvent.pointerDown(handle, { button: 0, pointerId: 3, clientY: 170 });
    expect(captured).toHaveBeenCalledWith(3);
    fireEvent.pointerMove(handle, { pointerId: 3, clientY: 2 });
    fireEvent.pointerUp(handle, { pointerId: 3 });
    expect(entries()[0]).toBe("Add Column Right of This");
    expect(within(rows.at(-1)!).queryByRole("button")).toBeNull();
  });

  it("shows a command's shortcut and marks a command that is not visible, or Advanced in Simple mode, as not in this chart; hidden and context-only commands count as visible; an action without a command shows neither", () => {
    openDialog({}, ({ registry }) =>
      registry.register([
        { id: "edit.copy", labelKey: "selection.copy", shortcuts: [{ key: "c", mod: true }], run: () => undefined },
        { id: "chart.closeLines", labelKey: "cmd.closeLines", advanced: true, run: () => undefined },
        { id: "edit.paste", labelKey: "selection.paste", hidden: true, run: () => undefined },
        { id: "edit.flipH", labelKey: "selection.flipH", contextOnly: true, run: () => undefined },
        { id: "edit.clear", labelKey: "selectionMenu.erase", isVisible: () => false, run: () => undefined },
      ]),
    );
    const choice = (name: string) => screen.getByRole("checkbox", { name: new RegExp(`^${name}`) }).closest("label")!;
    expect(choice("Copy").querySelector("kbd")?.textContent).toBe("Ctrl+C");
    expect(choice("Close lines").textContent).toContain("not in this chart");
    expect(choice("Erase").textContent).toContain("not in this chart");
    for (const name of ["Paste", "Flip left", "Cut"])
      expect(choice(name).textContent).not.toContain("not in this chart");
    expect(choice("Change color").querySelector("kbd")).toBeNull();
  });
});
