import { ExternalStore } from "../../base/stores/external-store";

export type LayoutClass = "compact" | "medium" | "regular";

/** The window in interface units (CSS pixels divided by the interface scale). */
export interface WindowLayout {
  readonly layout: LayoutClass;
  readonly width: number;
  readonly height: number;
  readonly shortHeight: boolean;
}

const COMPACT_BELOW = 600;
const MEDIUM_BELOW = 1024;
const SHORT_BELOW = 500;
/** Smaller moves of width or height are measuring noise, not a new layout. */
const MOVE_THRESHOLD = 1;

export function layoutFor(width: number, height: number, scale: number): WindowLayout {
  const w = width / scale;
  const h = height / scale;
  return {
    layout: w < COMPACT_BELOW ? "compact" : w < MEDIUM_BELOW ? "medium" : "regular",
    width: w,
    height: h,
    shortHeight: h < SHORT_BELOW,
  };
}

/** The window's size class for responsive layout; the root component feeds it. */
export class LayoutStore extends ExternalStore<WindowLayout> {
  constructor() {
    super(layoutFor(1280, 800, 1));
  }

  update(width: number, height: number, scale: number): void {
    const current = this.getSnapshot();
    const next = layoutFor(width, height, scale);
    const changed =
      next.layout !== current.layout ||
      next.shortHeight !== current.shortHeight ||
      Math.abs(next.width - current.width) > MOVE_THRESHOLD ||
      Math.abs(next.height - current.height) > MOVE_THRESHOLD;
    if (changed) this.setState(next);
  }
}
