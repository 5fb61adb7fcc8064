// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createKeyDispatcher } from "../keys";
import { press, release } from "../keys/testing";
import { ContextMenuHost } from "./ContextMenuHost";
import { MenuBar, type MenuBarApi } from "./MenuBar";
import { MenuPopup, SUBMENU_CLOSE_MS, SUBMENU_OPEN_MS } from "./MenuPopup";
import type { MenuItemModel } from "./model";
import { placePopup } from "./placement";
import { chart } from "../app-commands/testing";
import { editorCommand, menusHarness } from "./testing/harness";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const focusedName = () => (document.activeElement as HTMLElement | null)?.textContent;
const openMenu = () => screen.queryByRole("menu");

function mountBar(options: Parameters<typeof menusHarness>[0] = {}) {
  const harness = menusHarness({ mode: "advanced", ...options });
  const apiRef: { current: MenuBarApi | null } = { current: null };
  const origin = document.body.appendChild(document.createElement("button"));
  origin.textContent = "origin";
  const dispatcher = createKeyDispatcher(window, {
    registry: harness.registry,
    platform: "windows",
    getUiMode: () => "advanced",
    onAdvancedBlocked: () => undefined,
    onMenuBarActivate: () => apiRef.current?.activate(),
    onMenuMnemonic: (letter) => apiRef.current?.openByMnemonic(letter) ?? false,
    guardBrowserKeys: true,
  });
  const view = render(<MenuBar core={harness.core} apiRef={apiRef} />);
  origin.focus();
  return { ...harness, apiRef, origin, view, dispose: () => (dispatcher.dispose(), origin.remove()) };
}

describe("menu bar", () => {
  it("Alt alone focuses File; ArrowDown opens it; ArrowRight on a plain item opens Edit; Escape goes back to the button", () => {
    const bar = mountBar();
    act(() => {
      press({ key: "Alt", alt: true });
      release({ key: "Alt" });
    });
    expect(focusedName()).toBe("File");
    expect(screen.getByRole("menubar").getAttribute("data-mnemonics")).toBe("on");
    act(() => void press({ key: "ArrowDown" }));
    expect(openMenu()?.getAttribute("aria-label")).toBe("File");
    expect(focusedName()).toContain("New chart…");
    act(() => void press({ key: "ArrowRight" }));
    expect(openMenu()?.getAttribute("aria-label")).toBe("Edit");
    act(() => void press({ key: "Escape" }));
    expect(openMenu()).toBeNull();
    expect(focusedName()).toBe("Edit");
    act(() => void press({ key: "Escape" }));
    expect(document.activeElement).toBe(bar.origin);
    bar.dispose();
  });

  it("a menu opened with the mouse and left with Escape gives the keyboard to the chart's canvas", () => {
    const workspace = document.body.appendChild(document.createElement("div"));
    workspace.dataset.region = "workspace";
    // jsdom lays nothing out: the workspace counts as shown.
    workspace.getClientRects = () => [new DOMRect(0, 0, 100, 100)] as unknown as DOMRectList;
    const canvas = workspace.appendChild(document.createElement("canvas"));
    canvas.className = "vqe-canvas";
    canvas.tabIndex = 0;
    const bar = mountBar();
    // Nothing had the focus when the menu was clicked.
    bar.origin.blur();
    fireEvent.click(bar.view.container.querySelector('[data-menu-button="file"]')!);
    expect(openMenu()?.getAttribute("aria-label")).toBe("File");
    act(() => void press({ key: "Escape" }));
    expect(focusedName()).toBe("File");
    act(() => void press({ key: "Escape" }));
    expect(document.activeElement).toBe(canvas);
    bar.dispose();
    workspace.remove();
  });

  it("an open menu follows a command turned off and on while it is open, and one opened later shows its state then", async () => {
    const bar = mountBar({ tabs: [chart("a")] });
    let copyable = true;
    bar.registry.register([editorCommand("edit.copy", { isEnabled: () => copyable })]);
    const openEdit = () => fireEvent.click(bar.view.container.querySelector('[data-menu-button="edit"]')!);
    const copyDisabled = () =>
      within(screen.getByRole("menu", { name: "Edit" }))
        .getByRole("menuitem", { name: /^C ?opy/ })
        .getAttribute("aria-disabled");
    // The registry tells its listeners in a microtask.
    const turn = (value: boolean) =>
      act(async () => {
        copyable = value;
        bar.registry.notifyStateChanged();
      });
    openEdit();
    expect(copyDisabled()).toBeNull();
    await turn(false);
    expect(copyDisabled()).toBe("true");
    await turn(true);
    expect(copyDisabled()).toBeNull();
    openEdit();
    expect(openMenu()).toBeNull();
    await turn(false);
    openEdit();
    expect(copyDisabled()).toBe("true");
    bar.dispose();
  });

  it("Alt+F opens File; O runs Open at once; closing gives the focus back", async () => {
    const bar = mountBar();
    act(() => void press({ key: "f", alt: true }));
    expect(openMenu()?.getAttribute("aria-label")).toBe("File");
    await act(async () => void press({ key: "o" }));
    expect(openMenu()).toBeNull();
    expect(bar.documents.openWithPicker).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(bar.origin);
    bar.dispose();
  });

  it("P moves between the two entries with that mnemonic without running either", async () => {
    const bar = mountBar({ dialogs: ["print"] });
    act(() => void press({ key: "f", alt: true }));
    await act(async () => void press({ key: "p" }));
    expect(focusedName()).toContain("Bring in a PDF chart…");
    await act(async () => void press({ key: "p" }));
    expect(focusedName()).toContain("Print / Export…");
    await act(async () => void press({ key: "p" }));
    expect(focusedName()).toContain("Bring in a PDF chart…");
    expect(openMenu()).not.toBeNull();
    expect(bar.overlays.getSnapshot().dialogs).toEqual([]);
    bar.dispose();
  });
});

describe("popup", () => {
  const items: MenuItemModel[] = [
    {
      kind: "submenu",
      id: "more",
      label: "More",
      mnemonicIndex: 0,
      items: [{ kind: "item", id: "inner", label: "Inner", mnemonicIndex: -1, onSelect: () => undefined }],
    },
    { kind: "separator", id: "s" },
    { kind: "item", id: "plain", label: "Plain", mnemonicIndex: -1, onSelect: () => undefined },
  ];

  it("a submenu entered with the mouse opens after 150 ms and closes 250 ms after moving to a plain item", () => {
    vi.useFakeTimers();
    render(<MenuPopup items={items} anchor={{ x: 10, y: 10 }} label="Test" onClose={() => undefined} />);
    const [more, plain] = screen.getAllByRole("menuitem");
    act(() => void fireEvent.pointerEnter(more, { pointerType: "mouse" }));
    act(() => void vi.advanceTimersByTime(SUBMENU_OPEN_MS - 1));
    expect(screen.getAllByRole("menu")).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.getAllByRole("menu")).toHaveLength(2);
    act(() => void fireEvent.pointerEnter(plain, { pointerType: "mouse" }));
    act(() => void vi.advanceTimersByTime(SUBMENU_CLOSE_MS - 1));
    expect(screen.getAllByRole("menu")).toHaveLength(2);
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.getAllByRole("menu")).toHaveLength(1);
  });

  it("choosing a disabled entry does nothing; its reason shows under the label and describes it", () => {
    const onSelect = vi.fn();
    const onClose = vi.fn();
    render(
      <MenuPopup
        items={[
          {
            kind: "item",
            id: "x",
            label: "Save",
            mnemonicIndex: 0,
            disabled: true,
            reason: "Open a chart first",
            onSelect,
          },
        ]}
        anchor={{ x: 0, y: 0 }}
        label="Test"
        onClose={onClose}
      />,
    );
    const entry = screen.getByRole("menuitem", { description: "Open a chart first" });
    expect(entry.textContent).toBe("SaveOpen a chart first");
    expect(screen.queryByRole("menuitem", { name: /chart/ })).toBeNull();
    expect(entry.getAttribute("aria-disabled")).toBe("true");
    const reason = document.getElementById(entry.getAttribute("aria-describedby")!)!;
    expect(reason.closest("[hidden]")).toBeNull();
    expect(reason.className).toBe("vq-menu__reason");
    fireEvent.click(entry);
    act(() => void press({ key: "Enter" }));
    expect(onSelect).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe("placement", () => {
  const view = { w: 800, h: 600 };
  it.each([
    ["at a point with room", { x: 100, y: 100 }, 0, { left: 100, top: 100 }],
    ["near the bottom-right corner: up and to the left", { x: 790, y: 590 }, 0, { left: 590, top: 290 }],
    ["below a control", { x: 0, y: 0, rect: { left: 50, top: 10, right: 90, bottom: 30 } }, 0, { left: 50, top: 34 }],
    [
      "above a control near the bottom",
      { x: 0, y: 0, rect: { left: 50, top: 560, right: 90, bottom: 580 } },
      0,
      { left: 50, top: 256 },
    ],
    [
      "a submenu with room on the right",
      { x: 0, y: 0, rect: { left: 100, top: 100, right: 300, bottom: 130 } },
      1,
      { left: 300, top: 96 },
    ],
    [
      "a submenu near the right edge",
      { x: 0, y: 0, rect: { left: 500, top: 100, right: 700, bottom: 130 } },
      1,
      { left: 300, top: 96 },
    ],
  ])("%s", (_case, anchor, level, expected) => {
    expect(placePopup(anchor, { w: 200, h: 300 }, view, level)).toEqual(expected);
  });
});

describe("context menu host", () => {
  it("shows the request's entries, runs a command entry and gives the focus back", async () => {
    const harness = menusHarness({ mode: "advanced" });
    const back = document.body.appendChild(document.createElement("button"));
    render(<ContextMenuHost core={harness.core} />);
    act(() =>
      harness.overlays.showContextMenu({
        x: 5,
        y: 5,
        label: "Tab",
        returnFocus: back,
        entries: [
          { kind: "separator" },
          { command: "file.newChart" },
          { command: "not.registered" },
          { kind: "separator" },
        ],
      }),
    );
    expect(screen.getAllByRole("menuitem").map((e) => e.textContent)).toEqual(["New chart…Ctrl+N"]);
    expect(screen.queryByRole("separator")).toBeNull();
    await act(async () => void press({ key: "Enter" }));
    expect(harness.documents.openNewPattern).toHaveBeenCalledTimes(1);
    expect(harness.overlays.getSnapshot().contextMenu).toBeNull();
    expect(document.activeElement).toBe(back);
    back.remove();
  });
});
