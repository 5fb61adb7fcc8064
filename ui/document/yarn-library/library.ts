import { findShade } from "./codes";
import { readYarnTable } from "./read-table";
import type { YarnLibrary, YarnLine, YarnShade } from "./types";

/** A library over validated lines, in their order. */
export function createYarnLibrary(lines: readonly YarnLine[]): YarnLibrary {
  const byId = new Map(lines.map((line) => [line.id, line]));
  const currentShades = lines.reduce((sum, line) => sum + line.currentCount, 0);
  return Object.freeze({
    lines: Object.isFrozen(lines) ? lines : Object.freeze([...lines]),
    findLine: (id: string) => byId.get(id),
    findShade: (lineId: string, code: unknown) => findShade(byId.get(lineId), code),
    stats: Object.freeze({ lines: lines.length, currentShades }),
  });
}

/** The libraries made from one table: the whole of it and the variants without hidden lines. */
export interface YarnCatalog {
  readonly defaultLibrary: YarnLibrary;
  /**
   * The library without the hidden lines (ids naming no line are ignored).
   * The last answer is kept, so asking again for the same set, in any order
   * or with repeats, gives the same object and views keyed on it stay put.
   */
  libraryWithout(hiddenLineIds: readonly string[]): YarnLibrary;
  /** Lookups in the whole table, hidden lines included: a chart that links a hidden line keeps its names. */
  findYarnLine(id: string): YarnLine | undefined;
  findYarnShade(lineId: string, code: unknown): YarnShade | undefined;
}

export function createYarnCatalog(rawTable: unknown): YarnCatalog {
  const defaultLibrary = createYarnLibrary(readYarnTable(rawTable));
  let last: { readonly key: string; readonly library: YarnLibrary } | undefined;

  function libraryWithout(hiddenLineIds: readonly string[]): YarnLibrary {
    const hidden = [...new Set(hiddenLineIds)].filter((id) => defaultLibrary.findLine(id) !== undefined).sort();
    if (hidden.length === 0) return defaultLibrary;
    const key = hidden.join("\n");
    if (last?.key !== key) {
      const hiddenSet = new Set(hidden);
      last = { key, library: createYarnLibrary(defaultLibrary.lines.filter((line) => !hiddenSet.has(line.id))) };
    }
    return last.library;
  }

  return Object.freeze({
    defaultLibrary,
    libraryWithout,
    findYarnLine: defaultLibrary.findLine,
    findYarnShade: defaultLibrary.findShade,
  });
}
