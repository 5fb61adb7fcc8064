import { CellWriter } from "../edits/cells-edit";
import { composeEdits } from "../edits/composite";
import { paletteEntryEdit, PaletteInsertEdit, wholePaletteEdit } from "../edits/palette-edits";
import type { DocumentCommand, DocumentEdit } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { pinFiletYarn } from "../features/filet";
import { readLayers } from "../features/layers/record";
import { layersUsingKey } from "../features/layers/router";
import { clearKeyFromObjects, countObjectUses } from "../features/objects/commands";
import { checkPaletteEntry } from "../pattern/checks";
import { ChartLimits } from "../pattern/limits";
import type { PaletteEntry, PaletteKey } from "../pattern/types";
import { paletteIndexOf } from "../pattern/argument-checks";

/** A new entry; without a key the document allocates one, without an order it goes last. */
export type PaletteEntryInput = Omit<PaletteEntry, "key" | "order"> & {
  readonly key?: number;
  readonly order?: number;
};

/** Fields to change; a field given as `undefined` is removed. The key never changes. */
export type PaletteEntryPatch = { readonly [K in Exclude<keyof PaletteEntry, "key">]?: PaletteEntry[K] | undefined };

function withoutMissing<T extends object>(record: T): T {
  const out = { ...record } as Record<string, unknown>;
  for (const key of Object.keys(out)) if (out[key] === undefined) delete out[key];
  return out as T;
}

export function addPaletteEntry(entry: PaletteEntryInput): DocumentCommand {
  const copy = structuredClone(entry);
  return {
    type: "addPaletteEntry",
    label: "Add color",
    apply(state, context) {
      const { palette } = state.pattern;
      if (palette.length >= ChartLimits.maxPaletteEntries) {
        throw new CoreError("LIMIT_EXCEEDED", `Palette is limited to ${ChartLimits.maxPaletteEntries} entries.`);
      }
      if (copy.key !== undefined && palette.some((e) => e.key === copy.key)) {
        throw new CoreError("DUPLICATE_PALETTE_KEY", `Palette key ${copy.key} is already in use.`, { key: copy.key });
      }
      const order = copy.order ?? palette.reduce((max, e) => Math.max(max, e.order), -1) + 1;
      checkPaletteEntry({ ...copy, key: (copy.key ?? 1) as PaletteKey, order });
      let key: PaletteKey;
      if (copy.key !== undefined) {
        key = copy.key as PaletteKey;
        context.notePaletteKey(key);
      } else {
        key = context.allocatePaletteKey();
      }
      const edit = new PaletteInsertEdit(palette.length, withoutMissing({ ...copy, key, order }));
      edit.reapply(state);
      return edit;
    },
  };
}

export function updatePaletteEntry(key: PaletteKey, patch: PaletteEntryPatch): DocumentCommand {
  const copy = structuredClone(patch);
  return {
    type: "updatePaletteEntry",
    label: "Edit color",
    apply(state) {
      const position = paletteIndexOf(state.pattern, key);
      const old = state.pattern.palette[position];
      const next: Record<string, unknown> = { ...old };
      for (const [field, value] of Object.entries(copy)) {
        if (field === "key") continue;
        if (value === undefined) delete next[field];
        else next[field] = structuredClone(value);
      }
      const entry = next as unknown as PaletteEntry;
      checkPaletteEntry(entry);
      if (JSON.stringify(entry) === JSON.stringify(old) && Object.keys(entry).length === Object.keys(old).length) {
        return undefined;
      }
      const edit = paletteEntryEdit(position, old, entry);
      edit.reapply(state);
      return edit;
    },
  };
}

export interface RemovePaletteEntryCommand extends DocumentCommand {
  readonly type: "removePaletteEntry";
  readonly key: PaletteKey;
  readonly clearCells: boolean;
}

/**
 * Removes a colour. Every use is counted first, so no cell, part stitch,
 * backstitch line or layer is left holding a key without an entry: while
 * cells or objects use it the removal is refused unless `clearCells` clears
 * them too, in the same step. Layers are cleared by the document's layer
 * router before this runs; a removal that reaches a chart whose layers still
 * use the key is refused.
 */
export function removePaletteEntry(
  key: PaletteKey,
  options: { readonly clearCells?: boolean } = {},
): RemovePaletteEntryCommand {
  const clearCells = options.clearCells ?? false;
  return {
    type: "removePaletteEntry",
    label: "Remove color",
    key,
    clearCells,
    apply(state) {
      const { pattern } = state;
      const position = paletteIndexOf(pattern, key);
      const stack = readLayers(pattern);
      const layers = stack ? layersUsingKey(stack, key).length : 0;
      if (layers > 0) {
        throw new CoreError("PALETTE_ENTRY_IN_USE", `Palette key ${key} is used on ${layers} layer(s).`, {
          key,
          count: layers,
        });
      }
      const { cells } = pattern;
      let count = 0;
      for (let i = 0; i < cells.length; i++) if (cells[i] === key) count++;
      if (count > 0 && !clearCells) {
        throw new CoreError("PALETTE_ENTRY_IN_USE", `Palette key ${key} is used by ${count} cells.`, { key, count });
      }
      const objects = countObjectUses(pattern, key);
      if (objects > 0 && !clearCells) {
        throw new CoreError(
          "PALETTE_ENTRY_IN_USE",
          `Palette key ${key} is used by ${objects} fractional stitches and backstitch lines.`,
          {
            key,
            count: objects,
          },
        );
      }
      let cleared: DocumentEdit | undefined;
      if (count > 0) {
        const writer = new CellWriter(cells, pattern.grid.cols, count);
        for (let i = 0; i < cells.length; i++) if (cells[i] === key) writer.set(i, 0);
        cleared = writer.finish();
      }
      const objectsCleared = clearKeyFromObjects(state, key);
      const removal = new PaletteInsertEdit(position, pattern.palette[position], false);
      removal.reapply(state);
      return composeEdits(cleared, objectsCleared, removal);
    },
  };
}

/**
 * Listed entries first in the given order, then the others in display order;
 * `order` is renumbered 0, 1, 2, … On a filet chart the yarn entry is pinned
 * first, so moving its colour does not change which entry is the yarn.
 */
export function reorderPalette(keys: readonly PaletteKey[]): DocumentCommand {
  const copy = [...keys];
  return {
    type: "reorderPalette",
    label: "Reorder colors",
    apply(state) {
      const { palette } = state.pattern;
      const seen = new Set<number>();
      for (const key of copy) {
        paletteIndexOf(state.pattern, key);
        if (seen.has(key)) throw new CoreError("INVALID_ARGUMENT", `Palette key ${key} is listed twice.`, { key });
        seen.add(key);
      }
      const listed = copy.map((key) => palette.find((e) => e.key === key)!);
      const rest = palette
        .map((entry, index) => ({ entry, index }))
        .filter(({ entry }) => !seen.has(entry.key))
        .sort((a, b) => a.entry.order - b.entry.order || a.index - b.index)
        .map(({ entry }) => entry);
      const after = [...listed, ...rest].map((entry, position) =>
        entry.order === position ? entry : { ...entry, order: position },
      );
      if (after.every((entry, i) => entry === palette[i])) return undefined;
      const pin = pinFiletYarn(state);
      const edit = wholePaletteEdit(palette, after);
      edit.reapply(state);
      return composeEdits(pin, edit);
    },
  };
}
