import { describe, expect, it } from "vitest";
import { gestureRig } from "./testing/gesture-rig";

type Rig = ReturnType<typeof gestureRig>;

describe("multi-finger taps", () => {
  // the second finger lands 20 px to the right of the first, at client (100, 100)
  const fingers = (rig: Rig, n: number, landEvery: number) => {
    for (let i = 0; i < n; i++) rig.down(i + 1, "touch", 100 + 20 * i, 100).wait(landEvery);
    return rig;
  };
  const liftAll = (rig: Rig, n: number) => {
    for (let i = 0; i < n; i++) rig.up(i + 1);
    return rig;
  };

  it.each<[string, (rig: Rig) => void, string[]]>([
    ["two fingers tapped together", (r) => liftAll(fingers(r, 2, 50).wait(100), 2), ["multiTap 2"]],
    ["three fingers", (r) => liftAll(fingers(r, 3, 40).wait(100), 3), ["multiTap 3"]],
    ["four fingers", (r) => liftAll(fingers(r, 4, 20).wait(100), 4), []],
    ["the second finger lands after 150 ms", (r) => liftAll(fingers(r, 2, 160), 2), []],
    ["lifted after 300 ms", (r) => liftAll(fingers(r, 2, 50).wait(260), 2), []],
    ["a finger moves 10 px", (r) => liftAll(fingers(r, 2, 50).move(1, 100, 110), 2), []],
    ["the fingers spread by 10 %", (r) => liftAll(fingers(r, 2, 50).move(2, 122, 100), 2), []],
    ["the fingers spread by 5 %", (r) => liftAll(fingers(r, 2, 50).move(2, 121, 100), 2), ["multiTap 2"]],
    ["one finger is cancelled by the platform", (r) => fingers(r, 2, 50).cancel(1).up(2), []],
  ])("%s", (_name, play, taps) => {
    const rig = gestureRig();
    play(rig);
    expect(rig.log.filter((l) => l.startsWith("multiTap"))).toEqual(taps);
  });

  it("pinches with the first two fingers, relative to the canvas", () => {
    const rig = gestureRig({ fingerMode: "navigate" });
    rig.down(1, "touch", 100, 100).down(2, "touch", 140, 100).take();
    rig.move(2, 180, 100).up(2).up(1);
    expect(rig.take()).toEqual(["pinch 110,80/40 -> 130,80/80", "pinchEnd"]);
  });
});

describe("a finger stroke joined by a second finger", () => {
  it.each<[string, number, number, string]>([
    ["within 8 px and 120 ms is withdrawn", 5, 60, "cancel"],
    ["after moving 10 px stays", 12, 60, "end"],
    ["firm after 120 ms but moved under 10 px is still withdrawn", 5, 200, "cancel"],
  ])("%s", (_name, moveBy, after, outcome) => {
    const rig = gestureRig();
    rig
      .down(1, "touch", 100, 100)
      .wait(after)
      .move(1, 100 + moveBy, 100);
    rig.down(2, "touch", 200, 100);
    expect(rig.take()).toEqual(["start touch tentative", `sample ${100 + moveBy},100`, "frame", outcome, "pinchStart"]);
    rig.move(1, 120, 100).move(2, 210, 100).up(1).up(2);
    // the fingers now only pinch
    expect(rig.take().every((l) => l.startsWith("pinch"))).toBe(true);
  });

  it("a tentative stroke cancelled by the platform is withdrawn; a firm one ends", () => {
    const rig = gestureRig();
    rig.down(1, "touch", 100, 100).cancel(1);
    rig.down(2, "touch", 100, 100).move(2, 120, 100).cancel(2);
    expect(rig.take().filter((l) => l === "cancel" || l === "end")).toEqual(["cancel", "end"]);
  });
});

describe("pen and touch", () => {
  it("a pen within 300 ms of a finger stroke cancels it and draws; fingers landing meanwhile are ignored", () => {
    const rig = gestureRig();
    rig.down(1, "touch", 100, 100).wait(150).move(1, 130, 100).take();
    rig.down(2, "pen", 50, 50);
    expect(rig.take()).toEqual(["penSeen", "cancel", "start pen"]);
    rig.down(3, "touch", 300, 300);
    expect(rig.taken).toBe(true);
    rig.move(3, 320, 300).move(2, 60, 50).up(3).up(2);
    expect(rig.take()).toEqual(["sample 60,50", "frame", "end"]);
  });

  it("with the automatic finger mode, fingers draw until the first pen press and pan after it", () => {
    const rig = gestureRig({ fingerMode: "auto" });
    rig.down(1, "touch", 10, 10).up(1);
    expect(rig.take()).toEqual(["start touch tentative", "end"]);
    rig.down(2, "pen", 10, 10).up(2).take();
    rig.down(3, "touch", 10, 10).move(3, 20, 10).up(3);
    expect(rig.take()).toEqual(["panBy 10,0"]);
  });

  it("a pen after 300 ms leaves a firm finger stroke alone", () => {
    const rig = gestureRig();
    rig.down(1, "touch", 100, 100).wait(350).move(1, 130, 100).take();
    rig.down(2, "pen", 50, 50).move(2, 60, 60);
    expect(rig.take()).toEqual(["penSeen"]);
  });

  it.each<[string, number, number, string]>([
    ["button 5", 5, 1, "start pen eraser"],
    ["buttons bit 32", 0, 32, "start pen eraser"],
    ["the tip", 0, 1, "start pen"],
  ])("the pen's eraser by %s", (_name, button, buttons, line) => {
    const rig = gestureRig();
    rig.down(1, "pen", 0, 0, { button, buttons });
    expect(rig.take()).toEqual(["penSeen", line]);
  });

  it("a barrel-button press that stays still opens the menu on release", () => {
    const rig = gestureRig();
    rig.down(1, "pen", 40, 40, { button: 2 }).move(1, 43, 40).up(1);
    rig.down(2, "pen", 40, 40, { button: 2 }).move(2, 46, 40).up(2);
    expect(rig.take()).toEqual(["penSeen", "menu 43,40", "penSeen"]);
  });
});

describe("long press", () => {
  it("a still touch held 500 ms opens the menu from touch and withdraws its stroke; a platform menu event after it is ignored", () => {
    const rig = gestureRig();
    rig.down(1, "touch", 100, 100).wait(499);
    expect(rig.take()).toEqual(["start touch tentative"]);
    rig.wait(1);
    expect(rig.take()).toEqual(["cancel", "menu 100,100 touch"]);
    rig.g.contextMenuEvent(100, 100, 1);
    rig.move(1, 150, 100).up(1);
    expect(rig.take()).toEqual([]);
  });

  it.each<[string, (rig: Rig) => void]>([
    ["moved 10 px", (r) => r.move(1, 110, 100)],
    ["lifted", (r) => r.up(1)],
    ["joined by a second finger", (r) => r.down(2, "touch", 200, 100)],
  ])("no menu when the touch was %s", (_name, play) => {
    const rig = gestureRig();
    rig.down(1, "touch", 100, 100);
    play(rig);
    rig.wait(600);
    expect(rig.log.some((l) => l.startsWith("menu"))).toBe(false);
  });
});

describe("mouse", () => {
  it("a right press and the platform menu event cancel a running left stroke before the menu opens", () => {
    const rig = gestureRig();
    rig.down(1, "mouse", 10, 10).move(1, 20, 10).down(2, "mouse", 20, 10, { button: 2 }).take();
    rig.g.contextMenuEvent(20, 10, 1);
    expect(rig.take()).toEqual(["cancel", "menu 20,10"]);
    rig.up(1);
    expect(rig.take()).toEqual([]);
  });

  it("the keyboard's menu event goes to the keyboard menu", () => {
    const rig = gestureRig();
    rig.g.contextMenuEvent(0, 0, -1);
    expect(rig.take()).toEqual(["keyboardMenu"]);
  });

  it("a refused stroke leaves the contact ignored", () => {
    const rig = gestureRig({ accept: false });
    rig.down(1, "mouse", 10, 10).move(1, 30, 10).up(1);
    expect(rig.take()).toEqual(["start mouse"]);
  });

  it("forwards each coalesced position, then the last predicted one as such", () => {
    const rig = gestureRig();
    rig.down(1, "mouse", 0, 0).take();
    rig.move(1, 30, 0, {
      getCoalescedEvents: () => [
        { clientX: 10, clientY: 0 },
        { clientX: 20, clientY: 0 },
        { clientX: 30, clientY: 0 },
      ],
      getPredictedEvents: () => [
        { clientX: 35, clientY: 0 },
        { clientX: 40, clientY: 0 },
      ],
    });
    expect(rig.take()).toEqual(["sample 10,0", "sample 20,0", "sample 30,0", "sample 40,0 predicted", "frame"]);
  });

  it("closes a stroke at the release position when the last moves never came", () => {
    const rig = gestureRig();
    rig.down(1, "mouse", 0, 0).move(1, 10, 0).take();
    expect(rig.up(1, 40, 0).take()).toEqual(["sample 40,0", "frame", "end"]);
    // released where the last move left it: nothing more to draw
    rig.down(2, "mouse", 0, 0).move(2, 10, 0).take();
    expect(rig.up(2).take()).toEqual(["end"]);
  });

  it("hovers without a button down and ends hovering on leave or blur", () => {
    const rig = gestureRig();
    rig.hoverAt(50, 60);
    rig.g.pointerLeave({
      pointerId: 99,
      pointerType: "mouse",
      clientX: 0,
      clientY: 0,
      button: 0,
      buttons: 0,
      shiftKey: false,
      altKey: false,
      ctrlKey: false,
      metaKey: false,
    });
    rig.hoverAt(50, 60);
    rig.g.blur();
    expect(rig.take()).toEqual(["hover 50,60 mouse", "hoverEnd", "hover 50,60 mouse", "hoverEnd"]);
  });
});

describe("panning", () => {
  it.each<[string, () => Rig, string[]]>([
    [
      "the middle button",
      () => gestureRig().down(1, "mouse", 10, 10, { button: 1 }),
      ["panDrag true", "panBy 5,-3", "panDrag false"],
    ],
    [
      "Space and the left button",
      () => {
        const r = gestureRig();
        r.g.setSpaceHeld(true);
        r.g.setSpaceHeld(true);
        return r.down(1, "mouse", 10, 10);
      },
      ["panMode true", "panDrag true", "panBy 5,-3", "panDrag false"],
    ],
    [
      "a finger in navigate mode",
      () => gestureRig({ fingerMode: "navigate" }).down(1, "touch", 10, 10),
      ["panBy 5,-3"],
    ],
    [
      "a finger while Space is held",
      () => {
        const r = gestureRig();
        r.g.setSpaceHeld(true);
        return r.down(1, "touch", 10, 10);
      },
      ["panMode true", "panBy 5,-3"],
    ],
  ])("%s drags the view", (_name, start, lines) => {
    const rig = start();
    rig.move(1, 15, 7).move(1, 15, 7).up(1);
    expect(rig.take()).toEqual(lines);
  });

  it("a blur releases Space", () => {
    const rig = gestureRig();
    rig.g.setSpaceHeld(true);
    rig.g.blur();
    expect([rig.take(), rig.g.isSpaceHeld]).toEqual([["panMode true", "panMode false"], false]);
  });
});

describe("wheel", () => {
  const zoomOf = (line: string): number => Number(line.split(" ")[1]);

  it.each<[string, { wheelMode?: "scroll" | "zoom" }, Parameters<Rig["wheel"]>[0], string]>([
    ["a plain wheel pans", {}, { deltaY: 100 }, "panBy 0,-100"],
    ["lines are 16 px", {}, { deltaX: 2, deltaY: 3, deltaMode: 1 }, "panBy -32,-48"],
    ["pages are the canvas height", {}, { deltaY: 1, deltaMode: 2 }, "panBy 0,-300"],
    ["Shift with only vertical delta pans sideways", {}, { deltaY: 100, shiftKey: true }, "panBy -100,0"],
    ["Shift with horizontal delta keeps it", {}, { deltaX: 10, deltaY: 100, shiftKey: true }, "panBy -10,-100"],
    [
      "zoom mode: a plain wheel zooms about the canvas point",
      { wheelMode: "zoom" },
      { deltaY: -100 },
      "zoomAt 1.1618 100,100",
    ],
    ["zoom mode: Shift pans", { wheelMode: "zoom" }, { deltaY: 100, shiftKey: true }, "panBy -100,0"],
    ["Meta zooms", {}, { deltaY: 100, metaKey: true }, "zoomAt 0.8607 100,100"],
    ["a pinch arrives as Ctrl and a small pixel delta", {}, { deltaY: -10, ctrlKey: true }, "zoomAt 1.1052 100,100"],
  ])("%s", (_name, options, wheel, line) => {
    const rig = gestureRig(options);
    rig.wheel(wheel);
    expect(rig.take()).toEqual([line]);
  });

  it("Ctrl with a small pixel delta zooms more finely per pixel than a notched wheel", () => {
    const rig = gestureRig();
    rig.wheel({ deltaY: 20, ctrlKey: true }).wheel({ deltaY: 20, ctrlKey: true, deltaMode: 1 });
    const [fine, notched] = rig.take().map(zoomOf);
    expect(Math.log(fine) / 20).toBeCloseTo(-0.01, 4);
    expect(Math.log(notched) / (20 * 16)).toBeCloseTo(-0.0015, 4);
  });

  it("prevents the page's scrolling", () => {
    const rig = gestureRig();
    let prevented = 0;
    rig.wheel({ deltaY: 5, preventDefault: () => prevented++ });
    expect(prevented).toBe(1);
  });
});

describe("trackpad gestures", () => {
  it.each<[string, number, boolean, string[]]>([
    ["zoom by the scale ratio about the canvas point", 1.25, false, ["zoomAt 1.2500 100,100"]],
    ["are ignored while a finger is down", 1.25, true, []],
    ["are ignored for a ratio that is not a positive number", Number.NaN, false, []],
    ["are ignored for a zero ratio", 0, false, []],
  ])("%s", (_name, ratio, finger, lines) => {
    const rig = gestureRig({ fingerMode: "navigate" });
    if (finger) rig.down(1, "touch", 0, 0);
    rig.take();
    rig.g.gesture(ratio, 110, 120);
    expect(rig.take()).toEqual(lines);
  });
});
