import type { Rgb } from "../../base/vocabulary";
import { BLACK, inkFor, packRgba, resolveCssColor, WHITE } from "./color";

/** Colours of the chart canvas, each a CSS colour string. */
export interface RenderTheme {
  readonly chartBackdrop: string;
  readonly gridLine: string;
  readonly gridLineMajor: string;
  readonly centerMarker: string;
  readonly accent: string;
  readonly accentOutline: string;
  readonly selectionFill: string;
  readonly dimOverlay: string;
  readonly hoverOutline: string;
  readonly cellCursor?: string;
  readonly reviewMark?: string;
  readonly reviewFlag?: string;
  readonly rulerBackground?: string;
  readonly rulerInk?: string;
  readonly rulerTick?: string;
  readonly noStitchWash?: string;
  readonly noStitchHatch?: string;
  readonly noStitchEdge?: string;
}

export const RENDER_THEME_DEFAULTS: RenderTheme = {
  chartBackdrop: "#ffffff",
  gridLine: "#c2c2c2",
  gridLineMajor: "#444444",
  centerMarker: "#000000",
  accent: "#000000",
  accentOutline: "#ffffff",
  selectionFill: "rgba(0,0,0,0)",
  dimOverlay: "rgba(255,255,255,0.7)",
  hoverOutline: "#000000",
};

/** How no-stitch marks are painted; CSS colours or null for "not drawn". */
export interface NoStitchPaint {
  /** Draw the colour kept under the mark. */
  readonly showUnder: boolean;
  readonly fill: string | null;
  readonly wash: string | null;
  readonly hatch: string | null;
  readonly edge: string;
  /** Edge width as a share of the cell's shorter side (default 0.12). */
  readonly edgeScale?: number;
}

/** The paints a renderer derives once whenever a theme is applied. */
export interface ThemePaints {
  readonly backdrop: Rgb;
  readonly symbolInk: string;
  readonly accent: Rgb | null;
  /** Packed pixel word of the dimming veil. */
  readonly dimWord: number;
  /** Packed pixel word of selected cells. */
  readonly selectionWord: number;
  readonly noStitch: NoStitchPaint;
}

const rgbOf = (text: string): Rgb | null => {
  const c = resolveCssColor(text);
  return c ? { r: c.r, g: c.g, b: c.b } : null;
};

export function deriveThemePaints(theme: RenderTheme): ThemePaints {
  const backdrop = rgbOf(theme.chartBackdrop) ?? WHITE;
  const accent = rgbOf(theme.accent);
  const dim = resolveCssColor(theme.dimOverlay);
  const selection = resolveCssColor(theme.selectionFill);
  const selectionBase = accent ?? BLACK;
  const b = { r: Math.round(backdrop.r), g: Math.round(backdrop.g), b: Math.round(backdrop.b) };
  return {
    backdrop,
    symbolInk: inkFor(backdrop),
    accent,
    dimWord: dim
      ? packRgba(dim.r, dim.g, dim.b, dim.a * 255)
      : packRgba(backdrop.r, backdrop.g, backdrop.b, 0.72 * 255),
    selectionWord: selection
      ? packRgba(selection.r, selection.g, selection.b, selection.a * 255)
      : packRgba(selectionBase.r, selectionBase.g, selectionBase.b, 0.2 * 255),
    noStitch: {
      showUnder: true,
      fill: null,
      wash: theme.noStitchWash ?? `rgba(${b.r},${b.g},${b.b},0.65)`,
      hatch: theme.noStitchHatch ?? theme.gridLineMajor,
      edge: theme.noStitchEdge ?? theme.centerMarker,
    },
  };
}

/** Colours of the rulers: background, ink (by contrast when not given) and ticks. */
export function rulerColors(theme: RenderTheme): { background: string; ink: string; tick: string } {
  const background = theme.rulerBackground ?? theme.chartBackdrop;
  const bg = rgbOf(background);
  return {
    background,
    ink: theme.rulerInk ?? (bg ? inkFor(bg) : "#000000"),
    tick: theme.rulerTick ?? theme.gridLineMajor,
  };
}
