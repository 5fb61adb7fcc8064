// The editor's own chart settings, kept as extension values of the chart:
// the background colour, and the two flags that ask the written
// instructions to write rows of one colour too. Each command stores its one
// value, reverts to the value before (removing the key when there was
// none), and does nothing when the value is already set.
import {
  BACKGROUND_KEY_RECORD,
  backgroundKey,
  extensionValueEdit,
  isGarmentPiece,
  type DocumentChange,
  type DocumentCommand,
  type Pattern,
} from "../../document";

export const PLAIN_ROWS_RECORD = "marrowlace.editor.plainRows";
export const PLAIN_FILL_RECORD = "marrowlace.editor.plainFill";

/** The editor's settings also change what the palette shows (the background mark). */
const SETTING_CHANGES: readonly DocumentChange[] = [{ kind: "palette" }, { kind: "settings" }];

function settingCommand(
  type: string,
  label: string,
  key: string,
  value: unknown,
  nothingToDo: (pattern: Pattern) => boolean,
): DocumentCommand {
  return {
    type,
    label,
    apply: (state) => {
      if (nothingToDo(state.pattern)) return undefined;
      const extensions = state.pattern.extensions;
      const before = Object.prototype.hasOwnProperty.call(extensions, key) ? extensions[key] : undefined;
      const edit = extensionValueEdit(key, before, value, SETTING_CHANGES);
      edit.reapply(state);
      return edit;
    },
  };
}

const current = (pattern: Pattern, key: string): unknown => pattern.extensions[key];

/** Makes the entry with `key` the chart's background (crafts other than cross stitch keep one). */
export const setBackground = (key: number, label: string): DocumentCommand =>
  settingCommand(
    "setBackground",
    label,
    BACKGROUND_KEY_RECORD,
    key,
    (p) => !p.palette.some((e) => e.key === key) || backgroundKey(p) === key,
  );

/** The written instructions also write rows of one colour. */
export const setPlainRows = (label: string): DocumentCommand =>
  settingCommand("setPlainRows", label, PLAIN_ROWS_RECORD, true, (p) => current(p, PLAIN_ROWS_RECORD) === true);

/** A fill with the background that changed no cell: the background fill of the chart is meant. */
export const setPlainFillIntent = (label: string): DocumentCommand =>
  settingCommand("setPlainFillIntent", label, PLAIN_FILL_RECORD, true, (p) => current(p, PLAIN_FILL_RECORD) === true);

/** History entries that show the chart was drawn on, so that rows of one colour are meant. */
const DRAWN_TYPES: ReadonlySet<string> = new Set([
  "setCells",
  "floodFill",
  "replaceColor",
  "clearColor",
  "clearSelection",
  "moveSelection",
  "pasteBlock",
  "resizeCanvas",
  "cropToContent",
  "insertRows",
  "deleteRows",
  "insertCols",
  "deleteCols",
  "flipH",
  "flipV",
  "rotate90",
  "enhance",
  "autoOutline",
]);

/**
 * Whether the chart may ask for plain rows: it has a non-empty cell, and it
 * is a garment piece, already asks for them (or meant a plain fill), or was
 * drawn on up to the current point of its history.
 */
export function plainRowsAllowed(
  pattern: Pattern,
  history: { readonly entries: readonly { readonly type: string }[]; readonly position: number },
): boolean {
  if (!pattern.cells.some((key) => key !== 0)) return false;
  if (
    isGarmentPiece(pattern) ||
    current(pattern, PLAIN_ROWS_RECORD) === true ||
    current(pattern, PLAIN_FILL_RECORD) === true
  )
    return true;
  return history.entries.slice(0, history.position).some((entry) => DRAWN_TYPES.has(entry.type));
}
