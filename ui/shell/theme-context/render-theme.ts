import type { RenderTheme } from "../../render";
import type { CompleteTheme, ThemeToken } from "../theme";
import { HIGH_CONTRAST_ID } from "./active-theme";

/** Which token gives each of the chart renderer's colours. */
const RENDER_TOKENS: Readonly<Record<keyof Required<RenderTheme>, ThemeToken>> = {
  chartBackdrop: "chartBackdrop",
  gridLine: "gridLine",
  gridLineMajor: "gridLineMajor",
  centerMarker: "centerMarker",
  accent: "accent",
  accentOutline: "accentOutline",
  selectionFill: "selection",
  dimOverlay: "dimOverlay",
  hoverOutline: "ink",
  rulerBackground: "chartBackdrop",
  rulerInk: "muted",
  rulerTick: "gridLineMajor",
  cellCursor: "focusRing",
  reviewMark: "accent",
  reviewFlag: "warning",
  noStitchWash: "noStitchWash",
  noStitchHatch: "noStitchHatch",
  noStitchEdge: "noStitchEdge",
};

export function renderThemeFor(theme: CompleteTheme): Required<RenderTheme> {
  const entries = Object.entries(RENDER_TOKENS).map(([color, token]) => [color, theme.tokens[token]]);
  return Object.fromEntries(entries) as Required<RenderTheme>;
}

export type MarkVariant = "black" | "reversed" | "color";

/** The product mark that suits the theme. */
export function markVariantFor(theme: CompleteTheme): MarkVariant {
  if (theme.id === HIGH_CONTRAST_ID) return "black";
  return theme.mode === "dark" ? "reversed" : "color";
}
