import { describe, expect, it, vi } from "vitest";
import { createTranslator } from "../text";
import { describeCommand, isCommandVisible } from "./describe";
import { parseMnemonic } from "./mnemonic";
import { formatShortcut, shortcutAriaLabel, shortcutForPlatform } from "./shortcuts";
import type { CommandDefinition, KeyShortcut } from "./types";

describe("mnemonics", () => {
  it.each([
    ["Save &as…", "Save as…", 5, "a"],
    ["&Save", "Save", 0, "s"],
    ["Fish && Chips", "Fish & Chips", -1, ""],
    ["&File &Edit", "File Edit", 0, "f"],
    ["Tail&", "Tail", -1, ""],
    ["No mark", "No mark", -1, ""],
  ])("%j gives %j, index %i, letter %j", (label, text, index, letter) => {
    expect(parseMnemonic(label)).toEqual({ text, index, letter });
  });
});

describe("shortcut display", () => {
  const saveAs: KeyShortcut = { key: "s", mod: true, shift: true };
  it.each([
    [saveAs, "windows", "Ctrl+Shift+S", "Control+Shift+S"],
    [saveAs, "linux", "Ctrl+Shift+S", "Control+Shift+S"],
    [saveAs, "macos", "⇧⌘S", "Meta+Shift+S"],
    [{ key: "F6", shift: true }, "windows", "Shift+F6", "Shift+F6"],
    [{ key: "Tab", ctrl: true }, "macos", "⌃⇥", "Control+Tab"],
    [{ key: "Delete" }, "windows", "Del", "Delete"],
    [{ key: "Backspace", alt: true }, "macos", "⌥⌫", "Alt+Backspace"],
    [{ key: " ", mod: true }, "linux", "Ctrl+Space", "Control+Space"],
    [{ key: "ArrowUp", mod: true, alt: true }, "windows", "Ctrl+Alt+↑", "Control+Alt+ArrowUp"],
  ] as const)("%j on %s shows %j, ARIA %j", (shortcut, platform, shown, aria) => {
    expect(formatShortcut(shortcut, platform)).toBe(shown);
    expect(shortcutAriaLabel(shortcut, platform)).toBe(aria);
  });

  it("shows no shortcut on macOS for one limited to Windows and Linux", () => {
    const shortcuts: KeyShortcut[] = [{ key: "F4", ctrl: true, platforms: ["windows", "linux"] }];
    expect(shortcutForPlatform(shortcuts, "macos")).toBeUndefined();
    expect(shortcutForPlatform(shortcuts, "linux")).toBe(shortcuts[0]);
  });
});

describe("describeCommand", () => {
  const t = createTranslator({
    "cmd.saveAs": "Save &as…",
    "cmd.named": "Save {name}",
    "why.readOnly": "Read-only chart",
    "hint.x": "Saves elsewhere",
  });
  const base: CommandDefinition = {
    id: "file.saveAs",
    labelKey: "cmd.saveAs",
    run: () => {},
    shortcuts: [{ key: "s", mod: true, shift: true }],
  };

  it("builds the view from label, hint and the platform's shortcut", () => {
    expect(describeCommand({ ...base, hintKey: "hint.x", icon: "save" }, t, "linux")).toEqual({
      id: "file.saveAs",
      label: "Save as…",
      mnemonicIndex: 5,
      hint: "Saves elsewhere",
      shortcut: "Ctrl+Shift+S",
      ariaShortcut: "Control+Shift+S",
      enabled: true,
      reason: null,
      advanced: false,
      icon: "save",
    });
    expect(describeCommand(base, t, "macos").mnemonicIndex).toBe(-1);
  });

  it("asks for the reason only while disabled, and treats throwing predicates as off", () => {
    const reason = vi.fn(() => "why.readOnly");
    const on = describeCommand({ ...base, disabledReasonKey: reason }, t, "windows");
    expect(on.reason).toBeNull();
    expect(reason).not.toHaveBeenCalled();
    const boom = () => {
      throw new Error("x");
    };
    const off = describeCommand(
      { ...base, isEnabled: () => false, disabledReasonKey: reason, isChecked: boom },
      t,
      "windows",
    );
    expect(off).toMatchObject({ enabled: false, reason: "Read-only chart", checked: false });
    expect(describeCommand({ ...base, isEnabled: boom, disabledReasonKey: boom }, t, "windows")).toMatchObject({
      enabled: false,
      reason: null,
    });
  });

  it("takes the label from the override, else the dynamic label, else the label key", () => {
    const dynamic = { ...base, dynamicLabel: () => ({ key: "cmd.named", vars: { name: "Owl" } }) };
    expect(describeCommand(dynamic, t, "windows").label).toBe("Save Owl");
    expect(describeCommand(dynamic, t, "windows", { key: "cmd.named", vars: { name: "Fox" } }).label).toBe("Save Fox");
    expect(describeCommand({ ...base, dynamicLabel: () => null }, t, "windows").label).toBe("Save as…");
  });

  it("lists context-only commands only in context menus and never hidden ones", () => {
    expect(isCommandVisible({ ...base, contextOnly: true })).toBe(false);
    expect(isCommandVisible({ ...base, contextOnly: true }, true)).toBe(true);
    expect(isCommandVisible({ ...base, hidden: true }, true)).toBe(false);
    expect(isCommandVisible(undefined)).toBe(false);
  });
});
