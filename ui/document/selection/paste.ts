import { checkInteger } from "../pattern/argument-checks";
import { composeEdits } from "../edits/composite";
import { wholePaletteEdit } from "../edits/palette-edits";
import type { DocumentCommand, DocumentEdit } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { ChartLimits } from "../pattern/limits";
import type { PaletteEntry, PaletteKey } from "../pattern/types";
import { placeBlock, selectionAt, selectionChange, type CellBlock } from "./block";

export interface PastePaletteMerge {
  /** Incoming key → chart key. */
  readonly remap: ReadonlyMap<number, number>;
  /** New entries, in the order they were added. */
  readonly added: readonly PaletteEntry[];
}

/** One colour's identity for pasting: its RGB and its name trimmed and lower-cased. */
function identity(entry: PaletteEntry): string {
  return `${entry.rgb.r},${entry.rgb.g},${entry.rgb.b}|${entry.name.trim().toLowerCase()}`;
}

/** A, B, …, Z, AA, AB, … (bijective base 26) for n = 1, 2, … */
export function abbreviationAt(n: number): string {
  let out = "";
  for (let k = n; k > 0; k = Math.floor((k - 1) / 26)) out = String.fromCharCode(65 + ((k - 1) % 26)) + out;
  return out;
}

/**
 * Brings incoming colours into a chart palette: a colour the chart already
 * has (same RGB and name) maps to its key; any other gets a new key, the
 * next display order and, when its abbreviation is empty or taken, the
 * first free one.
 */
export function mergePaletteForPaste(
  palette: readonly PaletteEntry[],
  incoming: readonly PaletteEntry[],
  allocate: () => PaletteKey,
): PastePaletteMerge {
  const known = new Map<string, number>();
  for (const entry of palette) if (!known.has(identity(entry))) known.set(identity(entry), entry.key);
  const abbreviations = new Set(palette.map((e) => e.abbrev));
  let order = palette.reduce((most, e) => Math.max(most, e.order), -1);
  const remap = new Map<number, number>();
  const added: PaletteEntry[] = [];
  let next = 1;
  for (const entry of incoming) {
    if (remap.has(entry.key)) continue;
    const id = identity(entry);
    const existing = known.get(id);
    if (existing !== undefined) {
      remap.set(entry.key, existing);
      continue;
    }
    let abbrev = entry.abbrev;
    if (abbrev === "" || abbreviations.has(abbrev)) {
      while (abbreviations.has(abbreviationAt(next))) next++;
      abbrev = abbreviationAt(next);
    }
    const copy: PaletteEntry = { ...structuredClone(entry), key: allocate(), order: ++order, abbrev };
    known.set(id, copy.key);
    abbreviations.add(abbrev);
    remap.set(entry.key, copy.key);
    added.push(copy);
  }
  return { remap, added };
}

export interface PasteOptions {
  readonly transparentEmpty?: boolean;
  readonly select?: boolean;
}

export interface PasteBlockCommand extends DocumentCommand {
  readonly type: "pasteBlock";
  readonly block: CellBlock;
  readonly at: { readonly col: number; readonly row: number };
  readonly transparentEmpty: boolean;
  readonly select: boolean;
}

/** Pastes a clipboard block with its top-left cell at `at`, bringing in the colours it needs. */
export function pasteBlock(
  block: CellBlock,
  at: { readonly col: number; readonly row: number },
  options: PasteOptions = {},
): PasteBlockCommand {
  const copy: CellBlock = structuredClone(block);
  const place = { col: at.col, row: at.row };
  const transparentEmpty = options.transparentEmpty ?? false;
  const select = options.select ?? true;
  return {
    type: "pasteBlock",
    label: "Paste",
    block: copy,
    at: place,
    transparentEmpty,
    select,
    apply(state, context) {
      checkInteger("at.col", place.col);
      checkInteger("at.row", place.row);
      checkInteger("block.cols", copy.cols, 1);
      checkInteger("block.rows", copy.rows, 1);
      const size = copy.cols * copy.rows;
      if (copy.cells.length !== size || (copy.mask && copy.mask.length !== size)) {
        throw new CoreError("INVALID_ARGUMENT", "Block cells/mask length does not match cols × rows.");
      }
      const { pattern } = state;
      const { cols, rows } = pattern.grid;
      const used = new Set<number>();
      for (let r = 0; r < copy.rows; r++) {
        for (let c = 0; c < copy.cols; c++) {
          const k = r * copy.cols + c;
          const col = place.col + c;
          const row = place.row + r;
          if ((copy.mask && copy.mask[k] === 0) || col < 0 || row < 0 || col >= cols || row >= rows) continue;
          if (copy.cells[k] !== 0) used.add(copy.cells[k]);
        }
      }
      let allocated = 0;
      const allocate = () => {
        if (pattern.palette.length + allocated >= ChartLimits.maxPaletteEntries) {
          throw new CoreError("LIMIT_EXCEEDED", `Paste would exceed ${ChartLimits.maxPaletteEntries} palette entries.`);
        }
        allocated++;
        return context.allocatePaletteKey();
      };
      const merge = mergePaletteForPaste(
        pattern.palette,
        copy.palette.filter((e) => used.has(e.key)),
        allocate,
      );
      const table = new Uint16Array(65536);
      for (const [from, to] of merge.remap) table[from] = to;
      const cells = copy.cells.map((key) => table[key]);
      let paletteEdit: DocumentEdit | undefined;
      if (merge.added.length > 0) {
        paletteEdit = wholePaletteEdit(pattern.palette, [...pattern.palette, ...merge.added]);
        paletteEdit.reapply(state);
      }
      const placed = placeBlock(state, { ...copy, cells }, place.col, place.row, { transparentEmpty });
      const selected = select ? selectionChange(state, selectionAt(pattern, copy, place.col, place.row)) : undefined;
      return composeEdits(paletteEdit, placed, selected);
    },
  };
}
