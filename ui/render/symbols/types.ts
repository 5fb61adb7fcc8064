export const SYMBOL_FAMILIES = [
  "half-fill",
  "dot-pattern",
  "square",
  "triangle",
  "bar",
  "arrow",
  "cross",
  "composite",
  "polygon",
  "circle",
  "diamond",
  "semicircle",
  "wedge",
  "star",
  "heart",
  "wave",
  "checker",
  "drop",
] as const;
export type SymbolFamily = (typeof SYMBOL_FAMILIES)[number];

/** One built-in chart symbol: path data in a 100-unit box, filled with the even-odd rule. */
export interface ChartSymbol {
  /** Stored in palette entries and chart files; never changes. */
  readonly id: string;
  readonly name: string;
  readonly family: SymbolFamily;
  /** Share of the box the shape covers, 0.05 to 0.45: dense symbols read dark. */
  readonly density: number;
  readonly d: string;
}
