/** A flat table from dotted keys to message texts. */
export type TextTable = Readonly<Record<string, string>>;

/** Notes in a source table: the `_meta` entry (an object) and `_meta.` keys. */
const isAuthoringNote = (key: string): boolean => key === "_meta" || key.startsWith("_meta.");

/**
 * Overlays source tables in order into one frozen table: a later table wins
 * on an equal key. Only text values are taken, and authoring notes are never
 * carried into the catalogue.
 */
export function overlayTables(...sources: readonly Readonly<Record<string, unknown>>[]): TextTable {
  const out: Record<string, string> = {};
  for (const source of sources) {
    for (const [key, value] of Object.entries(source)) {
      if (typeof value === "string" && !isAuthoringNote(key)) out[key] = value;
    }
  }
  return Object.freeze(out);
}

/**
 * The catalogue used at run time: the chart editor's strings overlaid by the
 * shell's table, so the shell's text wins on an equal key. Without the editor
 * module (it failed to load) the shell's table stands alone.
 */
export function buildCatalogue(shellTable: TextTable, editorStrings: TextTable | null): TextTable {
  return editorStrings === null ? shellTable : overlayTables(editorStrings, shellTable);
}
