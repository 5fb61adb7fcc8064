import { describe, expect, it } from "vitest";
import { startPress } from "./press";
import { GestureTiming } from "./types";

/** A press on a fake clock whose sink logs its calls; steps are "move y", "wait ms", "up" and "cancel". */
function run(pointerType: string, steps: readonly string[]): string[] {
  let now = 0;
  const timers: { due: number; fire: () => void; live: boolean }[] = [];
  const log: string[] = [];
  const press = startPress(
    pointerType,
    100,
    {
      tap: () => log.push("tap"),
      hold: () => log.push("hold"),
      drag: (y) => log.push(`drag ${y}`),
      drop: (y) => log.push(`drop ${y}`),
      end: () => log.push("end"),
    },
    {
      now: () => now,
      setTimer: (fire, ms) => {
        const timer = { due: now + ms, fire, live: true };
        timers.push(timer);
        return timer;
      },
      clearTimer: (timer) => void ((timer as { live: boolean }).live = false),
    },
  );
  for (const step of steps) {
    const [what, value] = step.split(" ");
    if (what === "move") press.move(Number(value));
    else if (what === "up") press.up();
    else if (what === "cancel") press.cancel();
    else {
      now += Number(value);
      for (const timer of timers.filter((t) => t.live && t.due <= now)) {
        timer.live = false;
        timer.fire();
      }
    }
  }
  return log;
}

const HOLD = `wait ${GestureTiming.longPressMs}`;

describe("a press on a row", () => {
  it.each<[string, string, readonly string[], readonly string[]]>([
    ["a mouse click taps", "mouse", ["move 104", "up"], ["end", "tap"]],
    [
      "a mouse drags past its slop at once and drops where it last was",
      "mouse",
      ["move 107", "move 140", "up"],
      ["drag 107", "drag 140", "end", "drop 140"],
    ],
    ["a mouse never holds", "mouse", [HOLD, "up"], ["end", "tap"]],
    ["a finger lifted before the hold taps", "touch", ["wait 300", "up"], ["end", "tap"]],
    ["a finger that moves before the hold gives the press up", "touch", ["move 109", "move 150", "up"], ["end"]],
    ["a finger held opens the menu and does not tap", "touch", [HOLD, "up"], ["hold", "end"]],
    ["a pen held, then dragged, drops", "pen", [HOLD, "move 120", "up"], ["hold", "drag 120", "end", "drop 120"]],
    [
      "a cancelled drag neither drops nor taps, and a late release does nothing",
      "mouse",
      ["move 130", "cancel", "up"],
      ["drag 130", "end"],
    ],
    ["a release ends the hold timer", "touch", ["up", HOLD], ["end", "tap"]],
  ])("%s", (_name, pointerType, steps, expected) => {
    expect(run(pointerType, steps)).toEqual(expected);
  });
});
