// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { installSpaceTap } from "./space-tap";

document.body.innerHTML = `
  <div id="canvas" tabindex="0"></div>
  <input id="text" type="text" /><input id="box" type="checkbox" />
  <button id="button"><span id="inButton">Go</span></button>
  <div id="editable" contenteditable="true"><b id="inEditable">words</b></div>
  <div role="listbox" id="plainList"><div role="option" id="plainOption">a</div></div>
  <div role="listbox" data-space-tap="allow"><div role="option" id="rowOption">Row 1</div></div>
  <div data-keys="local"><span id="local">menu</span></div>
  <div id="elsewhere"></div>
`;

const clock = { now: 0 };
const state = { on: true, taps: 0 };
let remove = installSpaceTap(window, { isOn: () => state.on, next: () => state.taps++, now: () => clock.now });

afterEach(() => {
  state.on = true;
  state.taps = 0;
  remove();
  remove = installSpaceTap(window, { isOn: () => state.on, next: () => state.taps++, now: () => clock.now });
});

const element = (id: string) => document.getElementById(id)!;
const key = (target: Element, type: "keydown" | "keyup", init: KeyboardEventInit = {}) => {
  const event = new KeyboardEvent(type, { key: " ", code: "Space", bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event.defaultPrevented;
};
/** A press of Space on the target lasting `ms`, with what happens in between. */
function press(target: Element, ms: number, during?: () => void, init: KeyboardEventInit = {}) {
  const down = key(target, "keydown", init);
  clock.now += ms;
  during?.();
  const up = key(target, "keyup", init);
  return { down, up };
}

describe("Space taps", () => {
  it("advances on a short press on the canvas or a row of the instruction list, and takes the key from the page", () => {
    expect(press(element("canvas"), 250)).toEqual({ down: true, up: true });
    press(element("rowOption"), 10);
    press(element("elsewhere"), 120, undefined, { shiftKey: true });
    expect(state.taps).toBe(3);
  });

  it.each([
    ["held longer than 250 ms", () => press(element("canvas"), 260)],
    ["auto-repeated", () => press(element("canvas"), 100, () => key(element("canvas"), "keydown", { repeat: true }))],
    [
      "clicked during the press",
      () => press(element("canvas"), 100, () => element("canvas").dispatchEvent(new Event("pointerdown"))),
    ],
    [
      "forgotten when the window lost the focus",
      () => press(element("canvas"), 50, () => window.dispatchEvent(new Event("blur"))),
    ],
  ])("does not advance when %s", (_case, act) => {
    act();
    expect(state.taps).toBe(0);
  });

  it.each(["text", "box", "button", "inButton", "inEditable", "plainList", "plainOption", "local"])(
    "leaves Space to #%s",
    (id) => {
      expect(press(element(id), 50)).toEqual({ down: false, up: false });
      expect(state.taps).toBe(0);
    },
  );

  it("leaves Space alone with Ctrl, Alt or Meta, while the reader is off, and where the view refuses it", () => {
    for (const modifier of ["ctrlKey", "altKey", "metaKey"]) {
      expect(press(element("canvas"), 50, undefined, { [modifier]: true }).down).toBe(false);
    }
    state.on = false;
    expect(press(element("canvas"), 50)).toEqual({ down: false, up: false });
    state.on = true;
    remove();
    remove = installSpaceTap(window, {
      isOn: () => true,
      next: () => state.taps++,
      accepts: (target) => target === element("canvas"),
      now: () => clock.now,
    });
    press(element("elsewhere"), 50);
    press(element("canvas"), 50);
    expect(state.taps).toBe(1);
  });
});
