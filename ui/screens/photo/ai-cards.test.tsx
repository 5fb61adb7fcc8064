// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCore } from "../../shell/tabs/testing/core";
import type { RemoveObject } from "./remove/remove-object";
import type { RemoveTool } from "./remove/remove-tool";
import { RemoveStatus } from "./remove/RemoveTool";
import type { SharpenTool } from "./crop/sharpen";
import { SharpenOffer } from "./crop/SharpenOffer";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";

beforeEach(() => vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const show = (element: React.ReactElement) => {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
  return render(wrap(element));
};

const CROP = { width: 2, height: 2, data: new Uint8ClampedArray(16) };

function toolOf(remove: Partial<RemoveObject>) {
  const tool = {
    remove: { filling: false, slow: false, count: 0, last: null, undo: vi.fn(), stop: vi.fn(), ...remove },
    holding: false,
    onHold: vi.fn(),
  };
  return tool as unknown as RemoveTool & { remove: { undo: () => void; stop: () => void }; onHold: () => void };
}

describe("what the removals say", () => {
  it.each([
    ["by the model, with Stop", true, 1],
    ["by the engine's inpainting, without Stop", false, 0],
  ])("a fill that lasts shows Filling in… %s", (_, stoppable, stops) => {
    const tool = toolOf({ filling: true, slow: true, stoppable });
    show(<RemoveStatus tool={tool} />);
    expect(screen.getByRole("group", { name: "Filling in…" })).toBeTruthy();
    expect(screen.queryAllByRole("button", { name: "Stop" })).toHaveLength(stops);
  });

  it("a quick fill shows nothing", () => {
    const { container } = show(<RemoveStatus tool={toolOf({ filling: true, stoppable: true })} />);
    expect(container.textContent).toBe("");
  });

  it("after a removal: Removed. with Undo, Hold to see before by pointer and keys, and the crops before and after", () => {
    const tool = toolOf({ count: 1, last: { before: CROP, after: CROP } });
    show(<RemoveStatus tool={tool} />);
    expect(screen.getByRole("status").textContent).toContain("Removed.");
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(tool.remove.undo).toHaveBeenCalled();
    const hold = screen.getByRole("button", { name: "Hold to see before" });
    fireEvent.pointerDown(hold);
    fireEvent.pointerUp(hold);
    fireEvent.keyDown(hold, { key: " " });
    fireEvent.keyUp(hold, { key: " " });
    expect(vi.mocked(tool.onHold).mock.calls).toEqual([[true], [false], [true], [false]]);
    expect(screen.getByRole("img", { name: "Before" })).toBeTruthy();
    expect(screen.getByRole("img", { name: "After" })).toBeTruthy();
  });
});

describe("the sharpen offer", () => {
  const toolOf = (more: Partial<SharpenTool>): SharpenTool => ({
    original: { width: 64, height: 64, data: new Uint8ClampedArray(0) },
    state: "idle",
    slow: false,
    failed: false,
    to: null,
    run: vi.fn(),
    undo: vi.fn(),
    stop: vi.fn(),
    ...more,
  });

  it("offers Sharpen it and Not now; a lasting run reads Sharpening… with Stop", () => {
    const onDismiss = vi.fn();
    const tool = toolOf({});
    show(<SharpenOffer tool={tool} looksSmall onDismiss={onDismiss} />);
    fireEvent.click(screen.getByRole("button", { name: "Sharpen it" }));
    fireEvent.click(screen.getByRole("button", { name: "Not now" }));
    expect([vi.mocked(tool.run).mock.calls.length, onDismiss.mock.calls.length]).toEqual([1, 1]);
    cleanup();

    const working = toolOf({ state: "working", slow: true });
    show(<SharpenOffer tool={working} looksSmall onDismiss={onDismiss} />);
    expect(screen.getByRole("button", { name: "Sharpening…" }).hasAttribute("disabled")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Stop" }));
    expect(working.stop).toHaveBeenCalled();
  });

  it.each([
    ["small artwork", true, "This looks like a small logo or drawing"],
    ["a photo sharpened by hand", false, "Sharpen small artwork"],
  ])("is titled for %s", (_, looksSmall, title) => {
    show(<SharpenOffer tool={toolOf({ state: "working" })} looksSmall={looksSmall} onDismiss={() => {}} />);
    expect(screen.getByRole("heading").textContent).toBe(title);
    expect(screen.getByRole("group", { name: title })).toBeTruthy();
  });

  it("says what it became, with Undo, and says when it failed", () => {
    const tool = toolOf({ state: "done", to: { w: 256, h: 256 } });
    show(<SharpenOffer tool={tool} looksSmall onDismiss={() => {}} />);
    expect(screen.getByRole("status").textContent).toContain("Sharpened: 64 × 64 → 256 × 256 pixels");
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(tool.undo).toHaveBeenCalled();
    cleanup();

    show(<SharpenOffer tool={toolOf({ failed: true })} looksSmall onDismiss={() => {}} />);
    expect(screen.getByRole("alert").textContent).toBe("That couldn't be sharpened. Your picture is as it was.");
  });
});
