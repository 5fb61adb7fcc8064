import type { SymbolProvider } from "../paint/symbol-path-cache";
import { symbolById } from "./library";

/** Answers every library id with its path in a 100-unit box, and nothing for other ids. */
export const librarySymbolProvider: SymbolProvider = {
  getPath(id) {
    const symbol = symbolById(id);
    return symbol ? { d: symbol.d, viewBox: 100 } : null;
  },
};
