// Line drawings on the photo screen: the chart kind, the line options and
// their colours, and what a lines-mode run sends for them.
import type { Rgb } from "../../../base/vocabulary";
import { parseHex, rgbToHex } from "../../../document";
import { FILL_COLORS, FILL_IDS } from "./background-fill";

export type ChartKind = "full" | "lines";

export interface LineOptions {
  /** In cells. */
  readonly thickness: 1 | 2 | 3;
  /** A line colour id or a custom colour as "#RRGGBB". */
  readonly color: string;
  readonly behind: "nothing" | "color";
  /** A background id or a custom colour as "#RRGGBB". */
  readonly background: string;
  /** 1..10. */
  readonly detail: number;
  /** Draw the picked thing's outline. */
  readonly edge: boolean;
  /** Remove tiny bits. */
  readonly clean: boolean;
  /** Close small gaps. */
  readonly gaps: boolean;
}

export const DEFAULT_LINE_OPTIONS: LineOptions = {
  thickness: 1,
  color: "navy",
  behind: "color",
  background: "cream",
  detail: 6,
  edge: true,
  clean: true,
  gaps: true,
};

/** The line colours in the order shown; those after the first four wait behind "More". */
export const LINE_COLORS: Readonly<Record<string, Rgb>> = {
  ink: { r: 33, g: 29, b: 26 },
  navy: { r: 31, g: 45, b: 82 },
  rust: { r: 166, g: 66, b: 40 },
  forest: { r: 44, g: 90, b: 64 },
  plum: { r: 92, g: 46, b: 86 },
  teal: { r: 30, g: 102, b: 110 },
  brick: { r: 138, g: 52, b: 42 },
  mustard: { r: 190, g: 146, b: 42 },
  slate: { r: 82, g: 92, b: 106 },
  rose: { r: 192, g: 110, b: 120 },
};
export const LINE_COLOR_IDS = Object.keys(LINE_COLORS);
/** How many line colours show before "More". */
export const FIRST_LINE_COLORS = 4;

/** The colours behind the lines: the photo screen's fill colours but charcoal. */
export const LINE_BACKGROUNDS: Readonly<Record<string, Rgb>> = Object.fromEntries(
  FILL_IDS.filter((id) => id !== "charcoal").map((id) => [id, FILL_COLORS[id]]),
);
export const LINE_BACKGROUND_IDS = Object.keys(LINE_BACKGROUNDS);

/** A hex colour ("#" optional, 3 or 6 digits), or null. */
function hexColor(text: string): Rgb | null {
  const trimmed = text.trim();
  if (!/^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.test(trimmed)) return null;
  return parseHex(trimmed);
}

const resolver =
  (table: Readonly<Record<string, Rgb>>, fallback: string) =>
  (id: string): Rgb =>
    hexColor(id) ?? (Object.hasOwn(table, id) ? table[id] : table[fallback]);

/** A line colour id or hex colour as the colour drawn; anything else is navy. */
export const resolveLineColor = resolver(LINE_COLORS, "navy");
/** A background id or hex colour as the colour drawn; anything else is cream. */
export const resolveLineBackground = resolver(LINE_BACKGROUNDS, "cream");

/** A typed custom colour stored as "#RRGGBB" in capitals; text that is no colour keeps `previous`. */
export function customColor(text: string, previous: string): string {
  const rgb = hexColor(text);
  return rgb ? rgbToHex(rgb).toUpperCase() : previous;
}

/** The custom colour an id stands for, or null for a named one. */
export const isCustomColor = (id: string): boolean => hexColor(id) !== null;

/** The detail level 1..10 as the engine's 0..1. */
export const detailSent = (detail: number): number => (detail - 1) / 9;
