// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import type { KeyShortcut, Platform } from "../commands/types";
import {
  hasCommandModifier,
  isBrowserShortcut,
  isFieldReservedShortcut,
  isTextField,
  matchesShortcut,
  undoRedoFromKey,
} from "./match";
import { keyEvent, type Press } from "./testing";

const down = (p: Press) => keyEvent("keydown", p);

describe("matchesShortcut", () => {
  it.each<[string, Press, KeyShortcut, Platform, boolean]>([
    [
      "a letter without regard to case",
      { key: "S", ctrl: true, shift: true },
      { key: "s", mod: true, shift: true },
      "windows",
      true,
    ],
    ["mod as Ctrl on Linux", { key: "s", ctrl: true }, { key: "s", mod: true }, "linux", true],
    [
      "never with the Windows key held",
      { key: "s", ctrl: true, meta: true },
      { key: "s", mod: true },
      "windows",
      false,
    ],
    ["mod as Cmd on macOS", { key: "s", meta: true }, { key: "s", mod: true }, "macos", true],
    ["Control stays Control on macOS", { key: "Tab", ctrl: true }, { key: "Tab", ctrl: true }, "macos", true],
    [
      "Shift+Tab by its physical key, whatever the keyboard calls it",
      { key: "Unidentified", code: "Tab", ctrl: true, shift: true },
      { key: "Tab", ctrl: true, shift: true },
      "linux",
      true,
    ],
    ["Shift must match exactly", { key: "S", ctrl: true, shift: true }, { key: "s", mod: true }, "windows", false],
    [
      "never a character typed with AltGr",
      { key: "q", ctrl: true, alt: true, altGraph: true },
      { key: "q", mod: true, alt: true },
      "windows",
      false,
    ],
    [
      "the Option letter by its physical key on macOS",
      { key: "ß", code: "KeyS", alt: true, meta: true },
      { key: "s", mod: true, alt: true },
      "macos",
      true,
    ],
    [
      "not the physical key elsewhere",
      { key: "ß", code: "KeyS", alt: true, ctrl: true },
      { key: "s", mod: true, alt: true },
      "windows",
      false,
    ],
    ["a digit of the keypad", { key: "End", code: "Numpad1", ctrl: true }, { key: "1", mod: true }, "windows", true],
    ["= from the keypad's plus", { key: "+", code: "NumpadAdd", ctrl: true }, { key: "=", mod: true }, "linux", true],
    ["+ from the shifted key", { key: "+", code: "Equal", shift: true }, { key: "+", shift: true }, "linux", true],
    ["a bracket by its physical key", { key: "ü", code: "BracketLeft" }, { key: "[" }, "windows", true],
    ["Space by name", { key: " ", code: "Space" }, { key: "Space" }, "windows", true],
    ["a key name without regard to case", { key: "F6" }, { key: "f6" }, "windows", true],
    [
      "only on its platforms",
      { key: "F4", ctrl: true },
      { key: "F4", ctrl: true, platforms: ["windows", "linux"] },
      "macos",
      false,
    ],
  ])("%s", (_name, p, shortcut, platform, expected) => {
    expect(matchesShortcut(down(p), shortcut, platform)).toBe(expected);
  });
});

describe("text fields", () => {
  it.each([
    ['<input type="text">', true],
    ["<input>", true],
    ['<input type="CHECKBOX">', false],
    ['<input type="range">', false],
    ["<textarea></textarea>", true],
    ["<select></select>", true],
    ["<button></button>", false],
  ])("%s is a text field: %s", (html, expected) => {
    const host = document.createElement("div");
    host.innerHTML = html;
    expect(isTextField(host.firstElementChild)).toBe(expected);
  });

  it.each<[KeyShortcut, boolean]>([
    [{ key: "d" }, true],
    [{ key: "z", mod: true }, true],
    [{ key: "ArrowLeft", ctrl: true }, true],
    [{ key: "s", mod: true }, false],
    [{ key: "F6" }, false],
    [{ key: "F6", shift: true }, false],
  ])("%j is kept by a text field: %s", (shortcut, expected) => {
    expect(isFieldReservedShortcut(shortcut)).toBe(expected);
  });
});

describe("platform keys", () => {
  it.each<[Press, Platform, "undo" | "redo" | undefined]>([
    [{ key: "z", ctrl: true }, "windows", "undo"],
    [{ key: "Z", ctrl: true, shift: true }, "linux", "redo"],
    [{ key: "y", ctrl: true }, "windows", "redo"],
    [{ key: "y", meta: true }, "macos", undefined],
    [{ key: "z", meta: true }, "macos", "undo"],
  ])("%j on %s is %s", (p, platform, expected) => {
    expect(undoRedoFromKey(down(p), platform)).toBe(expected);
  });

  it.each<[Press, Platform, boolean]>([
    [{ key: "F5" }, "linux", true],
    [{ key: "F12", shift: true }, "windows", true],
    [{ key: "r", ctrl: true }, "windows", true],
    [{ key: "I", ctrl: true, shift: true }, "linux", true],
    [{ key: "s", ctrl: true, shift: true }, "linux", false],
    [{ key: "-", code: "Minus", ctrl: true }, "windows", true],
    [{ key: "ArrowLeft", alt: true }, "windows", true],
    [{ key: "r", meta: true }, "macos", true],
    [{ key: "r", ctrl: true }, "macos", false],
    [{ key: "BrowserBack" }, "macos", true],
    [{ key: "a", ctrl: true }, "windows", false],
  ])("%j on %s is the browser's: %s", (p, platform, expected) => {
    expect(isBrowserShortcut(down(p), platform)).toBe(expected);
  });

  it("has the command modifier alone of Ctrl and Meta", () => {
    expect(hasCommandModifier(down({ key: "a", ctrl: true }), "linux")).toBe(true);
    expect(hasCommandModifier(down({ key: "a", ctrl: true, meta: true }), "linux")).toBe(false);
    expect(hasCommandModifier(down({ key: "a", meta: true }), "macos")).toBe(true);
  });
});
