// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import type { Os } from "../../../base/services/types";
import { paneToolKey } from "./remove-tool";

const tool = () => ({ undo: vi.fn(), redo: vi.fn(), close: vi.fn() });

const key = (key: string, mods: { ctrl?: boolean; meta?: boolean; shift?: boolean } = {}, target?: Element) => ({
  key,
  code: /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key,
  ctrlKey: !!mods.ctrl,
  metaKey: !!mods.meta,
  shiftKey: !!mods.shift,
  altKey: false,
  target: target ?? document.createElement("div"),
});

describe("the photo pane's keys for the tool open over it", () => {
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
    expect(paneToolKey(open, event, platform)).toBe(action !== null);
    expect(open.undo).toHaveBeenCalledTimes(action === "undo" ? 1 : 0);
    expect(open.redo).toHaveBeenCalledTimes(action === "redo" ? 1 : 0);
    expect(open.close).toHaveBeenCalledTimes(action === "close" ? 1 : 0);
  });

  it("leaves every key alone while no tool is open", () => {
    for (const event of [key("z", { ctrl: true }), key("Escape")])
      expect(paneToolKey(null, event, "linux")).toBe(false);
  });
});
