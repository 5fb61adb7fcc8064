// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createCommandRegistry } from "../commands/registry";
import type { CommandDefinition, CommandRegistry } from "../commands/types";
import type { UiMode } from "../editing-mode/mode";
import { createKeyDispatcher, type KeyDispatcher } from "./dispatcher";
import { press, release } from "./testing";

let registry: CommandRegistry;
let dispatcher: KeyDispatcher;
let mode: UiMode;
const blocked = vi.fn();
const menuBar = vi.fn();
const mnemonic = vi.fn((letter: string) => letter === "f");

const command = (
  id: string,
  extra: Partial<CommandDefinition> = {},
): CommandDefinition & { run: ReturnType<typeof vi.fn> } =>
  ({
    id,
    labelKey: id,
    run: vi.fn(),
    ...extra,
  }) as CommandDefinition & { run: ReturnType<typeof vi.fn> };

function mount(html: string, focus?: string) {
  document.body.innerHTML = html;
  if (focus) document.querySelector<HTMLElement>(focus)!.focus();
}

beforeEach(() => {
  registry = createCommandRegistry();
  mode = "advanced";
  blocked.mockClear();
  menuBar.mockClear();
  mnemonic.mockClear();
  dispatcher = createKeyDispatcher(window, {
    registry,
    platform: "windows",
    getUiMode: () => mode,
    onAdvancedBlocked: blocked,
    onMenuBarActivate: menuBar,
    onMenuMnemonic: mnemonic,
    guardBrowserKeys: true,
  });
  document.body.innerHTML = "";
});

afterEach(() => dispatcher.dispose());

describe("which command wins", () => {
  it("of two sharing a shortcut: the enabled one, else the later one", () => {
    const early = command("edit.duplicate", { shortcuts: [{ key: "d", mod: true }] });
    let lateEnabled = false;
    const late = command("selection.deselect", { shortcuts: [{ key: "d", mod: true }], isEnabled: () => lateEnabled });
    registry.register([early]);
    registry.register([late]);
    expect(press({ key: "d", ctrl: true }).defaultPrevented).toBe(true);
    expect(early.run).toHaveBeenCalledTimes(1);
    lateEnabled = true;
    press({ key: "d", ctrl: true });
    expect(late.run).toHaveBeenCalledTimes(1);
    expect(early.run).toHaveBeenCalledTimes(1);
  });

  it("a disabled winner still takes the key but does not run", () => {
    const save = command("file.save", { shortcuts: [{ key: "s", mod: true }], isEnabled: () => false });
    registry.register([save]);
    expect(press({ key: "s", ctrl: true }).defaultPrevented).toBe(true);
    expect(save.run).not.toHaveBeenCalled();
  });

  it("auto-repeat runs only commands that ask for it", () => {
    const cycle = command("app.nextTab", { shortcuts: [{ key: "Tab", ctrl: true }], repeat: true });
    const save = command("file.save", { shortcuts: [{ key: "s", mod: true }] });
    registry.register([cycle, save]);
    for (let i = 0; i < 3; i++) press({ key: "Tab", ctrl: true, repeat: i > 0 });
    for (let i = 0; i < 3; i++) press({ key: "s", ctrl: true, repeat: i > 0 });
    expect(cycle.run).toHaveBeenCalledTimes(3);
    expect(save.run).toHaveBeenCalledTimes(1);
  });

  it("an advanced command in simple mode is explained, not run", () => {
    const grid = command("view.grid", { shortcuts: [{ key: "g" }], advanced: true });
    registry.register([grid]);
    mode = "simple";
    press({ key: "g" });
    expect(blocked).toHaveBeenCalledWith(grid);
    expect(grid.run).not.toHaveBeenCalled();
    mode = "advanced";
    press({ key: "g" });
    expect(grid.run).toHaveBeenCalledTimes(1);
  });
});

describe("keys that belong to text fields and dialogs", () => {
  it("a text field keeps plain keys and Ctrl+Z, but F6 still moves on", () => {
    const undo = command("edit.undo", { shortcuts: [{ key: "z", mod: true }] });
    const pen = command("tool.pen", { shortcuts: [{ key: "p" }] });
    const next = command("app.nextRegion", { shortcuts: [{ key: "F6" }] });
    registry.register([undo, pen, next]);
    mount("<input id=name>", "#name");
    expect(press({ key: "z", ctrl: true }).defaultPrevented).toBe(false);
    press({ key: "p" });
    press({ key: "F6" });
    expect(undo.run).not.toHaveBeenCalled();
    expect(pen.run).not.toHaveBeenCalled();
    expect(next.run).toHaveBeenCalledTimes(1);
  });

  it.each(['<button id="c">Read aloud</button>', '<div role="radio" tabindex="0" id="c">Row by row</div>'])(
    "a focused control keeps Enter and Space for its own press, even from a disabled command: %s",
    (html) => {
      const apply = command("canvas.apply", { shortcuts: [{ key: "Enter" }], isEnabled: () => false });
      const pan = command("view.pan", { shortcuts: [{ key: " " }] });
      const place = command("text.place", { shortcuts: [{ key: "Enter", mod: true }] });
      registry.register([apply, pan, place]);
      mount(html, "#c");
      expect(press({ key: "Enter" }).defaultPrevented).toBe(false);
      expect(press({ key: " " }).defaultPrevented).toBe(false);
      press({ key: "Enter", ctrl: true });
      expect(pan.run).not.toHaveBeenCalled();
      expect(place.run).toHaveBeenCalledTimes(1);
      mount('<div tabindex="0" id="canvas"></div>', "#canvas");
      expect(press({ key: " " }).defaultPrevented).toBe(true);
      expect(pan.run).toHaveBeenCalledTimes(1);
    },
  );

  it("inside a dialog or a local-keys area only Ctrl chords and function keys reach commands", () => {
    const pen = command("tool.pen", { shortcuts: [{ key: "p" }] });
    const save = command("file.save", { shortcuts: [{ key: "s", mod: true }] });
    registry.register([pen, save]);
    for (const html of [
      '<div role="dialog"><button id=b>ok</button></div>',
      '<div data-keys="local"><button id=b>ok</button></div>',
    ]) {
      mount(html, "#b");
      press({ key: "p" });
      press({ key: "s", ctrl: true });
    }
    expect(pen.run).not.toHaveBeenCalled();
    expect(save.run).toHaveBeenCalledTimes(2);
  });

  it("while suspended nothing runs, yet F5 is still swallowed; resuming twice releases once", () => {
    const save = command("file.save", { shortcuts: [{ key: "s", mod: true }] });
    registry.register([save]);
    const resumeA = dispatcher.suspend();
    const resumeB = dispatcher.suspend();
    press({ key: "s", ctrl: true });
    expect(save.run).not.toHaveBeenCalled();
    expect(press({ key: "F5" }).defaultPrevented).toBe(true);
    expect(press({ key: "k", ctrl: true }).defaultPrevented).toBe(false);
    resumeA();
    resumeA();
    expect(dispatcher.suspended).toBe(true);
    resumeB();
    press({ key: "s", ctrl: true });
    expect(save.run).toHaveBeenCalledTimes(1);
  });

  it("a command shortcut wins over the guard; a key handled first by a component is left alone", () => {
    const print = command("file.print", { shortcuts: [{ key: "p", mod: true }] });
    registry.register([print]);
    press({ key: "p", ctrl: true });
    expect(print.run).toHaveBeenCalledTimes(1);
    mount("<div id=own tabindex=0></div>", "#own");
    document.getElementById("own")!.addEventListener("keydown", (e) => e.preventDefault());
    press({ key: "p", ctrl: true });
    expect(print.run).toHaveBeenCalledTimes(1);
  });
});

describe("Alt, F10 and the context-menu key", () => {
  it("Alt pressed and released alone toggles the menu bar", () => {
    press({ key: "Alt", alt: true });
    expect(release({ key: "Alt" }).defaultPrevented).toBe(true);
    expect(menuBar).toHaveBeenCalledTimes(1);
  });

  it("Alt, F, release opens the File menu once and leaves the bar alone", () => {
    press({ key: "Alt", alt: true });
    expect(press({ key: "f", alt: true }).defaultPrevented).toBe(true);
    release({ key: "Alt" });
    expect(mnemonic).toHaveBeenCalledWith("f");
    expect(mnemonic).toHaveBeenCalledTimes(1);
    expect(menuBar).not.toHaveBeenCalled();
  });

  it.each([
    ["Alt+click", () => window.dispatchEvent(new MouseEvent("pointerdown", { altKey: true }))],
    ["the window losing focus", () => window.dispatchEvent(new Event("blur"))],
    ["Ctrl held with Alt", () => press({ key: "Alt", alt: true, ctrl: true })],
  ])("%s keeps the bar closed", (_name, between) => {
    press({ key: "Alt", alt: true });
    between();
    release({ key: "Alt" });
    expect(menuBar).not.toHaveBeenCalled();
  });

  it("F10 toggles the menu bar", () => {
    expect(press({ key: "F10" }).defaultPrevented).toBe(true);
    expect(menuBar).toHaveBeenCalledTimes(1);
  });

  it("Shift+F10 opens the focused element's context menu near its top-left corner", () => {
    mount('<button id="tab">Owl</button>', "#tab");
    const tab = document.getElementById("tab")!;
    tab.getBoundingClientRect = () => ({
      left: 100,
      top: 40,
      width: 120,
      height: 30,
      right: 220,
      bottom: 70,
      x: 100,
      y: 40,
      toJSON() {},
    });
    const seen: MouseEvent[] = [];
    tab.addEventListener("contextmenu", (e) => seen.push(e));
    expect(press({ key: "F10", shift: true }).defaultPrevented).toBe(true);
    expect(seen.map((e) => [e.clientX, e.clientY, e.detail])).toEqual([[124, 55, -1]]);
  });
});
