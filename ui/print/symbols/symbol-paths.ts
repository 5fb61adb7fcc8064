import { CHART_SYMBOLS } from "../../render";
import type { PathCommand } from "../core/target";
import { parseSymbolPath } from "./parse-path";

const parsed = new Map<number, readonly PathCommand[]>();

/**
 * The outline of the built-in chart symbol with that index in the library
 * order, read from the renderer's own symbol data so that print shows the
 * shapes the editor shows. Each path is parsed once; an index outside the
 * library has no outline.
 */
export function chartSymbolPath(symbolIndex: number): readonly PathCommand[] {
  const symbol = CHART_SYMBOLS[symbolIndex];
  if (!Number.isInteger(symbolIndex) || symbol === undefined) return [];
  let commands = parsed.get(symbolIndex);
  if (!commands) {
    commands = Object.freeze(parseSymbolPath(symbol.d));
    parsed.set(symbolIndex, commands);
  }
  return commands;
}

/** The library index of a symbol id, or -1 when the library has no such symbol. */
export function chartSymbolIndex(id: string): number {
  return CHART_SYMBOLS.findIndex((s) => s.id === id);
}
