// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createCommandRegistry } from "../commands";
import { createKeyDispatcher } from "../keys";
import { press } from "../keys/testing";
import { OverlayStore } from "../overlays";
import { MoreMenuButton } from "./MoreMenuButton";
import { LONG_PRESS_MS, useContextMenu } from "./use-context-menu";

// jsdom has no pointer events; this one carries what the long press reads.
if (typeof window.PointerEvent === "undefined") {
  class TestPointerEvent extends MouseEvent {
    readonly pointerType: string;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerType = init.pointerType ?? "";
    }
  }
  Object.assign(window, { PointerEvent: TestPointerEvent });
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const ENTRIES = [{ command: "file.newChart" }];

function Target({ overlays, onClick }: { overlays: OverlayStore; onClick?: () => void }) {
  const menu = useContextMenu(overlays, () => ENTRIES, "Cell");
  return (
    <div data-testid="target" {...menu} onClick={onClick}>
      <button>inner</button>
    </div>
  );
}

describe("context-menu openers", () => {
  it("a right click opens at the pointer and refocuses the focused control inside the target", () => {
    const overlays = new OverlayStore();
    render(<Target overlays={overlays} />);
    const inner = screen.getByRole("button", { name: "inner" });
    inner.focus();
    fireEvent.contextMenu(screen.getByTestId("target"), { clientX: 30, clientY: 40 });
    expect(overlays.getSnapshot().contextMenu).toMatchObject({
      x: 30,
      y: 40,
      entries: ENTRIES,
      label: "Cell",
      returnFocus: inner,
    });
  });

  it("Shift+F10 through the key dispatcher opens it beside the focused element", () => {
    const overlays = new OverlayStore();
    const dispatcher = createKeyDispatcher(window, {
      registry: createCommandRegistry(),
      platform: "windows",
      getUiMode: () => "advanced",
      onAdvancedBlocked: () => undefined,
      guardBrowserKeys: true,
    });
    render(<Target overlays={overlays} />);
    screen.getByRole("button", { name: "inner" }).focus();
    act(() => void press({ key: "F10", shift: true }));
    expect(overlays.getSnapshot().contextMenu?.label).toBe("Cell");
    dispatcher.dispose();
  });

  it("a still touch press of 500 ms opens it and swallows the click that follows; moving 10 pixels cancels", () => {
    vi.useFakeTimers();
    const overlays = new OverlayStore();
    const onClick = vi.fn();
    render(<Target overlays={overlays} onClick={onClick} />);
    const target = screen.getByTestId("target");
    fireEvent.pointerDown(target, { pointerType: "touch", clientX: 10, clientY: 10 });
    fireEvent.pointerMove(target, { pointerType: "touch", clientX: 20, clientY: 10 });
    vi.advanceTimersByTime(LONG_PRESS_MS);
    expect(overlays.getSnapshot().contextMenu).toBeNull();
    fireEvent.pointerDown(target, { pointerType: "touch", clientX: 10, clientY: 10 });
    fireEvent.pointerMove(target, { pointerType: "touch", clientX: 15, clientY: 14 });
    vi.advanceTimersByTime(LONG_PRESS_MS - 1);
    expect(overlays.getSnapshot().contextMenu).toBeNull();
    vi.advanceTimersByTime(1);
    expect(overlays.getSnapshot().contextMenu).toMatchObject({ x: 10, y: 10 });
    fireEvent.click(target);
    expect(onClick).not.toHaveBeenCalled();
    fireEvent.click(target);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it("the More button opens below its left edge and takes the focus back", () => {
    const overlays = new OverlayStore();
    render(<MoreMenuButton overlays={overlays} label="More" getEntries={() => ENTRIES} />);
    const button = screen.getByRole("button", { name: "More" });
    button.getBoundingClientRect = () => ({
      left: 100,
      top: 20,
      right: 130,
      bottom: 50,
      width: 30,
      height: 30,
      x: 100,
      y: 20,
      toJSON: () => null,
    });
    fireEvent.click(button);
    expect(overlays.getSnapshot().contextMenu).toMatchObject({ x: 100, y: 54, returnFocus: button });
  });
});
