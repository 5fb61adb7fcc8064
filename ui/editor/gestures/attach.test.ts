// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { attachCanvasInput } from "./attach";
import type { GestureSink } from "./types";

function quietSink(log: string[]): GestureSink {
  const note =
    (name: string) =>
    (...args: unknown[]) => {
      log.push([name, ...args].join(" "));
    };
  return {
    contactStart: () => true,
    contactSample: note("sample"),
    contactFrame: note("frame"),
    contactEnd: note("end"),
    contactCancel: note("cancel"),
    hover: note("hover"),
    hoverEnd: note("hoverEnd"),
    panBy: note("panBy"),
    zoomAt: note("zoomAt"),
    pinchStart: note("pinchStart"),
    pinch: note("pinch"),
    pinchEnd: note("pinchEnd"),
    multiTap: note("multiTap"),
    contextMenu: note("menu"),
    panModeChanged: note("panMode"),
  };
}

/** A platform-like event with the given fields. */
function fire(target: EventTarget, type: string, fields: Record<string, unknown> = {}): Event {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.assign(event, fields);
  target.dispatchEvent(event);
  return event;
}

const pointer = (fields: Record<string, unknown>) => ({
  pointerId: 1,
  pointerType: "mouse",
  clientX: 0,
  clientY: 0,
  button: 0,
  buttons: 0,
  shiftKey: false,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  ...fields,
});

describe("canvas attachment", () => {
  let detach = (): void => {};
  afterEach(() => {
    detach();
    document.body.innerHTML = "";
  });

  function mount() {
    const canvas = document.createElement("canvas");
    canvas.tabIndex = 0;
    document.body.append(canvas);
    const log: string[] = [];
    const handle = attachCanvasInput(canvas, quietSink(log), { fingerMode: () => "draw", wheelMode: () => "scroll" });
    detach = handle.detach;
    return { canvas, log, handle };
  }

  it("Space while hovering the canvas enables panning without taking the key; released anywhere it ends", () => {
    const { canvas, log } = mount();
    fire(canvas, "pointermove", pointer({ clientX: 5, clientY: 5 }));
    const down = fire(window, "keydown", { code: "Space", key: " " });
    expect([down.defaultPrevented, log.includes("panMode true")]).toEqual([false, true]);
    fire(document.body, "keyup", { code: "Space", key: " " });
    expect(log.at(-1)).toBe("panMode false");
  });

  it("Space with the canvas focused is taken from the page; in a text field it is left alone", () => {
    const { canvas, log } = mount();
    canvas.focus();
    expect(fire(canvas, "keydown", { code: "Space", key: " " }).defaultPrevented).toBe(true);
    fire(canvas, "keyup", { code: "Space", key: " " });
    const field = document.createElement("input");
    document.body.append(field);
    log.length = 0;
    expect(fire(field, "keydown", { code: "Space", key: " " }).defaultPrevented).toBe(false);
    expect(log).toEqual([]);
  });

  it("a press focuses the canvas; Alt used with the pointer does not reach the window menu", () => {
    const { canvas } = mount();
    fire(canvas, "pointerdown", pointer({ altKey: true, buttons: 1 }));
    expect(document.activeElement).toBe(canvas);
    expect(fire(window, "keyup", { key: "Alt" }).defaultPrevented).toBe(true);
    expect(fire(window, "keyup", { key: "Alt" }).defaultPrevented).toBe(false);
  });

  it("always keeps the platform's own menu and scrolling away, and hands trackpad scale steps on as ratios", () => {
    const { canvas, log } = mount();
    expect(fire(canvas, "contextmenu", { clientX: 3, clientY: 4, detail: 1 }).defaultPrevented).toBe(true);
    expect(fire(canvas, "wheel", { deltaY: 10, deltaX: 0, deltaMode: 0 }).defaultPrevented).toBe(true);
    fire(canvas, "gesturestart");
    fire(canvas, "gesturechange", { scale: 1.5, clientX: 0, clientY: 0 });
    fire(canvas, "gesturechange", { scale: 1.8, clientX: 0, clientY: 0 });
    expect(log.filter((l) => l.startsWith("zoomAt")).map((l) => Number(l.split(" ")[1]).toFixed(2))).toEqual([
      "1.50",
      "1.20",
    ]);
  });

  it("detach removes every listener it added: ten on the canvas, three on the window", () => {
    const spies = [
      vi.spyOn(HTMLCanvasElement.prototype, "addEventListener"),
      vi.spyOn(window, "addEventListener"),
      vi.spyOn(HTMLCanvasElement.prototype, "removeEventListener"),
      vi.spyOn(window, "removeEventListener"),
    ];
    const { canvas, log } = mount();
    detach();
    const [addedC, addedW, removedC, removedW] = spies.map((s) => s.mock.calls.map((c) => c[0]).sort());
    spies.forEach((s) => s.mockRestore());
    expect([addedC.length, addedW]).toEqual([10, ["blur", "keydown", "keyup"]]);
    expect([removedC, removedW]).toEqual([addedC, addedW]);
    fire(canvas, "pointermove", pointer({ clientX: 5, clientY: 5 }));
    fire(canvas, "wheel", { deltaY: 10, deltaX: 0, deltaMode: 0 });
    fire(canvas, "contextmenu", { clientX: 3, clientY: 4, detail: 1 });
    fire(window, "keydown", { code: "Space", key: " " });
    fire(window, "blur");
    expect(log).toEqual([]);
  });
});
