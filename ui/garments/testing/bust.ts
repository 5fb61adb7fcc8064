// What the tests hold every drafted bust detour to.
import type { BustDetourPass } from "../../document";

/** Whether every pass turns where the pass before it ended, the other way. */
export const turnsConnect = (detour: readonly BustDetourPass[]) =>
  detour.every((pass, i) => {
    const before = detour[i - 1];
    if (!before) return true;
    const ended = before.direction === "leftToRight" ? before.interval[1] : before.interval[0];
    const starts = pass.direction === "leftToRight" ? pass.interval[0] : pass.interval[1];
    return pass.direction !== before.direction && starts === ended;
  });
