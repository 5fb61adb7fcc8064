import type { CellRect } from "../../base/vocabulary";
import type { CellMask } from "../cells/mask";
import type { PaletteKey, Pattern } from "../pattern/types";

/**
 * The state commands and edits change: the chart record (changed in place)
 * and the selection. Edits keep only the values they need, never the state.
 */
export interface DocumentState {
  readonly pattern: Pattern;
  selection: CellMask | undefined;
}

/** The chart record as edits may write it. Nothing else should. */
export type WritablePattern = { -readonly [K in keyof Pattern]: Pattern[K] };

export function writable(pattern: Pattern): WritablePattern {
  return pattern as WritablePattern;
}

export type DocumentChangeKind =
  | "cells"
  | "grid"
  | "palette"
  | "meta"
  | "layers"
  | "selection"
  | "settings"
  | "history"
  | "dirty";

/** What listeners are told: cells changes carry the rectangle to redraw. */
export type DocumentChange =
  | { readonly kind: "cells"; readonly dirty: CellRect }
  | { readonly kind: Exclude<DocumentChangeKind, "cells"> };

/**
 * The result of applying a command. `revert` after `reapply` (and the other
 * way round) restores the state exactly.
 */
export interface DocumentEdit {
  /** True when cell indices before and after do not correspond (grid shape or orientation changed). */
  readonly structural: boolean;
  /** The time-lapse draws this step in gradually instead of showing it at once (a whole picture arriving). */
  readonly timelapseReveal?: boolean;
  reapply(state: DocumentState): void;
  revert(state: DocumentState): void;
  /** Appends the changes this edit makes. */
  describe(changes: DocumentChange[]): void;
}

/** What a command's apply step may ask of the document. */
export interface CommandContext {
  /** A palette key that no entry holds. */
  allocatePaletteKey(): PaletteKey;
  /** Tells the document a command used this key, so later allocations stay above it. */
  notePaletteKey(key: number): void;
}

/**
 * An undoable request. Factories copy their payload, so later changes by the
 * caller do not reach the command. `apply` changes the state in place and
 * returns the edit, or nothing when nothing changed; when it throws it leaves
 * the state as it found it.
 */
export interface DocumentCommand {
  readonly type: string;
  /** Shown in the undo history; the editor may put a translated label in its place. */
  readonly label: string;
  apply(state: DocumentState, context: CommandContext): DocumentEdit | undefined;
}

/** A copy of the command with another history label. */
export function withLabel<C extends DocumentCommand>(command: C, label: string): C {
  return { ...command, label };
}
