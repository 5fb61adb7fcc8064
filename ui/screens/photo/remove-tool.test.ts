// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import type { Os } from "../../base/services/types";
import { removeToolKey, type RemoveTool } from "./remove-tool";

function tool(open = true) {
  return {
    open,
    remove: { undo: vi.fn(), redo: vi.fn() },
    onOpen: vi.fn(),
  } as unknown as RemoveTool & { remove: { undo: () => void; redo: () => void } };
}

const key = (key: string, mods: { ctrl?: boolean; meta?: boolean; shift?: boolean } = {}, target?: Element) => ({
  key,
  code: /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key,
  ctrlKey: !!mods.ctrl,
  metaKey: !!mods.meta,
  shiftKey: !!mods.shift,
  altKey: false,
  target: target ?? document.createElement("div"),
});

describe("the photo pane's keys for the remove tool", () => {
  it.each<[string, Os, ReturnType<typeof key>, "undo" | "redo" | "close" | null]>([
    ["Ctrl+Z", "linux", key("z", { ctrl: true }), "undo"],
    ["Ctrl+Shift+Z", "windows", key("Z", { ctrl: true, shift: true }), "redo"],
    ["Ctrl+Y", "linux", key("y", { ctrl: true }), "redo"],
    ["Command+Z on the Mac", "macos", key("z", { meta: true }), "undo"],
    ["Command+Shift+Z on the Mac", "macos", key("z", { meta: true, shift: true }), "redo"],
    ["Ctrl+Z on the Mac", "macos", key("z", { ctrl: true }), null],
    ["Escape", "linux", key("Escape"), "close"],
    ["Shift+Escape", "linux", key("Escape", { shift: true }), null],
    ["a plain Z", "linux", key("z"), null],
    ["Ctrl+Z in a text field", "linux", key("z", { ctrl: true }, document.createElement("input")), null],
  ])("%s on %s", (_, platform, event, action) => {
    const open = tool();
    expect(removeToolKey(open, event, platform)).toBe(action !== null);
    expect(open.remove.undo).toHaveBeenCalledTimes(action === "undo" ? 1 : 0);
    expect(open.remove.redo).toHaveBeenCalledTimes(action === "redo" ? 1 : 0);
    expect(open.onOpen).toHaveBeenCalledTimes(action === "close" ? 1 : 0);
    if (action === "close") expect(open.onOpen).toHaveBeenCalledWith(false);
  });

  it("leaves every key alone while the card is closed or not offered", () => {
    const closed = tool(false);
    for (const event of [key("z", { ctrl: true }), key("Escape")]) {
      expect(removeToolKey(closed, event, "linux")).toBe(false);
      expect(removeToolKey(null, event, "linux")).toBe(false);
    }
    expect(closed.remove.undo).not.toHaveBeenCalled();
    expect(closed.onOpen).not.toHaveBeenCalled();
  });
});
